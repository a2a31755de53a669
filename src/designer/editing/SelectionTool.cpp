/*
 * Moves and resizes the selected element on the card by pointer, using eight black handle widgets
 * placed on the window around its box. The handles are indexed clockwise from the top-left: 0
 * top-left, 1 top, 2 top-right, 3 right, 4 bottom-right, 5 bottom, 6 bottom-left, 7 left; even
 * indexes are corners. Drag and resize each go through begin, move and end calls, converting
 * global pointer positions to card points through the canvas. Designer callbacks run around each
 * step, and the selection is checked again after them. A cover state hides the handles and
 * remembers whether to show them again.
 */
#include "designer/editing/SelectionTool.h"

#include "designer/canvas/CardCanvas.h"
#include "designer/model/Card.h"

#include <QApplication>

#include <algorithm>
#include <QMouseEvent>
#include <QPainter>

namespace tessaly {
namespace {
class Handle : public QWidget {
public:
    Handle(SelectionTool *tool, int k, QWidget *parent) : QWidget(parent), tool_(tool), k_(k)
    {
        setObjectName(QStringLiteral("Node%1").arg(k));
        resize(SelectionTool::kHandleSize, SelectionTool::kHandleSize);
        // Corners get the diagonal cursor of their direction, top and bottom the vertical one, the
        // sides the horizontal one.
        static const Qt::CursorShape shapes[] = {Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor,
                                                 Qt::SizeHorCursor,   Qt::SizeFDiagCursor, Qt::SizeVerCursor,
                                                 Qt::SizeBDiagCursor, Qt::SizeHorCursor};
        setCursor(shapes[k]);
        hide();
    }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), Qt::black); }
    void mousePressEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton)
            tool_->beginResize(k_, e->globalPosition().toPoint());
    }
    void mouseMoveEvent(QMouseEvent *e) override
    {
        if (tool_->isResizing()) {
            // Holding Alt turns snapping off for this move.
            tool_->snapping = !(e->modifiers() & Qt::AltModifier);
            tool_->resizeTo(e->globalPosition().toPoint());
        }
    }
    void mouseReleaseEvent(QMouseEvent *) override
    {
        if (tool_->isResizing())
            tool_->endResize();
    }

private:
    SelectionTool *tool_;
    int k_;
};

bool isPicture(const Element &e)
{
    return e.kind() == ElementKind::Image || e.kind() == ElementKind::Background;
}
}  // namespace

SelectionTool::SelectionTool(QWidget *window, QWidget *canvas, Card *card, QObject *parent)
    : QObject(parent), window_(window), canvas_(canvas), card_(card)
{
    setObjectName(QStringLiteral("sort1"));
    // The handles are children of the window, not of the canvas; their positions are mapped from
    // canvas to window.
    for (int k = 0; k < 8; ++k)
        handles_[size_t(k)] = new Handle(this, k, window);
}

SelectionTool::~SelectionTool()
{
    // The window may have taken its child handles with it already.
    for (const QPointer<QWidget> &h : handles_)
        delete h.data();
}

QPoint SelectionTool::cardPoint(const QPoint &global) const
{
    // Without a canvas the global point is used as it is.
    if (!canvas_)
        return global;
    const QPoint p = canvas_->mapFromGlobal(global);
    // A CardCanvas maps its view points to card points; any other canvas is taken one to one.
    if (const auto *view = qobject_cast<const CardCanvas *>(canvas_.data()))
        return view->toCardPoint(p);
    return p;
}

void SelectionTool::setActive(bool active)
{
    active_ = active;
    hideHandles();
}

void SelectionTool::setSelectControl(Element *element)
{
    // The background is never held by this tool.
    if (element && element->kind() == ElementKind::Background)
        element = nullptr;
    if (element != selected_) {
        // The element goes back to the designer: no drag or resize of it may continue.
        dragging_ = resizing_ = false;
        resizeHandle_ = -1;
        if (canvas_)
            canvas_->unsetCursor();
    }
    selected_ = element;
    hideHandles();
}

bool SelectionTool::takesPressOn(const Element *element) const
{
    // A press is taken only while the tool is active and only on the element it holds.
    return active_ && selected_ && element == selected_;
}

int SelectionTool::handleAt(QPoint canvasPoint) const
{
    if (!selected_ || !canvas_)
        return -1;
    for (int k = 0; k < 8; ++k) {
        const QWidget *h = handles_[size_t(k)];
        // Only visible handles count, tested in canvas coordinates.
        if (h && h->isVisible()
            && QRect(canvas_->mapFrom(window_, h->pos()), h->size()).contains(canvasPoint))
            return k;
    }
    return -1;
}

