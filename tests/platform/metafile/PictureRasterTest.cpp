// Pictures of every kind we read drawn at their own size, as "tessaly-batch picture" does.
#include "EmfTestUtil.h"
#include "platform/metafile/PictureRaster.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

// Encodes a 40 x 20 red image in the named Qt format; a format Qt cannot write leaves the bytes
// empty, which the test asserts against.
QByteArray encoded(const char *format)
{
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(QColor(200, 30, 30));
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, format);
    return bytes;
}

// A 1 x 1 white GIF (Qt reads GIF but does not write it).
const QByteArray kGif = QByteArray::fromHex(
    "474946383961010001008000" "00ffffff0000002c00000000010001000002024401003b");

}  // namespace

TEST(PictureRaster, EveryFormatAtItsOwnSizeTimesDpi)
{
    // Recorded at 40 x 20, so its expected size at 96 dpi is 40 x 20 like the raster formats.
    const QByteArray emf = emftest::record(QSize(40, 20), [](QPainter &p) { p.fillRect(QRect(0, 0, 40, 20), Qt::blue); });
    struct Case {
        const char *name;
        QByteArray bytes;
        QSize size96;
    };
    const Case cases[] = {
        {"emf", emf, {40, 20}}, {"bmp", encoded("BMP"), {40, 20}}, {"jpeg", encoded("JPEG"), {40, 20}},
        {"ico", encoded("ICO"), {40, 20}}, {"png", encoded("PNG"), {40, 20}}, {"gif", kGif, {1, 1}},
    };
    for (const Case &c : cases) {
        ASSERT_FALSE(c.bytes.isEmpty()) << c.name;
        QString error;
        const QImage at96 = tessaly::rasterizePicture(c.bytes, 96, &error);
        EXPECT_EQ(at96.size(), c.size96) << c.name << " " << error.toStdString();
        const QImage at192 = tessaly::rasterizePicture(c.bytes, 192, &error);
        // Doubling the dpi must double both sides, so 40 x 20 becomes 80 x 40.
        EXPECT_EQ(at192.size(), c.size96 * 2) << c.name;
    }
    const QImage blue = tessaly::rasterizePicture(emf, 300, nullptr);
    // At 300 dpi, 40 x 300 / 96 = 125 and 20 x 300 / 96 = 62.5, which comes out as 63.
    ASSERT_EQ(blue.size(), QSize(125, 63));
    // A pixel near the middle must keep the recorded blue.
    EXPECT_EQ(blue.pixel(60, 30), qRgb(0, 0, 255));
}

TEST(PictureRaster, RefusesWhatIsNoPictureOrTooLarge)
{
    QString error;
    EXPECT_TRUE(tessaly::rasterizePicture(QByteArray("plain text, no picture"), 96, &error).isNull());
    EXPECT_FALSE(error.isEmpty());
    error.clear();
    // A dpi of 0 is refused even for a valid PNG.
    EXPECT_TRUE(tessaly::rasterizePicture(encoded("PNG"), 0, &error).isNull());
    EXPECT_FALSE(error.isEmpty());
    // An EMF whose frame claims kilometres is refused, not allocated.
    QByteArray huge = emftest::record(QSize(10, 10), [](QPainter &) {});
    // Offsets 32 and 36 of the EMF header hold the right and bottom of the frame rectangle, in
    // hundredths of a millimetre.
    qToLittleEndian<int32_t>(50000000, huge.data() + 32);
    qToLittleEndian<int32_t>(50000000, huge.data() + 36);
    error.clear();
    EXPECT_TRUE(tessaly::rasterizePicture(huge, 96, &error).isNull());
    EXPECT_FALSE(error.isEmpty());
}
