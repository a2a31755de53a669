#include "DesignerHarness.h"

#include <QCheckBox>

using namespace tessaly;
using namespace tessaly::test;

namespace {
// A 50 x 50 picture at (100, 40), selected with its handles showing.
struct PictureFixture : Designer {
    TKImage *p;
    PictureFixture()
    {
        p = insertPicture(QPoint(100, 40), QStringLiteral("clipart/small.jpg"));
        p->setRect(QRect(100, 40, 50, 50));
        selectWithHandles(*p);
    }
};
}  // namespace

TEST(Arrange, DragStopsAtTheCardEdgeAndShowsThePosition)
{
    PictureFixture f;
    ASSERT_TRUE(f.ctl->sort1().handlesVisible());
    f.drag(QPoint(120, 60), QPoint(400, 60));
    EXPECT_EQ(f.p->rect(), QRect(290, 40, 50, 50));
    EXPECT_TRUE(f.find<QWidget>("scox")->isVisible());
    EXPECT_TRUE(f.ctl->sort1().handlesVisible());
    EXPECT_EQ(f.find<QLineEdit>("scox")->text(), "290");

    // The fields show where the element is, right after the drag.
    f.drag(QPoint(300, 60), QPoint(300, 57));
    EXPECT_EQ(f.p->top, 37);
    EXPECT_EQ(f.find<QLineEdit>("scoy")->text(), "37");
    // Never off the card, not even partly.
    f.drag(QPoint(300, 60), QPoint(250, -40));
    EXPECT_EQ(f.p->top, 0);
    EXPECT_EQ(f.p->left, 240);
}

TEST(Arrange, TypedPositionsApplyOnlyInsideTheCard)
{
    PictureFixture f;
    f.click(QPoint(120, 60));
    auto *x = f.find<QLineEdit>("scox");
    x->setText("300");
    EXPECT_EQ(f.p->left, 100);
    x->setText("290");
    EXPECT_EQ(f.p->left, 290);
    x->setText("");
    EXPECT_EQ(x->text(), "290");
    auto *y = f.find<QLineEdit>("scoy");
    y->setText("140");
    EXPECT_EQ(f.p->top, 40);
    y->setText("139");
    EXPECT_EQ(f.p->top, 139);
}

TEST(Arrange, HandlesResizeWithinTheCard)
{
    Designer d;
    TKShape *s = d.insertShape(QPoint(100, 40));
    d.selectWithHandles(*s);
    d.dragHandle(3, QPoint(10, 0));  // right edge
    EXPECT_EQ(s->rect(), QRect(100, 40, 75, 65));
    d.dragHandle(0, QPoint(-5, -5));  // top-left corner
    EXPECT_EQ(s->rect(), QRect(95, 35, 80, 70));
    // The left edge never crosses the right one: at least 1 pixel stays.
    d.dragHandle(7, QPoint(100, 0));
    EXPECT_EQ(s->width, 1);
    EXPECT_EQ(s->left + s->width, 175);
    // The pointer outside the card resizes nothing.
    const QRect before = s->rect();
    d.dragHandle(1, QPoint(0, -40));
    EXPECT_EQ(s->top, 0);
    EXPECT_EQ(s->left + s->width, before.right() + 1);
}

