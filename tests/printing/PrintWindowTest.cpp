// "Drukuj..." and the calibration dialog through the preview window, printing to PDF files
// chosen in the (scripted) printer dialog.
#include "PrintFixture.h"
#include "PrintCheck.h"

#include "platform/core/Cp1250.h"
#include "printing/page/PrintJobFile.h"
#include "printing/printer/PrinterCalibration.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QPageSize>
#include <QPrinter>
#include <QRadioButton>
#include <QTabBar>

using namespace tessaly;
using namespace printfixture;

namespace {
class PrintWindowTest : public ::testing::Test, public PrintWindow {
protected:
    // The person in the printer dialog prints to a file and also picks a paper of their own.
    void printTo(const QString &pdf, QPageSize::PageSizeId paper = QPageSize::A5)
    {
        dialogs->printerAnswers.enqueue(true);
        dialogs->printerChoice = [pdf, paper](QPrinter &p) {
            p.setOutputFileName(pdf);
            p.setPageSize(QPageSize(paper));
            p.setPageOrientation(QPageLayout::Portrait);
        };
    }
};
}  // namespace

TEST_F(PrintWindowTest, CancellingThePrinterDialogPrintsNothingAndKeepsTheStore)
{
    compose(A4Landscape);
    const QByteArray stored = preview()->pages().pageBytes(0);
    dialogs->printerAnswers.enqueue(false);
    dialogs->printerChoice = [this](QPrinter &p) { p.setOutputFileName(dir.file("never.pdf")); };
    clickPrint();
    EXPECT_EQ(dialogs->texts("printer").size(), 1);
    EXPECT_FALSE(QFile::exists(dir.file("never.pdf")));
    EXPECT_EQ(preview()->pages().pageBytes(0), stored);
    EXPECT_EQ(preview()->state(), TPrintPreview::DocState::Idle);
    EXPECT_TRUE(dialogs->texts("error").isEmpty());
}

TEST_F(PrintWindowTest, ThePaperOfTheLayoutWinsOverTheDialogsAndTheStoreStays)
{
    ASSERT_TRUE(printcheck::havePoppler()) << "poppler-utils (pdftoppm, pdftotext, pdfinfo) are not installed";
    const struct { Stock stock; QSizeF points; } cases[] = {
        {A4Landscape, {841.89, 595.28}},
        {LetterPortrait, {612, 792}},
    };
    for (const auto &c : cases) {
        compose(c.stock);
        // Three stored pages, as after loading a print-job file: printing composes the current
        // card on the current layout, one page.
        preview()->pages().add(preview()->pages().pageBytes(0));
        preview()->pages().add(preview()->pages().pageBytes(0));
        preview()->setCurrentPage(2);
        QList<QByteArray> stored;
        for (int i = 0; i < 3; ++i)
            stored.append(preview()->pages().pageBytes(i));

        // The begin handler has disabled the buttons by the time the page is drawn.
        bool disabledWhilePrinting = false;
        const auto watch = QObject::connect(preview(), &TPrintPreview::beginDoc, [&] {
            disabledWhilePrinting = !child<QPushButton>("Printbutton")->isEnabled()
                && !child<QPushButton>("SaveButton2")->isEnabled() && !child<QPushButton>("LoadButton2")->isEnabled();
        });
        const QString pdf = dir.file(QStringLiteral("out%1.pdf").arg(int(c.stock)));
        printTo(pdf);
        clickPrint();
        QObject::disconnect(watch);

        EXPECT_TRUE(disabledWhilePrinting);
        const printcheck::Info info = printcheck::info(pdf);
        EXPECT_EQ(info.pages, 1);
        EXPECT_NEAR(info.size.width(), c.points.width(), 1.0);
        EXPECT_NEAR(info.size.height(), c.points.height(), 1.0);
        EXPECT_EQ(preview()->printedPages(), 1);
        EXPECT_EQ(preview()->pageCount(), 3);
        EXPECT_EQ(preview()->currentPage(), 2);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(preview()->pages().pageBytes(i), stored[i]);
        EXPECT_EQ(preview()->state(), TPrintPreview::DocState::Idle);
        EXPECT_TRUE(child<QPushButton>("Printbutton")->isEnabled());
        EXPECT_TRUE(child<QPushButton>("LoadButton2")->isEnabled());

        // Cell for cell where the preview has them.
        const QImage printed = printcheck::renderPdf(pdf, 300);
        const QImage shown = printcheck::renderStoredPage(stored[0], preview()->paper().size, 300);
        ASSERT_FALSE(printed.isNull());
        // The page's units round the paper to whole pixels: a pixel either way.
        ASSERT_LE(std::abs(printed.width() - shown.width()) + std::abs(printed.height() - shown.height()), 3);
        for (const QRect &area : cellAreas(layout(), document.card().size(), 300)) {
            const QRect a = printcheck::inkBox(shown, area), b = printcheck::inkBox(printed, area);
            ASSERT_FALSE(a.isNull());
            EXPECT_LE((a.topLeft() - b.topLeft()).manhattanLength(), 6) << "cell at " << area.x() << "," << area.y();
            EXPECT_LE((a.bottomRight() - b.bottomRight()).manhattanLength(), 6);
        }
    }
    EXPECT_TRUE(dialogs->texts("error").isEmpty());
}

