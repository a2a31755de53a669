#include "app/Startup.h"
#include "contacts/binding/ui/FieldBindingController.h"
#include "designer/canvas/CardCanvas.h"
#include "designer/editing/DesignerController.h"
#include "designer/model/CardDocument.h"
#include "designer/model/CardHistory.h"
#include "designer/ui/TForm1.h"
#include "platform/dialogs/ScriptedDialogs.h"
#include "support/TempDir.h"
#include "templates/browser/TForm11.h"
#include "templates/browser/ThumbTile.h"
#include "templates/format/CompFileIo.h"
#include "templates/io/TemplateFiles.h"
#include "templates/io/Thumbnail.h"
#include "templates/ui/TemplateController.h"

#include <QFile>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace tessaly;

namespace {
struct PlainLookAfter {
    ~PlainLookAfter() { SkinEngine::applyPlainLook(); }
};

// The program as start-up assembles it, on a blank "90 x 50" card.
struct TwoSidedProgram {
    TempDir dir;
    ScopedScriptedDialogs dialogs;
    PlainLookAfter restore;
    std::unique_ptr<Startup> startup;

    TwoSidedProgram()
    {
        dir.write("ustawienia.opt", "Tessaly= ustawienia\r\njezyk=Polski\r\nwyglad=\r\n");
        dir.write("lng/Polski.lng", "[Form1]\r\n");
        dir.write("baza.adb", "");
        dir.write("bazaf.adb", "");
        dir.mkdir("szablony/dwie");
        startup = std::make_unique<Startup>(dir.path());
        startup->createWindows();
        form()->show();
        templates().OpenBlankCard();
        QApplication::processEvents();
    }
    TForm1 *form() const { return startup->form1(); }
    CardDocument &doc() const { return *startup->document(); }
    DesignerController &designer() const { return *form()->findChild<DesignerController *>(); }
    CardHistory &history() const { return designer().history(); }
    TemplateController &templates() const { return *form()->findChild<TemplateController *>(); }

    void insertAt(QPushButton *tool, QPoint at)
    {
        tool->click();
        QTest::mouseClick(form()->ScrollBox1, Qt::LeftButton, {}, at);
        history().flush();
    }
    void saveAs(const QString &chosen)
    {
        dialogs->fileAnswers.enqueue(chosen);
        form()->sPanel2->sBitBtnSaveAs->click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !templates().isSaving(); }, 5000));
    }
    // Opens the first template of szablony/dwie through the browser; true when its tile was
    // marked two-sided.
    bool openThroughBrowser()
    {
        form()->sPanel2->sBitBtn21->click();
        TForm11 *browser = startup->form11();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !browser->isBuilding(); }, 5000));
        auto *tile = browser->findChild<ThumbTile *>(QStringLiteral("at0"));
        if (!tile)
            return false;
        const bool marked = tile->twoSided();
        QTest::mouseClick(tile, Qt::LeftButton);
        return marked;
    }
};
}  // namespace

