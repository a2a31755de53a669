// The designer as start-up assembles it, driven through its named controls with the events a
// mouse and a keyboard give: letting go of a selection, the size fields, the right-click menu.
#include "app/Startup.h"
#include "contacts/ContactFixtures.h"
#include "designer/canvas/CardCanvas.h"
#include "designer/editing/DesignerController.h"
#include "designer/editing/ElementClipboard.h"
#include "designer/editing/SelectionTool.h"
#include "designer/model/CardDocument.h"
#include "designer/model/CardHistory.h"
#include "designer/ui/TForm1.h"
#include "platform/dialogs/ScriptedDialogs.h"
#include "platform/grid/StringGrid.h"
#include "platform/skins/SkinEngine.h"
#include "support/TempDir.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>

using namespace tessaly;

namespace {
QByteArray pictureBytes(QSize size)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "BMP");
    return bytes;
}

// The program on a directory with contacts, pictures and the shipped language file.
struct Program {
    TempDir dir;
    ScopedScriptedDialogs dialogs;
    std::unique_ptr<Startup> startup;

    explicit Program(const char *language = "Polski")
    {
        dir.write("ustawienia.opt", QByteArray("Tessaly= ustawienia\r\njezyk=") + language + "\r\nwyglad=\r\n");
        QFile shipped(QStringLiteral(TESSALY_SOURCE_DIR "/assets/lng/%1.lng").arg(QLatin1String(language)));
        EXPECT_TRUE(shipped.open(QIODevice::ReadOnly)) << language;
        dir.write(QStringLiteral("lng/%1.lng").arg(QLatin1String(language)), shipped.readAll());
        dir.write("baza.adb", recordBytes({"Anna Nowak", "Prezes"}) + recordBytes({"Jan Kowalski", "Grafik"}));
        dir.write("bazaf.adb", recordBytes({"Drukarnia"}));
        dir.write("clipart/wide.bmp", pictureBytes(QSize(400, 200)));
        dir.write("backgrounds/sky.bmp", pictureBytes(QSize(680, 384)));
        startup = std::make_unique<Startup>(dir.path());
        startup->createWindows();
        form()->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form()));
        EXPECT_TRUE(dialogs->shown.isEmpty());
    }
    ~Program()
    {
        startup.reset();
        SkinEngine::applyPlainLook();
    }

    TForm1 *form() const { return startup->form1(); }
    Card &card() const { return startup->document()->card(); }
    DesignerController *designer() const { return form()->findChild<DesignerController *>("DesignerController"); }
    Element *current() const { return designer()->currentElement(); }
    template <class T = QWidget> T *ctl(const char *name) const
    {
        T *w = form()->findChild<T *>(QString::fromLatin1(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    QLineEdit *edit(const char *name) const { return ctl<QLineEdit>(name); }
    QAction *action(const char *name) const { return ctl<QAction>(name); }
    // An entry of the open menu chosen; the menu closes.
    void choose(const char *name) const
    {
        action(name)->trigger();
        ctl<QMenu>("menuElement")->hide();
        idle();
    }
    static void idle() { QCoreApplication::processEvents(); }

    void mouse(QEvent::Type type, QPoint p, Qt::MouseButton b = Qt::LeftButton) const
    {
        CardCanvas *c = form()->ScrollBox1;
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(b);
        QMouseEvent e(type, QPointF(p), QPointF(c->mapToGlobal(p)), b, held, Qt::NoModifier);
        QApplication::sendEvent(c, &e);
    }
    void click(QPoint p, Qt::MouseButton b = Qt::LeftButton) const
    {
        mouse(QEvent::MouseButtonPress, p, b);
        mouse(QEvent::MouseButtonRelease, p, b);
        idle();
    }
    // A right click as the window system gives it: the press, then the menu request.
    void rightClick(QPoint p) const
    {
        click(p, Qt::RightButton);
        QContextMenuEvent e(QContextMenuEvent::Mouse, p, form()->ScrollBox1->mapToGlobal(p));
        QApplication::sendEvent(form()->ScrollBox1, &e);
    }
    void drag(QPoint from, QPoint to) const
    {
        mouse(QEvent::MouseButtonPress, from);
        for (QPoint p = from; p != to;) {
            p += QPoint((to.x() > p.x()) - (to.x() < p.x()), (to.y() > p.y()) - (to.y() < p.y()));
            CardCanvas *c = form()->ScrollBox1;
            QMouseEvent e(QEvent::MouseMove, QPointF(p), QPointF(c->mapToGlobal(p)), Qt::NoButton, Qt::LeftButton,
                          Qt::NoModifier);
            QApplication::sendEvent(c, &e);
        }
        mouse(QEvent::MouseButtonRelease, to);
        idle();
    }
    static QPoint middle(const Element &e) { return e.rect().center(); }
    // The first press selects, the second shows the handles.
    void select(const Element &e) const
    {
        click(middle(e));
        click(middle(e));
    }
    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier, QWidget *to = nullptr) const
    {
        if (!to) {
            form()->ScrollBox1->setFocus();
            to = QApplication::focusWidget() ? QApplication::focusWidget() : form()->ScrollBox1;
        }
        QTest::keyClick(to, Qt::Key(k), mods);
        idle();
    }
    // Typing into a field the way a user does: focus, select all, the keys, then Enter.
    void type(const char *field, const QString &text) const
    {
        QLineEdit *e = edit(field);
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, text);
        QTest::keyClick(e, Qt::Key_Return);
        idle();
    }
    void press(const char *button) const
    {
        ctl<QAbstractButton>(button)->click();
        idle();
    }
    TKShape *insertShape(QPoint at) const
    {
        press("sBitBtn4");
        click(at);
        return static_cast<TKShape *>(card().stacking().last());
    }
    TKLabel *insertText(QPoint at) const
    {
        press("sBitBtn3");
        click(at);
        return static_cast<TKLabel *>(card().stacking().last());
    }
    TKImage *insertPicture(QPoint at)
    {
        dialogs->fileAnswers.enqueue(dir.file(QStringLiteral("clipart/wide.bmp")));
        press("sBitBtn5");
        click(at);
        return static_cast<TKImage *>(card().stacking().last());
    }
    QString shownPanel() const
    {
        QString shown;
        for (const char *n : {"sPanel1", "sPanel3", "sPanel4", "sPanel7"})
            if (ctl(n)->isVisible())
                shown += QLatin1String(shown.isEmpty() ? "" : ",") + QLatin1String(n);
        return shown;
    }
    bool fieldsShown() const
    {
        for (const char *n : {"cox", "coy", "cow", "coh", "scox", "scoy", "scow", "scoh"})
            if (!ctl(n)->isVisible())
                return false;
        return true;
    }
    QRect fields() const
    {
        return QRect(edit("scox")->text().toInt(), edit("scoy")->text().toInt(), edit("scow")->text().toInt(),
                     edit("scoh")->text().toInt());
    }
    int undoCount() const
    {
        idle();
        return designer()->history().undoCount();
    }
    void undo() const { press("sBitBtnUndo"); }
};