TEST_F(PrintWindowTest, AFailedJobIsReportedAndThePreviewGoesBackToIdle)
{
    compose(A4Landscape);
    printTo(dir.file("no/such/folder/out.pdf"));
    clickPrint();
    EXPECT_EQ(dialogs->texts("error").size(), 1);
    EXPECT_EQ(preview()->state(), TPrintPreview::DocState::Idle);
    EXPECT_TRUE(child<QPushButton>("Printbutton")->isEnabled());
    EXPECT_TRUE(child<QPushButton>("LoadButton2")->isEnabled());
    EXPECT_EQ(preview()->pageCount(), 1);

    // Direct printing is off again: composing fills the store, and the next print goes out.
    form.CreatePages();
    EXPECT_EQ(preview()->pageCount(), 1);
    printTo(dir.file("out.pdf"));
    clickPrint();
    EXPECT_TRUE(QFile::exists(dir.file("out.pdf")));
    EXPECT_EQ(dialogs->texts("error").size(), 1);
}

TEST_F(PrintWindowTest, NoPrinterKeepsPrintingOff)
{
    printerInstalled = false;
    compose(A4Landscape);
    EXPECT_FALSE(child<QPushButton>("Printbutton")->isEnabled());
    form.PrintButtonClick();  // even when reached another way
    EXPECT_TRUE(dialogs->shown.isEmpty());
}

TEST_F(PrintWindowTest, CalibrationDialogKeepsEachPrintersValuesInItsFile)
{
    compose(A4Landscape);
    const QString path = dir.file(QStringLiteral("drukarki.opt"));
    ASSERT_FALSE(QFile::exists(path));
    child<QPushButton>("CalibrateButton")->click();
    TCalibrationForm *dlg = form.calibrationForm();
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(QFile::exists(path));  // created on opening
    auto edit = [&](const char *name) { return dlg->findChild<QDoubleSpinBox *>(QLatin1String(name)); };
    auto *printers = dlg->findChild<QComboBox *>(QStringLiteral("PrinterComboBox"));
    ASSERT_NE(printers, nullptr);

    printers->setEditText(QStringLiteral("Biuro_Łódź"));
    edit("DxEdit")->setValue(2.0);
    edit("DyEdit")->setValue(-1.5);
    edit("SxEdit")->setValue(100.5);
    // Another printer: the first one's values are kept while the dialog is open.
    printers->setEditText(QStringLiteral("Magazyn"));
    EXPECT_EQ(edit("DxEdit")->value(), 0.0);
    EXPECT_EQ(edit("SxEdit")->value(), 100.0);
    edit("DyEdit")->setValue(0.3);
    // TESSALY_SCREENSHOTS=DIR keeps pictures of the window and the dialog to look at.
    if (const QString shots = qEnvironmentVariable("TESSALY_SCREENSHOTS"); !shots.isEmpty()) {
        form.resize(1100, 700);
        dlg->adjustSize();
        form.grab().save(shots + QStringLiteral("/preview.png"));
        dlg->grab().save(shots + QStringLiteral("/calibration.png"));
    }
    dlg->findChild<QPushButton *>(QStringLiteral("OkButton"))->click();

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), toCp1250(QStringLiteral("[Biuro_Łódź]\r\ndx=20\r\ndy=-15\r\nsx=1005\r\nsy=1000\r\n"
                                                   "[Magazyn]\r\ndx=0\r\ndy=3\r\nsx=1000\r\nsy=1000\r\n")));
    QApplication::processEvents();

    // Opened again, the dialog shows what is stored for the printer chosen.
    child<QPushButton>("CalibrateButton")->click();
    dlg = form.calibrationForm();
    ASSERT_NE(dlg, nullptr);
    dlg->findChild<QComboBox *>(QStringLiteral("PrinterComboBox"))->setEditText(QStringLiteral("biuro_łódź"));
    EXPECT_EQ(edit("DxEdit")->value(), 2.0);
    EXPECT_EQ(edit("DyEdit")->value(), -1.5);
    EXPECT_EQ(edit("SxEdit")->value(), 100.5);
    dlg->findChild<QPushButton *>(QStringLiteral("CancelButton"))->click();
    EXPECT_TRUE(dialogs->texts("error").isEmpty());
}