TEST(TwoSidedUi, TheBackIsEditedUndoneAndRedoneWhileTheFrontStaysAsItWas)
{
    TwoSidedProgram p;
    Toolbar *bar = p.form()->sPanel2;
    SideSwitch *sides = p.form()->sideSwitch;
    p.insertAt(bar->sBitBtn4, {40, 40});
    const auto front = p.doc().front().clone();
    const int stepsBefore = p.history().undoCount();
    EXPECT_TRUE(p.form()->sPanel3->isVisible());

    sides->sButtonTyl->click();
    EXPECT_EQ(p.doc().side(), CardSide::Back);
    EXPECT_TRUE(sides->sButtonTyl->isChecked());
    EXPECT_EQ(p.form()->ScrollBox1->card(), &p.doc().back());
    // Nothing of the front stays held: its panel and position fields are gone.
    EXPECT_EQ(p.designer().currentElement(), nullptr);
    EXPECT_FALSE(p.form()->sPanel3->isVisible());
    EXPECT_TRUE(p.form()->sPanel7->isVisible());
    EXPECT_FALSE(p.form()->sPanel6->rama->isVisible());
    EXPECT_EQ(p.history().undoCount(), stepsBefore);

    p.insertAt(bar->sBitBtn3, {60, 60});
    p.insertAt(bar->sBitBtn4, {200, 100});
    ASSERT_EQ(p.doc().back().count(), 2);
    EXPECT_EQ(p.doc().back().elementAt(0)->kind(), ElementKind::Label);
    EXPECT_EQ(p.designer().currentElement(), p.doc().back().elementAt(1));
    bar->sBitBtnUndo->click();
    EXPECT_EQ(p.doc().back().count(), 1);
    bar->sBitBtnRedo->click();
    EXPECT_EQ(p.doc().back().count(), 2);
    EXPECT_EQ(p.doc().side(), CardSide::Back);

    sides->sButtonPrzod->click();
    EXPECT_EQ(p.doc().side(), CardSide::Front);
    EXPECT_EQ(p.form()->ScrollBox1->card(), &p.doc().front());
    EXPECT_TRUE(sameContent(p.doc().front(), *front));
    // Two steps on the back, none for the switches.
    EXPECT_EQ(p.history().undoCount(), stepsBefore + 2);

    // Undo shows the side its step changed.
    bar->sBitBtnUndo->click();
    EXPECT_EQ(p.doc().side(), CardSide::Back);
    EXPECT_TRUE(sides->sButtonTyl->isChecked());
    EXPECT_EQ(p.doc().back().count(), 1);
    EXPECT_TRUE(sameContent(p.doc().front(), *front));
    // A new card: an empty back, the front shown.
    p.dialogs->choiceAnswers.enqueue(Dialogs::Choice::No);
    p.templates().OpenBlankCard();
    EXPECT_EQ(p.doc().side(), CardSide::Front);
    EXPECT_TRUE(sides->sButtonPrzod->isChecked());
    EXPECT_FALSE(p.doc().twoSided());
}

TEST(TwoSidedUi, SavedAndReopenedWithBothSidesOneSidedBytesUnchanged)
{
    TwoSidedProgram p;
    Toolbar *bar = p.form()->sPanel2;
    p.insertAt(bar->sBitBtn3, {30, 30});
    p.insertAt(bar->sBitBtn4, {150, 60});
    // One-sided: the bytes written before two-sided cards existed.
    p.saveAs(p.dir.file("szablony/dwie/karta"));
    EXPECT_EQ(p.dir.read("szablony/dwie/karta.wzz"), saveCardToBytes(p.doc().front()));

    p.form()->sideSwitch->sButtonTyl->click();
    p.insertAt(bar->sBitBtn4, {20, 20});
    p.insertAt(bar->sBitBtn3, {100, 120});
    const auto front = p.doc().front().clone();
    const auto back = p.doc().back().clone();
    p.dialogs->questionAnswers.enqueue(true);  // replace the one-sided file
    p.saveAs(p.dir.file("szablony/dwie/karta"));
    const QByteArray saved = p.dir.read("szablony/dwie/karta.wzz");
    EXPECT_TRUE(saved.startsWith(saveCardToBytes(*front)));
    EXPECT_EQ(p.dir.read("szablony/dwie/karta.jpg"), thumbnailJpeg(*front));

    p.templates().OpenBlankCard();
    ASSERT_FALSE(p.doc().twoSided());
    EXPECT_TRUE(p.openThroughBrowser());
    EXPECT_EQ(p.dir.read("szablony/dwie/karta.wzz"), saved);
    EXPECT_EQ(p.doc().side(), CardSide::Front);
    EXPECT_EQ(saveCardToBytes(p.doc().front()), saveCardToBytes(*front));
    EXPECT_EQ(saveCardToBytes(p.doc().back()), saveCardToBytes(*back));
    EXPECT_FALSE(p.history().isModified());

    // Emptied again, the back leaves the one-sided bytes.
    p.form()->sideSwitch->sButtonTyl->click();
    while (p.doc().back().count() > 0)
        p.doc().back().remove(p.doc().back().elementAt(0));
    p.doc().notifyChanged();
    p.dialogs->questionAnswers.enqueue(true);
    p.saveAs(p.dir.file("szablony/dwie/karta"));
    EXPECT_EQ(p.dir.read("szablony/dwie/karta.wzz"), saveCardToBytes(*front));
}

