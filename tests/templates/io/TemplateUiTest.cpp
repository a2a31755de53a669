/*
 * GoogleTest UI tests that run the whole program as start-up builds it, inside a temporary program
 * directory. They cover saving templates with thumbnails, the unsaved-work question on close and
 * on open, the template browser's folder list and tiles, and texts that follow the loaded
 * language. Each test builds a Program, which writes the settings, a language file and the
 * szablony folder, creates the windows and shows the main form. Dialogs are scripted: queued
 * answers are used in order, and the text each kind of dialog showed is recorded. Saving and tile
 * building finish later in the event loop, so tests wait on isSaving and isBuilding before
 * checking.
 */
#include "app/Startup.h"
#include "designer/canvas/CardCanvas.h"
#include "designer/editing/DesignerController.h"
#include "designer/model/CardHistory.h"
#include "designer/editing/SelectionTool.h"
#include "designer/model/CardDocument.h"
#include "designer/ui/TForm1.h"
#include "platform/dialogs/ScriptedDialogs.h"
#include "printing/ui/TForm2.h"
#include "support/TempDir.h"
#include "templates/browser/ThumbTile.h"
#include "templates/browser/TForm11.h"
#include "templates/format/CompFileIo.h"
#include "templates/io/TemplateFiles.h"
#include "templates/ui/TemplateController.h"
#include "shell/language/LanguageLoader.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace tessaly;

namespace {
// Reapplies the plain look when destroyed, so a look applied while the program ran does not carry
// into later tests.
struct PlainLookAfter {
    ~PlainLookAfter() { SkinEngine::applyPlainLook(); }
};

// The program as start-up assembles it, in a temporary program directory.
struct Program {
    // Declared first so it is destroyed last, after everything that reads files from it.
    TempDir dir;
    // Supplies the queued answers (fileAnswers, questionAnswers, choiceAnswers) and records the
    // dialogs' texts. When nothing is queued, the tests treat the dialog as cancelled.
    ScopedScriptedDialogs dialogs;
    PlainLookAfter restore;
    // Declared last so the program is torn down first; restore then runs, and the directory goes
    // last.
    std::unique_ptr<Startup> startup;

    // Without a language, a language file that leaves every text built in.
    explicit Program(const char *shippedLanguage = nullptr)
    {
        // With no language given, the name "Polski" is still used, but its file gets only the bare
        // section header.
        const QByteArray language = shippedLanguage ? shippedLanguage : "Polski";
        // The settings name the language file to load; lines end in \r\n like the shipped files.
        dir.write("ustawienia.opt", "Tessaly= ustawienia\r\njezyk=" + language + "\r\nwyglad=\r\n");
        // The shipped file is copied from the source tree only when a language was asked for and
        // it opens; otherwise the header alone is written.
        QFile shipped(QStringLiteral(TESSALY_SOURCE_DIR "/assets/lng/") + QLatin1String(language) + ".lng");
        dir.write(QStringLiteral("lng/%1.lng").arg(QLatin1String(language)),
                  shippedLanguage && shipped.open(QIODevice::ReadOnly) ? shipped.readAll() : "[Form1]\r\n");
        dir.write("baza.adb", "");
        dir.write("bazaf.adb", "");
        // The save dialog starts in this folder, and the browser lists it as the user's own
        // templates.
        dir.mkdir("szablony");
        startup = std::make_unique<Startup>(dir.path());
        startup->createWindows();
        form1()->show();
        // Lets the shown window settle before any test clicks on it.
        QApplication::processEvents();
    }
    TForm1 *form1() const { return startup->form1(); }
    TForm11 *browser() const { return startup->form11(); }
    TForm2 *form2() const { return startup->form2(); }
    CardDocument &doc() const { return *startup->document(); }
    // Found by type among form1's children; the first match is used.
    DesignerController &designer() const { return *form1()->findChild<DesignerController *>(); }
    TemplateController &templates() const { return *form1()->findChild<TemplateController *>(); }
    // Returns null when no child has that name, which tests use to check that a tile is gone.
    template <class T> T *in11(const char *name) const { return browser()->findChild<T *>(QLatin1String(name)); }

    // Saves the document's card under a name ("Zapisz jako...") through the delayed run.
    void saveAs(const QString &chosen)
    {
        // Queued before the click so the scripted save dialog returns this path.
        dialogs->fileAnswers.enqueue(chosen);
        form1()->sPanel2->sBitBtnSaveAs->click();
        // The save completes later in the event loop. A timeout counts as a failed expectation but
        // does not stop the test.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !templates().isSaving(); }, 5000));
    }
    void waitForTiles() const
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !browser()->isBuilding(); }, 5000));
    }
    void clickTile(int n) const
    {
        // Tiles are named at0, at1, … in build order. The ASSERT returns only from this helper.
        auto *tile = in11<ThumbTile>(qPrintable(QStringLiteral("at%1").arg(n)));
        ASSERT_TRUE(tile);
        QTest::mouseClick(tile, Qt::LeftButton);
    }
};

// Parent folders are created first, so a picture can go into a folder that does not exist yet. The
// size matches the saved thumbnails (272 x 151).
void writeJpeg(const QString &path, QColor color)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage img(272, 151, QImage::Format_RGB888);
    img.fill(color);
    img.save(path, "JPEG", 90);
}

