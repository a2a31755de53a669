/*
 * Moves elements between cards as bytes in the template text form and wraps the system clipboard
 * around them. Copying clones the chosen elements onto a carrier card of the source's size and
 * saves that card; pasting loads a carrier from the bytes, and placeElements then adds clones to
 * the target card under free names, shifted and kept inside it. A picture another program offers
 * is turned into a Picture: SVG goes through vector recording into a metafile, and a raster format
 * is decoded and re-encoded as PNG. elementsPicture renders the copied elements to a transparent
 * image, which is put on the clipboard beside the text.
 */
#include "designer/editing/ElementClipboard.h"

#include "designer/render/CardPainter.h"
#include "templates/format/CompFileIo.h"
#include "platform/metafile/PictureRaster.h"
#include "platform/vector/VectorDrawing.h"

#include <QBuffer>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>

namespace tessaly {
namespace {
// Image and Background both fall through to the KImage prefix. A background never reaches here,
// because elementsFromText drops it.
QString namePrefix(ElementKind kind)
{
    switch (kind) {
    case ElementKind::Label: return QStringLiteral("KLabel");
    case ElementKind::Shape: return QStringLiteral("KShape");
    case ElementKind::Image:
    case ElementKind::Background: break;
    }
    return QStringLiteral("KImage");
}
}  // namespace

QByteArray elementsToText(const Card &source, const QList<const Element *> &elements)
{
    // The carrier has the source's size, so positions keep their meaning. It holds clones, and the
    // source card is left untouched.
    Card carrier(source.size());
    // Kept in the source's stacking order, whatever order they were named in.
    for (const Element *e : source.stacking())
        if (elements.contains(e) && e->kind() != ElementKind::Background)
            carrier.add(e->clone());
    return saveCardToBytes(carrier);
}

std::vector<std::unique_ptr<Element>> elementsFromText(const QByteArray &text)
{
    std::vector<std::unique_ptr<Element>> out;
    // The carrier starts default-constructed. The load's outcome is not checked, so bytes that are
    // no card of ours give whatever elements were read before the fault, usually none.
    Card carrier;
    // Elements read before a fault are good ones; take them.
    loadCardFromBytes(carrier, text);
    for (const Element *e : carrier.stacking())
        if (e->kind() != ElementKind::Background)
            out.push_back(e->clone());
    return out;
}

QList<Element *> placeElements(Card &card, std::vector<std::unique_ptr<Element>> elements, QPoint offset)
{
    QList<Element *> placed;
    for (std::unique_ptr<Element> &e : elements) {
        // Renaming happens before add, so a pasted element never keeps a name the target card
        // already uses.
        e->name = card.nextFreeName(namePrefix(e->kind()));
        e->left += offset.x();
        e->top += offset.y();
        Element *added = card.add(std::move(e));
        // The offset may push an element off the card, so each one is fitted back in, pictures by
        // their own rule.
        if (added->kind() == ElementKind::Image)
            card.fitPictureInCanvas(*added);
        else
            card.fitInCanvas(*added);
        placed.append(added);
    }
    return placed;
}

QByteArray clipboardElements()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    // Empty when the clipboard holds nothing or nothing in our format; callers read empty as "no
    // elements".
    return data ? data->data(QLatin1String(kElementsMimeType)) : QByteArray();
}

QByteArray clipboardSource()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data ? data->data(QLatin1String(kElementsSourceMimeType)) : QByteArray();
}

void setClipboardElements(const QByteArray &text, const QByteArray &source, const QImage &picture)
{
    // setMimeData hands ownership of this object to the clipboard.
    auto *data = new QMimeData;
    data->setData(QLatin1String(kElementsMimeType), text);
    // The source is left out when empty, and paste then treats the copy as made on the current
    // card.
    if (!source.isEmpty())
        data->setData(QLatin1String(kElementsSourceMimeType), source);
    if (!picture.isNull())
        data->setImageData(picture);
    QGuiApplication::clipboard()->setMimeData(data);
}

