/*
 * Converts between Bitmap24 and Qt images, decodes a picture file held in memory into a Bitmap24,
 * and encodes a Bitmap24 as a 24-bit Windows bitmap file. fromImage either lays transparent pixels
 * over white or copies BGR888 scanlines straight into the packed rows. decodeRasterPicture wraps
 * it and turns its length_error and bad_alloc into an error text and an empty result. encodeBmp24
 * starts from bmp24Header and appends the rows bottom first, each padded to four bytes.
 */
#include "designer/effects/Bitmap24.h"

#include "platform/metafile/PictureRaster.h"

#include <QBuffer>
#include <QImageReader>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

namespace tessaly {

Bitmap24::Bitmap24(int width, int height)
{
    if (width < 0 || height < 0)
        throw std::length_error("negative bitmap size");
    const uint64_t bytes = uint64_t(width) * uint64_t(height) * 3;
    // The byte count is worked out in 64 bits so that it cannot wrap, and it is capped at half the
    // largest qsizetype; for example, 100 by 50 pixels needs 15000 bytes.
    if (bytes > uint64_t(std::numeric_limits<qsizetype>::max() / 2))
        throw std::length_error("bitmap too large");
    width_ = width;
    height_ = height;
    // Zero-filled, which is why a new bitmap is black.
    data_.assign(size_t(bytes), 0);
}

Bitmap24 Bitmap24::fromImage(const QImage &image)
{
    if (image.isNull())
        return {};
    Bitmap24 out(image.width(), image.height());
    if (image.hasAlphaChannel()) {
        // Premultiplied over white: c + 255 - alpha never leaves 0..255.
        const QImage src = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (src.isNull())
            throw std::length_error("picture too large");
        for (int y = 0; y < out.height(); ++y) {
            const auto *in = reinterpret_cast<const QRgb *>(src.constScanLine(y));
            uint8_t *o = out.row(y);
            for (int x = 0; x < out.width(); ++x, o += 3) {
                // With premultiplied channels, adding 255 - alpha blends over white: alpha 0 gives
                // 0 + 255 = white, and red 128 at alpha 128 gives 128 + 127 = 255.
                const int back = 255 - qAlpha(in[x]);
                o[0] = uint8_t(qBlue(in[x]) + back);
                o[1] = uint8_t(qGreen(in[x]) + back);
                o[2] = uint8_t(qRed(in[x]) + back);
            }
        }
        return out;
    }
    // BGR888 already has Bitmap24's byte order, so no conversion is needed. QImage scanlines may
    // carry padding, so the copy goes row by row with stride bytes rather than as one block.
    const QImage src = image.format() == QImage::Format_BGR888 ? image : image.convertToFormat(QImage::Format_BGR888);
    if (src.isNull())  // the conversion could not get its memory
        throw std::length_error("picture too large");
    for (int y = 0; y < out.height(); ++y)
        std::memcpy(out.row(y), src.constScanLine(y), size_t(out.stride()));
    return out;
}

QImage Bitmap24::toImage() const
{
    if (isEmpty())
        return {};
    QImage img(width_, height_, QImage::Format_BGR888);
    for (int y = 0; y < height_; ++y)
        std::memcpy(img.scanLine(y), row(y), size_t(stride()));
    return img;
}

std::optional<Bitmap24> decodeRasterPicture(const QByteArray &bytes, QString *error)
{
    // Read in the format the signature names, as every reader of pictures does.
    const QByteArray format = rasterFormatOf(bytes);
    if (format.isEmpty()) {
        if (error)
            *error = QStringLiteral("Not a picture");
        return std::nullopt;
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    readOnlyAs(reader, format);
    // Orientation metadata is not applied, so the pixels stay as stored.
    reader.setAutoTransform(false);
    // The same cap as every other reader of pictures: large camera photos decode.
    allowLargePictures();
    QImage image;
    // Either failure yields the reader's own message when it has one.
    if (!reader.read(&image) || image.isNull()) {
        if (error)
            *error = reader.errorString().isEmpty() ? QStringLiteral("Not a picture") : reader.errorString();
        return std::nullopt;
    }
    // fromImage signals lack of memory by throwing; both cases become an error text and an empty
    // result.
    try {
        return Bitmap24::fromImage(image);
    } catch (const std::length_error &) {
        if (error)
            *error = QStringLiteral("Picture too large");
    } catch (const std::bad_alloc &) {
        if (error)
            *error = QStringLiteral("Not enough memory for the picture");
    }
    return std::nullopt;
}

static void put16(QByteArray &b, int at, uint32_t v)
{
    // Little-endian, as the bitmap format stores its fields.
    b[at] = char(v & 0xFF);
    b[at + 1] = char((v >> 8) & 0xFF);
}

static void put32(QByteArray &b, int at, uint32_t v)
{
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}

QByteArray bmp24Header(int width, int height)
{
    constexpr int kHeader = 14 + 40;
    // Each row is rounded up to four bytes: width 5 gives 15 bytes, then (15 + 3) & ~3 = 16.
    const uint64_t rowBytes = (uint64_t(width) * 3 + 3) & ~uint64_t(3);
    const uint64_t imageBytes = rowBytes * uint64_t(height);
    // The file size field is treated as a signed 32-bit value, so the whole file must stay below
    // 2^31.
    if (kHeader + imageBytes > 0x7FFFFFFFu)
        throw std::length_error("picture too large for a bitmap file");
    QByteArray b(kHeader, '\0');
    b[0] = 'B';
    b[1] = 'M';
    // The field offsets are: 2 file size, 10 pixel offset, 14 info header size, 18 width, 22
    // height, 26 planes, 28 bits per pixel, 34 image size. The compression field at 30 stays zero,
    // meaning uncompressed.
    put32(b, 2, uint32_t(kHeader + imageBytes));
    put32(b, 10, kHeader);
    put32(b, 14, 40);
    put32(b, 18, uint32_t(width));
    put32(b, 22, uint32_t(height));  // positive: rows from the bottom
    put16(b, 26, 1);
    put16(b, 28, 24);
    put32(b, 34, uint32_t(imageBytes));
    return b;
}

QByteArray encodeBmp24(const Bitmap24 &bitmap)
{
    QByteArray b = bmp24Header(bitmap.width(), bitmap.height());
    const qsizetype rowBytes = (bitmap.stride() + 3) & ~qsizetype(3);
    // Resizing zero-fills the buffer, so each row's padding bytes are already zero.
    b.resize(b.size() + rowBytes * bitmap.height(), '\0');
    char *p = b.data() + 54;
    // Rows are written bottom first to match the positive height in the header.
    for (int y = bitmap.height() - 1; y >= 0; --y, p += rowBytes)
        std::memcpy(p, bitmap.row(y), size_t(bitmap.stride()));
    return b;
}

}  // namespace tessaly
