/*
 * Checks readBmp24File, a reader for plain uncompressed 24-bit bitmaps that returns no value for
 * anything else. Its result must match decodeRasterPicture on the same bytes, and writeBmp24File
 * must write exactly the bytes of encodeBmp24. BmpShape describes a header, and bmpFile builds a
 * file of that shape from a Bitmap24, padding rows with 0xEE so that a reader which kept the
 * padding would show it. A missing file or a directory makes the reader throw IoError.
 */
#include "Fixtures.h"
#include "designer/effects/BmpFile.h"
#include "platform/core/IoError.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace tessaly;

namespace {
// The defaults give a bottom-up, uncompressed 24-bit file with a 40-byte info header and no gap;
// the tests override fields from the front, so the field order matters to their brace lists.
struct BmpShape {
    const char *name;
    int width, height;
    bool topDown = false;
    uint32_t infoSize = 40;
    int gap = 0;  // bytes between the headers and the rows (a palette, say)
    uint16_t bits = 24;
    uint32_t compression = 0;
};

void put(QByteArray &b, int at, uint32_t v, int bytes)
{
    for (int k = 0; k < bytes; ++k)
        b[at + k] = char((v >> (8 * k)) & 0xFF);
}

// The file of `pixels` in the given shape (24-bit rows; other depths only have their header
// say so).
QByteArray bmpFile(const BmpShape &s, const Bitmap24 &pixels)
{
    const int offset = 14 + int(s.infoSize) + s.gap;
    // Rows are padded to a multiple of 4 bytes, so width 5 takes 15 bytes and rounds up to 16.
    const int rowBytes = (s.width * 3 + 3) & ~3;
    QByteArray b(offset + rowBytes * s.height, '\0');
    b[0] = 'B';
    b[1] = 'M';
    put(b, 2, uint32_t(b.size()), 4);
    put(b, 10, uint32_t(offset), 4);
    put(b, 14, s.infoSize, 4);
    put(b, 18, uint32_t(s.width), 4);
    // A negative height marks rows stored from the top.
    put(b, 22, uint32_t(s.topDown ? -s.height : s.height), 4);
    put(b, 26, 1, 2);
    put(b, 28, s.bits, 2);
    put(b, 30, s.compression, 4);
    for (int i = 0; i < s.height; ++i) {
        // File row i holds picture row y, which is the bottom row first unless topDown is set.
        const int y = s.topDown ? i : s.height - 1 - i;
        std::copy_n(pixels.row(y), pixels.stride(), b.data() + offset + i * rowBytes);
        for (int k = int(pixels.stride()); k < rowBytes; ++k)
            b[offset + i * rowBytes + k] = char(0xEE);  // padding the reader must skip
    }
    return b;
}
}  // namespace

TEST(BmpFile, PlainBitmapsReadStraightAsTheDecoderReadsThem)
{
    // Widths 1 to 5 give every padding length from 0 to 3, and the other shapes cover top-down
    // rows, a 124-byte header and a gap where a palette would sit.
    const BmpShape shapes[] = {
        {"1 x 1", 1, 1},
        {"width 2, two bytes of padding", 2, 3},
        {"width 3, three bytes", 3, 2},
        {"width 4, no padding", 4, 5},
        {"width 5, one byte", 5, 4},
        {"rows from the top", 7, 6, true},
        {"version 5 header", 6, 3, false, 124},
        {"gap before the rows", 5, 2, false, 40, 1024},
    };
    TempDir dir;
    for (const BmpShape &s : shapes) {
        SCOPED_TRACE(s.name);
        const Bitmap24 pixels = fx_test::noisy(s.width, s.height, uint32_t(s.width * 31 + s.height));
        const QByteArray bytes = bmpFile(s, pixels);
        dir.write("in.bmp", bytes);
        const auto fast = readBmp24File(dir.file("in.bmp"));
        ASSERT_TRUE(fast.has_value());
        EXPECT_EQ(*fast, pixels);
        const auto decoded = decodeRasterPicture(bytes);
        ASSERT_TRUE(decoded.has_value());
        // The fast reader must agree with the general decoder for every shape.
        EXPECT_EQ(*fast, *decoded);

        writeBmp24File(dir.file("out.bmp"), pixels);
        EXPECT_EQ(dir.read("out.bmp"), encodeBmp24(pixels));
    }
}

TEST(BmpFile, EverythingElseIsLeftToTheDecoder)
{
    const Bitmap24 pixels = fx_test::noisy(5, 4);
    const QByteArray good = bmpFile({"", 5, 4}, pixels);
    struct Case {
        const char *name;
        QByteArray bytes;
    };
    auto changed = [&](int at, uint32_t v, int n) {
        QByteArray b = good;
        put(b, at, v, n);
        return b;
    };
    // Every case here is a file the fast reader declines: another depth or compression, the old
    // small header, row offsets out of bounds, sizes that are zero, negative or too large, and cut
    // or foreign data.
    const Case cases[] = {
        {"32 bits", bmpFile({"", 5, 4, false, 40, 0, 32}, pixels)},
        {"run-length coded", bmpFile({"", 5, 4, false, 40, 0, 24, 1}, pixels)},
        {"old small header", changed(14, 12, 4)},
        {"last row cut short", good.left(good.size() - 1)},
        {"rows said to start past the end", changed(10, uint32_t(good.size() + 1), 4)},
        {"rows said to start inside the header", changed(10, 20, 4)},
        {"height 0", changed(22, 0, 4)},
        {"negative width", changed(18, uint32_t(-5), 4)},
        {"huge height", changed(22, 0x7FFFFFFF, 4)},
        {"most negative height", changed(22, 0x80000000u, 4)},
        {"not a bitmap", QByteArray("GIF89a").append(60, 'x')},
        {"header only", good.left(30)},
        {"empty", QByteArray()},
    };
    TempDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dir.write("in.bmp", c.bytes);
        EXPECT_FALSE(readBmp24File(dir.file("in.bmp")).has_value());
    }
    // A file that cannot be opened, and a directory, throw instead of returning no value.
    EXPECT_THROW(readBmp24File(dir.file("missing.bmp")), IoError);
    EXPECT_THROW(readBmp24File(dir.path()), IoError);
}