namespace {
const char *const kSvgMime = "image/svg+xml";
const char *const kRasterMimes[] = {"image/png", "image/jpeg", "image/gif", "image/bmp", "image/x-bmp"};

// A foreign clipboard's offer, unless ours (our own elements, or a picture this program put there).
const QMimeData *foreignOffer()
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    const QMimeData *data = clipboard->mimeData();
    // Our own elements also carry image data, so this check keeps a paste of our copy from taking
    // the picture route.
    if (!data || data->hasFormat(QLatin1String(kElementsMimeType)))
        return nullptr;
    return data;
}
}  // namespace

bool clipboardHasPicture()
{
    const QMimeData *data = foreignOffer();
    if (!data)
        return false;
    if (data->hasFormat(QLatin1String(kSvgMime)))
        return true;
    for (const char *mime : kRasterMimes)
        if (data->hasFormat(QLatin1String(mime)))
            return true;
    // A picture set in this very program is a QImage already, with nothing to read.
    return QGuiApplication::clipboard()->ownsClipboard() && data->hasImage();
}

Picture clipboardPicture()
{
    const QMimeData *data = foreignOffer();
    if (!data)
        return Picture();
    if (data->hasFormat(QLatin1String(kSvgMime))) {
        // The same path as an SVG file: cleaned, rebuilt and recorded into a metafile.
        const VectorRecording rec = recordVectorDrawing(data->data(QLatin1String(kSvgMime)));
        // A failed recording, or bytes that do not read as a metafile, fall through to the raster
        // formats.
        if (rec.status == VectorRecording::Ok) {
            Picture picture = Picture::fromFileBytes(rec.emf);
            if (picture.isMetafile())
                return picture;
        }
    }
    QImage image;
    // The first offered format that decodes wins, in the order PNG, JPEG, GIF, BMP.
    for (const char *mime : kRasterMimes) {
        if (!data->hasFormat(QLatin1String(mime)))
            continue;
        image = readRasterImage(data->data(QLatin1String(mime)));
        if (!image.isNull())
            break;
    }
    if (image.isNull() && QGuiApplication::clipboard()->ownsClipboard() && data->hasImage())
        image = qvariant_cast<QImage>(data->imageData());
    // The product is taken in 64 bits: 50000 × 50000 is 2.5e9, beyond the int range.
    if (image.isNull() || qint64(image.width()) * image.height() > Picture::kMaxPixels)
        return Picture();
    // As a PNG, so that see-through parts stay see-through.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return Picture::fromFileBytes(bytes);
}

QImage elementsPicture(const Card &source, const QList<const Element *> &elements, double scale)
{
    Card carrier(source.size());
    QRect box;
    for (const Element *e : source.stacking())
        if (elements.contains(e) && e->kind() != ElementKind::Background) {
            carrier.add(e->clone());
            box = box.isValid() ? box.united(e->rect()) : e->rect();
        }
    // The box unites every chosen element, even invisible ones, and is then cut to the card. An
    // empty choice, or one entirely off the card, gives a null image.
    box &= QRect(QPoint(0, 0), source.size());
    if (!box.isValid())
        return QImage();
    // Each side is scaled and rounded, with at least one pixel: at scale 2.0 a 40×25 box becomes
    // 80×50.
    QImage out(QSize(qMax(1, qRound(box.width() * scale)), qMax(1, qRound(box.height() * scale))),
               QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.scale(scale, scale);
    // The translate comes after the scale, so it is in card units: the box's top-left corner lands
    // on the image origin.
    p.translate(-box.topLeft());
    p.setClipRect(box);
    // Without the card's white: other programs see only the elements.
    for (const Element *e : carrier.stacking())
        if (e->visible)
            drawElement(p, *e, e->rect(), carrier.size());
    return out;
}

}  // namespace tessaly
