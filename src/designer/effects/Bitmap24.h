#pragma once
#include <QByteArray>
#include <QImage>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace tessaly {
// The working bitmap of the picture effects: 24-bit pixels stored blue, green, red, rows from
// the top, each row exactly width * 3 bytes with no padding so an effect can treat a row (or
// the whole picture) as one run of channel bytes.
class Bitmap24 {
public:
    Bitmap24() = default;
    // A black bitmap. Throws std::length_error for a size that cannot be held.
    Bitmap24(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    bool isEmpty() const { return width_ <= 0 || height_ <= 0; }
    qsizetype stride() const { return qsizetype(width_) * 3; }
    qsizetype byteCount() const { return qsizetype(data_.size()); }

    uint8_t *row(int y) { return data_.data() + y * stride(); }
    const uint8_t *row(int y) const { return data_.data() + y * stride(); }
    uint8_t *bits() { return data_.data(); }
    const uint8_t *bits() const { return data_.data(); }
    uint8_t *pixel(int x, int y) { return row(y) + qsizetype(x) * 3; }
    const uint8_t *pixel(int x, int y) const { return row(y) + qsizetype(x) * 3; }

    bool operator==(const Bitmap24 &o) const = default;

    // Any raster picture; transparent parts are laid over white, as a picture with
    // transparency drawn onto a fresh bitmap shows them. Throws std::length_error or
    // std::bad_alloc when there is no memory for the copy.
    static Bitmap24 fromImage(const QImage &image);
    QImage toImage() const;  // Format_BGR888, a deep copy

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> data_;
};

// Decodes a raster picture file (JPEG, GIF, BMP of any depth, PNG, ...) held in memory.
// Returns nothing and sets *error when the bytes are not a picture that can be read.
std::optional<Bitmap24> decodeRasterPicture(const QByteArray &bytes, QString *error = nullptr);

// A Windows bitmap file of the bitmap: 24 bits per pixel, uncompressed, rows from the bottom
// padded to four bytes. Throws std::length_error when the picture is too large for the format.
QByteArray encodeBmp24(const Bitmap24 &bitmap);
// The 54 bytes before the rows in such a file.
QByteArray bmp24Header(int width, int height);
}  // namespace tessaly
