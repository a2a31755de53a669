/*
 * Tests the 24-bit working bitmap where it meets pictures. It checks conversion from QImage
 * formats into blue, green, red bytes, transparent pixels laid over white, decoding of files by
 * decodeRasterPicture and writing by encodeBmp24. Test files come from Qt's own writers through
 * saved, or are built by hand through bmpFile for depths Qt does not write. decodeRasterPicture
 * returns an empty optional and sets the error text on failure, and the tests check both outcomes.
 */
#include "Fixtures.h"
#include "designer/effects/Bitmap24.h"

#include <QBuffer>
#include <QImage>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace tessaly;
using fx_test::at;
using fx_test::Px;

namespace {
// Writes img to memory in the given format; a failed save fails the test but still returns
// whatever bytes were written.
QByteArray saved(const QImage &img, const char *format)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    EXPECT_TRUE(img.save(&buf, format));
    return bytes;
}

// A hand-made bitmap file for depths Qt does not write (4 and 16 bits).
QByteArray bmpFile(int bpp, int w, int h, const QList<QRgb> &palette, const QByteArray &rowsBottomUp)
{
    // The 14-byte file header and the 40-byte info header fill these 54 zero bytes; the fields
    // left at zero include the compression, where zero means none.
    QByteArray b(54, '\0');
    // Writes v little-endian into size bytes at the given offset, the byte order the format uses
    // for its numbers.
    auto put = [&](int at, quint32 v, int size) {
        for (int i = 0; i < size; ++i)
            b[at + i] = char((v >> (8 * i)) & 0xFF);
    };
    // The pixel rows start after both headers and the palette, at 4 bytes per entry.
    const int offset = 54 + 4 * int(palette.size());
    b[0] = 'B';
    b[1] = 'M';
    put(2, quint32(offset + rowsBottomUp.size()), 4);
    put(10, quint32(offset), 4);
    put(14, 40, 4);
    put(18, quint32(w), 4);
    // A positive height means the rows are stored bottom-up, as rowsBottomUp supplies them.
    put(22, quint32(h), 4);
    put(26, 1, 2);
    put(28, quint32(bpp), 2);
    put(34, quint32(rowsBottomUp.size()), 4);
    put(46, quint32(palette.size()), 4);
    for (QRgb c : palette)
        b += QByteArray::fromRawData(std::array<char, 4>{char(qBlue(c)), char(qGreen(c)), char(qRed(c)), 0}.data(), 4);
    return b + rowsBottomUp;
}
}  // namespace

TEST(Bitmap24, ConvertsEveryImageFormatToBlueGreenRed)
{
    QImage src(3, 2, QImage::Format_RGB32);
    const QRgb colours[6] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255),
                             qRgb(0, 0, 0),   qRgb(255, 255, 255), qRgb(255, 255, 0)};
    for (int i = 0; i < 6; ++i)
        src.setPixel(i % 3, i / 3, colours[i]);
    // A format may change the colours, so the expected bytes are read from img.pixel of the
    // converted picture, not from colours.
    for (QImage::Format f : {QImage::Format_RGB32, QImage::Format_Indexed8, QImage::Format_RGB16,
                             QImage::Format_RGB888, QImage::Format_Grayscale8, QImage::Format_Mono}) {
        SCOPED_TRACE(int(f));
        const QImage img = src.convertToFormat(f);
        const Bitmap24 b = Bitmap24::fromImage(img);
        ASSERT_EQ(b.width(), 3);
        ASSERT_EQ(b.height(), 2);
        for (int i = 0; i < 6; ++i) {
            const QRgb c = img.pixel(i % 3, i / 3);
            EXPECT_EQ(at(b, i % 3, i / 3), (Px{qBlue(c), qGreen(c), qRed(c)}));
        }
    }
    // The working bitmap goes back into a picture unchanged.
    const Bitmap24 b = Bitmap24::fromImage(src);
    // Converting back to RGB32 makes the comparison ignore whichever format toImage returns.
    EXPECT_EQ(b.toImage().convertToFormat(QImage::Format_RGB32), src);
}

TEST(Bitmap24, LaysTransparencyOverWhite)
{
    QImage img(3, 1, QImage::Format_ARGB32);
    img.setPixel(0, 0, qRgba(0, 0, 0, 0));
    img.setPixel(1, 0, qRgba(10, 20, 30, 255));
    img.setPixel(2, 0, qRgba(0, 0, 0, 128));
    const Bitmap24 b = Bitmap24::fromImage(img);
    EXPECT_EQ(at(b, 0, 0), (Px{255, 255, 255}));
    EXPECT_EQ(at(b, 1, 0), (Px{30, 20, 10}));
    // Alpha 128 leaves 127 parts in 255 of the white showing, so 255 * (255 - 128) / 255 = 127.
    EXPECT_EQ(at(b, 2, 0), (Px{127, 127, 127}));
}

