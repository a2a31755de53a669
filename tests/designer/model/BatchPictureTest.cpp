// The command-line picture drawing takes the pictures the designer takes, up to the same size.
#include "designer/model/Picture.h"
#include "support/BatchRun.h"
#include "support/TempDir.h"
#include "support/TestPictures.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <gtest/gtest.h>

using namespace tessaly;

namespace {
BatchRun batchPicture(const QStringList &args) { return runBatch(QStringLiteral("picture"), args); }

QByteArray jpeg(const QImage &image)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    image.save(&buf, "JPG", 90);
    return bytes;
}
}  // namespace

TEST(BatchPicture, TakesA48MegapixelPhotoAndRefusesWhatTheDesignerRefuses)
{
    TempDir dir;
    // 8000 x 6000: blue with a red top-left corner.
    QImage photo(8000, 6000, QImage::Format_RGB32);
    photo.fill(Qt::blue);
    QPainter(&photo).fillRect(0, 0, 800, 600, Qt::red);
    dir.write("photo.jpg", jpeg(photo));
    photo = QImage();

    EXPECT_EQ(Picture::fromFileBytes(dir.read("photo.jpg")).size(), QSize(8000, 6000));
    const BatchRun ok = batchPicture({dir.file("photo.jpg"), dir.file("photo.png"), "--dpi", "12"});
    ASSERT_EQ(ok.code, 0) << ok.err.toStdString();
    const QImage drawn(dir.file("photo.png"));
    EXPECT_EQ(drawn.size(), QSize(1000, 750));
    const QColor corner = drawn.pixelColor(40, 30), rest = drawn.pixelColor(900, 700);
    EXPECT_TRUE(corner.red() > 240 && corner.blue() < 16) << qPrintable(corner.name());
    EXPECT_TRUE(rest.blue() > 240 && rest.red() < 16) << qPrintable(rest.name());

    // Above the designer's limit both refuse, the tool with the size in its message.
    dir.write("huge.jpg", jpegClaiming(QSize(12000, 9000)));
    EXPECT_TRUE(Picture::isTooLarge(dir.read("huge.jpg")));
    dir.write("huge.png", "left alone");
    const BatchRun refused = batchPicture({dir.file("huge.jpg"), dir.file("huge.png")});
    EXPECT_EQ(refused.code, 1);
    EXPECT_TRUE(refused.err.contains("12000 x 9000")) << refused.err.toStdString();
    EXPECT_EQ(dir.read("huge.png"), "left alone");
}
