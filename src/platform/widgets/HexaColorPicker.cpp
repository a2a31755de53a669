/*
 * Draws a hexagonal comb of colour cells above a black-to-white intensity bar, and turns clicks,
 * drags and tooltip requests into colour choices. layoutCells builds the cell list from the widget
 * size at construction and on each resize. paintEvent, cellAt and the tooltip all read that list
 * and the shared radius_. A cell stores only its position, hue and saturation, so its colour is
 * worked out from intensity_ each time, and a new intensity re-colours the comb without a new
 * layout. A click on a cell stores and emits its colour, while a click or drag on the bar changes
 * only intensity_.
 */
#include "platform/widgets/HexaColorPicker.h"

#include "platform/core/UiTexts.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <QtMath>

namespace tessaly {
namespace {
constexpr int kRings = 6;  // rings around the centre cell: 127 cells
constexpr int kBarHeight = 14;

// Six corners at circumradius r, starting at 30 degrees and stepping by 60, which puts corners at
// top and bottom and flat sides at left and right, as the row spacing in layoutCells assumes.
QPainterPath hexagon(const QPointF &c, qreal r)
{
    QPainterPath path;
    for (int i = 0; i < 6; ++i) {
        const qreal a = M_PI / 6 + i * M_PI / 3;  // pointy top
        const QPointF pt = c + QPointF(r * qCos(a), r * qSin(a));
        if (i == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    path.closeSubpath();
    return path;
}
}  // namespace

HexaColorPicker::HexaColorPicker(QWidget *parent) : QWidget(parent)
{
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    layoutCells();
}

void HexaColorPicker::setSelectedColor(const QColor &color)
{
    selected_ = color;
    update();
}

void HexaColorPicker::setIntensity(int value)
{
    intensity_ = qBound(0, value, 255);
    update();
}

QString HexaColorPicker::hintFor(const QColor &c) const
{
    QString s = hintFormat_;
    // Each channel becomes two upper-case hex digits with a leading zero, so (255, 128, 0) gives
    // FF8000 and the default format reads RGB(255, 128, 0), then Hex: #FF8000.
    s.replace(QLatin1String("%hex"), QStringLiteral("%1%2%3").arg(c.red(), 2, 16, QLatin1Char('0'))
                                          .arg(c.green(), 2, 16, QLatin1Char('0'))
                                          .arg(c.blue(), 2, 16, QLatin1Char('0')).toUpper());
    s.replace(QLatin1String("%r"), QString::number(c.red()));
    s.replace(QLatin1String("%g"), QString::number(c.green()));
    s.replace(QLatin1String("%b"), QString::number(c.blue()));
    // The format marks line breaks with a carriage return, which becomes a newline so the tooltip
    // shows separate lines.
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

QRect HexaColorPicker::intensityBar() const
{
    // A strip kBarHeight high, inset 2 pixels at the sides and 1 above the bottom edge;
    // layoutCells keeps the comb's area 4 pixels above it.
    return QRect(2, height() - kBarHeight - 1, width() - 4, kBarHeight);
}

void HexaColorPicker::layoutCells()
{
    cells_.clear();
    const QRectF area(0, 0, width(), qMax(10, height() - kBarHeight - 4));
    // Axial hexagon of kRings rings; width needs (2k+1) cells, height (1.5*2k+2) radii.
    const qreal rByW = area.width() / ((2 * kRings + 1) * qSqrt(3.0));
    // Thirteen rows with centres 1.5 radii apart span 18 radii, plus one radius above and below:
    // 20 in all for kRings 6.
    const qreal rByH = area.height() / (3.0 * kRings + 2.0);
    // The smaller radius keeps the comb inside both dimensions, with 2 as the floor.
    radius_ = qMax(2.0, qMin(rByW, rByH));
    const QPointF centre = area.center();
    for (int q = -kRings; q <= kRings; ++q) {
        // Bounding r this way keeps the third axial coordinate -q-r within the rings too, which
        // gives the hexagonal outline.
        for (int r = qMax(-kRings, -q - kRings); r <= qMin(kRings, -q + kRings); ++r) {
            const qreal x = radius_ * qSqrt(3.0) * (q + r / 2.0);
            const qreal y = radius_ * 1.5 * r;
            // Hex distance from the centre: the centre cell is ring 0 with saturation 0, and the
            // outer ring 6 has full saturation.
            const int ring = (qAbs(q) + qAbs(r) + qAbs(-q - r)) / 2;
            Cell cell;
            cell.centre = centre + QPointF(x, y);
            // y is negated because screen y grows downwards: the cell straight right of the centre
            // gets hue 0 (red), a cell straight above gets 0.25, and negative results wrap into
            // 0..1 below.
            qreal angle = qAtan2(-y, x) / (2 * M_PI);
            if (angle < 0)
                angle += 1;
            cell.hue = angle;
            cell.sat = qreal(ring) / kRings;
            cells_.append(cell);
        }
    }
}

QColor HexaColorPicker::cellColor(const Cell &cell) const
{
    // Every cell shares one value: intensity 128 gives about 0.5, so the unsaturated centre cell
    // is then mid grey.
    return QColor::fromHsvF(float(cell.hue), float(cell.sat), float(intensity_ / 255.0));
}

int HexaColorPicker::cellAt(const QPointF &pos) const
{
    int best = -1;
    // Starting at radius squared means a point farther than one radius from every centre finds no
    // cell and yields -1; the <= lets the later cell win a tie.
    qreal bestDist = radius_ * radius_;
    for (int i = 0; i < cells_.size(); ++i) {
        const QPointF d = cells_[i].centre - pos;
        const qreal dist = d.x() * d.x() + d.y() * d.y();
        if (dist <= bestDist) {
            bestDist = dist;
            best = i;
        }
    }
    return best;
}

QColor HexaColorPicker::colorAt(const QPoint &pos) const
{
    const int i = cellAt(pos);
    return i < 0 ? QColor() : cellColor(cells_[i]);
}

void HexaColorPicker::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor edge = palette().color(QPalette::Dark);
    for (const Cell &cell : cells_) {
        const QColor c = cellColor(cell);
        p.setPen(QPen(edge, 0.6));
        p.setBrush(c);
        p.drawPath(hexagon(cell.centre, radius_ - 0.4));
        // Marks each cell whose colour at the present intensity has the selected RGB, so a new
        // intensity can move the mark to other cells or remove it.
        if (c.rgb() == selected_.rgb()) {
            p.setPen(QPen(Qt::white, 1.6));
            p.setBrush(Qt::NoBrush);
            p.drawPath(hexagon(cell.centre, radius_ - 1.2));
            p.setPen(QPen(Qt::black, 0.8));
            p.drawPath(hexagon(cell.centre, radius_ + 0.2));
        }
    }
    // The intensity bar: black to white, with a marker at the present intensity.
    const QRect bar = intensityBar();
    QLinearGradient g(bar.topLeft(), bar.topRight());
    g.setColorAt(0, Qt::black);
    g.setColorAt(1, Qt::white);
    p.setPen(QPen(edge, 1));
    p.setBrush(g);
    p.drawRect(QRectF(bar).adjusted(0.5, 0.5, -0.5, -0.5));
    // Maps 0 to the bar's left edge and 255 to its last column; mousePressEvent inverts this
    // mapping.
    const qreal x = bar.left() + intensity_ * (bar.width() - 1) / 255.0;
    p.setPen(QPen(QColor(220, 40, 40), 2));
    p.drawLine(QPointF(x, bar.top()), QPointF(x, bar.bottom()));
    if (const QString intensityText_ = intensityText(); !intensityText_.isEmpty()) {
        p.setPen(intensity_ > 128 ? Qt::black : Qt::white);
        QFont f = font();
        f.setPixelSize(qMin(10, bar.height() - 2));
        p.setFont(f);
        // The label sits on the darker or lighter half, away from the marker.
        const QRect half = x > bar.center().x() ? QRect(bar.left(), bar.top(), bar.width() / 2, bar.height())
                                                : QRect(bar.center().x(), bar.top(), bar.width() / 2, bar.height());
        // White text on the dark left half, black on the light right half.
        p.setPen(x > bar.center().x() ? Qt::white : Qt::black);
        p.drawText(half, Qt::AlignCenter, intensityText_);
    }
}

void HexaColorPicker::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pos = event->position().toPoint();
    // The hit area reaches 2 pixels above and below the bar; a click there changes only the
    // intensity and emits nothing.
    if (intensityBar().adjusted(0, -2, 0, 2).contains(pos)) {
        // With a bar 201 wide, a click 100 pixels in gives 100 × 255 / 200 = 127.5, rounded to
        // 128; setIntensity clamps the result.
        setIntensity(int(qRound((pos.x() - intensityBar().left()) * 255.0 / qMax(1, intensityBar().width() - 1))));
        return;
    }
    const QColor c = colorAt(pos);
    if (!c.isValid())
        return;
    selected_ = c;
    update();
    emit colorPicked(c);
}

void HexaColorPicker::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // Only a move with the left button held counts, in a band 6 pixels above and below the bar,
    // wider than the click area.
    if ((event->buttons() & Qt::LeftButton) && intensityBar().adjusted(0, -6, 0, 6).contains(pos))
        setIntensity(int(qRound((pos.x() - intensityBar().left()) * 255.0 / qMax(1, intensityBar().width() - 1))));
}

void HexaColorPicker::resizeEvent(QResizeEvent *)
{
    // The radius and every cell centre depend on the size, so the cells are rebuilt.
    layoutCells();
}

bool HexaColorPicker::event(QEvent *event)
{
    // Consumed here: over a cell the hint for its colour is shown, and anywhere else any tooltip
    // is hidden.
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QColor c = colorAt(help->pos());
        if (c.isValid())
            QToolTip::showText(help->globalPos(), hintFor(c), this);
        else
            QToolTip::hideText();
        return true;
    }
    // The bar's label may come from the interface language, so a repaint reads it again.
    if (event->type() == QEvent::LanguageChange)
        update();
    return QWidget::event(event);
}

QString HexaColorPicker::intensityText() const
{
    return intensityText_.isEmpty() ? uiText(UiText::ColorIntensity) : intensityText_;
}
}  // namespace tessaly
