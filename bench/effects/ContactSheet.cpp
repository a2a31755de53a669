// Draws a photo-like scene through every effect at the middle strength (p = 50) into one
// contact sheet, so the effects can be looked at side by side:
//   effects_contact_sheet OUT.png [P]     (P: another strength than 50)
#include "designer/effects/EffectKind.h"

#include <QFont>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cstdio>
#include <cstdlib>

using namespace tessaly;

namespace {
// Size of the scene and of each cell's image on the sheet.
constexpr int kW = 320, kH = 220;

// Paints a landscape with smooth gradients, hard edges and fine lines, then adds grain, so each
// effect has all of these to work on.
QImage scene()
{
    QImage img(kW, kH, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 130);
    sky.setColorAt(0, QColor(40, 90, 180));
    sky.setColorAt(1, QColor(250, 200, 150));
    // The sky covers the top 130 rows; the hills drawn later cover its lower part.
    p.fillRect(0, 0, kW, 130, sky);
    // A glow centred at (250, 55) with radius 30 fades to fully transparent at the rim, so beyond
    // the disc the 100 x 100 fill leaves the sky unchanged.
    QRadialGradient sun(250, 55, 30);
    sun.setColorAt(0, QColor(255, 250, 210));
    sun.setColorAt(0.6, QColor(255, 220, 120));
    sun.setColorAt(1, QColor(255, 220, 120, 0));
    p.fillRect(200, 5, 100, 100, sun);
    QPainterPath hills;
    hills.moveTo(0, 140);
    hills.cubicTo(60, 70, 120, 150, 180, 100);
    hills.cubicTo(230, 60, 280, 120, kW, 95);
    // Runs down to the bottom corners, so the hill fill reaches the lower edge of the image.
    hills.lineTo(kW, kH);
    hills.lineTo(0, kH);
    QLinearGradient grass(0, 90, 0, kH);
    grass.setColorAt(0, QColor(90, 140, 60));
    grass.setColorAt(1, QColor(30, 70, 25));
    p.fillPath(hills, grass);
    QLinearGradient lake(0, 165, 0, kH);
    lake.setColorAt(0, QColor(70, 120, 170));
    lake.setColorAt(1, QColor(20, 40, 90));
    // The lake covers the bottom 50 rows, drawn after the hills so it lies over them.
    p.fillRect(0, 170, kW, 50, lake);
    // A house with a red roof, windows and a fence: hard edges and fine detail.
    p.fillRect(60, 115, 70, 50, QColor(235, 225, 200));
    p.setBrush(QColor(180, 40, 30));
    // Removes the outline from the roof and the later ellipses; fillRect uses neither pen nor
    // brush.
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygonF({QPointF(52, 117), QPointF(95, 85), QPointF(138, 117)}));
    p.fillRect(72, 128, 14, 14, QColor(60, 80, 120));
    p.fillRect(104, 128, 14, 14, QColor(60, 80, 120));
    p.fillRect(89, 145, 12, 20, QColor(110, 70, 40));
    // Fifteen pickets, x = 140 to 224 in steps of 6, crossed by a 90-pixel rail.
    for (int x = 140; x < 230; x += 6)
        p.fillRect(x, 150, 3, 18, QColor(245, 245, 240));
    p.fillRect(140, 154, 90, 2, QColor(245, 245, 240));
    // A tree.
    p.fillRect(262, 120, 8, 45, QColor(90, 60, 35));
    p.setBrush(QColor(40, 110, 45));
    p.drawEllipse(QPointF(266, 110), 24, 28);
    p.setBrush(QColor(70, 150, 60));
    p.drawEllipse(QPointF(258, 104), 12, 14);
    // Ripples on the lake.
    p.setPen(QPen(QColor(200, 220, 240), 1));
    for (int i = 0; i < 12; ++i)
        p.drawLine(QPointF(20 + i * 25, 180 + (i * 7) % 30), QPointF(35 + i * 25, 180 + (i * 7) % 30));
    // The painter must end before the image is converted for the noise pass.
    p.end();
    Bitmap24 b = Bitmap24::fromImage(img);
    Effect_AddMonoNoise(b, 8);  // film grain
    return b.toImage();
}
}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: effects_contact_sheet OUT.png [P]\n");
        return 2;
    }
    // atoi gives 0 for text that is not a number, so a bad P runs every effect at strength 0.
    const int kStrength = argc == 3 ? std::atoi(argv[2]) : 50;
    constexpr int kColumns = 6, kLabel = 22, kGap = 8;
    const QImage original = scene();
    // The original plus one cell per effect. rows is a ceiling division: 18 cells would make 3
    // rows of 6.
    const int cells = kEffectCount + 1, rows = (cells + kColumns - 1) / kColumns;
    // The width is 8 + 6 x 328 = 1976, and each row takes 220 + 22 + 8 = 250 pixels below an
    // 8-pixel top gap.
    QImage sheet(kGap + kColumns * (kW + kGap), kGap + rows * (kH + kLabel + kGap), QImage::Format_RGB32);
    sheet.fill(QColor(48, 48, 48));
    QPainter p(&sheet);
    QFont font(QStringLiteral("DejaVu Sans"));
    // A pixel size keeps the labels the same height on any screen resolution.
    font.setPixelSize(13);
    p.setFont(font);
    p.setPen(Qt::white);
    for (int i = 0; i < cells; ++i) {
        // Cell 0 shows the untouched original. Cell i shows effect i - 1 applied to a fresh copy,
        // so effects never stack.
        QImage shown = original;
        QString label = QStringLiteral("original");
        if (i > 0) {
            const auto kind = EffectKind(i - 1);
            Bitmap24 b = Bitmap24::fromImage(original);
            applyEffect(b, kind, kStrength);
            shown = b.toImage();
            label = QStringLiteral("%1  %2").arg(i - 1).arg(effectBuiltInText(kind));
        }
        // Cells are placed row by row: cell 7 sits in column 1, row 1, at (336, 258).
        const int x = kGap + (i % kColumns) * (kW + kGap), y = kGap + (i / kColumns) * (kH + kLabel + kGap);
        p.drawImage(x, y, shown);
        p.drawText(QRect(x, y + kH, kW, kLabel), Qt::AlignCenter, label);
    }
    p.end();
    // Exits with 1 when the save fails; wrong arguments gave 2 above, and success gives 0.
    if (!sheet.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