// Each handle, pressed where it lies over the card and dragged 30 pixels out of the shape and
// then 30 pixels into it, takes its edges with the pointer; the position and size fields
// follow without taking the handles away.
TEST(Arrange, EveryHandleFollowsThePointer)
{
    struct Case {
        int k;
        QPoint out;
        QRect afterOut, afterIn;
    } cases[] = {
        {0, {-30, -30}, {70, 30, 95, 95}, {130, 90, 35, 35}},
        {1, {0, -30}, {100, 30, 65, 95}, {100, 90, 65, 35}},
        {2, {30, -30}, {100, 30, 95, 95}, {100, 90, 35, 35}},
        {3, {30, 0}, {100, 60, 95, 65}, {100, 60, 35, 65}},
        {4, {30, 30}, {100, 60, 95, 95}, {100, 60, 35, 35}},
        {5, {0, 30}, {100, 60, 65, 95}, {100, 60, 65, 35}},
        {6, {-30, 30}, {70, 60, 95, 95}, {130, 60, 35, 35}},
        {7, {-30, 0}, {70, 60, 95, 65}, {130, 60, 35, 65}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.k);
        Designer d;
        TKShape *s = d.insertShape(QPoint(100, 60));
        d.selectWithHandles(*s);
        ASSERT_EQ(s->rect(), QRect(100, 60, 65, 65));
        const QPoint start = d.handlePlace(c.k);
        d.dragHandle(c.k, c.out);
        EXPECT_EQ(s->rect(), c.afterOut);
        EXPECT_TRUE(d.ctl->sort1().handlesVisible());
        EXPECT_EQ(d.handlePlace(c.k), start + c.out);
        EXPECT_EQ(d.find<QLineEdit>("scox")->text(), QString::number(s->left));
        EXPECT_EQ(d.find<QLineEdit>("scoy")->text(), QString::number(s->top));
        EXPECT_EQ(d.find<QLineEdit>("scow")->text(), QString::number(s->width));
        EXPECT_EQ(d.find<QLineEdit>("scoh")->text(), QString::number(s->height));

        d.dragHandle(c.k, -2 * c.out);
        EXPECT_EQ(s->rect(), c.afterIn);
    }
}

// Through the window the press lands on the handle widget itself, which keeps the pointer
// while the position fields change under it.
TEST(Arrange, HandlePressedThroughTheWindowKeepsThePointer)
{
    Designer d;
    TKShape *s = d.insertShape(QPoint(100, 60));
    d.selectWithHandles(*s);
    d.dragHandleThroughWindow(0, QPoint(-30, -30));
    EXPECT_EQ(s->rect(), QRect(70, 30, 95, 95));
    d.dragHandleThroughWindow(4, QPoint(-20, -10));
    EXPECT_EQ(s->rect(), QRect(70, 30, 75, 85));
}

TEST(Arrange, DraggedElementStaysUnderThePointerAfterMeetingAnEdge)
{
    PictureFixture f;  // 50 x 50 at (100, 40), grabbed 20 pixels in from its corner
    f.drag({QPoint(120, 60), QPoint(420, 60), QPoint(200, 60)});
    EXPECT_EQ(f.p->rect(), QRect(180, 40, 50, 50));
    f.drag({QPoint(190, 50), QPoint(190, -100), QPoint(60, 80)});
    EXPECT_EQ(f.p->rect(), QRect(50, 70, 50, 50));
    // Past two edges at once, the element waits in the corner.
    f.drag({QPoint(70, 80), QPoint(-50, 300)});
    EXPECT_EQ(f.p->rect(), QRect(0, 139, 50, 50));
}

// The selection tool holds the element: other buttons neither select again through the
// designer nor drag.
TEST(Arrange, OtherButtonsOnTheHeldElementStayWithTheTool)
{
    for (Qt::MouseButton b : {Qt::RightButton, Qt::MiddleButton}) {
        SCOPED_TRACE(int(b));
        PictureFixture f;
        ASSERT_TRUE(f.ctl->sort1().handlesVisible());
        f.press(QPoint(120, 60), b);
        mouseAt(f.canvas(), QEvent::MouseMove, f.global(QPoint(150, 90)));
        f.release(QPoint(150, 90));
        EXPECT_EQ(f.ctl->sort1().selectControl(), f.p);
        EXPECT_TRUE(f.ctl->sort1().handlesVisible());
        EXPECT_TRUE(f.find<QWidget>("scox")->isVisible());
        EXPECT_EQ(f.p->rect(), QRect(100, 40, 50, 50));
        // A press beside it still goes to the designer.
        f.press(QPoint(300, 150), b);
        EXPECT_FALSE(f.ctl->sort1().handlesVisible());
    }
}

