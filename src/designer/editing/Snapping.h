#pragma once
#include <QLineF>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>

#include <vector>

namespace tessaly {
class Card;
class Element;

// The lines a dragged or resized box snaps to, in card units: the card's edges and centre
// lines, the safe margin, and the edges and centres of the other elements. Gathered once when
// a gesture begins; each step of the gesture then costs a few binary searches, however many
// elements the card holds.
class Snapper {
public:
    // The elements in `moving` (and the background) give no lines. A safe margin of 0 gives none.
    void collect(const Card &card, const QList<const Element *> &moving, int safeMargin);
    bool empty() const { return xs_.empty() && ys_.empty(); }

    struct Result {
        QPointF shift;          // what to add to the box to have it snapped
        QList<QLineF> guides;   // the lines it snapped to, across the card
    };
    // The box's left, centre and right (top, middle, bottom) each look for the nearest line
    // within `tolerance`; the nearest of them wins in each direction.
    Result snapBox(const QRectF &box, double tolerance) const;
    // One point (a resized edge or corner); only the directions asked for snap.
    Result snapPoint(QPointF point, bool x, bool y, double tolerance) const;

private:
    // The nearest line to v within the tolerance; false when none.
    static bool nearest(const std::vector<double> &lines, double v, double tolerance, double &found);
    QLineF vertical(double x) const { return QLineF(x, 0, x, size_.height()); }
    QLineF horizontal(double y) const { return QLineF(0, y, size_.width(), y); }

    std::vector<double> xs_, ys_;  // sorted
    QSize size_;
};

}  // namespace tessaly
