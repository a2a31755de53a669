/*
 * Keeps a picture as the class name a template stores and its original bytes, together with what
 * was decoded from them: either a raster image or a metafile renderer. All of this sits in a
 * shared Data, so copies of a Picture share it. fromClassData builds from a stored class name.
 * fromFileBytes classifies a file's content and then goes through fromClassData or fromImage, and
 * fromImage re-encodes any image as a 24-bit bitmap. Because the bytes are kept as given, equality
 * compares the class name and bytes, while drawing uses the metafile if one loaded and otherwise
 * the image.
 */
#include "designer/model/Picture.h"

#include "platform/metafile/MetafileRenderer.h"
#include "platform/metafile/PictureRaster.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

namespace tessaly {

// decoded false with bytes present means the picture is kept for saving but draws nothing. size is
// the metafile's default size or the image's size.
struct Picture::Data {
    QString className;
    QByteArray bytes;
    QImage image;
    std::shared_ptr<MetafileRenderer> metafile;
    QSize size;
    bool decoded = false;
};

namespace {

bool tooLarge(QSize size)
{
    // An unknown (invalid) size is never too large. The product is taken in 64 bits, so
    // 50000x50000 does not overflow.
    return size.isValid() && qint64(size.width()) * size.height() > Picture::kMaxPixels;
}

QImage decodeRaster(const QByteArray &bytes, const char *format, bool largest)
{
    // Without a class name the signature tells the format; nothing is ever read by guessing
    // (Qt's guess would take an SVG drawing, links to other files and all).
    const QByteArray fmt = format ? QByteArray(format) : rasterFormatOf(bytes);
    // When a format is named, it is used; otherwise an unrecognised signature yields a null image
    // rather than a guess.
    if (fmt.isEmpty())
        return QImage();
    allowLargePictures();
    QBuffer buf;
    buf.setData(bytes);
    buf.open(QIODevice::ReadOnly);
    QImageReader reader(&buf);
    readOnlyAs(reader, fmt);
    // The size comes from the header, so an oversized picture is refused before any pixels are
    // decoded.
    if (tooLarge(reader.size()))
        return QImage();
    QImage best = reader.read();  // the first frame of an animation
    if (largest) {
        // An icon holds several sizes; the largest draws best when stretched.
        while (reader.jumpToNextImage()) {
            // Oversized frames are skipped, but the search goes on to the next frame.
            if (tooLarge(reader.size()))
                continue;
            const QImage next = reader.read();
            // A frame that fails to read ends the search and keeps the best frame so far.
            if (next.isNull())
                break;
            // Compares by area: with a 16x16 frame and a 48x48 frame, the 48x48 frame wins.
            if (qint64(next.width()) * next.height() > qint64(best.width()) * best.height())
                best = next;
        }
    }
    return best;
}

bool hasTransparency(const QImage &image)
{
    // An alpha channel in which every pixel is fully opaque does not count as transparency; the
    // scan stops at the first pixel whose alpha is not 255.
    if (!image.hasAlphaChannel())
        return false;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(line[x]) != 255)
                return true;
    }
    return false;
}

QByteArray encodePng(const QImage &image)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    image.save(&buf, "PNG");
    return bytes;
}

QString classFromContent(const QByteArray &b)
{
    // The signatures are checked in this order: JPEG, BMP, GIF, icon (reserved 0, type 1), then
    // metafile. PNG is not recognised here, so PNG files take the decode-and-classify path in
    // fromFileBytes.
    if (b.size() >= 3 && uchar(b[0]) == 0xFF && uchar(b[1]) == 0xD8 && uchar(b[2]) == 0xFF)
        return QStringLiteral("TJPEGImage");
    if (b.startsWith("BM"))
        return QStringLiteral("TBitmap");
    if (b.startsWith("GIF87a") || b.startsWith("GIF89a"))
        return QStringLiteral("TGIFImage");
    if (b.size() >= 6 && b[0] == 0 && b[1] == 0 && b[2] == 1 && b[3] == 0)
        return QStringLiteral("TIcon");
    if (MetafileRenderer::looksLikeMetafile(b))
        return QStringLiteral("TMetafile");
    return QString();
}

const QStringList &knownClasses()
{
    static const QStringList c = {QStringLiteral("TJPEGImage"), QStringLiteral("TBitmap"),
                                  QStringLiteral("TMetafile"), QStringLiteral("TGIFImage"),
                                  QStringLiteral("TIcon"), QStringLiteral("TPngImage")};
    return c;
}

}  // namespace