bool SelectionTool::handlesVisible() const
{
    return std::any_of(handles_.begin(), handles_.end(), [](const QPointer<QWidget> &h) { return h && h->isVisible(); });
}

void SelectionTool::placeHandles()
{
    if (!selected_ || !canvas_)
        return;
    const QPoint origin = canvas_->mapTo(window_, QPoint(0, 0));
    // The handles keep their size on a zoomed card; they sit on its box as the screen shows it.
    QRect box = selected_->rect();
    if (const auto *view = qobject_cast<const CardCanvas *>(canvas_.data())) {
        box = view->toView(box);
        // Adding 1 before the -1 below puts the far handles at the mapped box's full width and
        // height from its corner.
        box.setSize(box.size() + QSize(1, 1));
    }
    const int l = box.left(), t = box.top(), w = box.width() - 1, h = box.height() - 1;
    const QPoint points[8] = {{l, t},         {l + w / 2, t},     {l + w, t}, {l + w, t + h / 2},
                              {l + w, t + h}, {l + w / 2, t + h}, {l, t + h}, {l, t + h / 2}};
    for (int k = 0; k < 8; ++k)
        if (handles_[size_t(k)])
            handles_[size_t(k)]->move(origin + points[k] - QPoint(2, 2));
}

void SelectionTool::setCovered(bool covered)
{
    if (covered == covered_)
        return;
    if (covered) {
        // Visibility is noted before hiding, because hideHandles clears shownUnderCover_.
        const bool shown = handlesVisible();
        hideHandles();
        covered_ = true;
        shownUnderCover_ = shown;
    } else {
        covered_ = false;
        if (shownUnderCover_)
            showHandles();
    }
}

void SelectionTool::showHandles()
{
    // A show asked for while covered is remembered and happens on uncover.
    if (covered_)
        shownUnderCover_ = true;
    if (!selected_ || covered_)
        return;
    placeHandles();
    // On a zoomed card scrolled aside, handles beyond the view stay hidden.
    const QRect view = canvas_ ? QRect(canvas_->mapTo(window_, QPoint(0, 0)), canvas_->size()).adjusted(-3, -3, 3, 3) : QRect();
    for (const QPointer<QWidget> &h : handles_)
        if (h) {
            h->setVisible(view.isNull() || view.contains(h->geometry().center()));
            h->raise();
        }
}

void SelectionTool::hideHandles()
{
    shownUnderCover_ = false;
    for (const QPointer<QWidget> &h : handles_)
        if (h)
            h->hide();
}

void SelectionTool::beginDrag(const QPoint &global)
{
    if (!selected_)
        return;
    hideHandles();
    if (onBeforeSelect)
        onBeforeSelect(*selected_);
    // A callback may have cleared the selection.
    if (!selected_)
        return;
    dragging_ = true;
    last_ = global;
    if (canvas_)
        grabOffset_ = cardPoint(global) - QPoint(selected_->left, selected_->top);
}

void SelectionTool::dragTo(const QPoint &global)
{
    if (!dragging_ || !selected_ || !card_ || !canvas_)
        return;
    if (onCanMove)
        onCanMove(*selected_);
    if (!selected_)
        return;
    canvas_->setCursor(Qt::SizeAllCursor);
    // Where the pointer holds the element, pushed back onto the card: a drag against an edge
    // and back finds the element under the pointer again. Steps inside the card move it by
    // the pointer's movement.
    QPoint at = cardPoint(global) - grabOffset_;
    if (snapping && snapMove)
        at = snapMove(QRect(at, QSize(selected_->width, selected_->height)));
    // E.g. card 400x300, element 100x50 dragged to (350, -20): left 300, top 0. On an axis where
    // the element is larger than the card, it does not move.
    const int roomX = card_->width() - selected_->width, roomY = card_->height() - selected_->height;
    if (roomX >= 0)
        selected_->left = qBound(0, at.x(), roomX);
    if (roomY >= 0)
        selected_->top = qBound(0, at.y(), roomY);
    last_ = global;
    if (onChanged)
        onChanged();
}

void SelectionTool::endDrag()
{
    if (!dragging_)
        return;
    dragging_ = false;
    if (canvas_)
        canvas_->unsetCursor();
    showHandles();
    if (onEnded)
        onEnded();
}