// Nothing held, nothing current, no handles or fields, the settings and help panel shown.
void expectLetGo(const Program &p)
{
    EXPECT_EQ(p.current(), nullptr);
    EXPECT_EQ(p.designer()->sort1().selectControl(), nullptr);
    EXPECT_FALSE(p.designer()->sort1().handlesVisible());
    EXPECT_FALSE(p.fieldsShown());
    EXPECT_EQ(p.shownPanel(), "sPanel7");
}
}  // namespace

TEST(LetGo, EscapeAndAPressWhereOnlyTheBackgroundLiesShowTheSettingsPanel)
{
    Program p;
    TKShape *s = p.insertShape(QPoint(20, 20));
    TKLabel *t = p.insertText(QPoint(150, 40));

    // Escape from the card, and from the text field of the panel being typed into.
    p.select(*s);
    ASSERT_TRUE(p.designer()->sort1().handlesVisible());
    ASSERT_EQ(p.shownPanel(), "sPanel3");
    p.key(Qt::Key_Escape);
    expectLetGo(p);
    p.click(p.middle(*t));
    ASSERT_EQ(p.shownPanel(), "sPanel1");
    p.key(Qt::Key_Escape, Qt::NoModifier, p.edit("sEdit2"));
    expectLetGo(p);
    // Delete and the arrows then have nothing to act on.
    p.key(Qt::Key_Delete);
    p.key(Qt::Key_Right);
    EXPECT_EQ(p.card().count(), 2);
    EXPECT_EQ(s->left, 20);

    // The bare card, and with a background, the places only the background covers.
    p.select(*s);
    p.click(QPoint(300, 150));
    expectLetGo(p);
    p.dialogs->fileAnswers.enqueue(p.dir.file(QStringLiteral("backgrounds/sky.bmp")));
    p.press("sBitBtn14");
    ASSERT_NE(p.card().background(), nullptr);
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton}) {
        p.select(*s);
        p.click(QPoint(300, 150), b);
        expectLetGo(p);
    }
    // The background is still there to edit: "Tło" takes it.
    p.press("sBitBtn14");
    EXPECT_EQ(p.current(), p.card().background());
    EXPECT_EQ(p.shownPanel(), "sPanel4");
    p.key(Qt::Key_Escape);
    expectLetGo(p);
}