// Inserts at the box's top-left, then sets the full rectangle and red brush and pen. Callers must
// still call notifyChanged.
TKShape *redRectangle(Card &card, QRect box)
{
    auto *shape = card.insertShape(box.topLeft());
    shape->setRect(box);
    shape->setBrushColor(clRed);
    shape->penColor = clRed;
    return shape;
}
}  // namespace

TEST(TemplateSaveUi, SavesNameWithoutExtensionWithThumbnailWhileTheGaugeRuns)
{
    Program p;
    // QRect(x, y, w, h): the shape spans x 100..168 and y 50..90.
    TKShape *shape = redRectangle(p.doc().card(), {100, 50, 68, 40});
    p.doc().notifyChanged();
    // Held by the selection tool, its handles on the window.
    p.designer().sort1().setActive(true);
    p.designer().sort1().setSelectControl(shape);
    p.designer().sort1().showHandles();
    ASSERT_TRUE(p.designer().sort1().handlesVisible());

    bool gaugeShownAtSave = false;
    // Records whether the gauge was still visible at the moment the save completed.
    QObject::connect(&p.templates(), &TemplateController::templateSaved, [&] {
        gaugeShownAtSave = p.form1()->sPanel6->pgb2->isVisible();
    });
    const QString chosen = p.dir.file("szablony/karta");
    p.dialogs->fileAnswers.enqueue(chosen);
    // The card has no template file yet, so sBitBtn20 opens the save dialog.
    p.form1()->sPanel2->sBitBtn20->click();
    EXPECT_EQ(p.dialogs->lastDir, p.dir.file("szablony"));
    // Right after the click the gauge is up and the save is still pending, because the write is
    // deferred.
    EXPECT_TRUE(p.form1()->sPanel6->pgb2->isVisible());
    EXPECT_TRUE(p.templates().isSaving());
    // No input reaches the designer while the save is pending.
    QSignalSpy inserts(p.form1()->sPanel2->sBitBtn3, &QAbstractButton::clicked);
    // A real mouse click that is never delivered as clicked shows the button takes no input during
    // the save.
    QTest::mouseClick(p.form1()->sPanel2->sBitBtn3, Qt::LeftButton);
    EXPECT_EQ(inserts.count(), 0);

    ASSERT_TRUE(QTest::qWaitFor([&] { return !p.templates().isSaving(); }, 5000));
    EXPECT_TRUE(gaugeShownAtSave);
    EXPECT_FALSE(p.form1()->sPanel6->pgb2->isVisible());
    // Once hidden, the gauge stays at 250; it is not reset.
    EXPECT_EQ(p.form1()->sPanel6->pgb2->value(), 250);
    // The name typed without an extension gets .wzz appended.
    EXPECT_TRUE(QFile::exists(chosen + ".wzz"));

    QImage thumb(chosen + ".jpg", "JPEG");
    ASSERT_EQ(thumb.size(), QSize(272, 151));
    // The rectangle (100..168, 50..90 of 340 x 189) at 0.8 x 0.8: red inside, white around.
    const QColor inside = thumb.pixelColor(107, 56);
    // Scaling the 340 x 189 card by 0.8 gives 272 x 151, and the rectangle lands at about x
    // 80..134, y 40..72. Pixel (107, 56) falls inside it.
    EXPECT_GT(inside.red(), 230);
    EXPECT_LT(inside.green(), 30);
    // Pixel (70, 30) lies left of and above the scaled rectangle, so it must be near white.
    EXPECT_GT(qGray(thumb.pixel(70, 30)), 240);
    EXPECT_TRUE(p.dialogs->texts("error").isEmpty());

    // The selection tool's state leaves no trace: the same card with nothing held gives the
    // same thumbnail, byte for byte.
    p.designer().sort1().setSelectControl(nullptr);
    p.saveAs(p.dir.file("szablony/bez"));
    // Byte-for-byte equal files show the held selection and handles do not reach the thumbnail.
    EXPECT_EQ(p.dir.read("szablony/bez.jpg"), p.dir.read("szablony/karta.jpg"));
}

TEST(TemplateSaveUi, AsksBeforeReplacingTheFileThatWillBeWritten)
{
    Program p;
    // Both the .wzz that would be written and a file with exactly the typed name already exist.
    p.dir.write("szablony/a.txt.wzz", "stary");
    p.dir.write("szablony/a.txt", "inny plik");
    // "a.txt" becomes a.txt.wzz: the question names that file, and No writes nothing.
    p.dialogs->fileAnswers.enqueue(p.dir.file("szablony/a.txt"));
    p.dialogs->questionAnswers.enqueue(false);
    p.form1()->sPanel2->sBitBtn20->click();
    EXPECT_FALSE(p.templates().isSaving());
    // The save dialog's own overwrite prompt is off, since it would ask about a.txt. The replace
    // question about a.txt.wzz comes from the program itself.
    EXPECT_FALSE(p.dialogs->lastConfirmReplace);
    ASSERT_EQ(p.dialogs->texts("question").size(), 1);
    EXPECT_TRUE(p.dialogs->texts("question")[0].contains("a.txt.wzz"));
    // The dialog came back after No, and its cancel ended the save.
    EXPECT_EQ(p.dialogs->texts("save").size(), 2);
    // After No, the old template keeps its content.
    EXPECT_EQ(p.dir.read("szablony/a.txt.wzz"), "stary");

    // Yes replaces it; the other file with the typed name is left alone.
    p.dialogs->questionAnswers.enqueue(true);
    p.saveAs(p.dir.file("szablony/a.txt"));
    // The template is written as text that starts with "object".
    EXPECT_TRUE(p.dir.read("szablony/a.txt.wzz").startsWith("object"));
    EXPECT_EQ(p.dir.read("szablony/a.txt"), "inny plik");
    // A new name asks nothing.
    p.saveAs(p.dir.file("szablony/nowa"));
    // Still two questions in all: saving to the new name "nowa" added none.
    EXPECT_EQ(p.dialogs->texts("question").size(), 2);
}

