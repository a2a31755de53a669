#pragma once
#include <QList>
#include <QRect>

namespace tessaly {
class Card;
class Element;

// Arranging several elements at once, on their boxes in card units.
enum class AlignEdge { Left, Centre, Right, Top, Middle, Bottom };

// The box around all the elements (invalid for none).
QRect boundsOf(const QList<Element *> &elements);
// Puts each element's edge (or centre) on the same edge of `to`: the selection's box, or the
// card when one element is aligned alone. Returns whether anything moved.
bool alignElements(const QList<Element *> &elements, AlignEdge edge, const QRect &to);
// Spreads the elements so that the gaps between neighbours are equal, the outermost two
// staying where they are; fewer than three elements stay put. Returns whether anything moved.
bool distributeElements(const QList<Element *> &elements, Qt::Orientation orientation);
// Scales the elements' boxes (and the size of texts) from the group box `from` to `to`, every
// element keeping its place and size relative to the group. Texts measure their box again from
// their new size.
void scaleElements(const QList<Element *> &elements, const QRect &from, const QRect &to);
// Moves the elements together by (dx, dy), as far as the card lets the whole group go.
// Returns the shift made.
QPoint moveElements(const Card &card, const QList<Element *> &elements, QPoint by);

}  // namespace tessaly
