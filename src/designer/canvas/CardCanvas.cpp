/*
 * Shows a card either as a widget lying exactly over the card (100 % in the default area) or as a
 * widget filling its area with the card zoomed, centred or scrolled. All placement goes through
 * relayout(), which derives the geometry, the bars and origin_ from zoom_, area_ and the card's
 * size. refit() and setFit() recompute zoom_ first when fit is on, and setZoom() turns fit off.
 * toCard() and toView() read origin_ and zoom_, so they match the screen only after relayout().
 * paintEvent() draws the scaled card, then the screen-only frames and overlay in view pixels.
 */
#include "designer/canvas/CardCanvas.h"

#include "designer/model/Card.h"
#include "designer/render/CardPainter.h"

#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>

namespace tessaly {
namespace {
// Side of each group-handle square in view pixels, centred on its point.
constexpr int kHandle = 5;
// Pixels taken off the area's width and height before fitting, so a fitted card keeps a small gap
// to the area's edge.
constexpr int kFitMargin = 8;
}  // namespace

CardCanvas::CardCanvas(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ScrollBox1"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    hbar_ = new QScrollBar(Qt::Horizontal, this);
    hbar_->setObjectName(QStringLiteral("canvasScrollH"));
    vbar_ = new QScrollBar(Qt::Vertical, this);
    vbar_->setObjectName(QStringLiteral("canvasScrollV"));
    for (QScrollBar *bar : {hbar_, vbar_}) {
        bar->hide();
        bar->setCursor(Qt::ArrowCursor);
        // Every bar change moves origin_, so it lays out again; changes made by relayout() itself
        // are stopped by layingOut_.
        connect(bar, &QScrollBar::valueChanged, this, [this] { relayout(); });
    }
    // Until a card is set, relayout() takes this widget size as the card size.
    resize(kCard90x50Fresh);
}

void CardCanvas::setCard(Card *card)
{
    card_ = card;
    cardChanged();
}

void CardCanvas::setArea(QRect area, QRect defaultArea)
{
    area_ = area;
    defaultArea_ = defaultArea;
    refit();
}

void CardCanvas::refit()
{
    const double before = zoom_;
    if (fit_)
        zoom_ = fitZoom();
    relayout();
    // Only a real change is signalled; the tolerance ignores float noise from recomputing the same
    // fit.
    if (std::abs(before - zoom_) > 1e-9)
        emit zoomChanged(zoom_);
}

void CardCanvas::setZoom(double zoom)
{
    fit_ = false;
    // Example: 10 becomes 8.0 and 0.1 becomes 0.25. A zoom equal to the current one returns at
    // once, with no relayout and no signal.
    zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    if (std::abs(zoom - zoom_) < 1e-9)
        return;
    // The middle of what is shown stays in the middle.
    const QPointF middle = toCard(QPointF(width() / 2.0, height() / 2.0));
    zoom_ = zoom;
    relayout();
    // Scrolls so the kept point lands mid-view, minus any bar on the other side. Example: middle x
    // 100 at zoom 2, width 400, vertical bar 16 gives 200 − 192 = 8. A hidden bar has range 0, so
    // its value clamps to 0.
    hbar_->setValue(int(std::lround(middle.x() * zoom_ - (width() - (vbar_->isVisible() ? vbar_->width() : 0)) / 2.0)));
    vbar_->setValue(int(std::lround(middle.y() * zoom_ - (height() - (hbar_->isVisible() ? hbar_->height() : 0)) / 2.0)));
    emit zoomChanged(zoom_);
}

void CardCanvas::setFit(bool fit)
{
    fit_ = fit;
    // Turning fit off keeps the current zoom.
    if (!fit_)
        return;
    const double z = fitZoom();
    const bool changed = std::abs(z - zoom_) > 1e-9;
    zoom_ = z;
    relayout();
    if (changed)
        emit zoomChanged(zoom_);
}

double CardCanvas::fitZoom() const
{
    // No card, no valid area or a card without size gives 1.0. Example: area 408×208 and card
    // 200×100 give min(400/200, 200/100) = 2.0.
    if (!card_ || !area_.isValid() || card_->width() <= 0 || card_->height() <= 0)
        return 1.0;
    const double z = std::min(double(area_.width() - kFitMargin) / card_->width(),
                              double(area_.height() - kFitMargin) / card_->height());
    return std::clamp(z, kMinZoom, kMaxZoom);
}

bool CardCanvas::plain() const
{
    // Plain means the widget is the card itself; any zoom, or an area other than the default,
    // makes it non-plain.
    return !area_.isValid() || (std::abs(zoom_ - 1.0) < 1e-9 && area_ == defaultArea_);
}

void CardCanvas::relayout()
{
    // setGeometry() calls resizeEvent() and setRange() can move bar values, both of which call
    // back here; the flag stops that recursion.
    if (layingOut_)
        return;
    layingOut_ = true;
    const QSize cardSize = card_ ? card_->size() : size();
    if (plain()) {
        hbar_->hide();
        vbar_->hide();
        origin_ = QPointF(0, 0);
        // Coming back from a zoomed view the card takes its own place again; otherwise whoever
        // placed the canvas (the card's format) decides.
        if (!wasPlain_ && card_)
            setGeometry(QRect(QPoint(card_->canvasLeft, card_->canvasTop), cardSize));
        else if (card_ && size() != cardSize)
            resize(cardSize);
        wasPlain_ = true;
    } else {
        wasPlain_ = false;
        if (geometry() != area_)
            setGeometry(area_);
        const QSizeF shown(cardSize.width() * zoom_, cardSize.height() * zoom_);
        // A bar takes room from the other direction, which may then need its bar too.
        bool needH = shown.width() > width(), needV = shown.height() > height();
        const int bh = hbar_->sizeHint().height(), bw = vbar_->sizeHint().width();
        // Example: view 300×200, bars 16 thick, shown 290×210: height needs a bar, that leaves 284
        // wide, so width needs one too.
        needH = needH || (needV && shown.width() > width() - bw);
        needV = needV || (needH && shown.height() > height() - bh);
        const int viewW = width() - (needV ? bw : 0), viewH = height() - (needH ? bh : 0);
        hbar_->setGeometry(0, height() - bh, viewW, bh);
        vbar_->setGeometry(width() - bw, 0, bw, viewH);
        hbar_->setVisible(needH);
        vbar_->setVisible(needV);
        // The range is the overflow in pixels: shown 500 in a 284-wide view scrolls 0..216.
        hbar_->setRange(0, needH ? int(std::ceil(shown.width())) - viewW : 0);
        vbar_->setRange(0, needV ? int(std::ceil(shown.height())) - viewH : 0);
        hbar_->setPageStep(viewW);
        vbar_->setPageStep(viewH);
        hbar_->setSingleStep(20);
        vbar_->setSingleStep(20);
        // With a bar the card is shifted by its value; without one it is centred on whole pixels,
        // e.g. view 300 and shown 200 give 50.
        origin_ = QPointF(needH ? -hbar_->value() : std::floor((viewW - shown.width()) / 2),
                          needV ? -vbar_->value() : std::floor((viewH - shown.height()) / 2));
    }
    layingOut_ = false;
    update();
}

void CardCanvas::cardChanged() { refit(); }

QPointF CardCanvas::toCard(QPointF p) const
{
    return (p - origin_) / zoom_;
}

QPoint CardCanvas::toCardPoint(QPoint p) const
{
    const QPointF c = toCard(QPointF(p));
    // floor rather than int truncation, so view points left of or above the card give negative
    // units: −0.5 becomes −1, not 0.
    return QPoint(int(std::floor(c.x())), int(std::floor(c.y())));
}

QPointF CardCanvas::toView(QPointF c) const
{
    return c * zoom_ + origin_;
}

QRect CardCanvas::toView(const QRect &box) const
{
    // The far corner is taken one past the box, converted, rounded and stepped back by one. At
    // zoom 2 a box at x 0..9 ends at 19 and the next box starts at 20, so neighbours neither
    // overlap nor leave gaps.
    const QPointF a = toView(QPointF(box.topLeft())), b = toView(QPointF(box.left() + box.width(), box.top() + box.height()));
    return QRect(QPoint(int(std::lround(a.x())), int(std::lround(a.y()))),
                 QPoint(int(std::lround(b.x())) - 1, int(std::lround(b.y())) - 1));
}

void CardCanvas::setOverlay(const Overlay &overlay)
{
    overlay_ = overlay;
    update();
}

QRect CardCanvas::groupHandle(int k) const
{
    if (!overlay_.group.isValid())
        return QRect();
    const QRect g = toView(overlay_.group);
    // r and b are one past the outline's last pixel so the right and bottom handles sit on its
    // outer edge; the points run clockwise from the top-left, matching k.
    const int l = g.left(), t = g.top(), r = g.right() + 1, b = g.bottom() + 1, mx = (l + r) / 2, my = (t + b) / 2;
    const QPoint points[8] = {{l, t}, {mx, t}, {r, t}, {r, my}, {r, b}, {mx, b}, {l, b}, {l, my}};
    return QRect(points[k] - QPoint(kHandle / 2, kHandle / 2), QSize(kHandle, kHandle));
}

void CardCanvas::resizeEvent(QResizeEvent *)
{
    relayout();
}

void CardCanvas::moveEvent(QMoveEvent *)
{
    // Whoever moves the canvas (a template of another format), it keeps the place its view
    // gives it.
    if (!layingOut_ && area_.isValid() && !plain())
        relayout();
}

void CardCanvas::wheelEvent(QWheelEvent *e)
{
    const int steps = e->angleDelta().y();
    if (e->modifiers() & Qt::ControlModifier) {
        // Each Ctrl+wheel event zooms by ×1.25 up or ×0.8 down, whatever the delta's size; 0.8
        // undoes 1.25.
        if (steps != 0)
            setZoom(zoom_ * (steps > 0 ? 1.25 : 0.8));
        e->accept();
        return;
    }
    // Shift or a horizontal delta scrolls sideways; a 120-step wheel notch moves the bar 60
    // pixels.
    QScrollBar *bar = (e->modifiers() & Qt::ShiftModifier) || e->angleDelta().x() != 0 ? hbar_ : vbar_;
    const int delta = e->angleDelta().x() != 0 ? e->angleDelta().x() : steps;
    if (bar->isVisible())
        bar->setValue(bar->value() - delta / 2);
    e->accept();
}

void CardCanvas::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Zoomed, the space around the card takes the window colour; plain, the widget is the card, so
    // it is white.
    if (!plain())
        p.fillRect(rect(), palette().color(QPalette::Window));
    else
        p.fillRect(rect(), Qt::white);
    if (!card_)
        return;
    p.save();
    p.translate(origin_);
    p.scale(zoom_, zoom_);
    p.fillRect(QRectF(0, 0, card_->width(), card_->height()), Qt::white);
    // The clip keeps elements that reach past the card's edge from drawing outside it.
    p.setClipRect(QRectF(0, 0, card_->width(), card_->height()));
    drawCard(p, *card_, QRectF(0, 0, card_->width(), card_->height()));
    p.restore();
    // A text that shows nothing would be lost on the card: the designer frames where it lies,
    // on the screen only (the card's own drawing, which every output uses, has no frame).
    p.setPen(QPen(QColor(128, 128, 128), 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    // In stacking order; the frame is drawn in view pixels so it stays one pixel wide at any zoom.
    for (const Element *e : card_->stacking())
        if (e->visible && e->kind() == ElementKind::Label && showsNoText(static_cast<const TKLabel &>(*e)))
            p.drawRect(toView(pressBox(*e, card_->size())));

    // Drawn only when an inner rectangle remains: margin 30 on a 50-high card is skipped since 60
    // ≥ 50.
    if (const int m = overlay_.safeMargin; m > 0 && 2 * m < std::min(card_->width(), card_->height())) {
        p.setPen(QPen(QColor(0, 150, 200), 1, Qt::DashLine));
        p.drawRect(toView(QRect(m, m, card_->width() - 2 * m, card_->height() - 2 * m)));
    }
    p.setPen(QPen(QColor(30, 110, 230), 1, Qt::DotLine));
    for (const QRect &r : overlay_.selected)
        p.drawRect(toView(r));
    if (overlay_.group.isValid()) {
        p.setPen(QPen(QColor(30, 110, 230), 1, Qt::DashLine));
        p.drawRect(toView(overlay_.group));
        for (int k = 0; k < 8; ++k)
            p.fillRect(groupHandle(k), Qt::black);
    }
    if (overlay_.band.isValid()) {
        p.setPen(QPen(QColor(30, 110, 230), 1));
        p.setBrush(QColor(30, 110, 230, 40));
        p.drawRect(toView(overlay_.band));
        p.setBrush(Qt::NoBrush);
    }
    p.setPen(QPen(QColor(230, 0, 140), 1));
    for (const QLineF &g : overlay_.guides) {
        p.drawLine(QLineF(toView(g.p1()), toView(g.p2())));
        // Counts every guide drawn, across paints, until the caller resets it.
        ++guidesDrawn;
    }
}

}  // namespace tessaly
