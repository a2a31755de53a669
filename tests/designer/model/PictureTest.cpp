/*
 * Checks Picture, which turns file bytes, or a template's class name and bytes, into a picture
 * holding those bytes, a class name and a decoded image. The class is chosen from the content.
 * GIF, JPEG, BMP, ICO and PNG with alpha keep their own bytes, other raster formats are re-encoded
 * as BMP, and unreadable bytes or unknown classes give a null picture. Further tests cover the
 * 24-bit bitmap fromImage makes, the pixel limit read from the header before decoding, and how an
 * inserted picture takes its own size and then fits the card.
 */
#include "designer/model/Card.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

using namespace tessaly;

namespace {

// Gives empty bytes when Qt cannot write the format, which callers assert against.
QByteArray encoded(const QImage &img, const char *fmt)
{
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, fmt);
    return b;
}

QImage sample(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(QColor(10, 200, 30));
    return img;
}

// Qt writes no GIF; a 2 x 1 GIF with a red and a blue pixel.
const QByteArray kGif = QByteArray::fromHex(
    "474946383961020001008000" "00ff00000000ff2c0000000002000100000202448400003b");

TEST(Picture, FormatIsToldByContent)
{
    const Picture gif = Picture::fromFileBytes(kGif);
    EXPECT_EQ(gif.className(), "TGIFImage");
    EXPECT_EQ(gif.size(), QSize(2, 1));
    EXPECT_EQ(gif.image().pixel(0, 0), qRgb(255, 0, 0));

    struct Case {
        const char *fmt;
        const char *cls;
    };
    // Each of these formats keeps the exact file bytes and maps to one class name.
    for (const Case c : {Case{"JPEG", "TJPEGImage"}, Case{"BMP", "TBitmap"}, Case{"ICO", "TIcon"}}) {
        const QByteArray bytes = encoded(sample(48, 32), c.fmt);
        ASSERT_FALSE(bytes.isEmpty()) << c.fmt;
        const Picture p = Picture::fromFileBytes(bytes);
        EXPECT_EQ(p.className(), c.cls) << c.fmt;
        EXPECT_EQ(p.bytes(), bytes) << "the original bytes are kept";
        EXPECT_EQ(p.size(), QSize(48, 32)) << c.fmt;
        EXPECT_FALSE(p.isMetafile());
    }
}

TEST(Picture, OtherRasterFormatsBecomeBitmapsAndGarbageIsRefused)
{
    const Picture png = Picture::fromFileBytes(encoded(sample(7, 5), "PNG"));
    EXPECT_EQ(png.className(), "TBitmap");
    // The opaque PNG is re-encoded, so its bytes start with the BMP signature BM.
    EXPECT_TRUE(png.bytes().startsWith("BM"));
    EXPECT_EQ(png.size(), QSize(7, 5));
    EXPECT_TRUE(Picture::fromFileBytes("not a picture at all").isNull());
    EXPECT_TRUE(Picture::fromFileBytes(QByteArray()).isNull());
    // Bytes that start like a JPEG but do not decode are refused as well.
    EXPECT_TRUE(Picture::fromFileBytes(QByteArray::fromHex("ffd8ff00") + "garbage").isNull());
}

// A picture with see-through parts is kept as PNG with its own bytes and alpha; one made from
// another format is encoded as PNG. An opaque PNG stays a bitmap (above).
TEST(Picture, TransparentPicturesKeepTheirAlphaAsPng)
{
    QImage argb(6, 4, QImage::Format_ARGB32);
    argb.fill(Qt::transparent);
    argb.setPixel(1, 1, qRgba(255, 0, 0, 255));
    argb.setPixel(2, 1, qRgba(0, 0, 255, 128));
    for (const char *fmt : {"PNG", "ICO"}) {
        SCOPED_TRACE(fmt);
        const QByteArray bytes = encoded(argb, fmt);
        const Picture p = Picture::fromFileBytes(bytes);
        // PNG becomes TPngImage and ICO stays TIcon; both keep their bytes, and alpha 128 may be
        // off by one from encoding.
        const char *cls = QByteArray(fmt) == "PNG" ? "TPngImage" : "TIcon";
        EXPECT_EQ(p.className(), cls);
        EXPECT_EQ(p.bytes(), bytes);
        EXPECT_EQ(qAlpha(p.image().pixel(0, 0)), 0);
        EXPECT_EQ(p.image().pixel(1, 1), qRgba(255, 0, 0, 255));
        EXPECT_NEAR(qAlpha(p.image().pixel(2, 1)), 128, 1);
    }
    // Read back from its class and bytes, as a template gives them.
    const Picture again = Picture::fromClassData("TPngImage", encoded(argb, "PNG"));
    EXPECT_EQ(qAlpha(again.image().pixel(0, 0)), 0);
    EXPECT_EQ(again.size(), QSize(6, 4));
}

