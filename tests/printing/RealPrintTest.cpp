// Printing for real: a CUPS scheduler of the test's own (configuration in a temporary folder,
// listening only on a private socket, the test pointed at it with CUPS_SERVER) with one queue
// whose PPD has non-zero margins and a duplex unit, a second one that prints one side only, and
// a backend, a script of the test, that keeps each job's PDF and options.
// The machine's own print setup is not touched.
#include "PrintCheck.h"
#include "PrintFixture.h"

#include "designer/model/TextMetrics.h"
#include "printing/printer/CalibrationPage.h"
#include "printing/printer/PrinterCalibration.h"
#include "templates/format/CompFileIo.h"
#include "support/Tools.h"

#include <QBuffer>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFontMetricsF>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRadioButton>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tessaly;
using namespace printfixture;

namespace {
const char *kQueue = "tsly_test";
const char *kSimplexQueue = "tsly_simplex";

const char *kPpd = R"PPD(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "TSLYTEST.PPD"
*Manufacturer: "Test"
*Product: "(Test sink)"
*ModelName: "Test sink"
*ShortNickName: "Test sink"
*NickName: "Test sink"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: True
*DefaultColorSpace: RGB
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsFilter2: "application/pdf application/vnd.cups-pdf 0 -"
*DefaultResolution: 300dpi
*OpenUI *PageSize/Page Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*PageSize Letter/Letter: "<</PageSize[612 792]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion A4/A4: "<</PageSize[595 842]>>setpagedevice"
*PageRegion Letter/Letter: "<</PageSize[612 792]>>setpagedevice"
*CloseUI: *PageRegion
*OpenUI *Duplex/Double-Sided Printing: PickOne
*OrderDependency: 20 AnySetup *Duplex
*DefaultDuplex: None
*Duplex None/Off: ""
*Duplex DuplexNoTumble/Long Edge: ""
*Duplex DuplexTumble/Short Edge: ""
*CloseUI: *Duplex
*DefaultImageableArea: A4
*ImageableArea A4/A4: "18 36 577 806"
*ImageableArea Letter/Letter: "18 36 594 756"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
*PaperDimension Letter/Letter: "612 792"
)PPD";

// The same printer without a duplex unit.
QByteArray simplexPpd()
{
    QByteArray ppd(kPpd);
    const qsizetype from = ppd.indexOf("*OpenUI *Duplex"), to = ppd.indexOf("*CloseUI: *Duplex\n");
    ppd.remove(from, to + qsizetype(qstrlen("*CloseUI: *Duplex\n")) - from);
    return ppd.replace("Test sink", "Test sink, one side").replace("TSLYTEST.PPD", "TSLYSIMP.PPD");
}

// Keeps each job's file and what the scheduler told the backend about it.
const char *kBackend = R"SH(#!/bin/sh
if [ $# -eq 0 ]; then echo 'direct tslytest "Unknown" "Test sink"'; exit 0; fi
dir="${DEVICE_URI#tslytest:}"
if [ -n "$6" ]; then cp "$6" "$dir/job-$1.part"; else cat > "$dir/job-$1.part"; fi
printf 'title=%s\ncopies=%s\noptions=%s\n' "$3" "$4" "$5" > "$dir/job-$1.txt"
mv "$dir/job-$1.part" "$dir/job-$1.pdf"
)SH";

bool writeFile(const QString &path, const QByteArray &bytes, QFile::Permissions perms)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size()
        && f.setPermissions(perms);
}

// The private scheduler, started once for the whole program.
class Scheduler {
public:
    static Scheduler &get()
    {
        static Scheduler s;
        return s;
    }
    // Why the scheduler is not there to print to; empty when it is.
    QString problem;
    QString outDir() const { return root_.filePath(QStringLiteral("out")); }

    // Waits for a job's PDF not seen before; returns its path and the backend's notes.
    QString nextJob(QString *notes = nullptr)
    {
        QDeadlineTimer deadline(60000);
        while (!deadline.hasExpired()) {
            const QStringList pdfs = QDir(outDir()).entryList({QStringLiteral("job-*.pdf")}, QDir::Files);
            for (const QString &name : pdfs) {
                if (seen_.contains(name))
                    continue;
                seen_.append(name);
                const QString path = QDir(outDir()).filePath(name);
                // TESSALY_KEEP_PRINTS=DIR keeps a copy of every printed sheet to look at.
                if (const QString keep = qEnvironmentVariable("TESSALY_KEEP_PRINTS"); !keep.isEmpty())
                    QFile::copy(path, QDir(keep).filePath(name));
                if (notes) {
                    QFile f(QString(path).replace(QStringLiteral(".pdf"), QStringLiteral(".txt")));
                    *notes = f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
                }
                return path;
            }
            QThread::msleep(100);
        }
        return {};
    }

