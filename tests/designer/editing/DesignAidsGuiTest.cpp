// The designer as start-up assembles it, used as a design program is: zoom, several elements
// at once, alignment, snapping with guides, and copies through the system clipboard, driven
// with the events a mouse and a keyboard give the canvas (points given in card units are
// turned into the view's pixels at the present zoom).
#include "app/Startup.h"
#include "designer/canvas/CardCanvas.h"
#include "designer/editing/DesignAids.h"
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
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollBar>
#include <QCheckBox>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <cmath>

using namespace tessaly;

namespace {
struct Program {
    TempDir dir;
    ScopedScriptedDialogs dialogs;
    std::unique_ptr<Startup> startup;

    explicit Program(const QByteArray &settings = QByteArray())
    {
        dir.write("ustawienia.opt", "Tessaly= ustawienia\r\njezyk=Polski\r\nwyglad=\r\n" + settings);
        startup = std::make_unique<Startup>(dir.path());
        startup->createWindows();
        form()->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form()));
    }
    ~Program()
    {
        startup.reset();
        SkinEngine::applyPlainLook();
    }

    TForm1 *form() const { return startup->form1(); }
    CardCanvas *canvas() const { return form()->ScrollBox1; }
    Card &card() const { return startup->document()->card(); }
    DesignerController *designer() const { return form()->findChild<DesignerController *>("DesignerController"); }
    DesignAids &aids() const { return designer()->aids(); }
    int undoCount() const { return designer()->history().undoCount(); }
    template <class T = QWidget> T *ctl(const char *name) const
    {
        T *w = form()->findChild<T *>(QString::fromLatin1(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    static void idle() { QCoreApplication::processEvents(); }
    // The first screen pixel of the card point (at a zoom above 1 a point covers several).
    QPoint view(QPoint cardPoint) const
    {
        const QPointF v = canvas()->toView(QPointF(cardPoint));
        return QPoint(int(std::ceil(v.x() - 1e-9)), int(std::ceil(v.y() - 1e-9)));
    }

    // Events at points of the view (screen pixels over the canvas).
    void mouse(QEvent::Type type, QPoint v, Qt::KeyboardModifiers mods = Qt::NoModifier,
               Qt::MouseButton b = Qt::LeftButton) const
    {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(b);
        QMouseEvent e(type, QPointF(v), QPointF(canvas()->mapToGlobal(v)), type == QEvent::MouseMove ? Qt::NoButton : b,
                      held, mods);
        QApplication::sendEvent(canvas(), &e);
    }
    void clickView(QPoint v, Qt::KeyboardModifiers mods = Qt::NoModifier) const
    {
        mouse(QEvent::MouseButtonPress, v, mods);
        mouse(QEvent::MouseButtonRelease, v, mods);
        idle();
    }
    void click(QPoint cardPoint, Qt::KeyboardModifiers mods = Qt::NoModifier) const { clickView(view(cardPoint), mods); }
    // A drag in one-pixel steps of the screen; `during` runs before the release.
    void dragView(QPoint from, QPoint by, Qt::KeyboardModifiers mods = Qt::NoModifier,
                  const std::function<void()> &during = {}) const
    {
        mouse(QEvent::MouseButtonPress, from, mods);
        QPoint d;
        while (d != by) {
            d += QPoint((by.x() > d.x()) - (by.x() < d.x()), (by.y() > d.y()) - (by.y() < d.y()));
            mouse(QEvent::MouseMove, from + d, mods);
        }
        if (during)
            during();
        mouse(QEvent::MouseButtonRelease, from + by, mods);
        idle();
    }
    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier) const
    {
        // To this window's card, whichever window is active (two programs run side by side).
        canvas()->setFocus();
        QTest::keyClick(canvas(), Qt::Key(k), mods);
        idle();
    }
    void press(const char *button) const
    {
        ctl<QAbstractButton>(button)->click();
        idle();
    }
    void zoomBox(const QString &text) const
    {
        auto *box = ctl<QComboBox>("sZoom");
        const int i = box->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        box->setCurrentIndex(i);
        emit box->activated(i);
        idle();
    }
    TKShape *insertShape(QPoint at) const
    {
        press("sBitBtn4");
        click(at);
        return static_cast<TKShape *>(card().stacking().last());
    }
    // Selected with its handles, as two clicks give.
    void select(const Element &e) const
    {
        click(e.rect().center());
        click(e.rect().center());
    }
};
}  // namespace

