/*
 * Adds multi-element selection, group move and scale gestures, snapping and zoom to the card
 * canvas. group_ holds two or more elements; a single element is left to the selection tool.
 * press, move and release return true when they take a canvas event: a press on a group handle
 * starts Scale, a press on a grouped element starts Move, and beginBand starts a selection
 * rectangle. Each element's starting box is recorded in start_, and every move step restores those
 * boxes before applying the whole offset from the start, so steps never add up. Snap targets are
 * gathered once per gesture (snapReady_), and refreshOverlay sends the guides, group outlines and
 * band to the canvas.
 */
#include "designer/editing/DesignAids.h"

#include "designer/canvas/CardCanvas.h"
#include "designer/editing/DesignerController.h"
#include "designer/editing/HistoryController.h"
#include "designer/editing/SelectionTool.h"
#include "designer/ui/TForm1.h"
#include "platform/core/Units.h"

#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace tessaly {
namespace {
// An element can be selected only when it exists, is visible and is not the background.
bool selectable(const Element *e)
{
    return e && e->visible && e->kind() != ElementKind::Background;
}

// std::lround rounds halves away from zero, so a shift of -0.5 becomes -1 and one of 0.5 becomes
// 1.
QPoint rounded(QPointF p)
{
    return QPoint(int(std::lround(p.x())), int(std::lround(p.y())));
}
}  // namespace

DesignAids::DesignAids(DesignerController &designer, QObject *parent) : QObject(parent), designer_(designer)
{
    setObjectName(QStringLiteral("DesignAids"));
    TForm1 &form = designer_.form();
    CardCanvas *view = form.ScrollBox1;
    AlignBar *bar = form.sAlignBar;
    const std::pair<QAbstractButton *, AlignEdge> edges[] = {
        {bar->sBtnAlignLeft, AlignEdge::Left},   {bar->sBtnAlignCenter, AlignEdge::Centre},
        {bar->sBtnAlignRight, AlignEdge::Right}, {bar->sBtnAlignTop, AlignEdge::Top},
        {bar->sBtnAlignMiddle, AlignEdge::Middle}, {bar->sBtnAlignBottom, AlignEdge::Bottom}};
    for (const auto &[button, edge] : edges)
        connect(button, &QAbstractButton::clicked, this, [this, edge = edge] { align(edge); });
    connect(bar->sBtnDistributeH, &QAbstractButton::clicked, this, [this] { distribute(Qt::Horizontal); });
    connect(bar->sBtnDistributeV, &QAbstractButton::clicked, this, [this] { distribute(Qt::Vertical); });
    connect(bar->sZoom, &QComboBox::activated, this, [this, view, bar](int index) {
        const double z = bar->sZoom->itemData(index).toDouble();
        // A zoom item with data of zero or less stands for fitting the card to the view.
        if (z <= 0)
            view->setFit(true);
        else
            view->setZoom(z);
        bar->showZoom(view->zoom(), view->fits());
    });
    connect(view, &CardCanvas::zoomChanged, this, [this, view, bar] {
        bar->showZoom(view->zoom(), view->fits());
        // The handles keep their screen size and follow the card's new place.
        SelectionTool &tool = designer_.sort1();
        // The handles are redrawn only when they are shown, so a zoom never brings back hidden
        // ones.
        if (tool.handlesVisible())
            tool.showHandles();
        refreshOverlay();
    });
    // The scroll bars move the card under the handles.
    for (QScrollBar *sb : {view->horizontalBar(), view->verticalBar()})
        connect(sb, &QScrollBar::valueChanged, this, [this] {
            if (designer_.sort1().handlesVisible())
                designer_.sort1().showHandles();
        });
    // safeMargin() reads this checkbox, so the overlay is drawn again when it changes.
    connect(form.sPanel7->scMargines, &QCheckBox::toggled, this, [this] { refreshOverlay(); });
    connect(&designer_.document(), &CardDocument::changed, this, [this] { refreshOverlay(); });
    refreshOverlay();
}