    ~Scheduler()
    {
        if (cupsd_.state() != QProcess::NotRunning) {
            cupsd_.terminate();
            if (!cupsd_.waitForFinished(10000))
                cupsd_.kill();
            cupsd_.waitForFinished(5000);
        }
    }

private:
    Scheduler()
    {
        const QString cupsd = QStandardPaths::findExecutable(QStringLiteral("cupsd"), {"/usr/sbin", "/sbin"});
        const QString lpadmin = QStandardPaths::findExecutable(QStringLiteral("lpadmin"), {"/usr/sbin", "/usr/bin"});
        if (cupsd.isEmpty() || lpadmin.isEmpty()) {
            problem = QStringLiteral("cupsd is not installed (scripts/install-deps.sh installs cups)");
            return;
        }
        if (!printcheck::havePoppler()) {
            problem = QStringLiteral("poppler-utils are not installed");
            return;
        }
        const QString r = root_.path();
        // The scheduler's helpers run as lp: they must reach the folders.
        ::chmod(r.toLocal8Bit().constData(), 0755);
        QDir d(r);
        for (const char *sub : {"conf/ppd", "bin/backend", "spool", "cache", "state", "log", "out"})
            d.mkpath(QLatin1String(sub));
        ::chmod(d.filePath(QStringLiteral("out")).toLocal8Bit().constData(), 0777);
        QFile::link(QStringLiteral("/usr/lib/cups/daemon"), d.filePath(QStringLiteral("bin/daemon")));
        QFile::link(QStringLiteral("/usr/lib/cups/filter"), d.filePath(QStringLiteral("bin/filter")));
        const auto rx = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                      | QFile::ReadOther | QFile::ExeOther;
        const auto rw = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
        socket_ = d.filePath(QStringLiteral("cups.sock"));
        const QString conf = QStringLiteral(
            "Listen %1\nLogLevel warn\nBrowsing Off\nWebInterface No\nDefaultAuthType None\n"
            "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
            "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n").arg(socket_);
        // cupsd refuses to run its helpers as root.
        const QString files = QStringLiteral(
            "User lp\nGroup lp\nSystemGroup root\nServerRoot %1/conf\nServerBin %1/bin\nRequestRoot %1/spool\n"
            "CacheDir %1/cache\nStateDir %1/state\nTempDir %1/spool\nAccessLog %1/log/access_log\n"
            "ErrorLog %1/log/error_log\nPageLog %1/log/page_log\nFileDevice No\n").arg(r);
        if (!writeFile(d.filePath(QStringLiteral("conf/cupsd.conf")), conf.toUtf8(), rw)
            || !writeFile(d.filePath(QStringLiteral("conf/cups-files.conf")), files.toUtf8(), rw)
            || !writeFile(d.filePath(QStringLiteral("bin/backend/tslytest")), kBackend, rx)
            || !writeFile(d.filePath(QStringLiteral("test.ppd")), kPpd, rw)
            || !writeFile(d.filePath(QStringLiteral("simplex.ppd")), simplexPpd(), rw)) {
            problem = QStringLiteral("the scheduler's files could not be written");
            return;
        }
        qputenv("CUPS_SERVER", socket_.toLocal8Bit());
        cupsd_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Should the test die, the scheduler goes with it.
        cupsd_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        cupsd_.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), d.filePath(QStringLiteral("conf/cupsd.conf")),
                             QStringLiteral("-s"), d.filePath(QStringLiteral("conf/cups-files.conf"))});
        QDeadlineTimer deadline(20000);
        while (!QFile::exists(socket_) && !deadline.hasExpired() && cupsd_.state() != QProcess::NotRunning)
            QThread::msleep(50);
        for (const auto &[queue, ppd] : {std::pair{kQueue, "test.ppd"}, std::pair{kSimplexQueue, "simplex.ppd"}}) {
            QProcess admin;
            admin.setProcessChannelMode(QProcess::MergedChannels);
            admin.start(lpadmin, {QStringLiteral("-p"), QLatin1String(queue), QStringLiteral("-E"), QStringLiteral("-v"),
                                  QStringLiteral("tslytest:") + outDir(), QStringLiteral("-P"),
                                  d.filePath(QLatin1String(ppd))});
            admin.waitForFinished(30000);
            if (!QFile::exists(socket_) || admin.exitCode() != 0) {
                problem = QStringLiteral("the private scheduler did not start: ") + QString::fromLocal8Bit(admin.readAll());
                return;
            }
        }
        // The duplex queue is the scheduler's default, as the only queue once was.
        QProcess admin;
        admin.start(lpadmin, {QStringLiteral("-d"), QLatin1String(kQueue)});
        admin.waitForFinished(30000);
    }

    QTemporaryDir root_;
    QString socket_;
    QProcess cupsd_;
    QStringList seen_;
};

