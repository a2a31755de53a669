#pragma once
#include "designer/model/Card.h"

#include <QImage>
#include <QSize>
#include <QString>

namespace tessaly {

inline constexpr QSize kThumbnailSize(272, 151);

// The thumbnail of a card: the card drawn as the canvas shows it (no selection handles, which
// are not part of the card) at its own size, stretched over 272 x 151.
QImage renderThumbnail(const Card &card);
// The thumbnail as a JPEG file at quality 100. Throws IoError when it cannot be encoded.
QByteArray thumbnailJpeg(const Card &card);

// Reads a thumbnail at half its resolution (the JPEG decoder scales while decoding). A null
// image, with *error set, when the file is not a readable JPEG.
QImage decodeThumbnailHalf(const QString &path, QString *error = nullptr);

}  // namespace tessaly
