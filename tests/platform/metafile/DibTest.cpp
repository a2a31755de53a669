// Device-independent bitmaps as metafiles carry them: every depth and compression we read.
#include "platform/metafile/Dib.h"

#include <QBuffer>
#include <QtEndian>
#include <gtest/gtest.h>

using tessaly::metafile::ByteView;
using tessaly::metafile::decodePackedDib;

namespace {

// Appends v as four little-endian bytes, the byte order of DIB header fields.
void put32(QByteArray &b, uint32_t v)
{
    const uint32_t le = qToLittleEndian(v);
    b.append(reinterpret_cast<const char *>(&le), 4);
}

// The two-byte counterpart of put32.
void put16(QByteArray &b, uint16_t v)
{
    const uint16_t le = qToLittleEndian(v);
    b.append(reinterpret_cast<const char *>(&le), 2);
}

// BITMAPINFOHEADER, extra (masks or palette), then bits.
QByteArray dib(int w, int h, int bpp, uint32_t compression, const QByteArray &extra, const QByteArray &bits, int colors = 0)
{
    QByteArray b;
    // Fields in header order: size 40, width, height, one plane, bit count, compression, and an
    // image size taken from bits. Then come two pixels-per-metre values, colours used, and colours
    // important left at 0.
    put32(b, 40);
    put32(b, uint32_t(w));
    put32(b, uint32_t(h));
    put16(b, 1);
    put16(b, uint16_t(bpp));
    put32(b, compression);
    put32(b, uint32_t(bits.size()));
    put32(b, 3780);
    put32(b, 3780);
    put32(b, uint32_t(colors));
    put32(b, 0);
    // Masks or palette follow the header directly, then the bits, all in one packed buffer.
    return b + extra + bits;
}

QByteArray palette(std::initializer_list<QRgb> colors)
{
    QByteArray b;
    for (QRgb c : colors) {
        // Each palette entry is stored blue, green, red, then a zero byte.
        b.append(char(qBlue(c)));
        b.append(char(qGreen(c)));
        b.append(char(qRed(c)));
        b.append('\0');
    }
    return b;
}

QByteArray bytes(std::initializer_list<int> v)
{
    QByteArray b;
    for (int x : v)
        b.append(char(x));
    return b;
}

QImage decode(const QByteArray &d)
{
    // ByteView is given the data pointer and size of d.
    return decodePackedDib(ByteView(reinterpret_cast<const uchar *>(d.constData()), size_t(d.size())));
}

const QRgb R = qRgb(255, 0, 0), G = qRgb(0, 255, 0), B = qRgb(0, 0, 255), W = qRgb(255, 255, 255), K = qRgb(0, 0, 0);

// name labels failures; the four colours are those expected at the corners of the 2x2 result.
struct Case {
    const char *name;
    QByteArray dib;
    QRgb topLeft, topRight, bottomLeft, bottomRight;
};

// A 2x2 PNG of red, green, blue and white, carried whole as the bits of a DIB with compression 5
// and bit count 0.
QByteArray pngBits()
{
    QImage img(2, 2, QImage::Format_RGB32);
    img.setPixel(0, 0, R);
    img.setPixel(1, 0, G);
    img.setPixel(0, 1, B);
    img.setPixel(1, 1, W);
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return png;
}

std::vector<Case> cases()
{
    // Rows are stored bottom-up unless the height is negative; each row is padded to 4 bytes.
    return {
        {"1bit", dib(2, 2, 1, 0, palette({K, W}), bytes({0x40, 0, 0, 0, 0x80, 0, 0, 0})), W, K, K, W},
        {"4bit", dib(2, 2, 4, 0, palette({K, R, G, B}), bytes({0x30, 0, 0, 0, 0x12, 0, 0, 0}), 4), R, G, B, K},
        {"8bit", dib(2, 2, 8, 0, palette({K, R, G, B}), bytes({3, 0, 0, 0, 1, 2, 0, 0}), 4), R, G, B, K},
        {"16bit_555", dib(2, 2, 16, 0, {}, bytes({0x1F, 0x00, 0xFF, 0x7F, 0x00, 0x7C, 0xE0, 0x03})), R, G, B, W},
        {"16bit_565", dib(2, 2, 16, 3, bytes({0, 0xF8, 0, 0, 0xE0, 0x07, 0, 0, 0x1F, 0, 0, 0}),
                          bytes({0x1F, 0x00, 0x00, 0x00, 0x00, 0xF8, 0xE0, 0x07})), R, G, B, K},
        {"24bit", dib(2, 2, 24, 0, {}, bytes({255, 0, 0, 255, 255, 255, 0, 0, 0, 0, 255, 0, 255, 0, 0, 0})), R, G, B, W},
        {"24bit_topdown", dib(2, -2, 24, 0, {}, bytes({0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0})), R, G, B, W},
        {"32bit", dib(2, 2, 32, 0, {}, bytes({255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0})), R, G, B, K},
        {"rle8", dib(2, 2, 8, 1, palette({K, R, G, B}), bytes({1, 3, 1, 0, 0, 0, 2, 1, 0, 0, 0, 1}), 4), R, R, B, K},
        {"png", dib(2, 2, 0, 5, {}, pngBits()), R, G, B, W},
    };
}

}  // namespace

TEST(Dib, DecodesEveryDepthAndCompression)
{
    for (const Case &c : cases()) {
        const QImage img = decode(c.dib);
        ASSERT_EQ(img.size(), QSize(2, 2)) << c.name;
        // Alpha is forced to 255 before comparing, so only colour counts, whatever alpha the
        // decoder leaves.
        EXPECT_EQ(img.pixel(0, 0) | 0xFF000000, c.topLeft) << c.name;
        EXPECT_EQ(img.pixel(1, 0) | 0xFF000000, c.topRight) << c.name;
        EXPECT_EQ(img.pixel(0, 1) | 0xFF000000, c.bottomLeft) << c.name;
        EXPECT_EQ(img.pixel(1, 1) | 0xFF000000, c.bottomRight) << c.name;
    }
}

TEST(Dib, DamagedHeadersAndTruncatedBitsAreSafe)
{
    // Index 5 is the 24bit case.
    const QByteArray good = cases()[5].dib;
    // Every truncation decodes to nothing or to a picture of the header's size.
    for (int n = 0; n < good.size(); ++n) {
        // Every prefix, from empty to one byte short, is tried.
        const QImage img = decode(good.left(n));
        EXPECT_TRUE(img.isNull() || img.size() == QSize(2, 2)) << n;
    }
    // A header promising a huge picture with no bits behind it allocates nothing big.
    EXPECT_TRUE(decode(dib(1 << 20, 1 << 20, 24, 0, {}, bytes({1, 2, 3, 4}))).isNull());
    // Likewise for run-length data: two bytes of codes must not lead to a 100000 by 100000
    // picture.
    EXPECT_TRUE(decode(dib(100000, 100000, 8, 1, palette({K}), bytes({0, 1}), 1)).isNull());
    // Zero width gives no picture.
    EXPECT_TRUE(decode(dib(0, 2, 24, 0, {}, bytes({1, 2, 3, 4}))).isNull());
    // 7 bits per pixel is not a depth that is read.
    EXPECT_TRUE(decode(dib(2, 2, 7, 0, {}, bytes({1, 2, 3, 4, 5, 6, 7, 8}))).isNull());
    // Palette indexes beyond a short colour table stay inside it.
    const QImage img = decode(dib(2, 1, 8, 0, palette({R}), bytes({0, 200, 0, 0}), 1));
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.pixel(1, 0) | 0xFF000000, R);
}