class RealPrintTest : public ::testing::Test, public PrintWindow {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Scheduler::get().problem.isEmpty()) << Scheduler::get().problem.toStdString();
    }
    // The person picks the test queue, two copies and a paper of their own in the dialog.
    void answerDialog(const char *queue = kQueue)
    {
        dialogs->printerAnswers.enqueue(true);
        dialogs->printerChoice = [queue](QPrinter &p) {
            p.setPrinterName(QLatin1String(queue));
            p.setCopyCount(2);
            p.setPageSize(QPageSize(QPageSize::A5));
        };
    }
    // Every card's contents where the preview has them, moved by `shiftMm`, within 0.5 mm.
    void expectCellsAsPreviewed(const QString &pdf, QPointF shiftMm = {})
    {
        const QImage printed = printcheck::renderPdf(pdf, 300);
        const QImage shown = printcheck::renderStoredPage(preview()->pages().pageBytes(0), preview()->paper().size, 300);
        ASSERT_FALSE(printed.isNull());
        ASSERT_LE(std::abs(printed.width() - shown.width()) + std::abs(printed.height() - shown.height()), 3);
        const QPointF shift = shiftMm * (300 / 25.4);
        const QPoint shiftPx = shift.toPoint();
        const double tolerance = 0.5 * 300 / 25.4;
        for (const QRect &area : cellAreas(layout(), document.card().size(), 300)) {
            const QRect a = printcheck::inkBox(shown, area), b = printcheck::inkBox(printed, area.translated(shiftPx));
            ASSERT_FALSE(a.isNull());
            ASSERT_FALSE(b.isNull());
            for (const auto &[p, q] : {std::pair{a.topLeft(), b.topLeft()}, std::pair{a.bottomRight(), b.bottomRight()}}) {
                EXPECT_NEAR(q.x() - p.x(), shift.x(), tolerance) << "cell at " << area.x() << "," << area.y();
                EXPECT_NEAR(q.y() - p.y(), shift.y(), tolerance) << "cell at " << area.x() << "," << area.y();
            }
        }
    }
    // Each card's text at the size it has on the card: font height and width in points.
    void expectTextsAtCardSize(const QString &pdf)
    {
        const QFontMetricsF fm(text->font().toQFont());
        const double height = fm.height() * 72 / 96, width = fm.horizontalAdvance(QStringLiteral("Karta")) * 72 / 96;
        int found = 0;
        for (const printcheck::Word &w : printcheck::words(pdf)) {
            if (w.text != QLatin1String("Karta"))
                continue;
            ++found;
            EXPECT_NEAR(w.box.height(), height, height * 0.05);
            EXPECT_NEAR(w.box.width(), width, width * 0.05);
        }
        EXPECT_EQ(found, layout().rows * layout().columns);
    }
};
}  // namespace

TEST_F(RealPrintTest, TheQueueIsThePrintersOnly)
{
    QStringList queues = QPrinterInfo::availablePrinterNames();
    queues.sort();
    EXPECT_EQ(queues, QStringList({QLatin1String(kSimplexQueue), QLatin1String(kQueue)}));
}

