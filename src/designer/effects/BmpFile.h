#pragma once
#include "designer/effects/Bitmap24.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>

// Windows bitmap files of 24 bits per pixel, read and written row by row straight into and out
// of a Bitmap24: for a large photo the file's bytes are the picture's bytes, and a decoder's
// copies and conversions cost more than the effect itself.
namespace tessaly {

// Where the pixels of a plain 24-bit bitmap lie in its file.
struct Bmp24Layout {
    int width = 0;
    int height = 0;
    bool topDown = false;        // rows from the top (a negative height in the file)
    uint64_t dataOffset = 0;     // the first stored row
    uint64_t rowBytes = 0;       // a stored row with its padding to four bytes
};

// The layout when `head` (the file's first bytes; 54 are enough) starts an uncompressed bitmap
// of 24 bits per pixel whose rows all lie within fileSize. Nothing for any other file,
// including every damaged one: the general decoder then has its say.
std::optional<Bmp24Layout> bmp24Layout(const uint8_t *head, size_t size, uint64_t fileSize);

// Reads the file as a plain 24-bit bitmap, rows straight into the result. Nothing when the file
// is another kind of picture (or no picture). Throws IoError when the file cannot be read and
// std::length_error when the picture is too large to hold.
std::optional<Bitmap24> readBmp24File(const QString &path);
// The same on an open file descriptor, read from offset 0 on.
std::optional<Bitmap24> readBmp24Fd(int fd);

// Writes the bitmap as a 24-bit bitmap file (the bytes of encodeBmp24) through a temporary
// file, rows straight from the bitmap. Throws IoError, or std::length_error when the picture is
// too large for the format.
void writeBmp24File(const QString &path, const Bitmap24 &bitmap);
}  // namespace tessaly