TEST(Bitmap24, DecodesPictureFilesOfEveryDepth)
{
    QImage src(2, 2, QImage::Format_RGB32);
    src.setPixel(0, 0, qRgb(255, 255, 255));
    src.setPixel(1, 0, qRgb(0, 0, 0));
    src.setPixel(0, 1, qRgb(0, 0, 0));
    src.setPixel(1, 1, qRgb(255, 255, 255));
    struct Case {
        const char *name;
        QByteArray file;
    };
    // Every case holds the same 2 x 2 checker, white on the diagonal and black off it; the 4- and
    // 16-bit files are given as raw bytes.
    const Case cases[] = {
        {"bmp 1", saved(src.convertToFormat(QImage::Format_Mono), "BMP")},
        {"bmp 8", saved(src.convertToFormat(QImage::Format_Indexed8), "BMP")},
        {"bmp 24", saved(src, "BMP")},
        {"bmp 32", saved(src.convertToFormat(QImage::Format_ARGB32), "BMP")},
        {"bmp 4", bmpFile(4, 2, 2, {qRgb(0, 0, 0), qRgb(255, 255, 255)}, QByteArray::fromHex("01000000" "10000000"))},
        {"bmp 16", bmpFile(16, 2, 2, {}, QByteArray::fromHex("0000ff7f" "ff7f0000"))},
        {"png", saved(src, "PNG")},
        {"jpeg", saved(src.scaled(16, 16), "JPEG")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        const auto b = decodeRasterPicture(c.file, &error);
        ASSERT_TRUE(b) << error.toStdString();
        if (QByteArray(c.name) == "jpeg") {
            EXPECT_GE(at(*b, 0, 0)[1], 240);
            EXPECT_LE(at(*b, 15, 0)[1], 15);
            continue;
        }
        // Five bits per channel widen by a shift: 31 -> 248.
        const int white = QByteArray(c.name) == "bmp 16" ? 248 : 255;
        EXPECT_EQ(b->width(), 2);
        EXPECT_EQ(at(*b, 0, 0), (Px{white, white, white}));
        EXPECT_EQ(at(*b, 1, 0), (Px{0, 0, 0}));
        EXPECT_EQ(at(*b, 0, 1), (Px{0, 0, 0}));
        EXPECT_EQ(at(*b, 1, 1), (Px{white, white, white}));
    }
}

TEST(Bitmap24, DecodesGif)
{
    // 2 x 1, global palette red and blue, one LZW block: clear, 0, 1, end.
    const QByteArray gif = QByteArray("GIF89a") + QByteArray::fromHex("02000100800000ff00000000ff"
                                                                      "2c000000000200010000"
                                                                      "0202440a003b");
    QString error;
    const auto b = decodeRasterPicture(gif, &error);
    ASSERT_TRUE(b) << error.toStdString();
    // The first pixel reads as red and the second as blue, each stored blue byte first.
    EXPECT_EQ(at(*b, 0, 0), (Px{0, 0, 255}));
    EXPECT_EQ(at(*b, 1, 0), (Px{255, 0, 0}));
}

TEST(Bitmap24, RejectsWhatIsNotAPicture)
{
    const QByteArray bmp = saved(QImage(4, 4, QImage::Format_RGB32), "BMP");
    // (A file cut inside its pixel data reads as far as it goes, as other programs show it.)
    for (const QByteArray &bytes : {QByteArray(), QByteArray("hello, world"), bmp.left(30), QByteArray("GIF89a")}) {
        QString error;
        EXPECT_FALSE(decodeRasterPicture(bytes, &error));
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(Bitmap24, EncodesBitmapFileBottomUpWithPaddedRows)
{
    Bitmap24 b(3, 2);
    fx_test::set(b, 0, 0, {1, 2, 3});
    fx_test::set(b, 2, 1, {7, 8, 9});
    const QByteArray f = encodeBmp24(b);
    // A row of 3 pixels takes 9 bytes and is padded to 12, the next multiple of 4, so the file is
    // 54 + 2 * 12 = 78 bytes.
    ASSERT_EQ(f.size(), 54 + 2 * 12);
    EXPECT_EQ(f.left(2), "BM");
    EXPECT_EQ(qFromLittleEndian<quint32>(f.constData() + 2), quint32(f.size()));
    EXPECT_EQ(qFromLittleEndian<quint32>(f.constData() + 10), 54u);
    EXPECT_EQ(qFromLittleEndian<qint32>(f.constData() + 22), 2);  // positive: bottom row first
    EXPECT_EQ(qFromLittleEndian<quint16>(f.constData() + 28), 24);
    // The first row stored is y = 1, the bottom row, with (7, 8, 9) at x = 2 and three zero
    // padding bytes after it.
    EXPECT_EQ(f.mid(54, 12), QByteArray::fromHex("000000" "000000" "070809" "000000"));
    EXPECT_EQ(f.mid(66, 12), QByteArray::fromHex("010203" "000000" "000000" "000000"));
    // Decoding the encoded file must give back the same bitmap.
    const auto back = decodeRasterPicture(f);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, b);
}
