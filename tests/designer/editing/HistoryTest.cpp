/*
 * A test subclass of the designer harness adds undo and redo through the toolbar buttons, keys
 * sent to whatever holds the focus, and colour picks. It checks history against the card saved to
 * bytes, so an undone run has to match the starting card byte for byte. The tests count steps: one
 * insertion, one whole drag, one run of typing in one field, one run of arrow keys. They also
 * check that an undone deletion restores the element's name and stacking place, and that a card
 * replaced from outside starts with an empty history.
 */
#include "DesignerHarness.h"

#include "designer/editing/HistoryController.h"
#include "designer/model/CardHistory.h"
#include "templates/format/CompFileIo.h"

#include <QKeyEvent>

using namespace tessaly;
using namespace tessaly::test;

namespace {
struct HistoryDesigner : Designer {
    CardHistory &history() const { return ctl->history(); }
    // The saved form of the whole card, so two moments of the card can be compared exactly, not
    // field by field.
    QByteArray bytes() const { return saveCardToBytes(card()); }
    // Control returns to the event loop between two user actions.
    static void idle() { QCoreApplication::processEvents(); }
    BitBtn *button(const char *name) const { return find<BitBtn>(name); }
    void undo(int times = 1) const
    {
        for (int i = 0; i < times; ++i)
            button("sBitBtnUndo")->click();
    }
    void redo(int times = 1) const
    {
        for (int i = 0; i < times; ++i)
            button("sBitBtnRedo")->click();
    }
    // A key as the designer gets it while the card has the focus.
    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier) const
    {
        canvas()->setFocus();
        // If the window is not active, setFocus may give no focus widget; the key then goes to the
        // canvas itself, so it still reaches the designer.
        QWidget *to = QApplication::focusWidget() ? QApplication::focusWidget() : canvas();
        QTest::keyClick(to, Qt::Key(k), mods);
        idle();
    }
    // The picker's signal is emitted directly, as if a colour had been chosen in it, so no click
    // inside the picker is needed.
    void pick(QColor c) const { emit find<HexaColorPicker>("HexaColorPicker1")->colorPicked(c); }
};
}  // namespace

TEST(History, InsertDragRecolourDeleteUndoToTheStartAndRedoToTheEnd)
{
    HistoryDesigner d;
    EXPECT_FALSE(d.button("sBitBtnUndo")->isEnabled());
    EXPECT_FALSE(d.button("sBitBtnRedo")->isEnabled());
    const QByteArray start = d.bytes();
    TKShape *s = d.insertShape(QPoint(50, 40));
    d.idle();
    d.selectWithHandles(*s);
    d.idle();
    // Many moves of the mouse, one step.
    d.drag(QPoint(60, 50), QPoint(120, 90));
    d.idle();
    // Two steps: the insertion and the drag. The selecting clicks add none, and every one-pixel
    // move of the drag folds into one step.
    EXPECT_EQ(d.history().undoCount(), 2);
    d.pick(QColor(0, 128, 0));
    d.idle();
    d.clickButton("sButton4");
    d.idle();
    ASSERT_EQ(d.card().count(), 0);
    const QByteArray end = d.bytes();
    // Insertion, drag, colour and deletion make four steps.
    EXPECT_EQ(d.history().undoCount(), 4);
    EXPECT_TRUE(d.button("sBitBtnUndo")->isEnabled());

    d.undo();  // the deletion
    ASSERT_EQ(d.card().count(), 1);
    // The restored shape is no pointer of the old card: it is current again by its name.
    EXPECT_EQ(d.ctl->currentElement(), d.card().elementAt(0));
    EXPECT_EQ(d.visiblePanel(), "sPanel3");
    // The drag from (60,50) to (120,90) moved the shape by 60, so its left went from 50 to 110.
    EXPECT_EQ(d.card().elementAt(0)->left, 110);
    d.undo();  // the colour: the panel shows the restored one
    // Red is the fill a new shape gets, so the fill swatch shows the colour from before the pick.
    EXPECT_EQ(d.find<ColorSwatch>("Shape3")->color(), QColor(Qt::red));
    // The two remaining steps, the drag and the insertion, bring back the saved bytes of the empty
    // card.
    d.undo(2);
    EXPECT_EQ(d.bytes(), start);
    EXPECT_EQ(d.ctl->currentElement(), nullptr);
    EXPECT_FALSE(d.button("sBitBtnUndo")->isEnabled());
    EXPECT_TRUE(d.button("sBitBtnRedo")->isEnabled());

    d.redo(4);
    EXPECT_EQ(d.bytes(), end);
    EXPECT_FALSE(d.button("sBitBtnRedo")->isEnabled());
}

