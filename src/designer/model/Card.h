#pragma once
#include "designer/model/Elements.h"

#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>

#include <memory>
#include <vector>

namespace tessaly {

// The card canvas sizes by format.
inline constexpr QSize kCard90x50(340, 192);
inline constexpr QSize kCard90x50Fresh(340, 189);  // before any template has been loaded
inline constexpr QSize kCard85x54(321, 204);

// The card document: the canvas ScrollBox1 and the elements it owns, in two orders: ownership
// (creation and loading order; the designer addresses elements by this index) and stacking
// (bottom first; drawn and saved in this order).
class Card {
public:
    explicit Card(QSize size = kCard90x50Fresh);
    ~Card();
    Card(const Card &) = delete;
    Card &operator=(const Card &) = delete;
    // A deep copy: same size, canvas lines, elements (in both orders) and names. Pictures are
    // shared with the original until one of them changes.
    std::unique_ptr<Card> clone() const;

    int width() const { return size_.width(); }
    int height() const { return size_.height(); }
    QSize size() const { return size_; }
    void setSize(QSize size) { size_ = size; }

    // Canvas properties templates carry besides its size (its place in the designer window).
    int canvasLeft = 233;
    int canvasTop = 73;
    PropertyBag extra;  // other canvas lines of a template, kept as read

    // Ownership order.
    int count() const { return int(owned_.size()); }
    Element *elementAt(int index) const;
    int indexOf(const Element *e) const;
    // Stacking order, bottom first.
    const QList<Element *> &stacking() const { return stacking_; }

    Element *findByName(const QString &name) const;  // case-insensitive
    // The prefix with the smallest number from 1 that no element uses ("KShape2").
    QString nextFreeName(const QString &prefix) const;
    // Takes ownership; the element goes on top of the stacking order and last in the
    // ownership order. Returns it.
    Element *add(std::unique_ptr<Element> e);
    template <class T> T *add(std::unique_ptr<T> e) { return static_cast<T *>(add(std::unique_ptr<Element>(std::move(e)))); }
    // Removes and destroys the element.
    void remove(Element *e);
    void removeAll();
    void bringToFront(Element *e);
    void sendToBack(Element *e);
    // Moves the background (if any) to the bottom again, after any arranging.
    void keepBackgroundAtBottom();
    TKImage2 *background() const;

    // Insertion as the designer does it: named, given the insertion values, placed at the
    // point, on top, then fitted into the canvas.
    TKLabel *insertText(QPoint at);
    TKShape *insertShape(QPoint at);
    TKImage *insertPicture(const Picture &picture, QPoint at);
    // Null when the card already has a background.
    TKImage2 *insertBackground(const Picture &picture);

    // The clamps that keep an element inside the canvas.
    void fitInCanvas(Element &e) const;
    void fitPictureInCanvas(Element &e) const;

private:
    QSize size_;
    std::vector<std::unique_ptr<Element>> owned_;
    QList<Element *> stacking_;
};

// The values an inserted element starts with (also used by code that builds elements itself).
void applyInsertionValues(TKLabel &label);
void applyInsertionValues(TKShape &shape);
void applyInsertionValues(TKImage &image);

// The two clamps on their own, for a box on a canvas of the given size.
QRect fitInCanvas(QRect box, QSize canvas);
QRect fitPictureInCanvas(QRect box, QSize canvas);

// Whether a text shows nothing (empty, or blanks only): the designer frames its box instead.
bool showsNoText(const TKLabel &label);
// The box by which a press on the canvas finds the element. A text that shows nothing still
// measures one blank, too narrow to hit: its box is widened by its alignment to at least twice
// its height, within the canvas.
QRect pressBox(const Element &e, QSize canvas);
// Whether the text is wider than the canvas, so that drawing it clips it at the card's edge.
bool widerThanCanvas(const TKLabel &label, QSize canvas);

}  // namespace tessaly
