// The calibration file, the printer's mapping of page units and the calibration page.
#include "platform/core/Cp1250.h"
#include "platform/core/IoError.h"
#include "printing/page/PageComposer.h"
#include "printing/printer/CalibrationPage.h"
#include "printing/printer/PrinterCalibration.h"
#include "printing/printer/PrinterPage.h"
#include "support/TempDir.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <gtest/gtest.h>

using namespace tessaly;

TEST(CalibrationFile, ReadsEachQueuesValuesAndTakesAnyBytes)
{
    const QByteArray bytes = toCp1250(QStringLiteral(
        "; notatka\r\n[HP_Biuro]\r\ndx=25\r\ndy=-10\r\nsx=1004\nsy=998\r\n\r\n"
        "[Łódź ]\rdx=abc\r\nDY = 7\r\nsx=5000\r\nsy=-99999999999999\r\ninne=1\r\n[pusta]\r\n"));
    const CalibrationFile f = CalibrationFile::fromBytes(bytes);
    EXPECT_EQ(f.queues(), QStringList({"HP_Biuro", "Łódź", "pusta"}));
    const struct { const char *queue; Calibration expected; } cases[] = {
        {"HP_Biuro", {25, -10, 1004, 998}},
        {"hp_biuro", {25, -10, 1004, 998}},           // queue names ignore case
        {"ŁÓDŹ", {0, 7, 1100, 900}},                  // bad number ignored, out of range clamped
        {"pusta", {}},
        {"brak", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(f.get(QString::fromUtf8(c.queue)), c.expected) << c.queue;
    // Nothing is lost: the comment, unknown keys and blank lines come back (with CR LF).
    const QByteArray again = f.toBytes();
    EXPECT_TRUE(again.startsWith("; notatka\r\n[HP_Biuro]\r\ndx=25\r\n"));
    EXPECT_TRUE(again.contains("inne=1\r\n"));
    EXPECT_EQ(CalibrationFile::fromBytes(again).toBytes(), again);
    // Whatever the bytes, reading never fails.
    for (const QByteArray &junk : {QByteArray("["), QByteArray("]\r\n[\r\n[]"), QByteArray("=\r\n==\r\n[a]\r\n=5"),
                                   QByteArray(3, '\0')})
        (void)CalibrationFile::fromBytes(junk).get(QStringLiteral("a"));
}

TEST(CalibrationFile, SettingRewritesKeysInPlaceAndAddsNewQueues)
{
    CalibrationFile f = CalibrationFile::fromBytes("[A]\r\nsy=990\r\nkolor=1\r\ndx=1\r\ndx=2\r\n\r\n[B]\r\n");
    f.set(QStringLiteral("a"), {20, 10, 1000, 1200});
    f.set(QStringLiteral("Nowa"), {-5, 0, 950, 1000});
    EXPECT_EQ(f.toBytes(), QByteArray("[A]\r\nsy=1100\r\nkolor=1\r\ndx=20\r\ndx=20\r\ndy=10\r\nsx=1000\r\n\r\n[B]\r\n"
                                      "[Nowa]\r\ndx=-5\r\ndy=0\r\nsx=950\r\nsy=1000\r\n"));
    EXPECT_EQ(f.get(QStringLiteral("A")), (Calibration{20, 10, 1000, 1100}));
    for (const QString &bad : {QString(), QStringLiteral("a]b"), QStringLiteral("[x"), QStringLiteral("a\r\nb"),
                               QStringLiteral("日本")})
        EXPECT_THROW(f.set(bad, {}), IoError) << bad.toStdString();
}

TEST(CalibrationFile, IsCreatedWhenMissingAndWrittenWhole)
{
    TempDir dir;
    const QString path = CalibrationFile::pathIn(dir.path());
    EXPECT_EQ(calibrationFor(dir.path(), QStringLiteral("x")), Calibration{});  // no file: uncalibrated
    EXPECT_FALSE(QFile::exists(path));
    CalibrationFile::createIfMissing(path);
    EXPECT_TRUE(QFile::exists(path));
    CalibrationFile f = CalibrationFile::load(path);
    f.set(QStringLiteral("x"), {20, 10, 1000, 1000});
    f.save(path);
    CalibrationFile::createIfMissing(path);  // an existing file is left alone
    EXPECT_EQ(dir.read(QStringLiteral("drukarki.opt")), QByteArray("[x]\r\ndx=20\r\ndy=10\r\nsx=1000\r\nsy=1000\r\n"));
    EXPECT_EQ(calibrationFor(dir.path(), QStringLiteral("X")), (Calibration{20, 10, 1000, 1000}));
}

TEST(PrinterMapping, PageUnitsLandOnThePaperMovedAndScaledByTheCalibration)
{
    // Uncalibrated it is the page mapping with the origin at the paper's corner.
    EXPECT_EQ(printerTransform(600, 300, {}), pageToDevice(600, 300, QPoint(0, 0)));
    const QTransform t = printerTransform(300, 300, {20, 10, 1010, 1000});
    // Page (96, 96) is one inch in; 2.0 mm right is 23.62 pixels at 300 dpi, 1.0 mm down 11.81;
    // 101 % makes the inch 303 pixels wide.
    const QPointF p = t.map(QPointF(96, 96));
    EXPECT_NEAR(p.x(), 303 + 23.622, 0.01);
    EXPECT_NEAR(p.y(), 300 + 11.811, 0.01);
    // Values beyond the limits are taken at the limits.
    EXPECT_EQ(printerTransform(300, 300, {9999, 0, 1, 1000}), printerTransform(300, 300, {500, 0, 900, 1000}));
}

TEST(PrinterMapping, ThePrinterGetsTheLayoutsPaperInFullPageMode)
{
    const struct { Paper paper; QPageSize::PageSizeId id; QPageLayout::Orientation orientation; QSizeF mm; } cases[] = {
        {{PaperType::A4, Orientation::Landscape, Paper::sizeFor(PaperType::A4, Orientation::Landscape)},
         QPageSize::A4, QPageLayout::Landscape, {210, 297}},
        {{PaperType::Letter, Orientation::Portrait, Paper::sizeFor(PaperType::Letter, Orientation::Portrait)},
         QPageSize::Letter, QPageLayout::Portrait, {215.9, 279.4}},
        // A custom paper (from a print-job file) goes by its own size: 400 x 600 units.
        {{PaperType::Custom, Orientation::Landscape, QSize(600, 400)}, QPageSize::Custom, QPageLayout::Landscape,
         {105.83, 158.75}},
    };
    for (const auto &c : cases) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A5));
        applyPrinterPaper(printer, c.paper);
        EXPECT_TRUE(printer.fullPage());
        EXPECT_EQ(printer.pageLayout().pageSize().id(), c.id);
        EXPECT_EQ(printer.pageLayout().orientation(), c.orientation);
        const QSizeF mm = printer.pageLayout().pageSize().size(QPageSize::Millimeter);
        EXPECT_NEAR(mm.width(), c.mm.width(), 0.1);
        EXPECT_NEAR(mm.height(), c.mm.height(), 0.1);
    }
}

