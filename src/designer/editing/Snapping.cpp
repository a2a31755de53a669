/*
 * Gathers a card's snap lines and finds, for a box or a point, the nearest line within a
 * tolerance. collect fills two sorted lists of x and y positions with no duplicates. snapBox and
 * snapPoint query those lists through nearest and return the shift to apply, plus guide lines that
 * run across the card.
 */
#include "designer/editing/Snapping.h"

#include "designer/model/Card.h"

#include <algorithm>
#include <cmath>

namespace tessaly {

void Snapper::collect(const Card &card, const QList<const Element *> &moving, int safeMargin)
{
    xs_.clear();
    ys_.clear();
    size_ = card.size();
    const double w = card.width(), h = card.height();
    xs_ = {0, w / 2, w};
    ys_ = {0, h / 2, h};
    // Margin lines are added only when the two margins leave room between them. A margin of 10 on
    // a 100 x 60 card adds x 10 and 90 and y 10 and 50; a margin of 30 adds none, since 60 is not
    // below 60.
    if (safeMargin > 0 && 2 * safeMargin < std::min(card.width(), card.height())) {
        xs_.insert(xs_.end(), {double(safeMargin), w - safeMargin});
        ys_.insert(ys_.end(), {double(safeMargin), h - safeMargin});
    }
    for (const Element *e : card.stacking()) {
        if (!e->visible || e->kind() == ElementKind::Background || moving.contains(e))
            continue;
        xs_.insert(xs_.end(), {double(e->left), e->left + e->width / 2.0, double(e->left + e->width)});
        ys_.insert(ys_.end(), {double(e->top), e->top + e->height / 2.0, double(e->top + e->height)});
    }
    for (std::vector<double> *v : {&xs_, &ys_}) {
        std::sort(v->begin(), v->end());
        // Sorting and dropping equal values lets nearest use a binary search.
        v->erase(std::unique(v->begin(), v->end()), v->end());
    }
}

bool Snapper::nearest(const std::vector<double> &lines, double v, double tolerance, double &found)
{
    // it is the first line at or after v, so the only candidates are it and the line before it.
    const auto it = std::lower_bound(lines.begin(), lines.end(), v);
    double best = tolerance;
    bool any = false;
    for (auto c : {it, it == lines.begin() ? lines.end() : it - 1}) {
        if (c == lines.end())
            continue;
        const double d = std::abs(*c - v);
        if (d <= best) {
            best = d;
            found = *c;
            any = true;
        }
    }
    return any;
}

Snapper::Result Snapper::snapBox(const QRectF &box, double tolerance) const
{
    Result r;
    const auto axis = [&](const std::vector<double> &lines, const double (&features)[3], double &shift, double &line) {
        // Starting above the tolerance lets any hit win; the strict comparison keeps the first of
        // equally near features, so left beats centre and centre beats right.
        double best = tolerance + 1;
        bool any = false;
        for (double f : features) {
            double found = 0;
            if (nearest(lines, f, tolerance, found) && std::abs(found - f) < best) {
                best = std::abs(found - f);
                // The shift moves the winning feature onto its line: a left edge at 97 with the
                // card edge 100 in reach shifts by 3.
                shift = found - f;
                line = found;
                any = true;
            }
        }
        return any;
    };
    double sx = 0, sy = 0, lx = 0, ly = 0;
    const double fx[3] = {box.left(), box.center().x(), box.right()};
    const double fy[3] = {box.top(), box.center().y(), box.bottom()};
    if (axis(xs_, fx, sx, lx))
        r.guides.append(vertical(lx));
    if (axis(ys_, fy, sy, ly))
        r.guides.append(horizontal(ly));
    // A direction with no line in reach keeps a shift of 0 and adds no guide.
    r.shift = QPointF(sx, sy);
    return r;
}

Snapper::Result Snapper::snapPoint(QPointF point, bool x, bool y, double tolerance) const
{
    Result r;
    double found = 0;
    if (x && nearest(xs_, point.x(), tolerance, found)) {
        r.shift.setX(found - point.x());
        r.guides.append(vertical(found));
    }
    if (y && nearest(ys_, point.y(), tolerance, found)) {
        r.shift.setY(found - point.y());
        r.guides.append(horizontal(found));
    }
    return r;
}

}  // namespace tessaly