CardCanvas &DesignAids::canvas() const
{
    return *designer_.form().ScrollBox1;
}

double DesignAids::tolerance() const
{
    // Snapping reach in card units: at a zoom of 2.0, 5 screen pixels become 2.5 card units.
    return kSnapPixels / canvas().zoom();
}

int DesignAids::safeMargin() const
{
    // 30 tenths of a millimetre (3 mm) in card units, or nothing when the margin checkbox is off.
    return designer_.form().sPanel7->scMargines->isChecked() ? units::fromTenthsMm(kSafeMarginTenthsMm) : 0;
}

QList<Element *> DesignAids::selection() const
{
    // A group takes precedence; otherwise the current element alone, and only if it is selectable.
    if (isGroup())
        return group_;
    Element *e = designer_.currentElement();
    return selectable(e) ? QList<Element *>{e} : QList<Element *>{};
}

void DesignAids::dropGroup()
{
    // Nothing is redrawn when there was no group to forget.
    if (group_.isEmpty())
        return;
    group_.clear();
    refreshOverlay();
}

void DesignAids::setSelection(const QList<Element *> &elements)
{
    QList<Element *> chosen;
    // Duplicates and elements that cannot be selected are dropped, and the order is kept, so the
    // first one stays first.
    for (Element *e : elements)
        if (selectable(e) && !chosen.contains(e))
            chosen.append(e);
    // The old group is cleared first, so a one-element result never leaves a stale group behind.
    group_.clear();
    if (chosen.isEmpty()) {
        designer_.letGo();
    } else {
        // The first element becomes the designer's current one and fills the panels, whether or
        // not a group follows.
        designer_.select(chosen.first());
        designer_.sort1().setActive(true);
        designer_.sort1().setSelectControl(chosen.first());
        designer_.refreshFields(true);
        // Handles are shown for one element only; a group is drawn through the overlay instead.
        if (chosen.size() == 1)
            designer_.sort1().showHandles();
        else
            group_ = chosen;
    }
    refreshOverlay();
}

void DesignAids::selectAll()
{
    QList<Element *> all;
    // Elements are taken in stacking order, so the first of them drives the panels.
    for (Element *e : designer_.card().stacking())
        if (selectable(e))
            all.append(e);
    setSelection(all);
}

void DesignAids::toggle(Element *element)
{
    // Working from selection() means a Shift+click beside a lone current element makes a group of
    // two, and removing the last one lets go.
    QList<Element *> now = selection();
    if (now.contains(element))
        now.removeOne(element);
    else
        now.append(element);
    setSelection(now);
}

void DesignAids::refreshOverlay()
{
    CardCanvas::Overlay o;
    if (isGroup()) {
        for (const Element *e : group_)
            o.selected.append(e->rect());
        // While a band is being dragged, the group's bounding box is left out and only each
        // element's outline is drawn.
        if (gesture_ != Gesture::Band)
            o.group = boundsOf(group_);
    }
    o.band = gesture_ == Gesture::Band ? band_ : QRect();
    o.guides = guides_;
    o.safeMargin = safeMargin();
    canvas().setOverlay(o);
}

void DesignAids::snapFor(const QList<const Element *> &moving)
{
    // The moving elements are left out of the targets, so a box never snaps to itself.
    snapper_.collect(designer_.card(), moving, safeMargin());
    snapReady_ = true;
}

QPoint DesignAids::snapMove(const QRect &box)
{
    if (!designer_.form().snappingOn())
        return box.topLeft();
    // A drag or resize started by the selection tool collects its targets here on its first step,
    // using the tool's control.
    if (!snapReady_)
        if (const Element *e = designer_.sort1().selectControl())
            snapFor({e});
    const Snapper::Result r = snapper_.snapBox(QRectF(box), tolerance());
    guides_ = r.guides;
    refreshOverlay();
    return box.topLeft() + rounded(r.shift);
}