TEST(DesignAids, ZoomKeepsCardUnitsAndHandlesKeepTheirSize)
{
    Program p;
    TKShape *s = p.insertShape({20, 20});
    p.zoomBox(QStringLiteral("200 %"));
    EXPECT_DOUBLE_EQ(p.canvas()->zoom(), 2.0);
    // The canvas takes the whole area and scrolls the card, twice as large as the area allows.
    EXPECT_EQ(p.canvas()->geometry(), TForm1::kCanvasArea);
    EXPECT_TRUE(p.canvas()->horizontalBar()->isVisible());
    p.select(*s);
    EXPECT_EQ(p.designer()->sort1().handle(0)->size(), QSize(5, 5));

    // 40 screen pixels at 200 % are 20 units; the fields say so.
    p.dragView(p.view(s->rect().center()), {40, 0});
    EXPECT_EQ(s->rect(), QRect(40, 20, 65, 65));
    EXPECT_EQ(p.ctl<QLineEdit>("scox")->text(), "40");
    EXPECT_EQ(p.ctl<QLineEdit>("scow")->text(), "65");
    // The handles sit on the element as the zoomed view shows it.
    const QPoint corner = p.canvas()->mapTo(p.form(), p.canvas()->toView(QPointF(40, 20)).toPoint());
    EXPECT_LE((p.designer()->sort1().handle(0)->geometry().center() - corner).manhattanLength(), 2);

    // Ctrl + minus and plus step through the box's steps; Ctrl + 0 is the card's own place again.
    p.key(Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(p.canvas()->zoom(), 1.5);
    EXPECT_EQ(p.ctl<QComboBox>("sZoom")->currentText(), "150 %");
    p.key(Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(p.canvas()->zoom(), 2.0);
    p.key(Qt::Key_0, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(p.canvas()->zoom(), 1.0);
    EXPECT_EQ(p.canvas()->geometry(), QRect(233, 73, 340, 189));
    EXPECT_EQ(s->rect(), QRect(40, 20, 65, 65));

    // Ctrl + wheel zooms by a quarter; the box shows a zoom that is none of its steps.
    QWheelEvent wheel(QPointF(50, 50), QPointF(p.canvas()->mapToGlobal(QPoint(50, 50))), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(p.canvas(), &wheel);
    EXPECT_DOUBLE_EQ(p.canvas()->zoom(), 1.25);
    EXPECT_EQ(p.ctl<QComboBox>("sZoom")->currentText(), "125 %");
}

TEST(DesignAids, EnlargedWindowGivesTheCardMoreRoomAndFitUsesIt)
{
    Program p;
    // Controls that lie side by side and must never cover one another, whatever the size; all
    // of them above the contact panel (the side strips' last row touches it, as they always did).
    const auto overlaps = [&] {
        QStringList found;
        const char *names[] = {"sPanel8", "main_stringgrid", "main_stringgrid1", "sPanel5", "ScrollBox1", "sPanel7"};
        for (size_t i = 0; i < std::size(names); ++i)
            for (size_t j = i + 1; j < std::size(names); ++j)
                if (p.ctl(names[i])->geometry().intersects(p.ctl(names[j])->geometry()))
                    found << QStringLiteral("%1/%2").arg(QLatin1String(names[i]), QLatin1String(names[j]));
        for (const char *name : {"main_stringgrid", "main_stringgrid1", "ScrollBox1"})
            if (p.ctl(name)->geometry().bottom() >= p.ctl("sPanel6")->y())
                found << QStringLiteral("%1/sPanel6").arg(QLatin1String(name));
        return found;
    };
    EXPECT_TRUE(overlaps().isEmpty()) << overlaps().join(' ').toStdString();
    p.form()->resize(1200, 900);
    p.idle();
    EXPECT_TRUE(overlaps().isEmpty()) << overlaps().join(' ').toStdString();
    // Of the 440 x 357 pixels gained, the contact grids take a third of the width and all the
    // height (three fifths to the personal grid), their one column as wide as they are; the
    // card takes the rest.
    EXPECT_EQ(p.ctl("main_stringgrid")->geometry(), QRect(48, 64, 135 + 146, 121 + 214));
    EXPECT_EQ(p.ctl("main_stringgrid1")->geometry(), QRect(48, 189 + 214, 135 + 146, 80 + 143));
    EXPECT_EQ(p.ctl<StringGrid>("main_stringgrid")->columnWidth(0), 131 + 146);
    EXPECT_EQ(p.ctl("sPanel5")->pos(), QPoint(184 + 146, 64));
    EXPECT_EQ(p.canvas()->geometry(), QRect(232 + 146, 64, 344 + 440 - 146, 208 + 357));
    EXPECT_EQ(p.ctl("sPanel7")->pos(), QPoint(576 + 440, 64));
    EXPECT_EQ(p.ctl("sPanel6")->pos(), QPoint(0, 272 + 357));
    p.zoomBox(QStringLiteral("Dopasuj"));
    EXPECT_GT(p.canvas()->zoom(), 1.8);  // the grids took part of the width
    EXPECT_FALSE(p.canvas()->horizontalBar()->isVisible());
    // A click in the view still lands on the card point under it.
    TKShape *s = p.insertShape({100, 50});
    EXPECT_EQ(s->rect().topLeft(), QPoint(100, 50));
    p.form()->resize(TForm1::kClientWidth, TForm1::kClientHeight);
    p.key(Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(p.canvas()->geometry(), QRect(233, 73, 340, 189));
}

TEST(DesignAids, RectangleSelectsAGroupThatAlignsMovesAndDeletesInSteps)
{
    Program p;
    TKShape *a = p.insertShape({20, 20});
    TKShape *b = p.insertShape({110, 70});
    TKShape *c = p.insertShape({250, 30});
    p.click({330, 180});  // lets go
    // A rectangle from the bare card over a and b.
    p.dragView(p.view({5, 5}), {200, 150});
    EXPECT_EQ(p.aids().selection(), (QList<Element *>{a, b}));
    EXPECT_EQ(p.canvas()->overlay().group, QRect(20, 20, 155, 115));

    int steps = p.undoCount();
    p.press("sBtnAlignLeft");
    EXPECT_EQ(a->left, 20);
    EXPECT_EQ(b->left, 20);
    EXPECT_EQ(p.undoCount(), steps + 1);

    // Shift + click adds the third; spread across, the gaps are equal.
    p.click(c->rect().center(), Qt::ShiftModifier);
    ASSERT_EQ(p.aids().selection().size(), 3);
    a->left = 1;
    b->left = 100;
    c->left = 275;
    p.press("sBtnDistributeH");
    EXPECT_EQ(b->left - (a->left + a->width), c->left - (b->left + b->width));

    // Dragged by one of them, the group moves as one; arrows too (never snapping); one step each.
    const QList<QPoint> before{a->rect().topLeft(), b->rect().topLeft(), c->rect().topLeft()};
    steps = p.undoCount();
    p.dragView(p.view(b->rect().center()), {0, 10});
    p.key(Qt::Key_Left);
    EXPECT_EQ(p.undoCount(), steps + 2);
    EXPECT_EQ(a->rect().topLeft(), before[0] + QPoint(-1, 10));
    EXPECT_EQ(c->rect().topLeft(), before[2] + QPoint(-1, 10));

    // The group handle at the bottom-right corner scales all of it about the top-left.
    const QRect group = p.canvas()->overlay().group;
    p.dragView(p.canvas()->groupHandle(4).center(), {-group.width() / 2, -group.height() / 2});
    EXPECT_NEAR(a->width, 33, 1);
    EXPECT_NEAR(b->left, group.left() + (before[1].x() - 1 - group.left()) / 2, 1);
    EXPECT_EQ(a->rect().topLeft(), group.topLeft());

    // Delete takes the group in one step, and one undo brings it all back.
    steps = p.undoCount();
    p.key(Qt::Key_Delete);
    EXPECT_EQ(p.card().count(), 0);
    p.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(p.card().count(), 3);
    EXPECT_EQ(p.undoCount(), steps);

    // Ctrl+A selects every element but the background.
    p.key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(p.aids().selection().size(), 3);
}

TEST(DesignAids, OneElementAlignsToTheCard)
{
    Program p;
    TKShape *s = p.insertShape({20, 20});
    p.select(*s);
    p.press("sBtnAlignRight");
    EXPECT_EQ(s->left + s->width, p.card().width());
    p.press("sBtnAlignMiddle");
    EXPECT_EQ(s->top, (p.card().height() - s->height) / 2);
}

TEST(DesignAids, DragSnapsToTheCentreLineWithAGuideUnlessAltIsHeld)
{
    Program p("przyciaganie=1\r\n");
    ASSERT_TRUE(p.form()->snappingOn());
    TKShape *s = p.insertShape({20, 20});
    s->width = 64;  // an even width can sit exactly on the card's centre line (170)
    p.select(*s);
    // The centre 3 pixels short of the line: it ends exactly centred, and a guide showed it.
    const int target = 170 - 32 - 3;
    QList<QLineF> guides;
    p.dragView(p.view(s->rect().center()), {target - s->left, 0}, Qt::NoModifier, [&] {
        guides = p.canvas()->overlay().guides;
        p.canvas()->guidesDrawn = 0;
        p.canvas()->repaint();
    });
    EXPECT_EQ(s->left + s->width / 2, 170);
    EXPECT_TRUE(guides.contains(QLineF(170, 0, 170, p.card().height())));
    EXPECT_GT(p.canvas()->guidesDrawn, 0);
    EXPECT_TRUE(p.canvas()->overlay().guides.isEmpty()) << "the guide goes with the release";

    // With Alt held it stays where the pointer left it.
    s->left = 20;
    p.select(*s);
    p.dragView(p.view(s->rect().center()), {target - s->left, 0}, Qt::AltModifier);
    EXPECT_EQ(s->left, target);

    // Snapping off (the toggle): no pull either.
    p.press("sBtnSnap");
    EXPECT_FALSE(p.form()->snappingOn());
    s->left = 20;
    p.select(*s);
    p.dragView(p.view(s->rect().center()), {target - s->left, 0});
    EXPECT_EQ(s->left, target);
}

TEST(DesignAids, SafeMarginIsASettingAndALineToSnapTo)
{
    Program p("margines=1\r\nprzyciaganie=1\r\n");
    EXPECT_TRUE(p.ctl<QCheckBox>("scMargines")->isChecked());
    const int m = p.aids().safeMargin();
    EXPECT_EQ(m, 11);  // 3 mm
    EXPECT_EQ(p.canvas()->overlay().safeMargin, m);
    TKShape *s = p.insertShape({40, 40});
    p.select(*s);
    p.dragView(p.view(s->rect().center()), {m + 2 - s->left, 0});
    EXPECT_EQ(s->left, m);
    p.ctl<QCheckBox>("scMargines")->setChecked(false);
    EXPECT_EQ(p.canvas()->overlay().safeMargin, 0);
    EXPECT_EQ(p.form()->settingsLines().keyedValue("margines"), "0");
}

TEST(DesignAids, DuplicateAndCopiesBetweenRunningPrograms)
{
    Program a;
    TKShape *s = a.insertShape({30, 30});
    s->setBrushColor(clBlue);
    a.select(*s);
    int steps = a.undoCount();
    a.key(Qt::Key_D, Qt::ControlModifier);
    ASSERT_EQ(a.card().count(), 2);
    EXPECT_EQ(a.card().stacking().last()->rect(), QRect(40, 40, 65, 65));
    a.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(a.card().count(), 1);
    EXPECT_EQ(a.undoCount(), steps);

    // Copied in one program, pasted in another: the same element in the same place, and a
    // picture of it for other programs.
    s = static_cast<TKShape *>(a.card().elementAt(0));
    a.select(*s);
    a.key(Qt::Key_C, Qt::ControlModifier);
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data && data->hasImage());
    EXPECT_EQ(qvariant_cast<QImage>(data->imageData()).size(), QSize(130, 130));
    Program b;
    b.key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(b.card().count(), 1);
    auto *copy = static_cast<TKShape *>(b.card().elementAt(0));
    EXPECT_EQ(copy->rect(), s->rect());
    EXPECT_EQ(copy->brushColor, clBlue);
    EXPECT_EQ(b.undoCount(), 1);
    // Pasted again there, it steps aside.
    b.key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(b.card().stacking().last()->rect().topLeft(), s->rect().topLeft() + QPoint(10, 10));

    // Two selected elements travel together.
    b.key(Qt::Key_A, Qt::ControlModifier);
    b.key(Qt::Key_C, Qt::ControlModifier);
    a.key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(a.card().count(), 3);
    EXPECT_EQ(a.aids().selection().size(), 2);
}

TEST(DesignAids, PictureFromAnotherProgramBecomesAPictureElement)
{
    Program p;
    QImage img(120, 60, QImage::Format_RGB32);
    img.fill(Qt::magenta);
    // Another program offers its picture as PNG bytes.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(img.save(&buffer, "PNG"));
    auto *offered = new QMimeData;
    offered->setData(QStringLiteral("image/png"), png);
    QGuiApplication::clipboard()->setMimeData(offered);
    p.key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(p.card().count(), 1);
    const Element *e = p.card().elementAt(0);
    ASSERT_EQ(e->kind(), ElementKind::Image);
    EXPECT_EQ(static_cast<const TKImage *>(e)->picture.size(), QSize(120, 60));
    EXPECT_EQ(e->width * 60, e->height * 120) << "its own ratio";
    EXPECT_EQ(p.undoCount(), 1);
}