TEST_F(RealPrintTest, EachStockPrintsCellForCellAsPreviewed)
{
    for (Stock stock : {A4Landscape, LetterPortrait}) {
        SCOPED_TRACE(stock == A4Landscape ? "A4 landscape" : "Letter portrait");
        compose(stock);
        const QByteArray stored = preview()->pages().pageBytes(0);
        answerDialog();
        clickPrint();
        ASSERT_TRUE(dialogs->texts("error").isEmpty()) << dialogs->texts("error").join(' ').toStdString();
        QString notes;
        const QString pdf = Scheduler::get().nextJob(&notes);
        ASSERT_FALSE(pdf.isEmpty()) << "no job arrived";
        EXPECT_TRUE(notes.contains(QStringLiteral("title=TSLY - drukowanie\n"))) << notes.toStdString();
        EXPECT_TRUE(notes.contains(QStringLiteral("copies=2\n"))) << notes.toStdString();
        // The printer's margins are not in the way: the painter covers the whole paper.
        const QMarginsF margins = form.printer().pageLayout().margins(QPageLayout::Point);
        EXPECT_GT(margins.left(), 0);
        const printcheck::Info info = printcheck::info(pdf);
        EXPECT_EQ(info.pages, 1);
        const QSizeF paper = stock == A4Landscape ? QSizeF(842, 595) : QSizeF(612, 792);
        EXPECT_NEAR(info.size.width(), paper.width(), 1.5);
        EXPECT_NEAR(info.size.height(), paper.height(), 1.5);
        expectCellsAsPreviewed(pdf);
        expectTextsAtCardSize(pdf);
        EXPECT_EQ(preview()->pages().pageBytes(0), stored);
    }
}

TEST_F(RealPrintTest, ACalibratedPrinterMovesEveryCellByItsOffset)
{
    CalibrationFile f;
    f.set(QLatin1String(kQueue), {20, 10, 1000, 1000});
    f.save(CalibrationFile::pathIn(dir.path()));
    compose(A4Landscape);
    answerDialog();
    clickPrint();
    const QString pdf = Scheduler::get().nextJob();
    ASSERT_FALSE(pdf.isEmpty());
    expectCellsAsPreviewed(pdf, QPointF(2.0, 1.0));
    expectTextsAtCardSize(pdf);
}

TEST_F(RealPrintTest, TheCalibrationPageIsPrintedWithTheDialogsValues)
{
    compose(A4Landscape);
    child<QPushButton>("CalibrateButton")->click();
    TCalibrationForm *dlg = form.calibrationForm();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->findChild<QComboBox *>(QStringLiteral("PrinterComboBox"))->currentText(), QLatin1String(kQueue));
    dlg->findChild<QDoubleSpinBox *>(QStringLiteral("DxEdit"))->setValue(2.0);
    dlg->findChild<QPushButton *>(QStringLiteral("CalibrationPageButton"))->click();
    const QString pdf = Scheduler::get().nextJob();
    ASSERT_FALSE(pdf.isEmpty());
    const QImage page = printcheck::renderPdf(pdf, 300);
    // The first crosshair, 20 mm in from each edge, printed 2 mm further right: its vertical
    // line is dark, and nothing is where it would be uncalibrated.
    const double px = 300 / 25.4;
    const int x = int(std::lround(22 * px)), y = int(std::lround(20 * px));
    EXPECT_LT(qGray(page.pixel(x, y - int(4 * px))), 128);
    EXPECT_GT(qGray(page.pixel(int(std::lround(20 * px)), y - int(4 * px))), 200);
    bool title = false;
    for (const printcheck::Word &w : printcheck::words(pdf))
        title |= w.text == QLatin1String("kalibracji");
    EXPECT_TRUE(title);
}

TEST_F(RealPrintTest, TheBatchCommandPrintsTheSameSheetWithTheCalibration)
{
    compose(LetterPortrait);
    const QString wzz = dir.file(QStringLiteral("karta.wzz"));
    ASSERT_TRUE(SaveContainerToFile(document.card(), wzz));
    CalibrationFile f;
    f.set(QLatin1String(kQueue), {20, 10, 1000, 1000});
    f.save(CalibrationFile::pathIn(dir.path()));
    QProcess batch;
    batch.setProcessChannelMode(QProcess::MergedChannels);
    batch.start(QStringLiteral(TESSALY_BATCH), {QStringLiteral("print"), wzz, QStringLiteral("--layout"),
                                                QStringLiteral("letter pionowo"), QStringLiteral("--printer"),
                                                QLatin1String(kQueue), QStringLiteral("--marks"),
                                                QStringLiteral("--dir"), dir.path()});
    ASSERT_TRUE(batch.waitForFinished(60000));
    const QByteArray said = batch.readAll();
    ASSERT_EQ(batch.exitCode(), 0) << said.toStdString();
    EXPECT_TRUE(said.contains(QByteArray("printer queue '") + kQueue + "' took 1 page\n")) << said.toStdString();
    QString notes;
    const QString pdf = Scheduler::get().nextJob(&notes);
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_TRUE(notes.contains(QStringLiteral("title=TSLY - drukowanie\n")));
    expectCellsAsPreviewed(pdf, QPointF(2.0, 1.0));
    expectTextsAtCardSize(pdf);

    // A queue that does not exist is refused before anything is printed.
    batch.start(QStringLiteral(TESSALY_BATCH), {QStringLiteral("print"), wzz, QStringLiteral("--printer"),
                                                QStringLiteral("nie_ma"), QStringLiteral("--dir"), dir.path()});
    ASSERT_TRUE(batch.waitForFinished(60000));
    EXPECT_EQ(batch.exitCode(), 1);
    EXPECT_TRUE(batch.readAll().contains("nie_ma"));
}