QPoint DesignAids::snapResize(QPoint point, int handle)
{
    if (!designer_.form().snappingOn())
        return point;
    if (!snapReady_)
        if (const Element *e = designer_.sort1().selectControl())
            snapFor({e});
    // Handles run clockwise from 0 at the top-left: 1 and 5 (top and bottom) never snap x, and 3
    // and 7 (left and right) never snap y.
    const bool x = handle != 1 && handle != 5, y = handle != 3 && handle != 7;
    const Snapper::Result r = snapper_.snapPoint(QPointF(point), x, y, tolerance());
    guides_ = r.guides;
    refreshOverlay();
    return point + rounded(r.shift);
}

void DesignAids::gestureOver()
{
    // The next gesture collects its targets afresh.
    snapReady_ = false;
    if (!guides_.isEmpty()) {
        guides_.clear();
        refreshOverlay();
    }
}

bool DesignAids::press(QMouseEvent *event, QPoint p)
{
    // Only a plain press while no insert mode is active; other modes and double-clicks are left to
    // the caller.
    if (designer_.mode() != DesignerMode::None || event->type() != QEvent::MouseButtonPress)
        return false;
    const bool left = event->button() == Qt::LeftButton;
    if (isGroup() && left) {
        // Each group handle is hit-tested with one pixel of slack on every side.
        for (int k = 0; k < 8; ++k)
            if (canvas().groupHandle(k).adjusted(-1, -1, 1, 1).contains(event->position().toPoint())) {
                gesture_ = Gesture::Scale;
                designer_.gestureBegun();
                handle_ = k;
                startBox_ = boundsOf(group_);
                start_.clear();
                for (Element *e : group_)
                    start_.append({e, e->rect(), e->kind() == ElementKind::Label ? static_cast<TKLabel *>(e)->font().height : 0});
                return true;
            }
    }
    Element *hit = designer_.elementAt(p);
    if (!selectable(hit))
        return false;
    if (left && (event->modifiers() & Qt::ShiftModifier)) {
        toggle(hit);
        return true;
    }
    if (isGroup() && group_.contains(hit)) {
        if (left) {
            gesture_ = Gesture::Move;
            designer_.gestureBegun();
            from_ = p;
            startBox_ = boundsOf(group_);
            start_.clear();
            for (Element *e : group_)
                start_.append({e, e->rect(), 0});
            // Targets are collected once for the whole move, with the group itself excluded.
            snapFor(QList<const Element *>(group_.cbegin(), group_.cend()));
        }
        return true;  // the right button keeps the group for its menu
    }
    // A press on an element outside the group is not taken, so the caller handles it.
    return false;
}

void DesignAids::beginBand(QPoint p)
{
    gesture_ = Gesture::Band;
    from_ = p;
    // The band stays empty until the first move gives it a size.
    band_ = QRect();
}

void DesignAids::restoreStart()
{
    // Every element gets its start box back, and every label its start font height, before the
    // next step is applied.
    for (const Start &s : start_) {
        s.element->setRect(s.box);
        if (s.element->kind() == ElementKind::Label) {
            auto *label = static_cast<TKLabel *>(s.element);
            CardFont f = label->font();
            f.height = s.fontHeight;
            label->setFont(f);
            label->setRect(s.box);
        }
    }
}

