#include "printing/printer/CalibrationPage.h"

#include "platform/core/UiTexts.h"
#include "platform/core/Units.h"

#include <QFont>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace tessaly {
namespace {

// Saves the painter and makes it draw in millimetres with thin black square-ended lines.
void beginMillimetres(QPainter &p, double penWidthMm)
{
    p.save();
    p.scale(units::S / 25.4, units::S / 25.4);
    QPen pen(Qt::black);
    pen.setWidthF(penWidthMm);
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
}
constexpr double kInset = 20.0;  // mm from the edges to the outer crosshairs

// Text in a millimetre painter: fonts have whole pixel sizes, so the text is set ten times
// larger in a tenth-millimetre system to keep its size and spacing exact.
// Returns the height the text took, in millimetres.
double drawTextMm(QPainter &p, const QRectF &mm, int flags, const QString &text, double sizeMm, bool bold = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(int(std::lround(sizeMm * 10)));
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    p.save();
    p.scale(0.1, 0.1);
    p.setFont(f);
    QRectF used;
    p.drawText(QRectF(mm.topLeft() * 10, mm.size() * 10), flags, text, &used);
    p.restore();
    return used.height() / 10;
}

void drawRulers(QPainter &p, QSizeF mm)
{
    const int w = int(std::floor(mm.width())), h = int(std::floor(mm.height()));
    auto tick = [](int i) { return i % 10 == 0 ? 5.0 : i % 5 == 0 ? 3.0 : 1.5; };
    for (int x = 1; x < w; ++x) {
        const double t = tick(x);
        p.drawLine(QPointF(x, 0), QPointF(x, t));
        p.drawLine(QPointF(x, mm.height()), QPointF(x, mm.height() - t));
        if (x % 10 == 0) {
            drawTextMm(p, QRectF(x - 5, 5.3, 10, 3), Qt::AlignHCenter | Qt::AlignTop, QString::number(x), 2.0);
            drawTextMm(p, QRectF(x - 5, mm.height() - 8.3, 10, 3), Qt::AlignHCenter | Qt::AlignBottom, QString::number(x), 2.0);
        }
    }
    for (int y = 1; y < h; ++y) {
        const double t = tick(y);
        p.drawLine(QPointF(0, y), QPointF(t, y));
        p.drawLine(QPointF(mm.width(), y), QPointF(mm.width() - t, y));
        if (y % 10 == 0) {
            drawTextMm(p, QRectF(5.5, y - 1.5, 10, 3), Qt::AlignLeft | Qt::AlignVCenter, QString::number(y), 2.0);
            drawTextMm(p, QRectF(mm.width() - 15.5, y - 1.5, 10, 3), Qt::AlignRight | Qt::AlignVCenter, QString::number(y), 2.0);
        }
    }
}

void drawCrosshair(QPainter &p, QPointF at, double pageWidth)
{
    p.drawLine(at - QPointF(6, 0), at + QPointF(6, 0));
    p.drawLine(at - QPointF(0, 6), at + QPointF(0, 6));
    p.drawEllipse(at, 3.0, 3.0);
    // The label points inwards: on the right half it would run into the ruler and off the page.
    const QString label = QStringLiteral("%1 mm, %2 mm").arg(at.x()).arg(at.y());
    if (at.x() > pageWidth / 2)
        drawTextMm(p, QRectF(at.x() - 43.5, at.y() + 3.5, 40, 3), Qt::AlignRight | Qt::AlignTop, label, 2.5);
    else
        drawTextMm(p, QRectF(at.x() + 3.5, at.y() + 3.5, 40, 3), Qt::AlignLeft | Qt::AlignTop, label, 2.5);
}
}  // namespace

QSizeF paperSizeMm(const Paper &paper)
{
    QSizeF portrait;
    if (paper.type == PaperType::A4) {
        portrait = QSizeF(210.0, 297.0);
    } else if (paper.type == PaperType::Letter) {
        portrait = QSizeF(215.9, 279.4);
    } else {
        const QSizeF s = QSizeF(paper.size) * (25.4 / units::S);
        return s;
    }
    return paper.orientation == Orientation::Landscape ? portrait.transposed() : portrait;
}

QList<QPointF> calibrationCrosshairs(const Paper &paper)
{
    const QSizeF mm = paperSizeMm(paper);
    // The far crosshairs at least 20 mm in, on a whole centimetre.
    const double right = std::floor((mm.width() - kInset) / 10.0) * 10.0;
    const double bottom = std::floor((mm.height() - kInset) / 10.0) * 10.0;
    return {QPointF(kInset, kInset), QPointF(right, kInset), QPointF(kInset, bottom), QPointF(right, bottom)};
}

QStringList calibrationHelpLines()
{
    return {uiText(UiText::CalibrationMeasure), uiText(UiText::CalibrationScale), uiText(UiText::CalibrationOffset),
            uiText(UiText::CalibrationRulers), uiText(UiText::CalibrationAgain)};
}

