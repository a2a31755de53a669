#pragma once
#include "designer/model/Picture.h"

#include <QRect>
#include <QString>

namespace tessaly {
// The picture dialog's filter, as description|pattern pairs.
extern const char *const kPictureFilter;

// A description|pattern filter in the form the file dialogs take ("Desc (*.a *.b);;...").
QString dialogFilter(const QString &pairs);

// Reads a picture file; an SVG, SVGZ or PDF drawing becomes a metafile picture. Throws
// IoError when the file cannot be read or holds no picture.
Picture readPictureFile(const QString &path);

// The box of a newly inserted picture: its own ratio, no larger than its own size and at most
// half the card's width and the card's height, in the middle of the card. A picture without
// a size gets a 50 x 50 box there.
QRect insertedPictureBox(QSize picture, QSize card);

// a * b / c rounded to the nearest whole number, halves to the even number (c > 0).
int mulDivBankers(int a, int b, int c);
}  // namespace tessaly
