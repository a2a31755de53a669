#include "templates/io/Thumbnail.h"

#include "designer/render/CardPainter.h"
#include "platform/core/IoError.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

namespace tessaly {

QImage renderThumbnail(const Card &card)
{
    const QImage full = renderCard(card, 1.0);
    return full.scaled(kThumbnailSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB888);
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