TEST(TemplateSaveUi, SaveDialogTitleFollowsTheLanguage)
{
    Program p;
    p.dir.write("lng/English.lng", "[Form1]\r\nSaveDialog1=Save template\r\n");
    // Loads a language file into form1 at run time; the title comes from the SaveDialog1 key under
    // [Form1].
    loadLanguageFile(p.dir.file("lng/English.lng"), {p.form1()}, p.form1());
    p.form1()->sPanel2->sBitBtn20->click();
    ASSERT_FALSE(p.dialogs->texts("save").isEmpty());
    EXPECT_EQ(p.dialogs->texts("save").last(), "Save template");
}

// Closing the designer, and a template replacing the card, ask about unsaved work.
TEST(UnsavedWorkUi, AsksOnlyWhenTheCardChangedSinceStartedOpenedOrSaved)
{
    Program p;
    auto closes = [&] {
        // A QCloseEvent starts out accepted, so the form has to ignore it to stay open. sendEvent
        // delivers it at once.
        QCloseEvent ev;
        QApplication::sendEvent(p.form1(), &ev);
        return ev.isAccepted();
    };
    // Fresh: nothing to ask.
    EXPECT_TRUE(closes());
    EXPECT_TRUE(p.dialogs->texts("choice").isEmpty());

    redRectangle(p.doc().card(), {10, 10, 40, 40});
    p.doc().notifyChanged();
    // Cancel keeps the window and the card.
    EXPECT_FALSE(closes());
    ASSERT_EQ(p.dialogs->texts("choice").size(), 1);
    EXPECT_EQ(p.dialogs->texts("choice")[0], "Zapisać zmiany w szablonie?");
    EXPECT_EQ(p.doc().card().count(), 1);
    // Yes, then a cancelled save dialog: still open.
    p.dialogs->choiceAnswers.enqueue(Dialogs::Choice::Yes);
    // Yes with no file answer queued cancels the save dialog, and the close is refused.
    EXPECT_FALSE(closes());
    // Yes and a name: saved at once, then closed.
    p.dialogs->choiceAnswers.enqueue(Dialogs::Choice::Yes);
    p.dialogs->fileAnswers.enqueue(p.dir.file("szablony/przed"));
    // Here the save happens inside the close event itself, so both files exist with no waiting.
    EXPECT_TRUE(closes());
    EXPECT_TRUE(QFile::exists(p.dir.file("szablony/przed.wzz")));
    EXPECT_TRUE(QFile::exists(p.dir.file("szablony/przed.jpg")));
    // Saved: nothing to ask until the next change; undoing that change is clean again.
    const int asked = p.dialogs->texts("choice").size();
    EXPECT_TRUE(closes());
    redRectangle(p.doc().card(), {60, 10, 40, 40});
    p.doc().notifyChanged();
    // No lets the window close without saving.
    p.dialogs->choiceAnswers.enqueue(Dialogs::Choice::No);
    EXPECT_TRUE(closes());
    // Flushing makes the added rectangle its own undo step, so the undo below removes exactly it.
    p.designer().history().flush();
    p.form1()->sPanel2->sBitBtnUndo->click();
    EXPECT_EQ(p.doc().card().count(), 1);
    // With one shape again, the card matches what was saved, so closing asks nothing.
    EXPECT_TRUE(closes());
    // Exactly one more question: the one answered No.
    EXPECT_EQ(p.dialogs->texts("choice").size(), asked + 1);
}

TEST(UnsavedWorkUi, OpeningATemplateOverAChangedCardAsksFirst)
{
    Program p;
    // Saving the still empty card gives the browser one tile, pusta.
    p.saveAs(p.dir.file("szablony/pusta"));
    redRectangle(p.doc().card(), {10, 10, 40, 40});
    p.doc().notifyChanged();
    const auto open = [&] {
        // sBitBtn21 opens the browser on the user's folder; tile 0 is pusta.
        p.form1()->sPanel2->sBitBtn21->click();
        p.waitForTiles();
        p.clickTile(0);
    };
    // Cancel: the card stays as it is.
    open();
    ASSERT_EQ(p.dialogs->texts("choice").size(), 1);
    EXPECT_EQ(p.doc().card().count(), 1);
    // No: the template replaces it, and the opened card counts as unchanged.
    p.dialogs->choiceAnswers.enqueue(Dialogs::Choice::No);
    open();
    // The empty template replaces the one-shape card.
    EXPECT_EQ(p.doc().card().count(), 0);
    open();
    // The reopened card counts as unchanged, so the third open asks nothing and the count stays at
    // 2.
    EXPECT_EQ(p.dialogs->texts("choice").size(), 2);
}