TEST(LetGo, TheFirstPressOnTheCardAfterTheContactsSelects)
{
    Program p;
    TKShape *s = p.insertShape(QPoint(20, 20));
    TKLabel *t = p.insertText(QPoint(150, 40));
    struct Use {
        const char *what;
        std::function<void()> act;
    } uses[] = {
        {"a row of the personal grid",
         [&] {
             auto *grid = p.ctl<StringGrid>("main_stringgrid");
             QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(1, 0)).center());
         }},
        {"a row of the company grid",
         [&] {
             auto *grid = p.ctl<StringGrid>("main_stringgrid1");
             QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 0)).center());
         }},
        {"a field of the contact panel", [&] { QTest::mouseClick(p.edit("snaz"), Qt::LeftButton); }},
    };
    for (const Use &u : uses) {
        SCOPED_TRACE(u.what);
        p.click(p.middle(*t));
        ASSERT_EQ(p.current(), t);
        u.act();
        p.idle();
        // Through the window, as the mouse gives it.
        QTest::mouseClick(p.form()->ScrollBox1, Qt::LeftButton, {}, p.middle(*s));
        EXPECT_EQ(p.current(), s);
        EXPECT_EQ(p.shownPanel(), "sPanel3");
    }
}

TEST(HelpView, ClosesByItsCornerButtonAndByEscapeInBothLanguages)
{
    for (const char *language : {"Polski", "English"}) {
        SCOPED_TRACE(language);
        Program p(language);
        QTextBrowser *help = p.form()->red1;
        auto *close = p.ctl<QAbstractButton>("sBitBtnZamknij");
        EXPECT_EQ(close->toolTip(), QString::fromUtf8(QLatin1String(language) == QLatin1String("English") ? "Close help" : "Zamknij pomoc"));
        for (const char *how : {"button", "escape"}) {
            SCOPED_TRACE(how);
            p.press("sButton13");
            ASSERT_TRUE(help->isVisible());
            // In the view's top-right corner, over it, clear of its scroll bar.
            ASSERT_TRUE(close->isVisible());
            const QRect view = help->geometry(), button = close->geometry();
            EXPECT_TRUE(view.contains(button));
            EXPECT_LE(view.right() - button.right(), 48);
            EXPECT_LE(button.top() - view.top(), 8);
            EXPECT_EQ(p.form()->childAt(button.center()), close);
            if (QLatin1String(how) == QLatin1String("button"))
                QTest::mouseClick(close, Qt::LeftButton);
            else
                p.key(Qt::Key_Escape, Qt::NoModifier, help);
            EXPECT_FALSE(help->isVisible());
            EXPECT_FALSE(close->isVisible());
        }
        // The view's own button still toggles it.
        p.press("sButton13");
        p.press("sButton13");
        EXPECT_FALSE(help->isVisible());
    }
}

