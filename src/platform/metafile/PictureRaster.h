#pragma once
#include <QByteArray>
#include <QImage>
#include <QString>

namespace tessaly {
// Draws a picture file's bytes (EMF, WMF, JPEG, BMP, GIF, ICO, PNG) as an image at its own
// size scaled by dpi / 96. Metafiles are drawn on a transparent background. Returns a null
// image and sets *error when the bytes are no picture or the size is out of reach.
QImage rasterizePicture(const QByteArray &bytes, int dpi, QString *error);
}  // namespace tessaly
