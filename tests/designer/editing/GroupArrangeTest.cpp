// Snapping lines and the arrangement of several elements, on cards built in code.
#include "designer/editing/GroupArrange.h"
#include "designer/editing/Snapping.h"
#include "designer/model/Card.h"

#include <gtest/gtest.h>

using namespace tessaly;

namespace {
Element *box(Card &card, QRect r)
{
    TKShape *s = card.insertShape(r.topLeft());
    s->setRect(r);
    return s;
}
}  // namespace

TEST(Snapper, FindsTheNearestLineWithinTheTolerance)
{
    Card card(QSize(340, 192));
    Element *moving = box(card, {0, 0, 40, 20});
    box(card, {200, 100, 30, 30});  // edges 200 / 230, centre 215; 100 / 130, 115
    Snapper snap;
    snap.collect(card, {moving}, 11);
    struct Case {
        const char *what;
        QRect box;
        QPointF shift;
        int guides;
    } cases[] = {
        {"left edge to another's right edge", {232, 50, 40, 20}, {-2, 0}, 1},
        {"centre to the card's centre line", {147, 60, 40, 20}, {3, 0}, 1},
        {"right edge to the card's edge, bottom to another's top", {298, 78, 40, 22}, {2, 0}, 2},
        {"top to the safe margin", {60, 13, 40, 20}, {0, -2}, 1},
        {"beyond the tolerance: nothing", {60, 40, 40, 20}, {0, 0}, 0},
        {"the moving element's own lines do not count", {22, 50, 40, 20}, {0, 0}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Snapper::Result r = snap.snapBox(QRectF(c.box), 5);
        EXPECT_EQ(r.shift, c.shift);
        EXPECT_EQ(r.guides.size(), c.guides);
    }
    // A resized corner snaps only the directions its handle moves.
    const Snapper::Result r = snap.snapPoint(QPointF(228, 168), false, true, 5);
    EXPECT_EQ(r.shift, QPointF(0, 0)) << "no horizontal line near 168";
    EXPECT_EQ(snap.snapPoint(QPointF(228, 97), true, true, 5).shift, QPointF(2, -1)) << "the card's middle is nearer";
    EXPECT_EQ(snap.snapPoint(QPointF(228, 97), false, true, 5).shift, QPointF(0, -1));
}

TEST(GroupArrange, AlignsDistributesScalesAndMovesAsOne)
{
    Card card(QSize(340, 192));
    Element *a = box(card, {10, 10, 20, 20});
    Element *b = box(card, {60, 50, 40, 10});
    Element *c = box(card, {200, 30, 30, 30});
    const QList<Element *> all{a, b, c};
    const QRect bounds = boundsOf(all);
    EXPECT_EQ(bounds, QRect(10, 10, 220, 50));

    struct Case {
        AlignEdge edge;
        QList<int> expected;  // left or top of a, b, c
    } cases[] = {
        {AlignEdge::Left, {10, 10, 10}},   {AlignEdge::Centre, {110, 100, 105}}, {AlignEdge::Right, {210, 190, 200}},
        {AlignEdge::Top, {10, 10, 10}},    {AlignEdge::Middle, {25, 30, 20}},    {AlignEdge::Bottom, {40, 50, 30}},
    };
    for (const Case &k : cases) {
        for (Element *e : all)
            e->setRect(QRect(e == a ? 10 : e == b ? 60 : 200, e == a ? 10 : e == b ? 50 : 30, e->width, e->height));
        alignElements(all, k.edge, bounds);
        const bool h = k.edge <= AlignEdge::Right;
        EXPECT_EQ((QList<int>{h ? a->left : a->top, h ? b->left : b->top, h ? c->left : c->top}), k.expected)
            << int(k.edge);
    }

    // Spread across: equal gaps, the outer two stay.
    a->left = 0;
    b->left = 30;
    c->left = 300;
    EXPECT_TRUE(distributeElements(all, Qt::Horizontal));
    EXPECT_EQ(a->left, 0);
    EXPECT_EQ(c->left, 300);
    EXPECT_EQ(b->left - (a->left + a->width), c->left - (b->left + b->width));
    EXPECT_FALSE(distributeElements({a, b}, Qt::Horizontal)) << "two elements have nothing to spread";

    // Scaled to half about the top-left, every box keeps its place in the group.
    a->setRect({0, 0, 20, 20});
    b->setRect({40, 20, 40, 20});
    scaleElements({a, b}, QRect(0, 0, 80, 40), QRect(0, 0, 40, 20));
    EXPECT_EQ(a->rect(), QRect(0, 0, 10, 10));
    EXPECT_EQ(b->rect(), QRect(20, 10, 20, 10));

    // Moved as one, the group stops at the card's edge as a whole.
    EXPECT_EQ(moveElements(card, {a, b}, QPoint(-5, 400)), QPoint(0, 192 - 20));
    EXPECT_EQ(a->rect().topLeft(), QPoint(0, 172));
    EXPECT_EQ(b->rect().topLeft(), QPoint(20, 182));
}
