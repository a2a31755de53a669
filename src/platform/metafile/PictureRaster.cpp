/*
 * Turns stored picture bytes into a QImage. Metafiles are drawn by MetafileRenderer at the
 * requested dpi, and raster formats are read by a QImageReader that is pinned to the format found
 * in the leading signature bytes. Pixel-count limits are checked before any large image is
 * allocated.
 */
#include "platform/metafile/PictureRaster.h"

#include "platform/metafile/MetafileRenderer.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

namespace tessaly {

namespace {
// Beyond this the drawn image would not fit in memory comfortably; refuse rather than thrash.
constexpr qint64 kMaxPixels = qint64(20000) * 20000;
}

// Raises Qt's reader allocation limit just once per process, through a function-local static, so
// that pictures up to kMaxPicturePixels can be decoded.
void allowLargePictures()
{
    // 4 bytes a pixel: Qt holds a 24-bit picture as 32-bit pixels.
    static const bool once = [] {
        constexpr qint64 bytes = kMaxPicturePixels * 4;
        // The limit is given in whole megabytes, rounded up: a total of 3 MiB plus one byte
        // becomes 4.
        QImageReader::setAllocationLimit(int((bytes + (1 << 20) - 1) >> 20));
        return true;
    }();
    (void)once;
}

// Chooses the format from the leading bytes alone. An empty result means the bytes are not a
// recognised raster format.
QByteArray rasterFormatOf(const QByteArray &b)
{
    if (b.startsWith("\x89PNG\r\n\x1a\n"))
        return "png";
    if (b.size() >= 3 && uchar(b[0]) == 0xFF && uchar(b[1]) == 0xD8 && uchar(b[2]) == 0xFF)
        return "jpeg";
    if (b.startsWith("GIF87a") || b.startsWith("GIF89a"))
        return "gif";
    if (b.startsWith("BM"))
        return "bmp";
    if (b.size() >= 6 && b[0] == 0 && b[1] == 0 && (b[2] == 1 || b[2] == 2) && b[3] == 0)
        return "ico";
    // QByteArrayLiteral keeps the embedded zero byte; a plain C string would end at it and match
    // less.
    if (b.startsWith(QByteArrayLiteral("II*\0")) || b.startsWith(QByteArrayLiteral("MM\0*")))
        return "tiff";
    if (b.size() >= 12 && b.startsWith("RIFF") && b.mid(8, 4) == "WEBP")
        return "webp";
    return {};
}

// Once the signature has chosen the format, detection is turned off so the reader uses only that
// format's plugin.
void readOnlyAs(QImageReader &reader, const QByteArray &format)
{
    reader.setFormat(format);
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
}

QImage readRasterImage(const QByteArray &bytes, QString *error)
{
    auto fail = [error](const QString &text) {
        if (error)
            *error = text;
        return QImage();
    };
    const QByteArray format = rasterFormatOf(bytes);
    if (format.isEmpty())
        return fail(QStringLiteral("Not a picture: unknown format"));
    allowLargePictures();
    QBuffer buf;
    buf.setData(bytes);
    buf.open(QIODevice::ReadOnly);
    QImageReader reader(&buf);
    readOnlyAs(reader, format);
    reader.setAutoTransform(true);
    // size() reads only the header, so an oversized picture is refused before any pixels are
    // decoded. An unknown size skips this check and is left to the allocation limit.
    const QSize own = reader.size();
    if (own.isValid() && qint64(own.width()) * own.height() > kMaxPicturePixels)
        return fail(QStringLiteral("Picture too large: %1 x %2 pixels, at most %3 megapixels")
                        .arg(own.width())
                        .arg(own.height())
                        .arg(kMaxPicturePixels / 1'000'000));
    QImage img = reader.read();
    if (img.isNull())
        return fail(QStringLiteral("Not a picture: %1").arg(reader.errorString()));
    return img;
}

QImage rasterizePicture(const QByteArray &bytes, int dpi, QString *error)
{
    auto fail = [error](const QString &text) {
        if (error)
            *error = text;
        return QImage();
    };
    // Scale is dpi/96. At 300 dpi, for example, a picture 800 pixels wide becomes 2500.
    if (dpi <= 0 || dpi > 4800)
        return fail(QStringLiteral("Resolution must be between 1 and 4800 dpi"));
    const double scale = dpi / 96.0;
    if (MetafileRenderer::looksLikeMetafile(bytes)) {
        MetafileRenderer r;
        if (!r.load(bytes))
            return fail(r.errorString());
        // qMax keeps each side at least 1 pixel: 40 pixels at 1 dpi rounds to 0 and becomes 1. The
        // 64-bit product prevents overflow in the limit check.
        const QSize size(qMax(1, qRound(r.defaultSize().width() * scale)), qMax(1, qRound(r.defaultSize().height() * scale)));
        if (qint64(size.width()) * size.height() > kMaxPixels)
            return fail(QStringLiteral("Picture too large"));
        QImage img(size, QImage::Format_ARGB32_Premultiplied);
        if (img.isNull())
            return fail(QStringLiteral("Not enough memory"));
        // The canvas starts transparent, because the metafile paints only what its records draw.
        img.fill(Qt::transparent);
        QPainter p(&img);
        r.render(&p, QRectF(QPointF(0, 0), size));
        p.end();
        return img;
    }
    QImage img = readRasterImage(bytes, error);
    if (img.isNull())
        return img;
    // At 96 dpi the decoded image is returned as read. Any other dpi rescales it with smooth
    // filtering, without keeping the aspect ratio, to the rounded size.
    if (dpi != 96) {
        const QSize size(qMax(1, qRound(img.width() * scale)), qMax(1, qRound(img.height() * scale)));
        if (qint64(size.width()) * size.height() > kMaxPixels)
            return fail(QStringLiteral("Picture too large"));
        img = img.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return img;
}

}  // namespace tessaly