void SelectionTool::beginResize(int k, const QPoint &global)
{
    if (!selected_ || !active_)
        return;
    showHandles();
    resizing_ = true;
    resizeHandle_ = k;
    last_ = global;
    // A corner keeps the opposite corner where it is.
    const QRect box = selected_->rect();
    // Corners 0 and 6 are on the left, so their anchor is the right edge; 0 and 2 are on top, so
    // theirs is the bottom edge. keptRatioBox uses the anchor only for corners.
    anchor_ = QPoint(k == 0 || k == 6 ? box.left() + box.width() : box.left(),
                     k == 0 || k == 2 ? box.top() + box.height() : box.top());
    // The ratio comes from the current box, or from the picture's own size when it has one.
    ratio_ = box.size();
    if (isPicture(*selected_)) {
        const QSize own = static_cast<const TKImage *>(selected_)->picture.size();
        if (own.width() > 0 && own.height() > 0)
            ratio_ = own;
    }
}

QRect SelectionTool::keptRatioBox(QPoint pointer) const
{
    const int k = resizeHandle_;
    const bool leftward = k == 0 || k == 6, upward = k == 0 || k == 2;
    const qint64 rw = std::max(1, ratio_.width()), rh = std::max(1, ratio_.height());
    const int dx = leftward ? anchor_.x() - pointer.x() : pointer.x() - anchor_.x();
    const int dy = upward ? anchor_.y() - pointer.y() : pointer.y() - anchor_.y();
    // Integer division rounding halves up, with at least 1 in each ratio term, so a zero ratio
    // cannot divide by zero.
    auto heightFor = [&](qint64 w) { return int((w * rh + rw / 2) / rw); };
    auto widthFor = [&](qint64 h) { return int((h * rw + rh / 2) / rh); };
    // The pointer's farther reach decides the size; the other side follows the ratio.
    int w, h;
    // Compares dx/rw with dy/rh by cross-multiplying. E.g. ratio 4:3, anchor (0,0), handle 4,
    // pointer (100,90): 300 < 360, so h is 90 and w is (360+1)/3 = 120.
    if (qint64(dx) * rh >= qint64(dy) * rw) {
        w = dx;
        h = heightFor(w);
    } else {
        h = dy;
        w = widthFor(h);
    }
    // What the card leaves room for beyond the fixed corner.
    const int roomX = leftward ? anchor_.x() : card_->width() - anchor_.x();
    const int roomY = upward ? anchor_.y() : card_->height() - anchor_.y();
    if (w > roomX) {
        w = roomX;
        h = heightFor(w);
    }
    if (h > roomY) {
        h = roomY;
        w = widthFor(h);
    }
    return QRect(leftward ? anchor_.x() - w : anchor_.x(), upward ? anchor_.y() - h : anchor_.y(), w, h);
}

void SelectionTool::resizeTo(const QPoint &global)
{
    if (!resizing_ || !selected_ || !card_ || !canvas_)
        return;
    showHandles();
    if (onCanResize)
        onCanResize(*selected_);
    if (!selected_)
        return;
    QPoint p = cardPoint(global);
    if (snapping && snapResize)
        p = snapResize(p, resizeHandle_);
    const int x = p.x(), y = p.y();
    int left = selected_->left, top = selected_->top;
    int right = left + selected_->width, bottom = top + selected_->height;
    // Even handle indexes are corners.
    const bool corner = resizeHandle_ % 2 == 0;
    const bool keepsRatio = isPicture(*selected_) && static_cast<const TKImage *>(selected_)->proportional;
    if (corner && keepsRatio) {
        const QRect box = keptRatioBox(p);
        left = box.left();
        top = box.top();
        right = left + box.width();
        bottom = top + box.height();
    } else {
        switch (resizeHandle_) {
        case 0: left = x; top = y; break;
        case 1: top = y; break;
        case 2: right = x; top = y; break;
        case 3: right = x; break;
        case 4: right = x; bottom = y; break;
        case 5: bottom = y; break;
        case 6: left = x; bottom = y; break;
        case 7: left = x; break;
        default: break;
        }
    }
    const int w = right - left, h = bottom - top;
    // The box stays as it was, though the pointer is remembered, when it would be empty or
    // inverted or the pointer lies off the card; e.g. dragging handle 3 past the left edge gives w
    // < 1.
    if (w >= 1 && h >= 1 && x >= 0 && x <= card_->width() && y >= 0 && y <= card_->height())
        selected_->setRect(QRect(left, top, w, h));
    last_ = global;
    showHandles();
    if (onChanged)
        onChanged();
}

void SelectionTool::endResize()
{
    // onEnded runs only when a resize was in progress, so a stray release triggers nothing.
    const bool was = resizing_;
    resizing_ = false;
    resizeHandle_ = -1;
    if (was && onEnded)
        onEnded();
}
}  // namespace tessaly
