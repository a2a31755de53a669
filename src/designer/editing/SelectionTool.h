#pragma once
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QWidget>

#include <array>
#include <functional>

namespace tessaly {
class Card;
class Element;

// The run-time selection tool "sort1": while active it holds one element of the card, which
// a press then drags and eight handles resize. The handles are small black squares placed on
// the window above the canvas, named "Node0".."Node7" clockwise from the top-left corner.
// The tool keeps every element inside the card, and the corners of a picture with
// proportional scaling resize it at the picture's own ratio; what the designer adds (position
// fields, the proportional rule of the edge handles) comes in through the three callbacks.
class SelectionTool : public QObject {
    Q_OBJECT
public:
    static constexpr int kHandleSize = 5;

    SelectionTool(QWidget *window, QWidget *canvas, Card *card, QObject *parent = nullptr);
    ~SelectionTool() override;

    bool isActive() const { return active_; }
    // Either way the handles are hidden.
    void setActive(bool active);
    Element *selectControl() const { return selected_; }
    // Gives the tool an element, or none; hides the handles. The background is never taken.
    void setSelectControl(Element *element);
    void setCard(Card *card) { card_ = card; }

    bool isDragging() const { return dragging_; }
    bool isResizing() const { return resizing_; }
    // True when a press on this element belongs to the tool rather than to the designer.
    bool takesPressOn(const Element *element) const;
    // The visible handle at a point of the canvas, or -1.
    int handleAt(QPoint canvasPoint) const;

    QWidget *handle(int k) const { return handles_[size_t(k)]; }
    bool handlesVisible() const;
    void showHandles();
    void hideHandles();
    // While something covers the card (the help view), the handles stay hidden; uncovered,
    // they come back if they were shown or asked for meanwhile.
    void setCovered(bool covered);

    // Dragging, fed with the cursor's screen position. The element stays under the pointer at
    // the place it was grabbed, as far as the card lets it.
    void beginDrag(const QPoint &global);
    void dragTo(const QPoint &global);
    void endDrag();
    // Resizing by handle k.
    void beginResize(int k, const QPoint &global);
    void resizeTo(const QPoint &global);
    void endResize();

    // Before a drag begins (the press on the held element).
    std::function<void(Element &)> onBeforeSelect;
    // Before every drag step moves the element.
    std::function<void(Element &)> onCanMove;
    // Before every resize step.
    std::function<void(Element &)> onCanResize;
    // After the element's box changed.
    std::function<void()> onChanged;
    // Snapping, asked at every step unless `snapping` is off (Alt held): the element's box at
    // the place the pointer gives it, and the top-left it takes instead; for a resize, the
    // moving corner or edge (handle k) and where it goes instead. Both in card units.
    std::function<QPoint(const QRect &box)> snapMove;
    std::function<QPoint(QPoint point, int handle)> snapResize;
    bool snapping = true;
    // After a drag or resize ended.
    std::function<void()> onEnded;

    // A screen position in card units (the canvas may be zoomed).
    QPoint cardPoint(const QPoint &global) const;

private:
    void placeHandles();
    // The box a corner handle gives a picture that keeps its ratio, the pointer at `pointer`.
    QRect keptRatioBox(QPoint pointer) const;

    QWidget *window_;
    QPointer<QWidget> canvas_;
    Card *card_;
    bool active_ = true;
    bool covered_ = false;
    bool shownUnderCover_ = false;
    Element *selected_ = nullptr;
    bool dragging_ = false, resizing_ = false;
    int resizeHandle_ = -1;
    QPoint last_;
    QPoint grabOffset_;
    // While a corner resizes: the corner that stays, and the width-to-height ratio to keep.
    QPoint anchor_;
    QSize ratio_;
    std::array<QPointer<QWidget>, 8> handles_{};
};
}  // namespace tessaly