TEST_F(RealPrintTest, ATwoSidedJobAsksForDuplexAndOnlyItsBacksTakeTheBackOffset)
{
    TKLabel *back = document.back().insertText(QPoint(20, 20));
    back->setFont(text->font());
    back->setCaption(QStringLiteral("Tyl"));
    document.showSide(CardSide::Back);  // the front prints, whichever side is edited
    // The words of both pages of a print with this calibration: options asked, then by page.
    auto printWith = [&](const Calibration &c, QString *notes) {
        CalibrationFile f;
        f.set(QLatin1String(kQueue), c);
        f.save(CalibrationFile::pathIn(dir.path()));
        answerDialog();
        clickPrint();
        const QString pdf = Scheduler::get().nextJob(notes);
        EXPECT_FALSE(pdf.isEmpty()) << "no job arrived";
        EXPECT_EQ(printcheck::info(pdf).pages, 2);
        return printcheck::wordsByPage(pdf);
    };
    compose(A4Landscape);
    ASSERT_EQ(preview()->pageCount(), 2);
    QString notes;
    const auto plain = printWith({}, &notes);
    EXPECT_TRUE(notes.contains(QStringLiteral("sides=two-sided-long-edge"))) << notes.toStdString();
    ASSERT_EQ(plain.size(), 2);
    const int cells = layout().rows * layout().columns;
    ASSERT_EQ(plain[0].size(), cells);
    ASSERT_EQ(plain[1].size(), cells);
    for (const printcheck::Word &w : plain[0])
        EXPECT_EQ(w.text, QLatin1String("Karta"));
    for (const printcheck::Word &w : plain[1])
        EXPECT_EQ(w.text, QLatin1String("Tyl"));

    // 1.5 mm to the right on the back: the fronts stay, every back word moves 4.25 points.
    const auto offset = printWith({0, 0, 1000, 1000, 15, 0}, nullptr);
    ASSERT_EQ(offset.size(), 2);
    ASSERT_EQ(offset[1].size(), cells);
    for (int i = 0; i < cells; ++i) {
        EXPECT_NEAR(offset[0][i].box.left(), plain[0][i].box.left(), 0.05);
        EXPECT_NEAR(offset[0][i].box.top(), plain[0][i].box.top(), 0.05);
        EXPECT_NEAR(offset[1][i].box.left() - plain[1][i].box.left(), 1.5 * 72 / 25.4, 0.1);
        EXPECT_NEAR(offset[1][i].box.top(), plain[1][i].box.top(), 0.05);
    }

    // The short edge, as chosen in the sheet setup, goes to the queue as such.
    setup.showForCanvasWidth(340);
    setup.findChild<QListWidget *>(QStringLiteral("sListBox1"))->setCurrentRow(int(A4Landscape));
    setup.findChild<QRadioButton *>(QStringLiteral("sobr1"))->click();
    setup.close();
    form.CreatePages();
    const auto shortEdge = printWith({}, &notes);
    ASSERT_EQ(shortEdge.size(), 2);
    ASSERT_EQ(shortEdge[1].size(), cells);
    EXPECT_TRUE(notes.contains(QStringLiteral("sides=two-sided-short-edge"))) << notes.toStdString();
    EXPECT_TRUE(dialogs->texts("question").isEmpty());
    EXPECT_TRUE(dialogs->texts("error").isEmpty());

    // The batch command with --back sends the same kind of job, backs moved by the offset.
    const QString front = dir.file(QStringLiteral("przod.wzz")), backFile = dir.file(QStringLiteral("tyl.wzz"));
    ASSERT_TRUE(SaveContainerToFile(document.front(), front));
    ASSERT_TRUE(SaveContainerToFile(document.back(), backFile));
    CalibrationFile f;
    f.set(QLatin1String(kQueue), {0, 0, 1000, 1000, 15, 0});
    f.save(CalibrationFile::pathIn(dir.path()));
    QProcess batch;
    batch.setProcessChannelMode(QProcess::MergedChannels);
    batch.start(QStringLiteral(TESSALY_BATCH),
                {QStringLiteral("print"), front, QStringLiteral("--back"), backFile, QStringLiteral("--duplex"),
                 QStringLiteral("short"), QStringLiteral("--layout"), QStringLiteral("A4 poziomo"),
                 QStringLiteral("--printer"), QLatin1String(kQueue), QStringLiteral("--dir"), dir.path()});
    ASSERT_TRUE(batch.waitForFinished(60000));
    const QByteArray said = batch.readAll();
    ASSERT_EQ(batch.exitCode(), 0) << said.toStdString();
    EXPECT_TRUE(said.contains("took 2 pages")) << said.toStdString();
    const QString pdf = Scheduler::get().nextJob(&notes);
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_TRUE(notes.contains(QStringLiteral("sides=two-sided-short-edge"))) << notes.toStdString();
    const auto byBatch = printcheck::wordsByPage(pdf);
    ASSERT_EQ(byBatch.size(), 2);
    ASSERT_EQ(byBatch[0].size(), cells);
    ASSERT_EQ(byBatch[1].size(), cells);
    // The fronts where the window put them; every back where the window's short-edge back has
    // it, 1.5 mm further right.
    for (int i = 0; i < cells; ++i) {
        EXPECT_EQ(byBatch[0][i].text, QLatin1String("Karta"));
        EXPECT_NEAR(byBatch[0][i].box.left(), shortEdge[0][i].box.left(), 0.05);
        EXPECT_NEAR(byBatch[0][i].box.top(), shortEdge[0][i].box.top(), 0.05);
        EXPECT_EQ(byBatch[1][i].text, QLatin1String("Tyl"));
        EXPECT_NEAR(byBatch[1][i].box.left() - shortEdge[1][i].box.left(), 1.5 * 72 / 25.4, 0.1);
        EXPECT_NEAR(byBatch[1][i].box.top(), shortEdge[1][i].box.top(), 0.05);
    }
}