TEST(TemplateSaveUi, UnwritableTemplateIsReportedAndWritesNoThumbnail)
{
    Program p;
    // The folder nie/ma was never created, so writing the template fails.
    p.saveAs(p.dir.file("nie/ma/karta"));
    ASSERT_EQ(p.dialogs->texts("error").size(), 1);
    EXPECT_TRUE(p.dialogs->texts("error")[0].contains("karta.wzz"));
    EXPECT_FALSE(QFile::exists(p.dir.file("nie/ma/karta.jpg")));
    // The gauge is hidden again after the failure.
    EXPECT_FALSE(p.form1()->sPanel6->pgb2->isVisible());
}

TEST(TemplateSaveUi, CancelledDialogSavesNothing)
{
    Program p;
    p.form1()->sPanel2->sBitBtn20->click();
    EXPECT_FALSE(p.templates().isSaving());
    // Timer1 is not running and nothing is pending after the cancelled dialog.
    EXPECT_FALSE(p.form1()->Timer1->isActive());
    EXPECT_TRUE(QDir(p.dir.file("szablony")).isEmpty());
}

TEST(TemplateDocumentUi, ChangeThroughTheDocumentRepaintsTheCanvas)
{
    Program p;
    int paints = 0;
    struct Counter : QObject {
        int *n;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Paint)
                ++*n;
            // Returning false counts paint events without consuming them, so painting still
            // happens.
            return false;
        }
    } counter;
    counter.n = &paints;
    p.form1()->ScrollBox1->installEventFilter(&counter);
    redRectangle(p.doc().card(), {0, 0, 20, 20});
    p.doc().notifyChanged();
    EXPECT_TRUE(QTest::qWaitFor([&] { return paints > 0; }, 2000));
    // Pixel (10, 10) lies inside the 20 x 20 red shape at the canvas origin.
    EXPECT_EQ(p.form1()->ScrollBox1->grab().toImage().pixelColor(10, 10), QColor(Qt::red));
}

TEST(TemplateBrowserUi, SavedFreshCardIsListedAndOpensNormalised)
{
    Program p;
    // A picture-like full-height shape on the fresh 340 x 189 canvas.
    redRectangle(p.doc().card(), {0, 0, 50, 189});
    p.saveAs(p.dir.file("szablony/moja"));
    // Clears the card after saving, so opening the template has a visible effect.
    p.doc().card().removeAll();
    p.doc().notifyChanged();

    p.form1()->sPanel2->sBitBtn21->click();
    ASSERT_TRUE(p.browser()->isVisible());
    auto *lsf = p.in11<QListWidget>("lsf");
    ASSERT_GE(lsf->count(), 1);
    EXPECT_EQ(lsf->currentRow(), 0);
    EXPECT_EQ(lsf->item(0)->text(), "szablony");
    p.waitForTiles();
    ASSERT_EQ(p.browser()->tileCount(), 1);
    EXPECT_EQ(p.in11<QLabel>("al0")->text(), "moja");

    // Enabled beforehand so the test can see that opening a template disables it.
    p.form2()->findChild<QPushButton *>("sBitBtn3")->setEnabled(true);
    QSignalSpy replaced(&p.doc(), &CardDocument::replaced);
    p.clickTile(0);
    EXPECT_EQ(replaced.count(), 1);
    EXPECT_FALSE(p.browser()->isVisible());
    EXPECT_FALSE(p.form2()->findChild<QPushButton *>("sBitBtn3")->isEnabled());
    // The saved card comes back at 340 x 192. The full-height shape is stretched from 189 to 192
    // with it.
    EXPECT_EQ(p.doc().card().size(), QSize(340, 192));
    ASSERT_EQ(p.doc().card().count(), 1);
    EXPECT_EQ(p.doc().card().elementAt(0)->rect(), QRect(0, 0, 50, 192));
    // The canvas is placed at the position the card's size gives.
    EXPECT_EQ(p.form1()->ScrollBox1->geometry(), QRect(233, 73, 340, 192));
    EXPECT_TRUE(p.form1()->sPanel7->isVisible());
}

TEST(TemplateBrowserUi, ConvertsWhenTickedAndKeepsTheFormatOtherwise)
{
    Program p;
    redRectangle(p.doc().card(), {330, 10, 10, 10});
    p.doc().notifyChanged();
    p.dir.mkdir("szablony/grupa");
    p.saveAs(p.dir.file("szablony/grupa/w"));
    for (bool tick : {true, false}) {
        SCOPED_TRACE(tick);
        p.form1()->sPanel2->sBitBtn21->click();
        p.in11<QCheckBox>("sckonw")->setChecked(tick);
        p.in11<QComboBox>("formats")->setCurrentText("85 x 54");
        p.waitForTiles();
        p.clickTile(0);
        EXPECT_EQ(p.doc().cardFormat, "85 x 54");
        // Ticked, the card becomes 321 wide and the shape moves to 311 = 321 − 10, keeping its 10
        // px against the right edge. Unticked, only cardFormat changes, and width 340 and left 330
        // are kept.
        EXPECT_EQ(p.doc().card().width(), tick ? 321 : 340);
        EXPECT_EQ(p.doc().card().elementAt(0)->left, tick ? 311 : 330);
        if (tick) {
            // The converted card sits on the canvas where a card of the 85 x 54 format does (see
            // the formats table below).
            EXPECT_EQ(p.form1()->ScrollBox1->geometry(), QRect(243, 65, 321, 204));
        }
    }
}