void drawCalibrationPage(QPainter &p, const Paper &paper, const QString &queue, const Calibration &current)
{
    const QSizeF mm = paperSizeMm(paper);
    beginMillimetres(p, 0.2);
    drawRulers(p, mm);
    const QList<QPointF> marks = calibrationCrosshairs(paper);
    for (const QPointF &at : marks)
        drawCrosshair(p, at, mm.width());

    const double left = kInset + 12, width = mm.width() - 2 * left;
    double y = kInset + 12;
    drawTextMm(p, QRectF(left, y, width, 8), Qt::AlignLeft | Qt::AlignTop, uiText(UiText::CalibrationPageTitle), 5.0, true);
    y += 9;
    const Calibration c = current.clamped();
    const QStringList facts = {
        uiText(UiText::CalibrationPrinter).arg(queue),
        uiText(UiText::CalibrationPrintedWith)
            .arg(c.dx / 10.0, 0, 'f', 1).arg(c.dy / 10.0, 0, 'f', 1).arg(c.sx / 10.0, 0, 'f', 1).arg(c.sy / 10.0, 0, 'f', 1),
        uiText(UiText::CalibrationDistance).arg(marks[1].x() - marks[0].x()).arg(marks[2].y() - marks[0].y()),
        QString(),
    };
    // Paragraphs wrap within the space between the inner crosshairs' texts; an empty one
    // leaves a line free.
    constexpr double kLine = 4.5, kSize = 3.0;
    for (const QString &paragraph : facts + calibrationHelpLines()) {
        const double used = drawTextMm(p, QRectF(left, y, width, 60), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                                       paragraph, kSize);
        y += std::max(kLine, used + kLine - kSize * 1.15);
    }
    p.restore();
}

QList<QPointF> calibrationBackCrosshairs(const Paper &paper, DuplexFlip flip)
{
    const QSizeF mm = paperSizeMm(paper);
    const bool columns = flipMirrorsColumns(flip, paper.size);
    QList<QPointF> out;
    for (const QPointF &at : calibrationCrosshairs(paper))
        out.append(columns ? QPointF(mm.width() - at.x(), at.y()) : QPointF(at.x(), mm.height() - at.y()));
    return out;
}

namespace {
constexpr double kScaleReach = 5.0;  // mm either way from a back crosshair

// Two scales crossing at `at`, ticks every half millimetre, numbered every other millimetre.
// Each quarter around the centre holds the numbers of one half-scale only: left of the centre
// above the arm, right of it below, above the centre on the right, below it on the left.
void drawBackScales(QPainter &p, QPointF at)
{
    p.drawLine(at - QPointF(kScaleReach + 1, 0), at + QPointF(kScaleReach + 1, 0));
    p.drawLine(at - QPointF(0, kScaleReach + 1), at + QPointF(0, kScaleReach + 1));
    for (int half = -2 * int(kScaleReach); half <= 2 * int(kScaleReach); ++half) {
        const double d = half / 2.0, tick = half % 4 == 0 ? 1.4 : half % 2 == 0 ? 1.0 : 0.6;
        const double side = half < 0 ? -1 : 1;
        p.drawLine(at + QPointF(d, 0), at + QPointF(d, side * tick));
        p.drawLine(at + QPointF(0, d), at + QPointF(-side * tick, d));
        if (half % 4 != 0 || half == 0)
            continue;
        const QString n = QString::number(half / 2);
        const double below = half > 0 ? 1.5 : -3.3;
        drawTextMm(p, QRectF(at.x() + d - 2, at.y() + below, 4, 1.8), Qt::AlignHCenter | Qt::AlignVCenter, n, 1.4);
        drawTextMm(p, QRectF(half > 0 ? at.x() - 5.6 : at.x() + 1.6, at.y() + d - 0.9, 4, 1.8),
                   (half > 0 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, n, 1.4);
    }
}
}  // namespace

void drawCalibrationBack(QPainter &p, const Paper &paper, DuplexFlip flip, const Calibration &current)
{
    const QSizeF mm = paperSizeMm(paper);
    beginMillimetres(p, 0.15);
    const QList<QPointF> marks = calibrationBackCrosshairs(paper, flip);
    for (const QPointF &at : marks)
        drawBackScales(p, at);
    const double left = kInset + 12, width = mm.width() - 2 * left;
    double y = kInset + 12;
    drawTextMm(p, QRectF(left, y, width, 8), Qt::AlignLeft | Qt::AlignTop, uiText(UiText::CalibrationBackTitle), 5.0, true);
    y += 9;
    const Calibration c = current.clamped();
    const QString help = uiText(UiText::CalibrationBackHelp).arg(c.bdx / 10.0, 0, 'f', 1).arg(c.bdy / 10.0, 0, 'f', 1);
    drawTextMm(p, QRectF(left, y, width, 60), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, help, 3.0);
    p.restore();
}
}  // namespace tessaly
