#pragma once
#include <QByteArray>
#include <QImage>
#include <QString>

class QImageReader;

namespace tessaly {
// The largest raster picture the program decodes, in pixels; larger ones are refused whole.
constexpr qint64 kMaxPicturePixels = 100'000'000;

// Lets Qt's image readers decode pictures up to kMaxPicturePixels. Qt refuses images above a
// memory limit of its own (128 MB in the Qt we ship with), which turns away a plain
// 48-megapixel photo. The limit is process-wide: every reader of pictures calls this first.
void allowLargePictures();

// The raster format that picture bytes hold, told by their signature alone: "png", "jpeg",
// "gif", "bmp", "ico", "tiff" or "webp"; empty for anything else. Pictures are read only in the
// format their signature names: Qt's content-detecting readers would take a drawing (SVG) for
// a picture and follow its links to other files.
QByteArray rasterFormatOf(const QByteArray &bytes);

// Makes the reader read `format` only: no guessing from the content or a file name.
void readOnlyAs(QImageReader &reader, const QByteArray &format);

// The picture in the bytes, read in the format their signature names (see rasterFormatOf) and
// refused above kMaxPicturePixels; null with *error set when there is none.
QImage readRasterImage(const QByteArray &bytes, QString *error = nullptr);

// Draws a picture file's bytes (EMF, WMF, JPEG, BMP, GIF, ICO, PNG) as an image at its own
// size scaled by dpi / 96. Metafiles are drawn on a transparent background. Returns a null
// image and sets *error when the bytes are no picture or the size is out of reach.
QImage rasterizePicture(const QByteArray &bytes, int dpi, QString *error);
}  // namespace tessaly