TEST(Arrange, ProportionalPictureFollowsOneStepBehindAndCornersKeepItsRatio)
{
    Designer d;
    TKImage *p = d.insertPicture(QPoint(0, 0), QStringLiteral("clipart/wide.bmp"));  // 400 x 200
    p->setRect(QRect(0, 0, 340, 189));  // stretched over the card
    d.find<QCheckBox>("sprop")->click();
    EXPECT_TRUE(p->proportional);
    EXPECT_EQ(p->rect(), QRect(0, 0, 340, 170));
    p->setRect(QRect(10, 10, 200, 100));
    d.selectWithHandles(*p);
    d.dragHandle(5, QPoint(0, 20));
    EXPECT_EQ(p->height, 120);
    EXPECT_NEAR(p->width, 240, 2);
    EXPECT_EQ(p->width % 2, 0);

    // A corner resizes at the picture's ratio while the opposite corner stays.
    for (int k : {0, 2, 4, 6}) {
        const QRect before = p->rect();
        const QPoint opposite[] = {before.bottomRight(), before.bottomLeft(), before.topLeft(), before.topRight()};
        d.dragHandle(k, QPoint(-6, 6));
        const QRect after = p->rect();
        EXPECT_NE(after.size(), before.size()) << k;
        EXPECT_NEAR(after.width(), 2 * after.height(), 1) << k;
        const QPoint stays[] = {after.bottomRight(), after.bottomLeft(), after.topLeft(), after.topRight()};
        EXPECT_EQ(stays[k / 2], opposite[k / 2]) << k;
    }
}

TEST(Arrange, StackingKeepsTheBackgroundAtTheBottom)
{
    Designer d;
    TKImage2 *bg = d.insertBackground();
    TKLabel *t = d.insertText(QPoint(10, 10));
    TKShape *s = d.insertShape(QPoint(100, 10));
    TKImage *p = d.insertPicture(QPoint(200, 10), QStringLiteral("clipart/small.jpg"));
    p->setRect(QRect(200, 10, 100, 80));  // clear of the others
    struct {
        Element *e;
        const char *toBottom, *toTop;
    } cases[] = {{t, "sBitBtn2", "sBitBtn1"}, {s, "sBitBtn7", "sBitBtn6"}, {p, "sBitBtn15", "sBitBtn16"}};
    for (const auto &c : cases) {
        d.click(QPoint(c.e->left + 2, c.e->top + 2));
        d.clickButton(c.toBottom);
        EXPECT_EQ(d.card().stacking()[0], bg) << c.toBottom;
        EXPECT_EQ(d.card().stacking()[1], c.e) << c.toBottom;
        d.clickButton(c.toTop);
        EXPECT_EQ(d.card().stacking().last(), c.e) << c.toTop;
    }
    // The background current: to the top does nothing.
    d.clickButton("sBitBtn14");
    ASSERT_EQ(d.ctl->currentElement(), bg);
    d.clickButton("sBitBtn16");
    EXPECT_EQ(d.card().stacking()[0], bg);
    // Deleting it lets a new one in.
    d.clickButton("sButton1");
    EXPECT_EQ(d.card().background(), nullptr);
    EXPECT_EQ(d.visiblePanel(), "sPanel7");
    EXPECT_NE(d.insertBackground(), nullptr);
}

TEST(Arrange, NewPictureTakesItsSizeOrKeepsTheOldOne)
{
    Designer d;
    TKImage *p = d.insertPicture(QPoint(0, 0), QStringLiteral("backgrounds/sky.jpg"));  // 680 x 384
    EXPECT_EQ(p->rect(), QRect(85, 46, 170, 96));
    d.dialogs->fileAnswers.enqueue(d.dir.file("clipart/small.jpg"));
    d.clickButton("sBitBtn17");
    EXPECT_EQ(QDir(d.dialogs->lastDir), QDir(d.dir.file("clipart")));
    EXPECT_EQ(p->rect(), QRect(85, 46, 100, 80));
    EXPECT_EQ(p->picture.size(), QSize(100, 80));

    d.dialogs->fileAnswers.enqueue(d.dir.file("clipart/broken.jpg"));
    d.clickButton("sBitBtn17");
    EXPECT_EQ(d.dialogs->texts("error").size(), 1);
    EXPECT_EQ(p->rect(), QRect(85, 46, 100, 80));
    EXPECT_EQ(p->picture.size(), QSize(100, 80));
}
