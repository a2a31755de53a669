#pragma once
#include "designer/model/Picture.h"

#include <QString>

namespace tessaly {
// The picture dialog's filter, as description|pattern pairs.
extern const char *const kPictureFilter;

// A description|pattern filter in the form the file dialogs take ("Desc (*.a *.b);;...").
QString dialogFilter(const QString &pairs);

// Reads a picture file; throws IoError when the file cannot be read or holds no picture.
Picture readPictureFile(const QString &path);

// a * b / c rounded to the nearest whole number, halves to the even number (c > 0).
int mulDivBankers(int a, int b, int c);
}  // namespace tessaly
