#include "templates/io/Thumbnail.h"

#include "designer/render/CardPainter.h"
#include "platform/core/IoError.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>

namespace tessaly {

QImage renderThumbnail(const Card &card)
{
    // The canvas's own pixels, stretched: what the designer shows. A card whose canvas claims
    // an absurd size (a template can say anything) is drawn straight at thumbnail size.
    const qint64 area = qint64(std::max(card.width(), 0)) * std::max(card.height(), 0);
    if (card.width() >= 1 && card.height() >= 1 && card.width() <= 4000 && card.height() <= 4000 && area <= 4000000) {
        const QImage full = renderCard(card, 1.0);
        return full.scaled(kThumbnailSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_RGB888);
    }
    QImage thumb(kThumbnailSize, QImage::Format_RGB888);
    thumb.fill(Qt::white);
    if (card.width() >= 1 && card.height() >= 1) {
        QPainter p(&thumb);
        drawCard(p, card, QRectF(QPointF(0, 0), QSizeF(kThumbnailSize)));
    }
    return thumb;
}

QByteArray thumbnailJpeg(const Card &card)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(100);
    if (!writer.write(renderThumbnail(card)))
        throw IoError(0, writer.errorString());
    return bytes;
}

QImage decodeThumbnailHalf(const QString &path, QString *error)
{
    QImageReader reader(path, "jpeg");
    reader.setDecideFormatFromContent(false);
    reader.setAutoDetectImageFormat(false);
    // Below 50 the JPEG decoder takes its fast integer transform and plain upsampling.
    reader.setQuality(0);
    const QSize size = reader.size();
    QImage image;
    if (size.isValid() && !size.isEmpty()) {
        reader.setScaledSize(QSize(std::max(1, size.width() / 2), std::max(1, size.height() / 2)));
        image = reader.read();
    }
    if (image.isNull() && error)
        *error = reader.errorString();
    return image;
}

}  // namespace tessaly