TEST(TemplateBrowserUi, TilesAreLaidOutFourARow)
{
    Program p;
    for (int i = 0; i < 5; ++i)
        writeJpeg(p.dir.file(QStringLiteral("data/Firmowe/k%1.jpg").arg(i)), Qt::blue);
    p.dir.mkdir("data/Inne");
    QSignalSpy added(p.browser(), &TForm11::tileAdded);
    // sBitBtn22 opens the browser on the ready-made designs under data. Its list holds Firmowe and
    // Inne.
    p.form1()->sPanel2->sBitBtn22->click();
    auto *lsf = p.in11<QListWidget>("lsf");
    ASSERT_EQ(lsf->count(), 2);
    EXPECT_EQ(lsf->item(0)->text(), "Firmowe");
    // The tiles come one by one from the event loop; the blank card comes first.
    EXPECT_EQ(p.browser()->tileCount(), 0);
    p.waitForTiles();
    // Six tiles: the blank card followed by the five pictures.
    EXPECT_EQ(added.count(), 6);
    // Columns step by 138 (136 tile + 2) and rows by 98 (76 tile + 2 + 20 label). The fifth tile
    // wraps to the second row.
    const QPoint places[] = {{5, 5}, {143, 5}, {281, 5}, {419, 5}, {5, 103}, {143, 103}};
    for (int i = 0; i < 6; ++i) {
        auto *tile = p.in11<ThumbTile>(qPrintable(QStringLiteral("at%1").arg(i)));
        auto *label = p.in11<QLabel>(qPrintable(QStringLiteral("al%1").arg(i)));
        ASSERT_TRUE(tile && label);
        EXPECT_EQ(tile->geometry(), QRect(places[i], QSize(136, 76)));
        EXPECT_EQ(label->geometry(), QRect(places[i] + QPoint(0, 78), QSize(136, 20)));
        EXPECT_EQ(label->text(), i == 0 ? QString::fromUtf8("Pusta wizytówka") : QStringLiteral("k%1").arg(i - 1));
        if (i > 0) {
            // Half of the 272 x 151 picture written above, rounded down.
            EXPECT_EQ(tile->picture().size(), QSize(136, 75));
        }
    }
    // Only the five files are decoded; the blank card needs no decoding.
    EXPECT_EQ(p.browser()->decodedCount(), 5);
    const QImage shown = p.in11<ThumbTile>("at1")->grab().toImage();
    // The tile's corners are black, with the blue picture inside.
    EXPECT_EQ(shown.pixelColor(0, 0), QColor(Qt::black));
    EXPECT_EQ(shown.pixelColor(135, 75), QColor(Qt::black));
    EXPECT_GT(shown.pixelColor(60, 30).blue(), 200);

    // Another entry replaces the tiles; a new build in the middle cancels the old one.
    lsf->setCurrentRow(1);
    // itemClicked is emitted by hand; setCurrentRow alone does not start a build. The empty Inne
    // folder leaves only the blank card.
    emit lsf->itemClicked(lsf->item(1));
    p.waitForTiles();
    EXPECT_EQ(p.browser()->tileCount(), 1);
    EXPECT_FALSE(p.in11<ThumbTile>("at1"));
    lsf->setCurrentRow(0);
    emit lsf->itemClicked(lsf->item(0));
    QApplication::processEvents();
    // The second click arrives while the first build is under way, yet the result is six tiles,
    // not twelve.
    emit lsf->itemClicked(lsf->item(0));
    p.waitForTiles();
    EXPECT_EQ(p.browser()->tileCount(), 6);
    p.browser()->close();
    // Closing the browser leaves no build running.
    EXPECT_FALSE(p.browser()->isBuilding());
}