TEST(TwoSidedUi, ABackThatCannotBeReadOpensTheFrontAndSavingAsksFirst)
{
    TwoSidedProgram p;
    Card front(kCard90x50);
    front.insertShape({10, 10});
    const QByteArray bytes = saveCardToBytes(front) + "object TScrollBox\r\n  Width = 'cut";
    p.dir.write("szablony/dwie/zly.wzz", bytes);
    p.templates().OpenTemplate(p.dir.file("szablony/dwie/zly.wzz"), false);
    EXPECT_EQ(p.doc().front().count(), 1);
    EXPECT_FALSE(p.doc().twoSided());
    ASSERT_EQ(p.dialogs->texts("warning").size(), 1);
    EXPECT_TRUE(p.dialogs->texts("warning")[0].contains("tyłu szablonu")) << p.dialogs->texts("warning")[0].toStdString();

    // Declined: no save dialog, the file as it was.
    p.dialogs->questionAnswers.enqueue(false);
    p.form()->sPanel2->sBitBtn20->click();
    EXPECT_EQ(p.dialogs->texts("question").size(), 1);
    EXPECT_TRUE(p.dialogs->texts("save").isEmpty());
    EXPECT_EQ(p.dir.read("szablony/dwie/zly.wzz"), bytes);
    // Accepted: saved as the one-sided card it now is, and not asked again.
    p.dialogs->questionAnswers.enqueue(true);  // drop the back
    p.dialogs->questionAnswers.enqueue(true);  // replace the file
    p.saveAs(p.dir.file("szablony/dwie/zly"));
    EXPECT_EQ(p.dir.read("szablony/dwie/zly.wzz"), saveCardToBytes(p.doc().front()));
    p.dialogs->questionAnswers.enqueue(true);
    p.saveAs(p.dir.file("szablony/dwie/zly"));
    const QStringList asked = p.dialogs->texts("question");
    ASSERT_EQ(asked.size(), 4);
    EXPECT_EQ(asked[1], asked[0]);
    EXPECT_TRUE(asked[3].startsWith("Plik")) << asked[3].toStdString();
}

TEST(TwoSidedUi, BoundTextsOnBothSidesFollowTheContact)
{
    TwoSidedProgram p;
    const auto bind = [](Card &card) {
        TKLabel *label = card.insertText({10, 10});
        label->highlightDepth = 1;
        label->showHint = true;
        label->parentShowHint = false;
        return label;
    };
    TKLabel *onFront = bind(p.doc().front());
    TKLabel *onBack = bind(p.doc().back());
    p.form()->sPanel6->personEdits[0]->setText(QStringLiteral("Anna Nowak"));
    p.form()->findChild<FieldBindingController *>()->RefreshBoundTexts();
    EXPECT_EQ(onFront->caption(), "Anna Nowak");
    EXPECT_EQ(onBack->caption(), "Anna Nowak");
}

namespace {
QByteArray asset(const QString &relative)
{
    QFile f(QStringLiteral(TESSALY_SOURCE_DIR "/assets/") + relative);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << relative.toStdString();
    return f.readAll();
}

// A ready-made design whose front has a background, as the user's template.
void layDesignWithBackground(TwoSidedProgram &p)
{
    p.dir.write("szablony/dwie/fale.wzz", asset("data/Firmowe/Fale.wzz"));
    p.dir.write("szablony/dwie/fale.jpg", asset("data/Firmowe/Fale.jpg"));
}

// A key for the card: the canvas holds the focus, as after a click on it.
void key(TwoSidedProgram &p, Qt::Key k, Qt::KeyboardModifiers mods = Qt::ControlModifier)
{
    p.form()->activateWindow();
    p.form()->ScrollBox1->setFocus();
    QTest::keyClick(p.form()->ScrollBox1, k, mods);
    p.history().flush();
}

// A press on the middle of the front's first text: it is selected, and the card has the keys.
void selectFirstText(TwoSidedProgram &p)
{
    for (int i = 0; i < p.doc().card().count(); ++i)
        if (Element *e = p.doc().card().elementAt(i); e->kind() == ElementKind::Label) {
            QTest::mouseClick(p.form()->ScrollBox1, Qt::LeftButton, {}, e->rect().center());
            return;
        }
    ADD_FAILURE() << "no text on the card";
}
}  // namespace

