/*
 * Geometry for a group of elements: their bounding box, aligning each to one edge or centre line
 * of a rectangle, spreading three or more evenly, scaling from one rectangle to another, and
 * moving the group as one without leaving the card. The align and distribute functions report
 * whether any position changed.
 */
#include "designer/editing/GroupArrange.h"

#include "designer/model/Card.h"

#include <algorithm>
#include <cmath>

namespace tessaly {

QRect boundsOf(const QList<Element *> &elements)
{
    // A default QRect is invalid, so the first element's rect starts the box; an empty list
    // returns an invalid rect.
    QRect box;
    for (const Element *e : elements)
        box = box.isValid() ? box.united(e->rect()) : e->rect();
    return box;
}

bool alignElements(const QList<Element *> &elements, AlignEdge edge, const QRect &to)
{
    bool moved = false;
    // These are one past the last pixel, unlike QRect::right(). With to.left 10 and width 100,
    // right is 110, so a 30-wide element aligned right gets left 80.
    const int right = to.left() + to.width(), bottom = to.top() + to.height();
    for (Element *e : elements) {
        const QPoint before(e->left, e->top);
        switch (edge) {
        case AlignEdge::Left: e->left = to.left(); break;
        // The integer halving truncates: a 31-wide element in a 100-wide rect is offset by 34.
        case AlignEdge::Centre: e->left = to.left() + (to.width() - e->width) / 2; break;
        case AlignEdge::Right: e->left = right - e->width; break;
        case AlignEdge::Top: e->top = to.top(); break;
        case AlignEdge::Middle: e->top = to.top() + (to.height() - e->height) / 2; break;
        case AlignEdge::Bottom: e->top = bottom - e->height; break;
        }
        moved = moved || before != QPoint(e->left, e->top);
    }
    return moved;
}

bool distributeElements(const QList<Element *> &elements, Qt::Orientation orientation)
{
    if (elements.size() < 3)
        return false;
    const bool h = orientation == Qt::Horizontal;
    QList<Element *> order = elements;
    // stable_sort keeps the given order for elements that start at the same coordinate.
    std::stable_sort(order.begin(), order.end(), [h](const Element *a, const Element *b) {
        return h ? a->left < b->left : a->top < b->top;
    });
    const auto start = [h](const Element *e) { return h ? e->left : e->top; };
    const auto extent = [h](const Element *e) { return h ? e->width : e->height; };
    const int first = start(order.first());
    // The span runs from the first start to the end of the element that starts last.
    const int last = start(order.last()) + extent(order.last());
    qint64 sizes = 0;
    for (const Element *e : order)
        sizes += extent(e);
    // The room left between the outermost edges, shared out evenly; a crowded group overlaps
    // by the same amount everywhere.
    const double gap = double(last - first - sizes) / double(order.size() - 1);
    bool moved = false;
    double at = first;
    for (int i = 0; i < order.size(); ++i) {
        Element *e = order[i];
        // The two outer elements stay put; only the inner ones move.
        if (i > 0 && i < order.size() - 1) {
            // The position accumulates as a double and is rounded per element, so rounding errors
            // do not build up along the row.
            const int to = int(std::lround(at));
            moved = moved || start(e) != to;
            (h ? e->left : e->top) = to;
        }
        at += extent(e) + gap;
    }
    return moved;
}

void scaleElements(const QList<Element *> &elements, const QRect &from, const QRect &to)
{
    // A zero or negative side on either rectangle would divide by zero or flip the group, so
    // nothing changes.
    if (from.width() <= 0 || from.height() <= 0 || to.width() <= 0 || to.height() <= 0)
        return;
    const double sx = double(to.width()) / from.width(), sy = double(to.height()) / from.height();
    for (Element *e : elements) {
        const int l = to.left() + int(std::lround((e->left - from.left()) * sx));
        const int t = to.top() + int(std::lround((e->top - from.top()) * sy));
        const int w = std::max(1, int(std::lround(e->width * sx)));
        const int h = std::max(1, int(std::lround(e->height * sy)));
        if (e->kind() == ElementKind::Label) {
            auto &label = static_cast<TKLabel &>(*e);
            CardFont font = label.font();
            // The font scales by the smaller factor. A height that rounds to zero becomes -1
            // rather than zero.
            font.height = int(std::lround(font.height * std::min(sx, sy)));
            if (font.height == 0)
                font.height = -1;
            label.setFont(font);
            label.left = l;
            label.top = t;
            // An auto-sized label keeps the size it computes for itself; adjustBounds then settles
            // its box.
            if (!label.autoSize()) {
                label.width = w;
                label.height = h;
            }
            label.adjustBounds();
        } else {
            e->setRect(QRect(l, t, w, h));
        }
    }
}

QPoint moveElements(const Card &card, const QList<Element *> &elements, QPoint by)
{
    const QRect box = boundsOf(elements);
    if (!box.isValid())
        return QPoint();
    // The group moves as one: as far as its box stays on the card (a box larger than the card
    // does not move in that direction).
    const auto clampShift = [](int shift, int start, int size, int room) {
        if (size > room)
            return 0;
        // Example: box left 50, width 100, card 400 and shift -80: the clamp gives 0, so the real
        // shift is -50.
        return std::clamp(start + shift, 0, room - size) - start;
    };
    const QPoint shift(clampShift(by.x(), box.left(), box.width(), card.width()),
                       clampShift(by.y(), box.top(), box.height(), card.height()));
    for (Element *e : elements) {
        e->left += shift.x();
        e->top += shift.y();
    }
    return shift;
}

}  // namespace tessaly
