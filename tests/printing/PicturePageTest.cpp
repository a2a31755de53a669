// Pictures on paper look as they do on the card: each output's 300-dpi cell is compared with
// the card's own 300-dpi drawing.
#include "designer/model/Card.h"
#include "designer/render/CardPainter.h"
#include "printing/layout/SheetLayout.h"
#include "printing/output/PageExport.h"
#include "printing/output/PdfExport.h"
#include "printing/page/PageComposer.h"
#include "printing/page/Paper.h"
#include "printing/page/PrintJobFile.h"
#include "printing/page/TMetafileList.h"
#include "support/TempDir.h"

#include <FreeImage.h>
#include <QBuffer>
#include <QPainter>
#include <QProcess>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace tessaly;

namespace {
constexpr double kScale = 300.0 / 96;
// Cell corners on whole 300-dpi pixels: 64 page units are 200 pixels.
constexpr int kMargin = 64;

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    image.save(&buf, format);
    return bytes;
}

// A round logo of the given size: a disc in `ink` on `paper` (transparent paper for a PNG).
QImage disc(int side, QColor ink, QColor paper)
{
    QImage img(side, side, QImage::Format_ARGB32);
    img.fill(paper);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawEllipse(QRectF(0, 0, side, side));
    return img;
}

TKImage *addPicture(Card &card, const Picture &picture, QRect box, bool proportional)
{
    auto image = std::make_unique<TKImage>();
    image->picture = picture;
    image->setRect(box);
    image->stretch = true;
    image->proportional = proportional;
    return card.add(std::move(image));
}

// A dark card with a proportional round logo in a box wider than the logo, a PNG logo with
// see-through corners, and a stretched one.
struct LogoCard {
    Card card{kCard90x50};
    QList<QRect> boxes;

    LogoCard()
    {
        auto panel = std::make_unique<TKShape>();
        panel->setRect(QRect(150, 10, 180, 170));
        panel->setPenWidth(0);
        panel->setBrushColor(rgbColor(0x18, 0x2C, 0x52));
        card.add(std::move(panel));
        const Picture bmp = Picture::fromImage(disc(120, Qt::red, Qt::white));
        const Picture png = Picture::fromFileBytes(encoded(disc(90, Qt::yellow, Qt::transparent), "PNG"));
        EXPECT_EQ(png.className(), "TPngImage");
        boxes = {QRect(30, 40, 60, 51), QRect(170, 40, 100, 80), QRect(20, 120, 100, 50)};
        addPicture(card, bmp, boxes[0], true);
        addPicture(card, png, boxes[1], true);
        addPicture(card, bmp, boxes[2], false);
    }
};

SheetLayout twoByTwo()
{
    SheetLayout l;
    l.columns = 2;
    l.rows = 2;
    l.leftMargin = kMargin;
    l.topMargin = kMargin;
    l.cardWidth = 352;  // pitches of whole 300-dpi pixels as well
    l.cardHeight = 224;
    l.paper = QStringLiteral("A4");
    l.orientation = QStringLiteral("1");
    return l;
}

QImage fromFreeImage(const QString &path)
{
    const QByteArray name = path.toLocal8Bit();
    FIBITMAP *loaded = FreeImage_Load(FreeImage_GetFileType(name.constData()), name.constData());
    if (!loaded)
        return {};
    FIBITMAP *dib = FreeImage_ConvertTo32Bits(loaded);
    FreeImage_Unload(loaded);
    const int w = int(FreeImage_GetWidth(dib)), h = int(FreeImage_GetHeight(dib));
    QImage img(w, h, QImage::Format_RGB32);
    // FreeImage's rows run bottom-up, its pixels BGRA like QImage's on this machine.
    for (int y = 0; y < h; ++y)
        std::memcpy(img.scanLine(y), FreeImage_GetScanLine(dib, h - 1 - y), size_t(w) * 4);
    FreeImage_Unload(dib);
    return img;
}