void DesignAids::scaleTo(QPoint p)
{
    const QRect b = startBox_;
    const int k = handle_;
    // The anchor is the corner or edge opposite the dragged handle; leftward and upward handles
    // anchor at the right and bottom.
    const bool leftward = k == 0 || k == 6 || k == 7, upward = k == 0 || k == 1 || k == 2;
    const bool horizontal = k != 1 && k != 5, vertical = k != 3 && k != 7;
    const QPoint anchor(leftward ? b.left() + b.width() : b.left(), upward ? b.top() + b.height() : b.top());
    // Kept at least 1 so an empty box cannot divide by zero.
    const double w0 = std::max(1, b.width()), h0 = std::max(1, b.height());
    const double dx = leftward ? anchor.x() - p.x() : p.x() - anchor.x();
    const double dy = upward ? anchor.y() - p.y() : p.y() - anchor.y();
    // A corner scales by the pointer's reach along the group's diagonal, an edge by its own.
    const double s0 = horizontal && vertical ? (dx * w0 + dy * h0) / (w0 * w0 + h0 * h0) : horizontal ? dx / w0 : dy / h0;
    double s = std::max(0.0, s0);
    // Not below a pixel, and the whole group on the card.
    const Card &card = designer_.card();
    // The shorter side never drops below one unit: with a shortest side of 20, s stays at least
    // 0.05.
    s = std::max(s, 1.0 / std::max(1, std::min(b.width(), b.height())));
    const double roomX = horizontal ? (leftward ? anchor.x() : card.width() - anchor.x()) : card.width();
    const double roomY = vertical ? (upward ? anchor.y() : card.height() - anchor.y()) : card.height();
    // The scale is also capped by the room between the anchor and the card edge: an anchor at
    // x=300 on an 850-wide card with a 100-wide box allows s up to 5.5.
    s = std::min({s, roomX / std::max(1, b.width()), roomY / std::max(1, b.height())});
    const int w = std::max(1, int(std::lround(b.width() * s))), h = std::max(1, int(std::lround(b.height() * s)));
    // An edge handle scales about the middle of the other direction.
    const int l = horizontal ? (leftward ? anchor.x() - w : anchor.x()) : b.left() + (b.width() - w) / 2;
    const int t = vertical ? (upward ? anchor.y() - h : anchor.y()) : b.top() + (b.height() - h) / 2;
    // Scaling always starts from the start boxes, never from the previous step's result.
    restoreStart();
    scaleElements(group_, b, QRect(l, t, w, h));
    for (Element *e : group_)
        e->kind() == ElementKind::Image ? designer_.card().fitPictureInCanvas(*e) : designer_.card().fitInCanvas(*e);
}

bool DesignAids::move(QMouseEvent *event, QPoint p)
{
    switch (gesture_) {
    case Gesture::None: return false;
    case Gesture::Band:
        // Normalised, so dragging up or left still gives a positive size.
        band_ = QRect(from_, p).normalized();
        refreshOverlay();
        return true;
    case Gesture::Scale:
        scaleTo(p);
        designer_.changed();
        return true;
    case Gesture::Move: break;
    }
    QPoint delta = p - from_;
    guides_.clear();
    // Holding Alt suspends snapping; otherwise the start box shifted by delta is snapped, and the
    // snap is folded into delta.
    if (!(event->modifiers() & Qt::AltModifier) && designer_.form().snappingOn()) {
        const Snapper::Result r = snapper_.snapBox(QRectF(startBox_.translated(delta)), tolerance());
        delta += rounded(r.shift);
        guides_ = r.guides;
    }
    // Moving from the start boxes by the whole delta keeps the step from adding to earlier ones.
    restoreStart();
    moveElements(designer_.card(), group_, delta);
    designer_.changed();
    refreshOverlay();
    return true;
}