TEST_F(PrintWindowTest, AMergedJobPrintsEveryPageInOneJob)
{
    ASSERT_TRUE(printcheck::havePoppler()) << "poppler-utils (pdftoppm, pdftotext, pdfinfo) are not installed";
    text->highlightDepth = 1;
    text->showHint = true;
    form.setMergeEntries([](bool) {
        MergeEntries entries;
        for (int i = 0; i < 20; ++i)
            entries.persons.push_back({QStringLiteral("Osoba%1").arg(i, 2, 10, QLatin1Char('0'))});
        return entries;
    });
    setup.findChild<QRadioButton *>(QStringLiteral("scal1"))->setChecked(true);
    compose(A4Landscape);  // nine cards a sheet: three pages
    ASSERT_EQ(preview()->pageCount(), 3) << dialogs->texts("error").join(' ').toStdString();
    QList<QByteArray> stored;
    for (int i = 0; i < 3; ++i)
        stored.append(preview()->pages().pageBytes(i));

    const QString pdf = dir.file(QStringLiteral("merged.pdf"));
    printTo(pdf);
    clickPrint();
    EXPECT_EQ(printcheck::info(pdf).pages, 3);
    EXPECT_EQ(preview()->printedPages(), 3);
    const auto pages = printcheck::wordsByPage(pdf);
    ASSERT_EQ(pages.size(), 3);
    QStringList last;
    for (const printcheck::Word &w : pages[2])
        last << w.text;
    EXPECT_EQ(last, QStringList({QStringLiteral("Osoba18"), QStringLiteral("Osoba19")}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(preview()->pages().pageBytes(i), stored[i]);
    EXPECT_EQ(text->caption(), QStringLiteral("Karta"));
    EXPECT_TRUE(dialogs->texts("error").isEmpty());
}

namespace {
class TwoSidedWindowTest : public PrintWindowTest {
protected:
    // A back with its own text, and the designer showing the back while the sheet is made.
    void SetUp() override
    {
        TKLabel *t = document.back().insertText(QPoint(20, 20));
        CardFont font = t->font();
        font.name = QStringLiteral("Liberation Sans");
        font.setSize(20);
        t->setFont(font);
        t->setCaption(QStringLiteral("Tyl"));
        document.showSide(CardSide::Back);
    }
    QStringList tabTexts()
    {
        QStringList out;
        auto *tabs = child<QTabBar>("PageNavigator");
        for (int i = 0; i < tabs->count(); ++i)
            out << tabs->tabText(i);
        return out;
    }
    // The words of each page of a PDF, as one string a page ("Karta" x 10, ...).
    QStringList pageTexts(const QString &pdf)
    {
        QStringList out;
        for (const auto &page : printcheck::wordsByPage(pdf)) {
            QStringList words;
            for (const printcheck::Word &w : page)
                words << w.text;
            words.removeDuplicates();
            out << words.join(' ');
        }
        return out;
    }
};
}  // namespace

TEST_F(TwoSidedWindowTest, EachStockKeepsItsTurnAndEveryOutputGetsFrontsThenBacks)
{
    ASSERT_TRUE(printcheck::havePoppler()) << "poppler-utils are not installed";
    const QByteArray layouts = dir.read("ust90x50.opt");
    setup.showForCanvasWidth(340);
    auto *list = setup.findChild<QListWidget *>(QStringLiteral("sListBox1"));
    auto *longEdge = setup.findChild<QRadioButton *>(QStringLiteral("sobr0"));
    auto *shortEdge = setup.findChild<QRadioButton *>(QStringLiteral("sobr1"));
    auto *noMerge = setup.findChild<QRadioButton *>(QStringLiteral("scal0"));
    EXPECT_TRUE(noMerge->isChecked());
    list->setCurrentRow(LetterPortrait);
    EXPECT_TRUE(longEdge->isChecked());
    shortEdge->click();
    list->setCurrentRow(A4Landscape);
    EXPECT_TRUE(longEdge->isChecked());
    list->setCurrentRow(LetterPortrait);
    EXPECT_TRUE(shortEdge->isChecked());
    EXPECT_EQ(setup.duplexFlip(), DuplexFlip::ShortEdge);
    EXPECT_TRUE(noMerge->isChecked());  // the turn is a choice of its own
    EXPECT_EQ(dir.read("obracanie.opt"), QByteArray("ust90x50.opt|Letter pionowo=short\r\n"));
    EXPECT_EQ(dir.read("ust90x50.opt"), layouts);
    setup.close();
    form.CreatePages();

    ASSERT_EQ(preview()->pageCount(), 2);
    EXPECT_EQ(tabTexts(), QStringList({QStringLiteral("1 przód"), QStringLiteral("1 tył")}));

    // The print-job file holds both pages in that order.
    dialogs->fileAnswers.enqueue(dir.file("job.ppv"));
    child<QPushButton>("SaveButton2")->click();
    const PrintJob job = loadPrintJob(dir.file("job.ppv"));
    ASSERT_EQ(job.offsets.size(), 2);
    EXPECT_EQ(job.pages, preview()->pages().pageBytes(0) + preview()->pages().pageBytes(1));
    // Loaded again its pages are plain numbered pages: the file does not say which is a back.
    dialogs->fileAnswers.enqueue(dir.file("job.ppv"));
    child<QPushButton>("LoadButton2")->click();
    EXPECT_EQ(tabTexts(), QStringList({QStringLiteral("1"), QStringLiteral("2")}));
    form.CreatePages();

    // "Wszystkie strony": a numbered file a page; the PDF interleaves them.
    auto *format = child<QComboBox>("sComboBox1");
    format->setCurrentText(QStringLiteral("BMP"));
    child<QCheckBox>("sCheckBox1")->setChecked(true);
    dialogs->fileAnswers.enqueue(dir.file("strona.bmp"));
    child<QPushButton>("sButton1")->click();
    EXPECT_TRUE(QFile::exists(dir.file("strona-1.bmp")));
    EXPECT_TRUE(QFile::exists(dir.file("strona-2.bmp")));
    format->setCurrentText(QStringLiteral("PDF"));
    dialogs->fileAnswers.enqueue(dir.file("arkusz.pdf"));
    child<QPushButton>("sButton1")->click();
    EXPECT_EQ(pageTexts(dir.file("arkusz.pdf")), QStringList({QStringLiteral("Karta"), QStringLiteral("Tyl")}));

    // The printer gets one job of both sides (the real queue's test sees the duplex asked).
    printTo(dir.file("printed.pdf"), QPageSize::Letter);
    clickPrint();
    EXPECT_TRUE(dialogs->texts("error").isEmpty()) << dialogs->texts("error").join(' ').toStdString();
    EXPECT_EQ(preview()->printedPages(), 2);
    EXPECT_EQ(pageTexts(dir.file("printed.pdf")), QStringList({QStringLiteral("Karta"), QStringLiteral("Tyl")}));
    EXPECT_TRUE(dialogs->texts("question").isEmpty());
}