// A card with a see-through PNG (soft edges over the black box) prints with no transparency
// left in the job: a PostScript printer's filter (pdftops, as CUPS runs it) would turn such a
// page, texts and all, into one bitmap. Put through that filter and read back, the font is
// still there and no picture is a whole page; the picture blends into the box as on the card.
TEST_F(RealPrintTest, ASeeThroughPictureLeavesThePageVectorForAPostScriptPrinter)
{
    REQUIRE_TOOLS("pdfimages", "pdftops", "gs", "pdffonts", "pdftotext");
    QImage halo(60, 60, QImage::Format_ARGB32);
    for (int y = 0; y < halo.height(); ++y)
        for (int x = 0; x < halo.width(); ++x) {
            const double d = std::hypot(x - 29.5, y - 29.5) / 30;
            halo.setPixel(x, y, qRgba(255, 0, 0, int(255 * std::clamp(1 - d, 0.0, 1.0))));
        }
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        halo.save(&buffer, "PNG");
    }
    TKImage *picture = document.card().insertPicture(Picture::fromClassData(QStringLiteral("TPngImage"), png), QPoint(60, 40));
    picture->setRect(QRect(60, 40, 80, 60));
    picture->stretch = true;
    compose(A4Landscape);
    answerDialog();
    clickPrint();
    ASSERT_TRUE(dialogs->texts("error").isEmpty()) << dialogs->texts("error").join(' ').toStdString();
    const QString pdf = Scheduler::get().nextJob();
    ASSERT_FALSE(pdf.isEmpty());
    const int cells = layout().rows * layout().columns;
    const QString list = QString::fromUtf8(printcheck::run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}));
    EXPECT_FALSE(list.contains(QStringLiteral(" smask "))) << list.toStdString();
    EXPECT_EQ(QString::fromUtf8(printcheck::run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")})).count(QStringLiteral("Karta")),
              cells);

    const QString ps = dir.file(QStringLiteral("filtered.ps")), back = dir.file(QStringLiteral("filtered.pdf"));
    printcheck::run(QStringLiteral("pdftops"), {QStringLiteral("-level3"), QStringLiteral("-r"), QStringLiteral("300"), pdf, ps});
    printcheck::run(QStringLiteral("gs"), {QStringLiteral("-q"), QStringLiteral("-dBATCH"), QStringLiteral("-dNOPAUSE"),
                                           QStringLiteral("-sDEVICE=pdfwrite"), QStringLiteral("-sOutputFile=") + back, ps});
    // After the filter the font is still there, and the only pictures are the cards' own, not
    // a bitmap of the page.
    EXPECT_TRUE(QString::fromUtf8(printcheck::run(QStringLiteral("pdffonts"), {back})).contains(QStringLiteral("Liberation")));
    const QStringList filtered =
        QString::fromUtf8(printcheck::run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), back})).split('\n', Qt::SkipEmptyParts).mid(2);
    EXPECT_FALSE(filtered.isEmpty());
    for (const QString &line : filtered)
        EXPECT_LT(line.simplified().split(' ').value(3).toInt(), 1000) << line.toStdString();
    // The picture's middle is red, its soft edge over the box dark red, its soft edge on the
    // paper pink: blended as on the card.
    const QImage page = printcheck::renderPdf(pdf, 300);
    const QList<QRect> areas = cellAreas(layout(), document.card().size(), 300);
    ASSERT_FALSE(areas.isEmpty());
    const QPoint cell = areas.first().topLeft() - QPoint(3, 3) * 300 / 96;
    const auto at = [&](double x, double y) { return page.pixelColor(cell + (QPointF(x, y) * 300 / 96).toPoint()); };
    EXPECT_GT(at(100, 70).red(), 200);
    EXPECT_LT(at(100, 70).green(), 60);
    const QColor overBox = at(68, 60), onPaper = at(100, 95);  // below the box
    EXPECT_LT(overBox.red(), 200) << overBox.name().toStdString();
    EXPECT_LT(overBox.green(), 40) << overBox.name().toStdString();
    EXPECT_GT(onPaper.green(), 60) << onPaper.name().toStdString();
    EXPECT_GT(onPaper.red(), 200) << onPaper.name().toStdString();
}