TEST(TemplateBrowserUi, AnEmptyFolderShowsAHintAndTheReadyMadeDesignsBelow)
{
    const struct {
        const char *language, *hint, *designs, *blank, *elegant, *business, *own;
    } languages[] = {
        {"Polski", "Tu pojawią się zapisane szablony. Gotowe wzory: Nowy szablon.", "Gotowe wzory", "Pusta wizytówka",
         "Eleganckie", "Firmowe", "szablony"},
        {"English", "Your saved templates will appear here. Ready-made designs: New template.", "Ready-made designs",
         "Blank card", "Elegant", "Business", "templates"},
    };
    for (const auto &l : languages) {
        SCOPED_TRACE(l.language);
        // Loads the language's shipped file from the source tree's assets.
        Program p(l.language);
        writeJpeg(p.dir.file("data/Firmowe/Granat.jpg"), Qt::blue);
        p.dir.mkdir("data/Eleganckie");
        p.form1()->sPanel2->sBitBtn21->click();
        p.waitForTiles();
        auto *lsf = p.in11<QListWidget>("lsf");
        // The own folder, the heading, and the two design groups: Eleganckie (empty) before
        // Firmowe.
        ASSERT_EQ(lsf->count(), 4);
        // The user's own folder by the language's name for it.
        EXPECT_EQ(lsf->item(0)->text(), l.own);
        EXPECT_EQ(lsf->currentRow(), 0);
        // The designs under a heading that cannot be chosen, each marked as a design.
        EXPECT_EQ(lsf->item(1)->text(), QString::fromUtf8(l.designs));
        EXPECT_FALSE(lsf->item(1)->flags() & Qt::ItemIsSelectable);
        // Design groups by the language's names for them.
        EXPECT_EQ(lsf->item(2)->text(), l.elegant);
        EXPECT_EQ(lsf->item(3)->text(), l.business);
        // A design group's tooltip is the heading's text.
        EXPECT_EQ(lsf->item(3)->toolTip(), QString::fromUtf8(l.designs));

        auto *hint = p.in11<QLabel>("podpowiedz");
        EXPECT_EQ(p.browser()->tileCount(), 0);
        // The own folder is empty, so the hint shows instead of tiles.
        ASSERT_TRUE(hint && hint->isVisible());
        EXPECT_EQ(hint->text(), QString::fromUtf8(l.hint));
        EXPECT_TRUE(p.in11<QScrollArea>("ScrollBox1")->geometry().contains(hint->geometry()));
        // Drawn over the tile area, not under it.
        const QImage window = p.browser()->grab().toImage();
        int ink = 0;
        // Counts dark pixels in a 200 x 20 strip at the hint's position in the grabbed window.
        // More than 50 means its text is visible there.
        for (int y = hint->y(); y < hint->y() + 20; ++y)
            for (int x = hint->x(); x < hint->x() + 200; ++x)
                ink += qGray(window.pixel(x, y)) < 100;
        EXPECT_GT(ink, 50);

        // A design group shows its designs, without the hint and without a blank card.
        lsf->setCurrentRow(3);
        emit lsf->itemClicked(lsf->item(3));
        p.waitForTiles();
        EXPECT_FALSE(hint->isVisible());
        ASSERT_EQ(p.browser()->tileCount(), 1);
        // Only the Granat picture appears; a design group adds no blank card.
        EXPECT_EQ(p.in11<QLabel>("al0")->text(), "Granat");

        // "Nowy szablon" names its blank card in the language shown.
        p.form1()->sPanel2->sBitBtn22->click();
        p.waitForTiles();
        // The blank card is always tile 0 in the designs view, labelled in the loaded language.
        EXPECT_EQ(p.in11<QLabel>("al0")->text(), QString::fromUtf8(l.blank));
        EXPECT_FALSE(hint->isVisible());
    }
}

TEST(TemplateBrowserUi, TheBlankCardOpensInTheFormatChosen)
{
    Program p;
    writeJpeg(p.dir.file("data/Firmowe/Granat.jpg"), Qt::blue);
    const auto openBlank = [&](const char *format) {
        p.form1()->sPanel2->sBitBtn22->click();
        p.waitForTiles();
        // Two tiles: the blank card and Granat.
        ASSERT_EQ(p.browser()->tileCount(), 2);
        p.in11<QComboBox>("formats")->setCurrentText(QLatin1String(format));
        p.clickTile(0);
    };
    // Over a changed card it asks first, as opening a template does: Cancel keeps the card.
    redRectangle(p.doc().card(), {10, 10, 30, 30});
    p.doc().notifyChanged();
    // The card was changed and no choice is queued, so Cancel keeps the 340-wide card.
    openBlank("85 x 54");
    ASSERT_EQ(p.dialogs->texts("choice").size(), 1);
    EXPECT_EQ(p.doc().card().count(), 1);
    EXPECT_EQ(p.doc().card().width(), 340);

    const struct {
        const char *format;
        QSize size;
        QRect canvas;
        bool cornerWhite;  // the tile's card reaches this close to the tile's left edge
    } formats[] = {
        {"85 x 54", {321, 204}, {243, 65, 321, 204}, false},
        {"90 x 50", {340, 192}, {233, 73, 340, 192}, true},
    };
    for (const auto &f : formats) {
        SCOPED_TRACE(f.format);
        redRectangle(p.doc().card(), {10, 10, 30, 30});
        p.doc().notifyChanged();
        // No lets the blank card replace the changed one.
        p.dialogs->choiceAnswers.enqueue(Dialogs::Choice::No);
        QSignalSpy replaced(&p.doc(), &CardDocument::replaced);
        openBlank(f.format);
        EXPECT_EQ(replaced.count(), 1);
        EXPECT_FALSE(p.browser()->isVisible());
        EXPECT_EQ(p.doc().cardFormat, QLatin1String(f.format));
        EXPECT_EQ(p.doc().card().count(), 0);
        EXPECT_EQ(p.doc().card().size(), f.size);
        // The card's own canvas position agrees with where the window puts the canvas.
        EXPECT_EQ(QRect(p.doc().card().canvasLeft, p.doc().card().canvasTop, f.size.width(), f.size.height()), f.canvas);
        EXPECT_EQ(p.form1()->ScrollBox1->geometry(), f.canvas);
        EXPECT_TRUE(p.form1()->sPanel7->isVisible());
        // A freshly opened blank card is not modified, so closing it asks nothing.
        EXPECT_FALSE(p.designer().history().isModified());

        // The tile follows the formats box: a card of the format's proportions.
        p.form1()->sPanel2->sBitBtn22->click();
        p.waitForTiles();
        const QImage tile = p.in11<ThumbTile>("at0")->picture();
        // At (16, 38) the tile is white only for the wider 90 x 50 card, as cornerWhite says.
        // Pixel (68, 8) is card in both formats.
        EXPECT_EQ(tile.pixelColor(16, 38) == QColor(Qt::white), f.cornerWhite);
        EXPECT_EQ(tile.pixelColor(68, 8), QColor(Qt::white));
        p.in11<QComboBox>("formats")->setCurrentText(f.cornerWhite ? "85 x 54" : "90 x 50");
        // Changing the formats box redraws the blank tile at once, without reopening the browser.
        EXPECT_NE(p.in11<ThumbTile>("at0")->picture(), tile);
        p.browser()->close();
    }
    // Three questions: the first, answered Cancel, plus one No per format.
    EXPECT_EQ(p.dialogs->texts("choice").size(), 3);
    EXPECT_TRUE(p.dialogs->texts("error").isEmpty());
}