Picture Picture::fromClassData(const QString &className, const QByteArray &bytes)
{
    QString cls;
    // The match ignores case, but the stored class name takes the table's spelling; an unknown
    // class name gives a null Picture.
    for (const QString &k : knownClasses())
        if (k.compare(className, Qt::CaseInsensitive) == 0)
            cls = k;
    if (cls.isEmpty())
        return Picture();
    auto d = std::make_shared<Data>();
    d->className = cls;
    d->bytes = bytes;
    if (cls == QLatin1String("TMetafile")) {
        d->metafile = std::make_shared<MetafileRenderer>();
        d->decoded = d->metafile->load(bytes);
        // A known class whose bytes fail to decode still keeps its bytes, so the template saves
        // them unchanged.
        if (d->decoded)
            d->size = d->metafile->defaultSize();
        else
            d->metafile.reset();
    } else {
        // Any other known class here is TIcon, which reads as "ico" and is the only class that
        // searches for its largest frame.
        const char *fmt = cls == QLatin1String("TJPEGImage") ? "jpeg"
                        : cls == QLatin1String("TBitmap")    ? "bmp"
                        : cls == QLatin1String("TGIFImage")  ? "gif"
                        : cls == QLatin1String("TPngImage")  ? "png"
                                                             : "ico";
        d->image = decodeRaster(bytes, fmt, cls == QLatin1String("TIcon"));
        if (d->image.isNull())  // a wrong class name on good bytes still shows the picture
            d->image = decodeRaster(bytes, nullptr, false);
        d->decoded = !d->image.isNull();
        d->size = d->image.size();
    }
    Picture p;
    p.d_ = std::move(d);
    return p;
}

Picture Picture::fromFileBytes(const QByteArray &bytes)
{
    // A recognised signature must decode; a file that merely starts like a known format is
    // refused.
    const QString cls = classFromContent(bytes);
    if (!cls.isEmpty()) {
        Picture p = fromClassData(cls, bytes);
        return p.isDecoded() ? p : Picture();
    }
    // Anything else, a PNG file for instance, is decoded by signature alone.
    const QImage other = decodeRaster(bytes, nullptr, false);
    if (other.isNull())
        return Picture();
    if (!hasTransparency(other))
        return fromImage(other);
    // A picture with see-through parts keeps them as PNG (a PNG file with its own bytes); an
    // opaque one stays the bitmap that every reader of templates knows.
    const bool png = bytes.startsWith("\x89PNG\r\n\x1a\n");
    // An original PNG keeps its own bytes; any other format with see-through parts is re-encoded
    // as PNG.
    Picture p = fromClassData(QStringLiteral("TPngImage"), png ? bytes : encodePng(other));
    // If that PNG cannot be read back, the image is flattened to a bitmap instead.
    return p.isDecoded() ? p : fromImage(other);
}

bool Picture::isTooLarge(const QByteArray &bytes)
{
    // Metafiles and unrecognised formats are never reported as too large; for the others, only the
    // header size is read.
    if (MetafileRenderer::looksLikeMetafile(bytes))
        return false;
    const QByteArray format = rasterFormatOf(bytes);
    if (format.isEmpty())
        return false;
    QBuffer buf;
    buf.setData(bytes);
    buf.open(QIODevice::ReadOnly);
    QImageReader reader(&buf);
    readOnlyAs(reader, format);
    return tooLarge(reader.size());
}

Picture Picture::fromImage(const QImage &image)
{
    if (image.isNull())
        return Picture();
    // A 24-bit bitmap has no alpha: transparent parts become white, as on the card.
    QImage rgb(image.size(), QImage::Format_RGB32);
    // Painting onto white blends any alpha over white, so a half-transparent red pixel becomes
    // pink, as it would on the card.
    rgb.fill(Qt::white);
    {
        QPainter p(&rgb);
        p.drawImage(0, 0, image);
    }
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    // The saved bytes are 24-bit RGB888 BMP, while the image kept for drawing stays in RGB32.
    rgb.convertToFormat(QImage::Format_RGB888).save(&buf, "BMP");
    auto d = std::make_shared<Data>();
    d->className = QStringLiteral("TBitmap");
    d->bytes = bytes;
    d->image = rgb;
    d->size = rgb.size();
    d->decoded = true;
    Picture p;
    p.d_ = std::move(d);
    return p;
}

bool Picture::isDecoded() const { return d_ && d_->decoded; }
QString Picture::className() const { return d_ ? d_->className : QString(); }

const QByteArray &Picture::bytes() const
{
    static const QByteArray none;
    // A null Picture returns a static empty array rather than a dangling reference.
    return d_ ? d_->bytes : none;
}

bool Picture::operator==(const Picture &other) const
{
    // Two null Pictures, or two sharing one Data, compare equal; a null and a non-null Picture
    // never do. Decoded state is not compared.
    if (d_ == other.d_)
        return true;
    return d_ && other.d_ && d_->className == other.d_->className && d_->bytes == other.d_->bytes;
}

qint64 Picture::memoryBytes() const
{
    // Counts the encoded bytes plus the decoded image; the metafile renderer adds nothing here.
    return d_ ? d_->bytes.size() + d_->image.sizeInBytes() : 0;
}

bool Picture::isMetafile() const { return d_ && d_->className == QLatin1String("TMetafile"); }
QSize Picture::size() const { return d_ ? d_->size : QSize(); }

const QImage &Picture::image() const
{
    static const QImage none;
    return d_ ? d_->image : none;
}

const MetafileRenderer *Picture::metafile() const { return d_ ? d_->metafile.get() : nullptr; }

void Picture::draw(QPainter &painter, const QRectF &target) const
{
    // A null picture, a picture that did not decode, or an empty target draws nothing.
    if (!d_ || !d_->decoded || target.isEmpty())
        return;
    if (d_->metafile) {
        d_->metafile->render(&painter, target);
        return;
    }
    // Saving and restoring the painter keeps the smooth-scaling hint from affecting what the
    // caller draws next.
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(target, d_->image);
    painter.restore();
}

}  // namespace tessaly
