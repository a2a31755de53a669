#pragma once
#include "designer/editing/GroupArrange.h"
#include "designer/editing/Snapping.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QRect>

class QMouseEvent;

namespace tessaly {
class DesignerController;
class CardCanvas;
class Element;

// What makes the designer feel like a design program: several elements selected at once
// (Shift + click, a selection rectangle, Ctrl+A), moved, scaled, aligned and spread together;
// snapping with guides while a box is dragged or resized; and the zoom of the card view.
// One element alone stays with the selection tool, as it always was.
class DesignAids : public QObject {
    Q_OBJECT
public:
    // Snapping reaches this far on the screen, whatever the zoom.
    static constexpr int kSnapPixels = 5;
    // The safe margin inside the trim, in tenths of a millimetre.
    static constexpr int kSafeMarginTenthsMm = 30;

    explicit DesignAids(DesignerController &designer, QObject *parent = nullptr);

    // The selected elements, the first one first: the group, or the current element alone
    // (never the background), or none.
    QList<Element *> selection() const;
    bool isGroup() const { return group_.size() >= 2; }
    // Selects these elements: none lets go, one is selected as a click selects it (with its
    // handles), more make a group whose first element fills the panels.
    void setSelection(const QList<Element *> &elements);
    void selectAll();
    // Forgets the group (the designer selected one element or let go).
    void dropGroup();

    // Mouse events of the canvas at a point of the card; true when taken.
    bool press(QMouseEvent *event, QPoint cardPoint);
    bool move(QMouseEvent *event, QPoint cardPoint);
    bool release(QMouseEvent *event, QPoint cardPoint);
    // A left press on the bare card: a selection rectangle starts there.
    void beginBand(QPoint cardPoint);
    bool isBusy() const { return gesture_ != Gesture::None; }
    // Ends a gesture whose release never came, leaving things where they are.
    void abortGesture();

    // Each one undo step.
    void align(AlignEdge edge);
    void distribute(Qt::Orientation orientation);
    // The arrow keys: the group moves as one, never snapping. False without a group.
    bool moveGroup(QPoint by);
    // Deletes the group; false without one.
    bool deleteGroup();

    void zoomIn();
    void zoomOut();
    void zoomReset();

    // The safe margin in card units (0 when it is not shown).
    int safeMargin() const;
    // Outlines, guides and the selection rectangle drawn again from the present state.
    void refreshOverlay();

    // The snapping the selection tool asks for at each step of a drag or resize.
    QPoint snapMove(const QRect &box);
    QPoint snapResize(QPoint point, int handle);
    void gestureOver();
    const QList<QLineF> &guides() const { return guides_; }

private:
    enum class Gesture { None, Band, Move, Scale };
    struct Start {
        Element *element;
        QRect box;
        int fontHeight;
    };
    CardCanvas &canvas() const;
    double tolerance() const;
    void snapFor(const QList<const Element *> &moving);
    void toggle(Element *element);
    void showSelection();
    void restoreStart();
    void scaleTo(QPoint cardPoint);

    DesignerController &designer_;
    QList<Element *> group_;
    Gesture gesture_ = Gesture::None;
    QPoint from_;
    QRect band_;
    QList<Start> start_;
    QRect startBox_;
    int handle_ = -1;
    Snapper snapper_;
    bool snapReady_ = false;
    QList<QLineF> guides_;
};
}  // namespace tessaly