TEST(TemplateBrowserUi, UnreadableThumbnailGetsAPlainTileAndTheBuildGoesOn)
{
    Program p;
    writeJpeg(p.dir.file("szablony/g/a.jpg"), Qt::green);
    p.dir.write("szablony/g/b.jpg", "no picture here");
    // An upper-case .JPG is listed too.
    writeJpeg(p.dir.file("szablony/g/c.JPG"), Qt::green);
    p.dir.write("szablony/g/d.jpg", "nor here");
    p.form1()->sPanel2->sBitBtn21->click();
    p.waitForTiles();
    // All four files get tiles, including the two that are not pictures.
    ASSERT_EQ(p.browser()->tileCount(), 4);
    EXPECT_TRUE(p.in11<ThumbTile>("at1")->picture().isNull());
    EXPECT_FALSE(p.in11<ThumbTile>("at2")->picture().isNull());
    EXPECT_EQ(p.in11<QLabel>("al1")->text(), "b");
    // Only one error for the build, though b.jpg and d.jpg both fail; it names b.jpg.
    ASSERT_EQ(p.dialogs->texts("error").size(), 1);
    EXPECT_TRUE(p.dialogs->texts("error")[0].contains("b.jpg"));
}

TEST(TemplateBrowserUi, DamagedTemplateLeavesTheCardAsItWas)
{
    Program p;
    redRectangle(p.doc().card(), {10, 10, 30, 30});
    p.doc().notifyChanged();
    // Not saved, but let go of: the damaged file must still leave it alone.
    p.dialogs->choiceAnswers.enqueue(Dialogs::Choice::No);
    // The card object's address, compared later to show it was never replaced.
    const Card *before = &p.doc().card();
    writeJpeg(p.dir.file("szablony/g/zly.jpg"), Qt::gray);
    // The template text stops inside an object, so it cannot be loaded.
    p.dir.write("szablony/g/zly.wzz", "object TScrollBox\r\n  Width = 321\r\n  object KShape1: TKShape\r\n");
    writeJpeg(p.dir.file("szablony/g/sierota.jpg"), Qt::gray);  // no template beside it
    p.form1()->sPanel2->sBitBtn21->click();
    p.waitForTiles();
    // Tiles come in name order: sierota is 0 and zly is 1.
    ASSERT_EQ(p.browser()->tileCount(), 2);
    p.clickTile(1);  // zly
    EXPECT_EQ(&p.doc().card(), before);
    EXPECT_EQ(p.doc().card().count(), 1);
    // The card keeps its one shape and its 340 width, as before the failed open.
    EXPECT_EQ(p.doc().card().width(), 340);
    ASSERT_EQ(p.dialogs->texts("error").size(), 1);
    EXPECT_TRUE(p.dialogs->texts("error")[0].contains("zly.wzz"));

    p.form1()->sPanel2->sBitBtn21->click();
    p.waitForTiles();
    p.clickTile(0);  // sierota: nothing to open, nothing said
    EXPECT_EQ(&p.doc().card(), before);
    EXPECT_EQ(p.dialogs->texts("error").size(), 1);
    // A tile with no template beside it raises no question; the one question asked was for zly.
    EXPECT_EQ(p.dialogs->texts("choice").size(), 1);
}