TEST(History, TypingIsOneStepPerFieldAndElement)
{
    HistoryDesigner d;
    TKLabel *l = d.insertText(QPoint(20, 20));
    d.idle();
    const QString before = l->caption();
    const int steps = d.history().undoCount();
    auto *text = d.find<QLineEdit>("sEdit2");
    text->setFocus();
    QTest::mouseClick(text, Qt::LeftButton);
    text->selectAll();
    // Each letter is typed on its own with an idle in between, yet the four keystrokes count as
    // only one step.
    for (QChar c : QStringLiteral("Anna")) {
        QTest::keyClicks(text, QString(c));
        d.idle();
    }
    EXPECT_EQ(static_cast<TKLabel *>(d.card().elementAt(0))->caption(), "Anna");
    EXPECT_EQ(d.history().undoCount(), steps + 1);
    // Another control ends the run: the size field is a step of its own.
    auto *size = d.find<QLineEdit>("sEdit1");
    QTest::mouseClick(size, Qt::LeftButton);
    size->setText("14");
    d.idle();
    EXPECT_EQ(d.history().undoCount(), steps + 2);
    d.undo(2);
    EXPECT_EQ(static_cast<TKLabel *>(d.card().elementAt(0))->caption(), before);
    // Undo also writes the caption back into the text field, not only into the label.
    EXPECT_EQ(text->text(), before);
}

TEST(History, AnUndoneDeletionRestoresNameAndStackingPlace)
{
    HistoryDesigner d;
    d.insertShape(QPoint(10, 10));
    TKShape *middle = d.insertShape(QPoint(40, 40));
    d.insertShape(QPoint(70, 70));
    d.idle();
    const QString name = middle->name;
    // (45,45) lies in both the first shape (10..75) and the middle one (40..105). The press takes
    // the upper one, which is the middle shape.
    d.click(QPoint(45, 45));
    d.idle();
    d.clickButton("sButton4");
    d.idle();
    ASSERT_EQ(d.card().findByName(name), nullptr);
    d.undo();
    Element *back = d.card().findByName(name);
    ASSERT_NE(back, nullptr);
    // The shape goes back to index 1 in both the stacking and the card's element order, between
    // the other two, not at the top.
    EXPECT_EQ(d.card().stacking().indexOf(back), 1);
    EXPECT_EQ(d.card().indexOf(back), 1);
}

TEST(History, ANewCardFromOutsideStartsItsOwnHistory)
{
    HistoryDesigner d;
    d.insertText(QPoint(20, 20));
    d.idle();
    d.document->replace(std::make_unique<Card>(kCard85x54));
    EXPECT_EQ(d.card().count(), 0);
    // The history of the old card went with it, so undo has nothing to take back here.
    d.undo();
    EXPECT_EQ(d.card().count(), 0);
    EXPECT_EQ(d.card().size(), kCard85x54);
    // The canvas takes the size of the new card.
    EXPECT_EQ(d.card().size(), d.canvas()->size());
}

TEST(Keys, DeleteRemovesTheCurrentElementAsOneStep)
{
    HistoryDesigner d;
    TKShape *s = d.insertShape(QPoint(50, 40));
    d.idle();
    const QString name = s->name;
    d.key(Qt::Key_Delete);
    EXPECT_EQ(d.card().count(), 0);
    EXPECT_EQ(d.ctl->currentElement(), nullptr);
    d.undo();
    EXPECT_NE(d.card().findByName(name), nullptr);
}

