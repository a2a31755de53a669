// The preview's paper and the pages it holds, in the program as Startup assembles it: a loaded
// print job keeps its paper through "Drukuj...", and an export takes each page's own size.
#include "LayoutBlock.h"
#include "PrintCheck.h"
#include "app/Startup.h"
#include "designer/model/CardDocument.h"
#include "designer/ui/TForm1.h"
#include "designer/ui/Toolbar.h"
#include "platform/dialogs/ScriptedDialogs.h"
#include "platform/skins/SkinEngine.h"
#include "printing/page/TMetafileList.h"
#include "printing/ui/TForm2.h"
#include "printing/ui/TMainForm.h"
#include "printing/ui/TPrintPreview.h"
#include "support/TempDir.h"

#include <FreeImage.h>
#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace tessaly;
using printfixture::layoutBlock;

namespace {
enum Stock { A4Landscape = 0, LetterPortrait = 1 };

QSize tiffSize(const QString &path)
{
    const QByteArray name = path.toLocal8Bit();
    FIBITMAP *dib = FreeImage_Load(FIF_TIFF, name.constData());
    if (!dib)
        return {};
    const QSize size(int(FreeImage_GetWidth(dib)), int(FreeImage_GetHeight(dib)));
    FreeImage_Unload(dib);
    return size;
}

QByteArray bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class PreviewPaperGui : public ::testing::Test {
protected:
    PreviewPaperGui()
    {
        dir.write("ustawienia.opt", "Tessaly= ustawienia\r\njezyk=Polski\r\nwyglad=Las\r\n");
        dir.write("skins/Las/Options.dat", "[Palette]\nWindow=#203040\n");
        dir.write("lng/Polski.lng", "[Form1]\r\n");
        dir.write("baza.adb", "");
        dir.write("bazaf.adb", "");
        dir.write("ust90x50.opt", layoutBlock("A4 poziomo", 9000, 5000, 3, 3, 1500, 1350, "A4", "1")
                                      + layoutBlock("Letter pionowo", 8890, 5080, 5, 2, 1270, 1905, "Letter", "0")
                                      + "end\r\n");
        startup = std::make_unique<Startup>(dir.path());
        startup->createWindows();
        preview()->setPrinterCheckForTesting([] { return true; });
        TKShape *box = startup->document()->card().insertShape(QPoint(20, 20));
        box->setRect(QRect(20, 20, 100, 50));
        box->setBrushColor(clBlack);
    }
    ~PreviewPaperGui() override
    {
        preview()->close();
        startup->form2()->close();
        startup.reset();
        SkinEngine::applyPlainLook();
    }
    TMainForm *preview() { return startup->mainForm(); }
    TPrintPreview *box() { return preview()->printPreview(); }
    void click(const char *name) { preview()->findChild<QPushButton *>(QLatin1String(name))->click(); }
    void click(const char *name, const QString &fileAnswer)
    {
        dialogs->fileAnswers.enqueue(fileAnswer);
        click(name);
    }
    // "Podgląd wydruku", a stock, then "Drukuj": the preview opens with the composed page.
    void composeOn(Stock stock)
    {
        startup->form1()->sPanel2->sBitBtn19->click();
        TForm2 *setup = startup->form2();
        setup->findChild<QListWidget *>(QStringLiteral("sListBox1"))->setCurrentRow(int(stock));
        setup->findChild<QPushButton *>(QStringLiteral("sBitBtn3"))->click();
        ASSERT_TRUE(preview()->isVisible());
        // The first activation composes once more; it is over before the test goes on.
        EXPECT_TRUE(QTest::qWaitForWindowActive(preview()));
        QTest::qWait(20);
        ASSERT_EQ(box()->pageCount(), 1);
        ASSERT_EQ(box()->state(), TPrintPreview::DocState::Idle);
    }
    // A print job of one Letter portrait page, saved from the preview.
    QString letterJob()
    {
        composeOn(LetterPortrait);
        const QString file = dir.file("letter.ppv");
        click("SaveButton2", file);
        EXPECT_TRUE(QFile::exists(file));
        return file;
    }
    QString exportAs(const QString &format, const QString &name)
    {
        preview()->findChild<QComboBox *>(QStringLiteral("sComboBox1"))->setCurrentText(format);
        click("sButton1", dir.file(name));
        return dir.file(name);
    }
    QString exportTiff(const QString &name) { return exportAs(QStringLiteral("TIFF"), name); }

    TempDir dir;
    ScopedScriptedDialogs dialogs;
    std::unique_ptr<Startup> startup;
};
}  // namespace

