/*
 * Paints a rounded, shaded bar whose fill width and percentage text both follow value_ within
 * min_..max_. setValue compares the new width and percentage with the last ones shown, kept in
 * shownLength_ and shownPercent_, and repaints at once only when either changes. setRange resets
 * those values to the new scale.
 */
#include "platform/widgets/ProgressBar.h"

#include <QLinearGradient>
#include <QPainter>
#include <cmath>

namespace tessaly {
ProgressBar::ProgressBar(QWidget *parent) : QWidget(parent)
{
    textFont_.setFamily(QStringLiteral("Arial"));
    textFont_.setPixelSize(12);
    textFont_.setBold(true);
}

void ProgressBar::setRange(int min, int max)
{
    min_ = min;
    // max stays at least min + 1, so percent and drawnLength never divide by zero: setRange(5, 5)
    // gives 5..6.
    max_ = qMax(min + 1, max);
    value_ = qBound(min_, value_, max_);
    shownLength_ = drawnLength();
    shownPercent_ = percent();
    update();
}

int ProgressBar::percent() const
{
    // Range 0..3 with value 2 gives 66.67, rounded to 67.
    return int(std::lround(double(value_ - min_) * 100.0 / double(max_ - min_)));
}

int ProgressBar::drawnLength() const
{
    const int inner = qMax(0, width() - 4);
    // The fill is inset 2 pixels per side, the product is taken in 64 bits, and the division
    // truncates: width 204, range 0..1000, value 333 gives 66 pixels.
    return int(qint64(value_ - min_) * inner / (max_ - min_));
}

void ProgressBar::setValue(int value)
{
    value = qBound(min_, value, max_);
    // Returning here means setting the maximum again does not raise done() a second time.
    if (value == value_)
        return;
    value_ = value;
    const int length = drawnLength();
    const int pct = percent();
    if (length != shownLength_ || pct != shownPercent_) {
        shownLength_ = length;
        shownPercent_ = pct;
        ++redraws_;
        // Callers may be inside a loop that processes no events: paint now.
        if (isVisible())
            repaint();
    }
    if (value_ == max_)
        emit done();
}

void ProgressBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // Rounded, lit from above: a cylinder seen from the side.
    QLinearGradient backShade(0, 0, 0, height());
    backShade.setColorAt(0, back_.darker(112));
    backShade.setColorAt(0.35, back_);
    backShade.setColorAt(1, back_.darker(118));
    p.setPen(QPen(QColor(120, 120, 120), 1));
    p.setBrush(backShade);
    p.drawRoundedRect(frame, 4, 4);

    const int length = drawnLength();
    if (length > 0) {
        const QRectF fill(2, 2, length, height() - 4);
        QLinearGradient shade(0, fill.top(), 0, fill.bottom());
        shade.setColorAt(0, bar_.lighter(150));
        shade.setColorAt(0.4, bar_.lighter(115));
        shade.setColorAt(0.55, bar_);
        shade.setColorAt(1, bar_.darker(150));
        p.setPen(Qt::NoPen);
        p.setBrush(shade);
        p.drawRoundedRect(fill, 3, 3);
    }
    p.setFont(textFont_);
    // A thin dark rim keeps the silver text readable on white and on the bar.
    p.setPen(QColor(80, 80, 80, 140));
    p.drawText(rect().translated(1, 1), Qt::AlignCenter, text());
    p.setPen(textColor_);
    p.drawText(rect(), Qt::AlignCenter, text());
}
}  // namespace tessaly