TEST(SizeFields, ShowTheRealBoxAndResizeInOneUndoStep)
{
    Program p;
    TKShape *s = p.insertShape(QPoint(100, 40));
    // Shown with the element's box as soon as it is selected.
    EXPECT_TRUE(p.fieldsShown());
    EXPECT_EQ(p.fields(), QRect(100, 40, 65, 65));
    p.select(*s);
    p.drag(QPoint(130, 70), QPoint(157, 61));
    EXPECT_EQ(s->rect(), QRect(127, 31, 65, 65));
    EXPECT_EQ(p.fields(), s->rect());
    // The arrows and a handle too.
    p.key(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(p.fields(), QRect(117, 31, 65, 65));

    const int steps = p.undoCount();
    p.type("scow", "120");
    EXPECT_EQ(s->rect(), QRect(117, 31, 120, 65));
    p.type("scoh", "40");
    EXPECT_EQ(s->rect(), QRect(117, 31, 120, 40));
    // A second size typed into the same field is a step of its own.
    p.type("scoh", "50");
    EXPECT_EQ(p.undoCount(), steps + 3);
    p.undo();
    // The card is restored whole: its elements are found again by name.
    s = static_cast<TKShape *>(p.card().findByName("KShape1"));
    ASSERT_EQ(p.current(), s);
    EXPECT_EQ(s->rect(), QRect(117, 31, 120, 40));
    EXPECT_EQ(p.fields(), s->rect());

    // Wider than the room right of it: the element moves left to stay on the card; wider
    // than the card: cut to it. Not a size: the field shows the element's again.
    struct Case {
        const char *field, *text;
        QRect after;
    } cases[] = {
        {"scow", "300", QRect(40, 31, 300, 40)},
        {"scow", "999", QRect(0, 31, 340, 40)},
        {"scow", "abc", QRect(0, 31, 340, 40)},
        {"scoh", "0", QRect(0, 31, 340, 40)},
        {"scoh", "", QRect(0, 31, 340, 40)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.field) + "=" + c.text);
        p.type(c.field, QString::fromLatin1(c.text));
        EXPECT_EQ(s->rect(), c.after);
        EXPECT_EQ(p.fields(), c.after);
    }

    // A size typed but not entered goes with its element when another is pressed.
    TKLabel *t = p.insertText(QPoint(20, 150));
    p.click(p.middle(*s));
    p.edit("scow")->setFocus();
    p.edit("scow")->selectAll();
    QTest::keyClicks(p.edit("scow"), "200");
    p.click(p.middle(*t));
    EXPECT_EQ(s->width, 200);
    EXPECT_EQ(p.current(), t);
    EXPECT_EQ(p.fields(), t->rect());

    // Delete hides them; so does the background, which never moves.
    p.key(Qt::Key_Delete);
    EXPECT_FALSE(p.fieldsShown());
}

TEST(SizeFields, AProportionalPictureKeepsItsAspect)
{
    Program p;
    // A 2:1 picture lands at half the card's width in its middle, already at its own ratio.
    TKImage *img = p.insertPicture(QPoint(0, 0));
    ASSERT_EQ(img->rect(), QRect(85, 52, 170, 85));
    p.ctl<QAbstractButton>("sprop")->click();
    ASSERT_TRUE(img->proportional);
    ASSERT_EQ(img->rect(), QRect(85, 52, 170, 85));
    struct Case {
        const char *field, *text;
        QSize after;
    } cases[] = {
        {"scow", "100", {100, 50}},
        {"scoh", "30", {60, 30}},
        {"scoh", "75", {150, 75}},
        // Too tall for the card: the largest box of the picture's shape that fits.
        {"scoh", "500", {340, 170}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.field) + "=" + c.text);
        const int steps = p.undoCount();
        p.type(c.field, QString::fromLatin1(c.text));
        EXPECT_EQ(img->rect().size(), c.after);
        EXPECT_EQ(p.fields().size(), c.after);
        EXPECT_EQ(p.undoCount(), steps + 1);
    }
    p.undo();
    img = static_cast<TKImage *>(p.card().findByName("KImage1"));
    EXPECT_EQ(img->rect().size(), QSize(150, 75));
    // Without the proportion each side goes its own way.
    p.ctl<QAbstractButton>("sprop")->click();
    p.type("scoh", "30");
    EXPECT_EQ(img->rect().size(), QSize(150, 30));
}