TEST_F(PreviewPaperGui, ExportSizeFollowsThePagesOwnSize)
{
    // A page list alone (no paper header) loaded over an A4 landscape preview: the preview
    // keeps its paper, the page is Letter portrait.
    const QByteArray job = bytes(letterJob());
    ASSERT_GT(job.size(), 20);
    dir.write("pages-only.ppv", job.mid(20));
    composeOn(A4Landscape);
    click("LoadButton2", dir.file("pages-only.ppv"));
    ASSERT_EQ(box()->pageCount(), 1);
    ASSERT_EQ(box()->paper().size, QSize(1123, 794));

    // 816 x 1056 units at 300 dpi, less the 90 x 50 card's adjustment; a PDF on Letter.
    EXPECT_EQ(tiffSize(exportTiff("letter.tif")), QSize(2549, 3299));
    ASSERT_TRUE(printcheck::havePoppler()) << "poppler-utils are not installed";
    {
        const printcheck::Info pdf = printcheck::info(exportAs(QStringLiteral("PDF"), "letter.pdf"));
        EXPECT_EQ(pdf.pages, 1);
        EXPECT_NEAR(pdf.size.width(), 612, 1);
        EXPECT_NEAR(pdf.size.height(), 792, 1);
    }
    // The composed A4 landscape page still gives its own size.
    composeOn(A4Landscape);
    EXPECT_EQ(tiffSize(exportTiff("a4.tif")), QSize(3508, 2480));
    EXPECT_TRUE(dialogs->texts("error").isEmpty());
}

TEST_F(PreviewPaperGui, PrintingLeavesThePaperOfTheStoredPages)
{
    const QString letter = letterJob();
    composeOn(A4Landscape);  // the layout is now A4 landscape
    click("LoadButton2", letter);
    const Paper loaded = box()->paper();
    ASSERT_EQ(loaded.size, QSize(816, 1056));

    // "Drukuj..." cancelled: the preview keeps its paper, and a later save writes the header
    // of the pages it holds.
    dialogs->printerAnswers.enqueue(false);
    click("Printbutton");
    ASSERT_EQ(dialogs->texts("printer").size(), 1);
    EXPECT_EQ(box()->paper(), loaded);
    click("SaveButton2", dir.file("after-cancel.ppv"));
    EXPECT_EQ(bytes(dir.file("after-cancel.ppv")), bytes(letter));
    EXPECT_EQ(tiffSize(exportTiff("after-cancel.tif")), QSize(2549, 3299));

    // Printed to a file: the dialog opens on the layout's A4 landscape, the preview still
    // holds Letter.
    QPageLayout::Orientation asked = QPageLayout::Portrait;
    dialogs->printerAnswers.enqueue(true);
    dialogs->printerChoice = [&](QPrinter &p) {
        asked = p.pageLayout().orientation();
        p.setOutputFileName(dir.file("printed.pdf"));
    };
    click("Printbutton");
    EXPECT_EQ(asked, QPageLayout::Landscape);
    EXPECT_TRUE(QFile::exists(dir.file("printed.pdf")));
    EXPECT_EQ(box()->paper(), loaded);
    click("SaveButton2", dir.file("after-print.ppv"));
    EXPECT_EQ(bytes(dir.file("after-print.ppv")), bytes(letter));
    EXPECT_TRUE(dialogs->texts("error").isEmpty());
}