TEST(Keys, ArrowsMoveInsideTheCardOneStepPerRun)
{
    HistoryDesigner d;
    TKShape *s = d.insertShape(QPoint(50, 40));
    d.idle();
    s->setRect(QRect(5, 40, 65, 65));
    // The manual setRect is recorded through changed(), so the later undo returns to (5,40) and
    // not to the inserted place.
    d.ctl->changed();
    d.idle();
    const int steps = d.history().undoCount();
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        QPoint to;
    } cases[] = {
        {Qt::Key_Right, Qt::NoModifier, {6, 40}},  {Qt::Key_Down, Qt::NoModifier, {6, 41}},
        {Qt::Key_Left, Qt::ShiftModifier, {0, 41}},  // stops at the edge
        {Qt::Key_Left, Qt::NoModifier, {0, 41}},   {Qt::Key_Up, Qt::ShiftModifier, {0, 31}},
        {Qt::Key_Down, Qt::ShiftModifier, {0, 41}},
    };
    for (const Case &c : cases) {
        d.key(c.key, c.mods);
        const Element *e = d.ctl->currentElement();
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(QPoint(e->left, e->top), c.to) << c.key;
    }
    // The right and bottom edges too.
    for (int i = 0; i < 40; ++i)
        d.key(Qt::Key_Right, Qt::ShiftModifier);
    for (int i = 0; i < 20; ++i)
        d.key(Qt::Key_Down, Qt::ShiftModifier);
    const Element *e = d.ctl->currentElement();
    EXPECT_EQ(QPoint(e->left, e->top), QPoint(d.card().width() - 65, d.card().height() - 65));
    // Every arrow press since the recorded setRect, plain or shifted, adds up to one step.
    EXPECT_EQ(d.history().undoCount(), steps + 1);
    d.undo();
    e = d.ctl->currentElement();
    EXPECT_EQ(QPoint(e->left, e->top), QPoint(5, 40));
}

TEST(Keys, EscapeEndsAnInsertModeAndInsertButtonsLookPressed)
{
    HistoryDesigner d;
    const char *buttons[] = {"sBitBtn3", "sBitBtn4", "sBitBtn5"};
    for (const char *name : buttons) {
        d.clickButton(name);
        for (const char *other : buttons)
            EXPECT_EQ(d.button(other)->isChecked(), other == name) << name << " " << other;
        d.key(Qt::Key_Escape);
        EXPECT_EQ(d.ctl->mode(), DesignerMode::None);
        EXPECT_FALSE(d.button(name)->isChecked());
    }
    d.clickButton("sBitBtn3");
    d.key(Qt::Key_Escape);
    d.click(QPoint(40, 40));
    // After Escape the click lands on the bare card with no mode, so nothing is inserted.
    EXPECT_EQ(d.card().count(), 0);
    // A click on the card ends the mode and the pressed look with it.
    d.clickButton("sBitBtn4");
    d.click(QPoint(40, 40));
    EXPECT_EQ(d.card().count(), 1);
    EXPECT_FALSE(d.button("sBitBtn4")->isChecked());
}

TEST(Keys, TextFieldsKeepTheirKeys)
{
    HistoryDesigner d;
    d.insertText(QPoint(20, 20));
    d.idle();
    auto *text = d.find<QLineEdit>("sEdit2");
    text->setFocus();
    text->setText("abc");
    d.idle();
    text->setCursorPosition(0);
    // Delete and Right go to the focused text field: Delete removes the first character and Right
    // moves the cursor, rather than deleting or moving the element.
    QTest::keyClick(text, Qt::Key_Delete);
    QTest::keyClick(text, Qt::Key_Right);
    d.idle();
    EXPECT_EQ(d.card().count(), 1);
    EXPECT_EQ(text->text(), "bc");
    EXPECT_EQ(text->cursorPosition(), 1);
    EXPECT_EQ(d.card().elementAt(0)->left, 20);
}

TEST(Keys, ControlZAndYUndoAndRedo)
{
    HistoryDesigner d;
    d.insertShape(QPoint(50, 40));
    d.idle();
    d.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(d.card().count(), 0);
    d.key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(d.card().count(), 1);
    d.key(Qt::Key_Z, Qt::ControlModifier);
    // Control with Shift and Z redoes, like Control with Y, so the shape comes back.
    d.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(d.card().count(), 1);
}