TEST(CalibrationPage, CrosshairsSitAtTheirMillimetres)
{
    const Paper a4{PaperType::A4, Orientation::Portrait, Paper::sizeFor(PaperType::A4, Orientation::Portrait)};
    const QList<QPointF> marks = calibrationCrosshairs(a4);
    EXPECT_EQ(marks, (QList<QPointF>{{20, 20}, {190, 20}, {20, 270}, {190, 270}}));
    const Paper letter{PaperType::Letter, Orientation::Landscape, Paper::sizeFor(PaperType::Letter, Orientation::Landscape)};
    EXPECT_EQ(calibrationCrosshairs(letter).last(), QPointF(250, 190));

    // Drawn at 254 dpi (10 pixels a millimetre) through the printer mapping, the crosshairs'
    // lines cross at their positions and the paper's edges carry ruler ticks.
    QImage img(2100, 2970, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setTransform(printerTransform(254, 254, {}));
    drawCalibrationPage(p, a4, QStringLiteral("test"), {});
    p.end();
    auto dark = [&](int x, int y) { return qGray(img.pixel(x, y)) < 128; };
    for (const QPointF &m : marks) {
        const int x = int(m.x() * 10), y = int(m.y() * 10);
        EXPECT_TRUE(dark(x, y - 40) && dark(x, y + 40) && dark(x - 40, y) && dark(x + 40, y)) << m.x() << "," << m.y();
    }
    EXPECT_TRUE(dark(1000, 20));   // a centimetre tick on the top ruler
    EXPECT_FALSE(dark(1005, 20));  // between millimetre ticks
    EXPECT_TRUE(dark(20, 1500));   // left ruler
}

TEST(CalibrationFile, TheBackOffsetSitsBesideTheFrontsKeysAndIsZeroWhenMissing)
{
    CalibrationFile f = CalibrationFile::fromBytes("[A]\r\ndx=20\r\ndy=10\r\nsx=1000\r\nsy=1000\r\n[B]\r\nbdx=15\r\nbdy=x\r\n");
    EXPECT_EQ(f.get(QStringLiteral("A")), (Calibration{20, 10, 1000, 1000, 0, 0}));
    EXPECT_EQ(f.get(QStringLiteral("B")), (Calibration{0, 0, 1000, 1000, 15, 0}));
    // A printer without a back offset keeps its file as it was; one with it gets its keys.
    const QByteArray before = f.toBytes();
    f.set(QStringLiteral("A"), {20, 10, 1000, 1000});
    EXPECT_EQ(f.toBytes(), before);
    f.set(QStringLiteral("A"), {20, 10, 1000, 1000, -15, 9999});
    EXPECT_EQ(f.toBytes(), QByteArray("[A]\r\ndx=20\r\ndy=10\r\nsx=1000\r\nsy=1000\r\nbdx=-15\r\nbdy=500\r\n"
                                      "[B]\r\nbdx=15\r\nbdy=x\r\n"));
    // Back pages take the front's offset and their own, within the limits; scales are shared.
    EXPECT_EQ((Calibration{20, 10, 1010, 990, -15, 495}.backPage()), (Calibration{5, 500, 1010, 990, 0, 0}));
}

TEST(CalibrationPage, TheBacksCrosshairsLieBehindTheFrontsAndCarryScales)
{
    const Paper a4{PaperType::A4, Orientation::Portrait, Paper::sizeFor(PaperType::A4, Orientation::Portrait)};
    EXPECT_EQ(calibrationBackCrosshairs(a4, DuplexFlip::LongEdge), (QList<QPointF>{{190, 20}, {20, 20}, {190, 270}, {20, 270}}));
    EXPECT_EQ(calibrationBackCrosshairs(a4, DuplexFlip::ShortEdge), (QList<QPointF>{{20, 277}, {190, 277}, {20, 27}, {190, 27}}));

    QImage img(2100, 2970, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setTransform(printerTransform(254, 254, {}));
    drawCalibrationBack(p, a4, DuplexFlip::LongEdge, {});
    p.end();
    auto dark = [&](int x, int y) { return qGray(img.pixel(x, y)) < 160; };
    // At (190, 20) mm: the arms, a millimetre tick 3 mm right of the centre and none between.
    EXPECT_TRUE(dark(1900 - 50, 200) && dark(1900, 200 + 50));
    // Ticks every half millimetre (5 px) right of the centre, light paper between every two.
    for (const int x : {1920, 1925, 1930, 1935}) {
        EXPECT_TRUE(dark(x, 205)) << x;
        EXPECT_FALSE(dark(x + 2, 205)) << x + 2;
    }
    EXPECT_FALSE(dark(1000, 20));  // no rulers on the back
}