// A queue without a duplex unit: the fronts go as one job, the person is asked to turn the
// stack, and the backs go as a second job; neither asks the queue for two sides.
TEST_F(RealPrintTest, APrinterForOneSideGetsTheFrontsThenAQuestionThenTheBacks)
{
    TKLabel *back = document.back().insertText(QPoint(20, 20));
    back->setFont(text->font());
    back->setCaption(QStringLiteral("Tyl"));
    compose(A4Landscape);
    ASSERT_EQ(preview()->pageCount(), 2);
    const int cells = layout().rows * layout().columns;
    const auto expectJob = [&](const QString &word) {
        QString notes;
        const QString pdf = Scheduler::get().nextJob(&notes);
        ASSERT_FALSE(pdf.isEmpty()) << "no job arrived";
        EXPECT_FALSE(notes.contains(QStringLiteral("two-sided"))) << notes.toStdString();
        const auto pages = printcheck::wordsByPage(pdf);
        ASSERT_EQ(pages.size(), 1);
        ASSERT_EQ(pages[0].size(), cells);
        for (const printcheck::Word &w : pages[0])
            EXPECT_EQ(w.text, word);
    };
    dialogs->questionAnswers.enqueue(true);
    answerDialog(kSimplexQueue);
    clickPrint();
    ASSERT_TRUE(dialogs->texts("error").isEmpty()) << dialogs->texts("error").join(' ').toStdString();
    ASSERT_EQ(dialogs->texts("question").size(), 1);
    EXPECT_TRUE(dialogs->texts("question").first().contains(QStringLiteral("Odwróć")))
        << dialogs->texts("question").first().toStdString();
    EXPECT_EQ(preview()->printedPages(), 2);
    expectJob(QStringLiteral("Karta"));
    expectJob(QStringLiteral("Tyl"));

    // Saying no leaves the fronts printed and sends no backs.
    dialogs->questionAnswers.enqueue(false);
    answerDialog(kSimplexQueue);
    clickPrint();
    EXPECT_EQ(preview()->printedPages(), 1);
    expectJob(QStringLiteral("Karta"));
    EXPECT_EQ(preview()->state(), TPrintPreview::DocState::Idle);
}