bool DesignAids::release(QMouseEvent *event, QPoint p)
{
    // Only a left release ends a gesture; other buttons leave it running.
    if (gesture_ == Gesture::None || event->button() != Qt::LeftButton)
        return false;
    const Gesture was = gesture_;
    gesture_ = Gesture::None;
    if (was == Gesture::Band) {
        const QRect band = QRect(from_, p).normalized();
        band_ = QRect();
        // A click is no rectangle: the press has let go already.
        const double z = canvas().zoom();
        // The band must reach 3 screen pixels in width or height: at a zoom of 0.5, that is 6 card
        // units.
        if (band.width() * z >= 3 || band.height() * z >= 3) {
            QList<Element *> inside;
            for (Element *e : designer_.card().stacking())
                if (selectable(e) && band.intersects(e->rect()))
                    inside.append(e);
            // A band that touches nothing keeps the present selection.
            if (!inside.isEmpty())
                setSelection(inside);
        }
        refreshOverlay();
        return true;
    }
    // A move or scale is over: snapping state is dropped and the designer is told the gesture has
    // ended.
    start_.clear();
    guides_.clear();
    snapReady_ = false;
    designer_.gestureEnded();
    refreshOverlay();
    designer_.refreshFields(true);
    return true;
}

void DesignAids::abortGesture()
{
    // Elements stay wherever the last step left them; start_ is cleared without being restored.
    gesture_ = Gesture::None;
    band_ = QRect();
    start_.clear();
    guides_.clear();
    snapReady_ = false;
    designer_.gestureEnded();
    refreshOverlay();
}

void DesignAids::align(AlignEdge edge)
{
    const QList<Element *> chosen = selection();
    if (chosen.isEmpty())
        return;
    designer_.historyController().separateStep();
    // A single element aligns to the card, a group to its own bounding box.
    const QRect to = chosen.size() == 1 ? QRect(QPoint(0, 0), designer_.card().size()) : boundsOf(chosen);
    // alignElements reports whether anything moved; nothing is redrawn when it did not.
    if (alignElements(chosen, edge, to)) {
        for (Element *e : chosen)
            e->kind() == ElementKind::Image ? designer_.card().fitPictureInCanvas(*e) : designer_.card().fitInCanvas(*e);
        designer_.changed();
        designer_.refreshFields(true);
        if (chosen.size() == 1 && designer_.sort1().handlesVisible())
            designer_.sort1().showHandles();
    }
}

void DesignAids::distribute(Qt::Orientation orientation)
{
    if (!isGroup())
        return;
    designer_.historyController().separateStep();
    if (distributeElements(group_, orientation)) {
        designer_.changed();
        designer_.refreshFields(true);
    }
}

bool DesignAids::moveGroup(QPoint by)
{
    if (!isGroup())
        return false;
    // A null result from moveElements means nothing moved, and then no change is reported.
    if (!moveElements(designer_.card(), group_, by).isNull()) {
        designer_.changed();
        designer_.refreshFields(true);
    }
    // True whenever there is a group, so the arrow key is taken even when the move was blocked.
    return true;
}

bool DesignAids::deleteGroup()
{
    if (!isGroup())
        return false;
    // The list is copied and the selection released before removing, so neither the group nor the
    // designer still names a removed element.
    const QList<Element *> doomed = group_;
    group_.clear();
    designer_.letGo();
    for (Element *e : doomed)
        designer_.card().remove(e);
    designer_.changed();
    refreshOverlay();
    return true;
}

void DesignAids::zoomIn()
{
    const double z = canvas().zoom();
    // The steps are in percent, ascending; the first one above the present zoom is used, and at
    // the top step nothing changes.
    for (int step : AlignBar::kZoomSteps)
        if (step / 100.0 > z + 1e-6) {
            canvas().setZoom(step / 100.0);
            return;
        }
}

void DesignAids::zoomOut()
{
    const double z = canvas().zoom();
    // The same walk in reverse finds the largest step below the present zoom.
    for (auto it = AlignBar::kZoomSteps.rbegin(); it != AlignBar::kZoomSteps.rend(); ++it)
        if (*it / 100.0 < z - 1e-6) {
            canvas().setZoom(*it / 100.0);
            return;
        }
}

void DesignAids::zoomReset()
{
    canvas().setZoom(1.0);
    // Leaving fit mode here, and showing 100% at once, keeps the zoom combo in step with the view.
    canvas().setFit(false);
    designer_.form().sAlignBar->showZoom(1.0, false);
}
}  // namespace tessaly