TEST(ElementMenu, EntriesSpeakTheLanguage)
{
    struct Language {
        const char *name;
        QStringList entries;
    } languages[] = {
        {"Polski", {"Wytnij", "Kopiuj", "Wklej", "Duplikuj", "Usuń", "Przesuń na wierzch", "Przesuń na spód"}},
        {"English", {"Cut", "Copy", "Paste", "Duplicate", "Delete", "Bring to front", "Send to back"}},
    };
    for (const Language &l : languages) {
        SCOPED_TRACE(l.name);
        Program p(l.name);
        TKShape *s = p.insertShape(QPoint(20, 20));
        p.rightClick(p.middle(*s));
        auto *menu = p.ctl<QMenu>("menuElement");
        ASSERT_TRUE(menu->isVisible());
        QStringList texts;
        for (QAction *a : menu->actions())
            if (!a->isSeparator())
                texts << a->text();
        EXPECT_EQ(texts, l.entries);
        menu->hide();
        // The menu key opens it over the current element, wherever the pointer is.
        QContextMenuEvent byKey(QContextMenuEvent::Keyboard, QPoint(300, 180), p.form()->ScrollBox1->mapToGlobal(QPoint(300, 180)));
        QApplication::sendEvent(p.form()->ScrollBox1, &byKey);
        EXPECT_TRUE(menu->isVisible());
        EXPECT_TRUE(p.action("mpowiel")->isEnabled());
        menu->hide();
        // The settings panel's field labels follow too.
        EXPECT_EQ(p.ctl<QLabel>("cow")->text(), QString::fromUtf8(l.name == QLatin1String("English") ? "W:" : "Szer.:"));
    }
}

TEST(ElementMenu, ActsOnTheElementPressedAndIsOneUndoStepEach)
{
    Program p;
    TKShape *a = p.insertShape(QPoint(20, 20));
    TKLabel *b = p.insertText(QPoint(200, 100));
    auto *menu = p.ctl<QMenu>("menuElement");

    // A right press selects the element under it and opens the menu for it.
    p.rightClick(p.middle(*a));
    EXPECT_EQ(p.current(), a);
    ASSERT_TRUE(menu->isVisible());
    EXPECT_TRUE(p.action("mpowiel")->isEnabled());
    int steps = p.undoCount();
    p.choose("mpowiel");
    ASSERT_EQ(p.card().count(), 3);
    auto *copy = static_cast<TKShape *>(p.card().stacking().last());
    EXPECT_EQ(copy->name, "KShape2");
    EXPECT_EQ(copy->rect(), a->rect().translated(10, 10));
    EXPECT_EQ(copy->brushColor, a->brushColor);
    EXPECT_EQ(p.current(), copy);
    EXPECT_EQ(p.shownPanel(), "sPanel3");
    EXPECT_EQ(p.undoCount(), steps + 1);
    p.undo();
    EXPECT_EQ(p.card().count(), 2);
    EXPECT_EQ(p.card().findByName("KShape2"), nullptr);
    a = static_cast<TKShape *>(p.card().findByName("KShape1"));
    b = static_cast<TKLabel *>(p.card().findByName("KLabel1"));

    // Stacking: the shape under the text goes on top and back again.
    p.rightClick(p.middle(*a));
    p.choose("mwierzch");
    EXPECT_EQ(p.card().stacking().last(), a);
    p.rightClick(p.middle(*a));
    p.choose("mspod");
    EXPECT_EQ(p.card().stacking().first(), a);

    // Copy, then paste twice: the copies step down and right, and stay on the card.
    p.rightClick(p.middle(*b));
    p.choose("mkopiuj");
    EXPECT_FALSE(clipboardElements().isEmpty());
    p.rightClick(QPoint(330, 180));
    expectLetGo(p);
    EXPECT_FALSE(p.action("mkopiuj")->isEnabled());
    EXPECT_FALSE(p.action("musun")->isEnabled());
    EXPECT_TRUE(p.action("mwklej")->isEnabled());
    steps = p.undoCount();
    p.choose("mwklej");
    p.choose("mwklej");
    EXPECT_EQ(p.undoCount(), steps + 2);
    auto *first = dynamic_cast<TKLabel *>(p.card().findByName("KLabel2"));
    auto *second = dynamic_cast<TKLabel *>(p.card().findByName("KLabel3"));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->caption(), b->caption());
    EXPECT_EQ(first->rect().topLeft(), b->rect().topLeft() + QPoint(10, 10));
    EXPECT_EQ(second->rect().topLeft(), b->rect().topLeft() + QPoint(20, 20));

    // Cut takes it away in one step and paste brings it back beside its old place.
    p.rightClick(p.middle(*second));
    const QRect was = second->rect();
    steps = p.undoCount();
    p.choose("mwytnij");
    EXPECT_EQ(p.card().count(), 3);
    EXPECT_EQ(p.undoCount(), steps + 1);
    expectLetGo(p);
    p.key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(p.card().count(), 4);
    EXPECT_EQ(p.current()->rect().topLeft(), was.topLeft() + QPoint(10, 10));

    // Delete, and a duplicate at the card's corner kept inside it.
    p.rightClick(p.middle(*first));
    p.choose("musun");
    EXPECT_EQ(p.card().findByName("KLabel2"), nullptr);
    expectLetGo(p);
    a->setRect(QRect(275, 124, 65, 65));
    p.click(p.middle(*a));
    p.key(Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(p.current()->rect(), QRect(275, 124, 65, 65));
    EXPECT_NE(p.current(), a);
}