// Copy on the front, paste on the back, undo: only the paste goes; the front keeps its
// background and every element as opened, and redo brings the paste back on the back alone.
TEST(TwoSidedUi, UndoAndRedoOfAPasteOnTheBackLeaveTheFrontAsItWas)
{
    TwoSidedProgram p;
    layDesignWithBackground(p);
    p.openThroughBrowser();
    ASSERT_NE(p.doc().front().background(), nullptr);
    const auto front = p.doc().front().clone();
    SideSwitch *sides = p.form()->sideSwitch;

    selectFirstText(p);
    key(p, Qt::Key_C);
    QTest::mouseClick(sides->sButtonTyl, Qt::LeftButton);
    key(p, Qt::Key_V);
    ASSERT_EQ(p.doc().back().count(), 1);
    key(p, Qt::Key_Z);
    EXPECT_EQ(p.doc().back().count(), 0);
    QTest::mouseClick(sides->sButtonPrzod, Qt::LeftButton);
    EXPECT_TRUE(sameContent(p.doc().front(), *front));
    EXPECT_NE(p.doc().front().background(), nullptr);

    key(p, Qt::Key_Y);
    EXPECT_EQ(p.doc().back().count(), 1);
    EXPECT_TRUE(sameContent(p.doc().front(), *front));
}

// Opening a template starts its history: undo right after it has nothing to take back, and
// never leaves an empty card.
TEST(TwoSidedUi, UndoRightAfterOpeningKeepsTheOpenedCard)
{
    TwoSidedProgram p;
    p.insertAt(p.form()->sPanel2->sBitBtn4, {40, 40});
    layDesignWithBackground(p);
    p.dialogs->choiceAnswers.enqueue(Dialogs::Choice::No);
    p.openThroughBrowser();
    const auto opened = p.doc().front().clone();
    ASSERT_GT(opened->count(), 1);
    EXPECT_FALSE(p.form()->sPanel2->sBitBtnUndo->isEnabled());
    key(p, Qt::Key_Z);
    EXPECT_TRUE(sameContent(p.doc().front(), *opened));
    EXPECT_FALSE(p.history().isModified());
}

// Whatever the steps, the card is asked about whenever it differs from what was opened, and
// only then.
TEST(TwoSidedUi, AChangeUndoneAndRedoneIsStillAskedAboutBeforeOpening)
{
    TwoSidedProgram p;
    layDesignWithBackground(p);
    p.openThroughBrowser();
    const auto opened = p.doc().front().clone();

    selectFirstText(p);
    key(p, Qt::Key_C);
    key(p, Qt::Key_V);
    key(p, Qt::Key_Z);
    key(p, Qt::Key_Y);
    const auto changed = p.doc().front().clone();
    ASSERT_EQ(changed->count(), opened->count() + 1);
    // Cancel keeps the changed card.
    p.dialogs->choiceAnswers.enqueue(Dialogs::Choice::Cancel);
    p.openThroughBrowser();
    EXPECT_EQ(p.dialogs->texts("choice").size(), 1);
    EXPECT_TRUE(sameContent(p.doc().front(), *changed));

    // Undone back to the opened card, nothing is asked.
    key(p, Qt::Key_Z);
    EXPECT_TRUE(sameContent(p.doc().front(), *opened));
    p.openThroughBrowser();
    EXPECT_EQ(p.dialogs->texts("choice").size(), 1);

    // A paste on the back, undone and redone, is asked about too.
    QTest::mouseClick(p.form()->sideSwitch->sButtonTyl, Qt::LeftButton);
    key(p, Qt::Key_V);
    key(p, Qt::Key_Z);
    key(p, Qt::Key_Y);
    p.dialogs->choiceAnswers.enqueue(Dialogs::Choice::No);
    p.openThroughBrowser();
    EXPECT_EQ(p.dialogs->texts("choice").size(), 2);
    EXPECT_FALSE(p.doc().twoSided());
}