// Pixels of a picture's box (with a rim for its edge) whose colour in the page's cell is far
// from the card's own drawing at that place and beside it, as a share of the box: edges a
// pixel apart or smoothed another way count as the same drawing. A picture stretched,
// misplaced or turned opaque differs in a tenth of its box or more; the PDF, whose paper is
// the exact A4 rather than whole page units, lies up to a pixel off and stays below 1.5%.
double differingShare(const QImage &page, QPoint cellPixels, const QImage &card, QRect box)
{
    const QRect area = QRect(QPoint(int(box.left() * kScale) - 3, int(box.top() * kScale) - 3),
                             QPoint(int(box.right() * kScale) + 3, int(box.bottom() * kScale) + 3))
                           .intersected(card.rect().adjusted(1, 1, -1, -1));
    auto close = [](QRgb a, QRgb b) {
        return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))})
            <= 64;
    };
    qint64 differ = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb printed = page.pixel(cellPixels.x() + x, cellPixels.y() + y);
            bool matched = false;
            for (int dy = -1; dy <= 1 && !matched; ++dy)
                for (int dx = -1; dx <= 1 && !matched; ++dx)
                    matched = close(card.pixel(x + dx, y + dy), printed);
            differ += !matched;
        }
    return double(differ) / (qint64(area.width()) * area.height());
}

QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardError());
}
}  // namespace

TEST(PicturesOnPaper, EveryOutputDrawsThemAsTheCardDoes)
{
    TempDir dir;
    const LogoCard logo;
    const Card &card = logo.card;
    const SheetLayout layout = twoByTwo();
    Paper paper;
    applyLayoutPaper(paper, layout);
    const QImage own = renderCard(card, kScale).convertToFormat(QImage::Format_RGB32);
    // The logo keeps its round shape in the middle of its wider box on the card itself.
    EXPECT_EQ(pictureDestRect(QSize(120, 120), QSize(60, 51), true, true, false), QRect(4, 0, 51, 51));

    // The stored page through a print-job file, exported as TIFF (the preview shows the same
    // page), the PDF made from it, and the page drawn straight onto a 300-dpi device as the
    // printer gets it.
    const QByteArray page = composePage(card, layout, true, paper);
    TMetafileList store;
    store.add(page);
    savePrintJob(dir.file("sheet.ppv"), paper, {0}, store.pageBytes(0));
    const PrintJob job = loadPrintJob(dir.file("sheet.ppv"));
    exportPage(job.pages, card.width(), dir.file("sheet.tif"));
    writePdf({job.pages}, paper, dir.file("sheet.pdf"));
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                                     QStringLiteral("-singlefile"), dir.file("sheet.pdf"), dir.file("pdf")});
    QImage printed(exportPixelSize(paper.size, kExportDpi, 0), QImage::Format_RGB32);
    printed.fill(Qt::white);
    {
        QPainter p(&printed);
        p.setRenderHint(QPainter::Antialiasing);
        p.setTransform(pageToDevice(kExportDpi, kExportDpi, QPoint(0, 0)));
        drawPage(p, card, layout, true);
    }
    const struct {
        const char *output;
        QImage page;
    } outputs[] = {{"TIFF export of the .ppv page", fromFreeImage(dir.file("sheet.tif"))},
                   {"PDF", QImage(dir.file("pdf.png")).convertToFormat(QImage::Format_RGB32)},
                   {"printer", printed}};
    for (const auto &o : outputs) {
        SCOPED_TRACE(o.output);
        ASSERT_FALSE(o.page.isNull());
        for (int c = 0; c < 2; ++c)
            for (int r = 0; r < 2; ++r) {
                const QPoint cell = cellOrigin(layout, c, r) * 300 / 96;
                for (const QRect &box : logo.boxes)
                    EXPECT_LT(differingShare(o.page, cell, own, box), 0.015)
                        << "cell " << c << "," << r << " box " << box.x() << "," << box.y();
            }
    }
}