TEST(Picture, ClassDataKeepsUndecodableBytesAndRefusesUnknownClasses)
{
    // fromClassData refuses an unknown class even when its bytes are a valid PNG. Undecodable
    // bytes of a known class are kept and marked as not decoded.
    EXPECT_TRUE(Picture::fromClassData("TWICImage", encoded(sample(4, 4), "PNG")).isNull());
    const Picture broken = Picture::fromClassData("TJPEGImage", QByteArray::fromHex("ffd8") + "broken");
    ASSERT_FALSE(broken.isNull());
    EXPECT_FALSE(broken.isDecoded());
    EXPECT_EQ(broken.bytes(), QByteArray::fromHex("ffd8") + "broken");
    const Picture bmp = Picture::fromClassData("TBitmap", encoded(sample(3, 9), "BMP"));
    EXPECT_EQ(bmp.size(), QSize(3, 9));
}

TEST(Picture, FromImageIsA24BitBitmap)
{
    QImage argb(6, 4, QImage::Format_ARGB32);
    argb.fill(Qt::transparent);
    const Picture p = Picture::fromImage(argb);
    EXPECT_EQ(p.className(), "TBitmap");
    ASSERT_GE(p.bytes().size(), 30);
    // Byte 28 of a BMP file is the bits-per-pixel field: 14 bytes of file header plus 14 bytes
    // into the info header.
    EXPECT_EQ(uchar(p.bytes()[28]), 24) << "bits per pixel";
    EXPECT_EQ(p.image().pixel(0, 0), qRgb(255, 255, 255)) << "transparency becomes white";
}

// A photo of 48 megapixels decodes although it needs more memory than Qt allows by itself;
// a header beyond 100 megapixels is refused before anything is decoded.
TEST(Picture, LargePhotosDecodeUpToTheLimit)
{
    // 8000 x 6000 is 48,000,000 pixels, under the limit.
    QImage big(8000, 6000, QImage::Format_RGB32);
    big.fill(QColor(200, 120, 40));
    QByteArray jpeg = encoded(big, "JPG");
    big = QImage();
    ASSERT_FALSE(jpeg.isEmpty());
    const Picture p = Picture::fromFileBytes(jpeg);
    ASSERT_FALSE(p.isNull());
    EXPECT_EQ(p.size(), QSize(8000, 6000));
    EXPECT_FALSE(Picture::isTooLarge(jpeg));

    struct {
        QSize claimed;
        bool tooLarge;
    } headers[] = {{{10000, 10000}, false}, {{10000, 10001}, true}, {{12000, 9000}, true}};
    for (const auto &h : headers) {
        QByteArray bytes = encoded(sample(8, 8), "JPG");
        // The size is patched into the baseline start-of-frame segment: after two marker bytes,
        // two length bytes and one precision byte come the height and then the width, each
        // big-endian, while the image data stays 8 x 8.
        const int sof = bytes.indexOf("\xFF\xC0");
        ASSERT_GT(sof, 0);
        bytes[sof + 5] = char(h.claimed.height() >> 8);
        bytes[sof + 6] = char(h.claimed.height() & 0xFF);
        bytes[sof + 7] = char(h.claimed.width() >> 8);
        bytes[sof + 8] = char(h.claimed.width() & 0xFF);
        EXPECT_EQ(Picture::isTooLarge(bytes), h.tooLarge) << h.claimed.width() << "x" << h.claimed.height();
        // A header that is too large makes fromFileBytes refuse the bytes, while fromClassData
        // keeps them without decoding.
        if (h.tooLarge) {
            EXPECT_TRUE(Picture::fromFileBytes(bytes).isNull());
            EXPECT_FALSE(Picture::fromClassData(QStringLiteral("TJPEGImage"), bytes).isDecoded());
        }
    }
}

TEST(Picture, InsertedPictureTakesItsSizeThenFits)
{
    Card card(kCard90x50);
    const Picture big = Picture::fromFileBytes(encoded(sample(800, 600), "JPEG"));
    TKImage *img = card.insertPicture(big, QPoint(120, 40));
    // The 800 x 600 photo first takes its own size at 120,40, then is cut to the 340 x 192 canvas
    // as in the fit table; the 30 x 20 picture at 330 only moves left to 340 - 30 = 310.
    EXPECT_EQ(img->rect(), QRect(0, 0, 340, 192));
    EXPECT_TRUE(img->stretch);
    EXPECT_EQ(img->name, "KImage1");
    const Picture small = Picture::fromFileBytes(encoded(sample(30, 20), "BMP"));
    EXPECT_EQ(card.insertPicture(small, QPoint(330, 10))->rect(), QRect(310, 10, 30, 20));
}

}  // namespace