// "Zapisz szablon" writes into the file the card came from or was saved to, Ctrl+S as well;
// "Zapisz jako..." (Ctrl+Shift+S) always asks. The window's title names the template.
TEST(TemplateSaveUi, SaveKeepsTheTemplatesFileSaveAsAsksForANewOneAndTheTitleNamesIt)
{
    const struct {
        const char *language, *saveAsHint;
    } languages[] = {{"Polski", "Zapisz jako... (Ctrl+Shift+S)"}, {"English", "Save as... (Ctrl+Shift+S)"}};
    for (const auto &l : languages) {
        SCOPED_TRACE(l.language);
        Program p(l.language);
        TForm1 *form = p.form1();
        EXPECT_EQ(form->sPanel2->sBitBtnSaveAs->toolTip(), QString::fromUtf8(l.saveAsHint));
        EXPECT_EQ(form->windowTitle(), "Tessaly 2.1");
        const auto change = [&](int x) {
            redRectangle(p.doc().card(), {x, 10, 20, 20});
            p.doc().notifyChanged();
        };
        // Loads a written template into a fresh Card and returns its shape count.
        const auto saved = [&](const char *name) {
            Card card;
            EXPECT_TRUE(loadCardFromBytes(card, p.dir.read(name))) << name;
            return card.count();
        };
        const auto waitSaved = [&] { EXPECT_TRUE(QTest::qWaitFor([&] { return !p.templates().isSaving(); }, 5000)); };
        // The key clicks below go to the form, so it must be the active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));

        // A card started blank has no file: "Zapisz szablon" asks for a name.
        change(10);
        p.dialogs->fileAnswers.enqueue(p.dir.file("szablony/karta"));
        form->sPanel2->sBitBtn20->click();
        waitSaved();
        EXPECT_EQ(p.dialogs->texts("save").size(), 1);
        // The chosen name, with .wzz added, becomes the template's file.
        EXPECT_EQ(p.templates().templateFile(), p.dir.file("szablony/karta.wzz"));
        EXPECT_EQ(form->windowTitle(), QString::fromUtf8("karta – Tessaly 2.1"));

        // Now it writes there without asking: by the button, and by Ctrl+S.
        change(40);
        form->sPanel2->sBitBtn20->click();
        waitSaved();
        EXPECT_EQ(saved("szablony/karta.wzz"), 2);
        change(70);
        QTest::keyClick(form, Qt::Key_S, Qt::ControlModifier);
        waitSaved();
        EXPECT_EQ(saved("szablony/karta.wzz"), 3);
        // One save dialog in all: the button and Ctrl+S saves wrote straight to karta.wzz.
        EXPECT_EQ(p.dialogs->texts("save").size(), 1);
        // Writing to the template's own file asks no replace question.
        EXPECT_TRUE(p.dialogs->texts("question").isEmpty());
        EXPECT_FALSE(p.designer().history().isModified());

        // "Zapisz jako..." asks, by Ctrl+Shift+S too, and the new name is the template's after.
        change(100);
        p.dialogs->fileAnswers.enqueue(p.dir.file("szablony/druga"));
        QTest::keyClick(form, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        waitSaved();
        EXPECT_EQ(p.dialogs->texts("save").size(), 2);
        // druga holds all four shapes; karta keeps the three it had at its last save.
        EXPECT_EQ(saved("szablony/druga.wzz"), 4);
        EXPECT_EQ(saved("szablony/karta.wzz"), 3);
        EXPECT_EQ(form->windowTitle(), QString::fromUtf8("druga – Tessaly 2.1"));
        p.saveAs(p.dir.file("szablony/trzecia"));
        EXPECT_EQ(p.dialogs->texts("save").size(), 3);

        // A template opened through the browser is saved into its file too.
        p.form1()->sPanel2->sBitBtn21->click();
        p.waitForTiles();
        int karta = -1;
        // Tiles are found by label, since karta, druga and trzecia all share the folder.
        for (int i = 0; i < p.browser()->tileCount(); ++i)
            if (p.in11<QLabel>(qPrintable(QStringLiteral("al%1").arg(i)))->text() == "karta")
                karta = i;
        ASSERT_GE(karta, 0);
        p.clickTile(karta);
        EXPECT_EQ(form->windowTitle(), QString::fromUtf8("karta – Tessaly 2.1"));
        change(130);
        form->sPanel2->sBitBtn20->click();
        waitSaved();
        // The opened template had three shapes and one was added. It is saved back into karta.wzz
        // without a dialog.
        EXPECT_EQ(saved("szablony/karta.wzz"), 4);
        EXPECT_EQ(p.dialogs->texts("save").size(), 3);

        // A ready-made design is a start, not a file of the user's: saving it asks for a name.
        p.dir.write("data/Firmowe/wzor.wzz", p.dir.read("szablony/karta.wzz"));
        // Opened directly with false for the second argument. The file was copied from karta, so
        // it has content to open.
        p.templates().OpenTemplate(p.dir.file("data/Firmowe/wzor.wzz"), false);
        EXPECT_EQ(form->windowTitle(), QString::fromUtf8("wzor – Tessaly 2.1"));
        EXPECT_TRUE(p.templates().templateFile().isEmpty());
        // No file answer is queued, so this fourth dialog is cancelled.
        form->sPanel2->sBitBtn20->click();  // the dialog cancelled
        EXPECT_EQ(p.dialogs->texts("save").size(), 4);
        // A blank card has no name again.
        p.templates().OpenBlankCard();
        EXPECT_EQ(form->windowTitle(), "Tessaly 2.1");
        EXPECT_TRUE(p.dialogs->texts("error").isEmpty());
    }
}