TEST(PressAndDrag, AnElementNotSelectedMovesAtOnceInOneUndoStep)
{
    Program p;
    p.insertShape(QPoint(20, 20));
    p.insertText(QPoint(150, 40));
    p.insertPicture(QPoint(0, 0));
    CardCanvas *canvas = p.form()->ScrollBox1;
    // Undo gives a card restored whole, so elements are found by name.
    const auto named = [&](const char *name) { return p.card().findByName(QLatin1String(name)); };
    // Through the window system, as a pointer gives them: press, moves with the button held,
    // release. Each element is pressed while another one is selected, or while none is.
    const struct {
        const char *element, *selectedBefore;  // none: nothing is selected
        QPoint by;
    } drags[] = {
        {"KShape1", "KImage1", {30, 25}},
        {"KLabel1", "KShape1", {-40, 50}},
        {"KImage1", nullptr, {-60, -30}},
    };
    for (const auto &d : drags) {
        SCOPED_TRACE(d.element);
        if (d.selectedBefore)
            p.click(p.middle(*named(d.selectedBefore)));
        else
            p.key(Qt::Key_Escape);
        ASSERT_EQ(p.current(), d.selectedBefore ? named(d.selectedBefore) : nullptr);
        Element *e = named(d.element);
        const QRect before = e->rect();
        const int steps = p.undoCount();
        const QPoint from = p.middle(*e);
        QTest::mousePress(canvas, Qt::LeftButton, {}, from);
        for (int i = 1; i <= 10; ++i)
            QTest::mouseMove(canvas, from + d.by * i / 10);
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, from + d.by);
        p.idle();
        EXPECT_EQ(p.current(), e);
        EXPECT_EQ(e->rect(), before.translated(d.by));
        EXPECT_EQ(p.fields(), e->rect());
        EXPECT_TRUE(p.designer()->sort1().handlesVisible());
        EXPECT_EQ(p.undoCount(), steps + 1);
        p.undo();
        EXPECT_EQ(named(d.element)->rect(), before);
    }
    // A press without a move only selects: nothing moves and no step is made.
    p.key(Qt::Key_Escape);
    Element *s = named("KShape1");
    const QRect before = s->rect();
    const int steps = p.undoCount();
    QTest::mouseClick(canvas, Qt::LeftButton, {}, p.middle(*s));
    p.idle();
    EXPECT_EQ(p.current(), s);
    EXPECT_EQ(s->rect(), before);
    EXPECT_EQ(p.undoCount(), steps);
}
