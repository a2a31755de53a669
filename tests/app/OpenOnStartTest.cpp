/*
 * Tests that opening a file at start-up routes it by kind: a card template goes into the designer,
 * a saved print job goes straight into the preview, and an unreadable or unknown file gives one
 * error and changes nothing. Each Program builds a throwaway program directory with settings,
 * empty contact files and the shipped stock layouts, then creates the windows and shows the
 * designer. printThroughSetup drives the preview button, the first stock and "Drukuj", and it is
 * the only path the tests use to compose pages. The print-job test runs two Programs one after the
 * other: the first writes the job file and the second opens it.
 */
#include "app/Startup.h"
#include "app/install/OpenOnStart.h"
#include "designer/model/CardDocument.h"
#include "designer/ui/TForm1.h"
#include "platform/core/IoError.h"
#include "platform/dialogs/ScriptedDialogs.h"
#include "platform/skins/SkinEngine.h"
#include "printing/page/PrintJobFile.h"
#include "printing/ui/TPrintPreview.h"
#include "printing/page/TMetafileList.h"
#include "designer/ui/Toolbar.h"
#include "printing/ui/TForm2.h"
#include "printing/ui/TMainForm.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace tessaly;

namespace {
struct Program {
    TempDir dir;
    ScopedScriptedDialogs dialogs;
    std::unique_ptr<Startup> startup;
    // The files are written before Startup is made over the directory, and the windows exist
    // before the printer check is replaced on the preview.
    Program()
    {
        dir.write("ustawienia.opt", " ustawienia=x\r\njezyk=Polski\r\nwyglad=Brak\r\n");
        dir.write("baza.adb", "");
        dir.write("bazaf.adb", "");
        QFile layouts(QStringLiteral(TESSALY_SOURCE_DIR "/assets/ust90x50.opt"));
        layouts.open(QIODevice::ReadOnly);
        dir.write("ust90x50.opt", layouts.readAll());
        startup = std::make_unique<Startup>(dir.path());
        startup->createWindows();
        // With a printer always reported present, a disabled print button can only come from the
        // missing layout, which is what the print-job test checks.
        startup->mainForm()->setPrinterCheckForTesting([] { return true; });
        startup->form1()->show();
    }
    // The skin engine's look is global state that outlives the Program, so each test puts back the
    // plain look for the tests after it.
    ~Program() { SkinEngine::applyPlainLook(); }
    // "Podgląd wydruku", the first stock, "Drukuj".
    void printThroughSetup()
    {
        startup->form1()->sPanel2->sBitBtn19->click();
        TForm2 *setup = startup->form2();
        setup->findChild<QListWidget *>(QStringLiteral("sListBox1"))->setCurrentRow(0);
        setup->findChild<QPushButton *>(QStringLiteral("sBitBtn3"))->click();
    }
    QPushButton *printButton() const { return startup->mainForm()->findChild<QPushButton *>(QStringLiteral("Printbutton")); }
};
}  // namespace

TEST(OpenOnStart, TemplateOpensIntoTheDesignerWithoutConversion)
{
    Program p;
    // Taken before the template is opened, so the last check is on the size of a fresh designer
    // card.
    const QSize before = p.startup->document()->card().size();
    openOnStart(*p.startup, QStringLiteral(TESSALY_SOURCE_DIR "/assets/data/Firmowe/Fale.wzz"));
    EXPECT_GT(p.startup->document()->card().count(), 0);
    EXPECT_TRUE(p.dialogs->texts(QStringLiteral("error")).isEmpty());
    EXPECT_EQ(before, QSize(340, 189));
}

TEST(OpenOnStart, PrintJobIsShownAsSavedAndPrintingWaitsForALayout)
{
    TempDir out;
    const QString job = out.file("arkusz.ppv");
    {
        Program first;
        first.startup->document()->card().insertText(QPoint(20, 20))->setCaption(QStringLiteral("Anna Nowak"));
        first.printThroughSetup();
        TPrintPreview *pv = first.startup->mainForm()->printPreview();
        ASSERT_EQ(pv->pageCount(), 1);
        // The job keeps the paper, the page offsets and the raw page stream, and the second
        // Program gets nothing else.
        savePrintJob(job, pv->paper(), pv->pages().offsets(), pv->pages().stream());
        first.startup->mainForm()->close();
    }

    Program p;
    TMainForm *preview = p.startup->mainForm();
    // Every composition emits beginDoc, so the spy's count tells whether the preview composed
    // pages over the loaded job.
    QSignalSpy composed(preview->printPreview(), &TPrintPreview::beginDoc);
    openOnStart(*p.startup, job);
    ASSERT_TRUE(preview->isVisible());
    EXPECT_TRUE(QTest::qWaitForWindowActive(preview));
    // The short wait lets the preview's activation handling run before the count is read.
    QTest::qWait(50);
    // The first activation composed nothing over the job: its page with its text is shown.
    EXPECT_EQ(composed.count(), 0);
    ASSERT_EQ(preview->printPreview()->pageCount(), 1);
    // The caption typed into the first program's card, in two-byte characters, is expected ten
    // times on the reopened page.
    EXPECT_EQ(preview->printPreview()->pages().pageBytes(0).count(QByteArray("A\0n\0n\0a\0 \0N\0o\0w\0a\0k\0 \0", 22)), 10);
    EXPECT_FALSE(p.printButton()->isEnabled());
    preview->close();
    // Choosing a layout composes the designer's card and printing is offered again.
    p.printThroughSetup();
    // Only now is a page composed, exactly once, from the designer's card.
    EXPECT_EQ(composed.count(), 1);
    EXPECT_TRUE(p.printButton()->isEnabled());
    preview->close();
    EXPECT_TRUE(p.dialogs->texts(QStringLiteral("error")).isEmpty());
}

TEST(OpenOnStart, AFileThatCannotBeReadIsReportedAndNothingChanges)
{
    TempDir files;
    files.write("zepsuty.ppv", "not a print job");
    files.write("zepsuty.wzz", "object Form1: TForm1\n");
    files.write("notatka.txt", "text");
    // A damaged print job is reported with the reader's own reason.
    QString jobRefusal;
    // The refusal comes from the reader itself on the same bytes as zepsuty.ppv, so the test does
    // not depend on the wording of the message.
    try {
        readPrintJob("not a print job");
    } catch (const IoError &e) {
        jobRefusal = e.text();
    }
    ASSERT_FALSE(jobRefusal.isEmpty());
    // Each case pairs a file with text its error must contain: missing and damaged files are
    // named, a damaged job repeats the reader's reason, and an unknown kind mentions .wzz.
    const struct {
        const char *name;
        QString errorPart;
    } cases[] = {
        {"brak.wzz", QStringLiteral("brak.wzz")}, {"brak.ppv", QStringLiteral("brak.ppv")}, {"zepsuty.ppv", jobRefusal},
        {"zepsuty.wzz", QStringLiteral("zepsuty.wzz")}, {"notatka.txt", QStringLiteral(".wzz")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh Program per case keeps the error list and the card empty of earlier cases.
        Program p;
        openOnStart(*p.startup, files.file(QLatin1String(c.name)));
        const QStringList errors = p.dialogs->texts(QStringLiteral("error"));
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors.first().contains(c.errorPart)) << errors.first().toStdString();
        EXPECT_FALSE(p.startup->mainForm()->isVisible());
        EXPECT_EQ(p.startup->document()->card().count(), 0);
        EXPECT_TRUE(p.startup->form1()->isVisible());
    }
}
