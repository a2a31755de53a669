/*
 * Paints the program's button pictures by code instead of loading image files. glyphPixmap makes a
 * transparent pixmap at the screen's pixel ratio, scales the painter so a 16×16 grid fills it, and
 * hands it to draw, which picks the picture by its Glyph value and calls small helpers for the
 * shared shapes. The helpers set pen, brush and font on the shared painter and leave them set, so
 * each case sets what it needs before drawing. greyedPixmap makes the pale, translucent copy shown
 * for an off toggle or a disabled button.
 */
#include "platform/widgets/Glyphs.h"

#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace tessaly {
namespace {
const QColor kInk(40, 44, 52);
const QColor kBlue(33, 110, 190);
const QColor kGreen(46, 150, 70);
const QColor kRed(204, 52, 45);
const QColor kGold(232, 170, 40);
const QColor kPaper(252, 252, 248);

// Coordinates such as 1.5 put the 1-pixel pen on pixel centres, so the edge stays sharp with
// antialiasing.
void card(QPainter &p, const QRectF &r, const QColor &edge = kInk)
{
    p.setPen(QPen(edge, 1));
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, Qt::white);
    g.setColorAt(1, QColor(226, 232, 240));
    p.setBrush(g);
    p.drawRoundedRect(r, 1.5, 1.5);
}

// The arrowhead is a filled triangle at 'to' with arms 3.6 long at 0.6 radians either side of the
// shaft. From (10, 6) to (10, 1.5) the angle is -π/2, and the head's corners come out at about
// (12.0, 4.5) and (8.0, 4.5), pointing up.
void arrow(QPainter &p, QPointF from, QPointF to, const QColor &c, qreal width = 1.8)
{
    p.setPen(QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(from, to);
    const qreal a = qAtan2(to.y() - from.y(), to.x() - from.x());
    const qreal head = 3.6;
    QPainterPath path;
    path.moveTo(to);
    path.lineTo(to - QPointF(head * qCos(a - 0.6), head * qSin(a - 0.6)));
    path.lineTo(to - QPointF(head * qCos(a + 0.6), head * qSin(a + 0.6)));
    path.closeSubpath();
    p.setBrush(c);
    p.drawPath(path);
}

void letter(QPainter &p, const QString &s, const QRectF &r, bool bold, bool italic, bool underline,
            const QColor &c = kInk)
{
    QFont f(QStringLiteral("DejaVu Serif"));
    // The font's pixel size is the rectangle's height, truncated, so a 14-high box gives a
    // 14-pixel letter.
    f.setPixelSize(int(r.height()));
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    p.setFont(f);
    p.setPen(c);
    p.drawText(r, Qt::AlignCenter, s);
}

// Four strokes 12, 8, 12 and 6 wide at y 3.5, 6.5, 9.5 and 12.5, in a column from x 2 to 14:
// left-aligned lines start at 2, centred ones at 8 - w/2 (an 8-wide line starts at 4),
// right-aligned ones end at 14.
void lines(QPainter &p, Qt::Alignment align)
{
    p.setPen(QPen(kInk, 1.6, Qt::SolidLine, Qt::FlatCap));
    const qreal widths[] = {12, 8, 12, 6};
    for (int i = 0; i < 4; ++i) {
        const qreal w = widths[i], y = 3.5 + i * 3;
        qreal x = 2;
        if (align == Qt::AlignHCenter)
            x = 8 - w / 2;
        else if (align == Qt::AlignRight)
            x = 14 - w;
        p.drawLine(QPointF(x, y), QPointF(x + w, y));
    }
}

void shadowDirection(QPainter &p, int dx, int dy)
{
    // A letter with its shadow cast in the button's direction.
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    const QRectF r(2, 2, 12, 12);
    p.setPen(QColor(150, 150, 150));
    // The grey copy moves 2 pixels per unit of direction and is drawn first, so the blue letter
    // covers it; for (1, 1) it sits at (4, 4).
    p.drawText(r.translated(dx * 2, dy * 2), Qt::AlignCenter, QStringLiteral("A"));
    p.setPen(kBlue);
    p.drawText(r, Qt::AlignCenter, QStringLiteral("A"));
}

void stack(QPainter &p, bool toFront)
{
    // The blue square is the element being moved: drawn last when it goes to the front,
    // first (so the grey one covers it) when it goes to the back.
    const QRectF blue(5.5, 5.5, 9, 9), grey(1.5, 1.5, 9, 9);
    p.setPen(QPen(kInk, 1));
    if (toFront) {
        p.setBrush(QColor(190, 196, 206));
        p.drawRect(grey);
        p.setBrush(kBlue);
        p.drawRect(blue);
    } else {
        p.setBrush(kBlue);
        p.drawRect(blue);
        p.setBrush(QColor(190, 196, 206));
        p.drawRect(grey);
    }
}

// The hills and the sun are placed by fractions of the rectangle, so the same landscape fits any
// box; only the sun's 1.6 radius is fixed.
void picture(QPainter &p, const QRectF &r)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(170, 214, 246));
    p.drawRect(r);
    QPainterPath hills;
    hills.moveTo(r.left(), r.bottom());
    hills.lineTo(r.left() + r.width() * 0.35, r.top() + r.height() * 0.45);
    hills.lineTo(r.left() + r.width() * 0.6, r.top() + r.height() * 0.75);
    hills.lineTo(r.left() + r.width() * 0.78, r.top() + r.height() * 0.55);
    hills.lineTo(r.right(), r.bottom());
    hills.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    p.drawPath(hills);
    p.setBrush(kGold);
    p.drawEllipse(QPointF(r.right() - r.width() * 0.22, r.top() + r.height() * 0.28), 1.6, 1.6);
}

void gear(QPainter &p)
{
    QPainterPath path;
    const QPointF c(8, 8);
    // Sixteen points at π/8 steps, alternating between radius 7.2 and 5.4, give eight teeth around
    // (8, 8).
    for (int i = 0; i < 16; ++i) {
        const qreal a = i * M_PI / 8;
        const qreal r = (i % 2 == 0) ? 7.2 : 5.4;
        const QPointF pt = c + QPointF(r * qCos(a), r * qSin(a));
        if (i == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    path.closeSubpath();
    // With the odd-even fill rule the added circle cuts a hole through the middle instead of being
    // filled over.
    path.addEllipse(c, 2.3, 2.3);
    path.setFillRule(Qt::OddEvenFill);
    p.setPen(QPen(kInk.darker(120), 0.8));
    p.setBrush(QColor(120, 128, 140));
    p.drawPath(path);
}

// All coordinates are on the 16×16 grid; pictures that share a case differ only by the small
// addition after the common drawing.
void draw(QPainter &p, Glyph g)
{
    switch (g) {
    case Glyph::NewCard:
        card(p, QRectF(1.5, 3.5, 12, 9));
        p.setPen(QPen(kGold.darker(110), 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(13, 1), QPointF(13, 6));
        p.drawLine(QPointF(10.5, 3.5), QPointF(15.5, 3.5));
        break;
    case Glyph::OpenTemplate:
    case Glyph::Folder:
        p.setPen(QPen(QColor(150, 110, 20), 1));
        p.setBrush(QColor(246, 206, 100));
        p.drawRect(QRectF(1.5, 4.5, 13, 9));
        p.setBrush(QColor(252, 226, 140));
        p.drawPolygon(QPolygonF({QPointF(1.5, 13.5), QPointF(4, 7.5), QPointF(15.5, 7.5), QPointF(13, 13.5)}));
        if (g == Glyph::OpenTemplate)
            arrow(p, QPointF(10, 6), QPointF(10, 1.5), kBlue, 1.6);
        break;
    case Glyph::SaveTemplate:
    case Glyph::Save:
        p.setPen(QPen(kInk, 1));
        p.setBrush(kBlue);
        p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 1.5, 1.5);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 1.5, 7, 5));
        p.setBrush(QColor(210, 216, 226));
        p.drawRect(QRectF(3.5, 9.5, 9, 5));
        break;
    case Glyph::Text:
        letter(p, QStringLiteral("T"), QRectF(1, 0, 14, 16), true, false, false, kBlue);
        break;
    case Glyph::Shapes:
        p.setPen(QPen(kInk, 1));
        p.setBrush(kRed);
        p.drawRect(QRectF(1.5, 6.5, 8, 8));
        p.setBrush(kGold);
        p.drawEllipse(QRectF(6.5, 1.5, 8, 8));
        break;
    case Glyph::Picture:
    case Glyph::LoadPicture:
        picture(p, QRectF(1.5, 2.5, 13, 11));
        if (g == Glyph::LoadPicture)
            arrow(p, QPointF(12.5, 15), QPointF(12.5, 9.5), kInk, 1.5);
        break;
    case Glyph::Background:
        picture(p, QRectF(0.5, 0.5, 15, 15));
        card(p, QRectF(4.5, 6.5, 7, 5));
        break;
    case Glyph::PrintPreview:
    case Glyph::Print:
        p.setPen(QPen(kInk, 1));
        p.setBrush(kPaper);
        p.drawRect(QRectF(4.5, 1.5, 7, 5));
        p.setBrush(QColor(150, 158, 170));
        p.drawRoundedRect(QRectF(1.5, 6.5, 13, 6), 1.5, 1.5);
        p.setBrush(kPaper);
        p.drawRect(QRectF(4.5, 10.5, 7, 4));
        if (g == Glyph::PrintPreview) {
            p.setPen(QPen(kBlue, 1.6));
            p.setBrush(QColor(255, 255, 255, 180));
            p.drawEllipse(QPointF(11, 10), 3.2, 3.2);
            p.drawLine(QPointF(13.3, 12.3), QPointF(15.3, 14.8));
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(kGreen);
            p.drawEllipse(QPointF(12.5, 8.5), 0.9, 0.9);
        }
        break;
    case Glyph::Settings:
        gear(p);
        break;
    case Glyph::BringToFront:
        stack(p, true);
        break;
    case Glyph::SendToBack:
        stack(p, false);
        break;
    case Glyph::Bold:
        letter(p, QStringLiteral("B"), QRectF(1, 1, 14, 14), true, false, false);
        break;
    case Glyph::Italic:
        letter(p, QStringLiteral("I"), QRectF(1, 1, 14, 14), false, true, false);
        break;
    case Glyph::Underline:
        letter(p, QStringLiteral("U"), QRectF(1, 0, 14, 13), false, false, false);
        // The underline is a drawn line rather than the font's own, so its height and thickness
        // stay the same whatever font is used.
        p.setPen(QPen(kInk, 1.4));
        p.drawLine(QPointF(3.5, 14.5), QPointF(12.5, 14.5));
        break;
    case Glyph::AlignLeft:
        lines(p, Qt::AlignLeft);
        break;
    case Glyph::AlignCenter:
        lines(p, Qt::AlignHCenter);
        break;
    case Glyph::AlignRight:
        lines(p, Qt::AlignRight);
        break;
    case Glyph::Outline: {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(14);
        f.setBold(true);
        QPainterPath path;
        // addText puts the baseline at y 0; moving the path so its bounding box's centre lands on
        // (8, 8) centres the letter whatever the font's metrics are.
        path.addText(0, 0, f, QStringLiteral("O"));
        const QRectF b = path.boundingRect();
        path.translate(8 - b.center().x(), 8 - b.center().y());
        p.setPen(QPen(kBlue, 1.2));
        p.setBrush(Qt::white);
        p.drawPath(path);
        break;
    }
    case Glyph::ShadowUpLeft: shadowDirection(p, -1, -1); break;
    case Glyph::ShadowUp: shadowDirection(p, 0, -1); break;
    case Glyph::ShadowUpRight: shadowDirection(p, 1, -1); break;
    case Glyph::ShadowLeft: shadowDirection(p, -1, 0); break;
    case Glyph::ShadowRight: shadowDirection(p, 1, 0); break;
    case Glyph::ShadowDownLeft: shadowDirection(p, -1, 1); break;
    case Glyph::ShadowDown: shadowDirection(p, 0, 1); break;
    case Glyph::ShadowDownRight: shadowDirection(p, 1, 1); break;
    case Glyph::Delete:
    case Glyph::Cancel:
    case Glyph::Close:
        p.setPen(QPen(kRed, 2.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
        break;
    case Glyph::Undo:
    case Glyph::Redo: {
        // A hooked arrow turning back (undo) or forward (redo), mirrored about the middle.
        p.save();
        if (g == Glyph::Redo) {
            // Translating by 16 and scaling x by -1 maps x to 16 - x, so the arrow tip at 1.2 ends
            // up at 14.8; restore removes this mirroring afterwards.
            p.translate(16, 0);
            p.scale(-1, 1);
        }
        QPainterPath hook;
        hook.moveTo(4.5, 6.5);
        hook.lineTo(10, 6.5);
        hook.cubicTo(15, 6.5, 15, 13.5, 10, 13.5);
        hook.lineTo(6.5, 13.5);
        p.setPen(QPen(kBlue, 1.9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(hook);
        QPainterPath head;
        head.moveTo(1.2, 6.5);
        head.lineTo(6, 2.6);
        head.lineTo(6, 10.4);
        head.closeSubpath();
        p.setPen(QPen(kBlue, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(kBlue);
        p.drawPath(head);
        p.restore();
        break;
    }
    case Glyph::QrCode: {
        // Three finder squares and a few modules.
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        for (const QPointF &at : {QPointF(1, 1), QPointF(10, 1), QPointF(1, 10)}) {
            // A path's default fill rule is odd-even, so the nested 5, 3 and 1 squares give a dark
            // ring with a dark centre dot.
            QPainterPath finder;
            finder.addRect(QRectF(at, QSizeF(5, 5)));
            finder.addRect(QRectF(at + QPointF(1, 1), QSizeF(3, 3)));
            finder.addRect(QRectF(at + QPointF(2, 2), QSizeF(1, 1)));
            p.drawPath(finder);
        }
        for (const QPointF &at : {QPointF(8, 8), QPointF(10, 10), QPointF(12, 8), QPointF(13, 12), QPointF(9, 13),
                                  QPointF(11, 14), QPointF(7, 2), QPointF(2, 7)})
            p.drawRect(QRectF(at, QSizeF(2, 2)));
        break;
    }
    case Glyph::SaveAs:
        // The disk of "Zapisz" with a pen over its corner: saved under a new name.
        p.setPen(QPen(kInk, 1));
        p.setBrush(kBlue);
        p.drawRoundedRect(QRectF(0.5, 0.5, 11, 11), 1.5, 1.5);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3, 0.5, 6, 4));
        p.setBrush(QColor(210, 216, 226));
        p.drawRect(QRectF(2.5, 7.5, 7, 4));
        p.setBrush(kGold);
        p.drawPolygon(QPolygonF({QPointF(7, 13), QPointF(13, 7), QPointF(15, 9), QPointF(9, 15)}));
        p.setBrush(kInk);
        p.drawPolygon(QPolygonF({QPointF(7, 13), QPointF(9, 15), QPointF(6, 16)}));
        break;
    case Glyph::Check:
        p.setPen(QPen(kGreen, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4)}));
        break;
    case Glyph::Pick:
        p.setPen(QPen(kRed, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(1.5, 4.5, 10, 6));
        arrow(p, QPointF(15, 15), QPointF(9, 9), kInk, 1.5);
        break;
    case Glyph::Help:
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        p.drawEllipse(QRectF(1, 1, 14, 14));
        // A white question mark on the blue disc.
        letter(p, QStringLiteral("?"), QRectF(1, 1, 14, 14), true, false, false, Qt::white);
        break;
    case Glyph::Add:
        p.setPen(QPen(kGreen, 2.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8, 3), QPointF(8, 13));
        p.drawLine(QPointF(3, 8), QPointF(13, 8));
        break;
    case Glyph::Edit:
        p.setPen(QPen(kInk, 1));
        p.setBrush(kGold);
        p.drawPolygon(QPolygonF({QPointF(3, 10.5), QPointF(10.5, 3), QPointF(13, 5.5), QPointF(5.5, 13)}));
        p.setBrush(kInk);
        p.drawPolygon(QPolygonF({QPointF(3, 10.5), QPointF(5.5, 13), QPointF(2, 14)}));
        break;
    case Glyph::Export:
        picture(p, QRectF(1.5, 4.5, 10, 9));
        arrow(p, QPointF(9, 7), QPointF(15, 1.5), kBlue, 1.6);
        break;
    case Glyph::ZoomIn:
    case Glyph::ZoomOut:
        p.setPen(QPen(kInk, 1.6));
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(6.5, 6.5), 4.8, 4.8);
        p.drawLine(QPointF(10, 10), QPointF(14.5, 14.5));
        p.setPen(QPen(kBlue, 1.4));
        p.drawLine(QPointF(4, 6.5), QPointF(9, 6.5));
        // The vertical bar turns the minus sign into a plus for zooming in.
        if (g == Glyph::ZoomIn)
            p.drawLine(QPointF(6.5, 4), QPointF(6.5, 9));
        break;
    }
}
}  // namespace

QPixmap glyphPixmap(Glyph glyph, int size)
{
    // Without an application object the ratio falls back to 1. At ratio 2 a 16-pixel glyph gets
    // 32×32 device pixels, yet reports a 16×16 logical size.
    const qreal dpr = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap pm(QSize(size, size) * dpr);
    pm.setDevicePixelRatio(dpr);
    // A new pixmap's content is undefined, so it is cleared to transparent before drawing.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // A 24-pixel glyph scales the grid by 1.5.
    p.scale(size / 16.0, size / 16.0);
    draw(p, glyph);
    return pm;
}

QPixmap greyedPixmap(const QPixmap &pixmap)
{
    // Non-premultiplied ARGB32 lets colour and alpha be written independently for each pixel.
    QImage img = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = line[x];
            // Lightened grey at reduced opacity: clearly "off" on light and dark skins alike.
            const int grey = 150 + qGray(c) * 90 / 255;
            line[x] = qRgba(grey, grey, grey, qAlpha(c) * 3 / 4);
        }
    }
    QPixmap out = QPixmap::fromImage(img);
    // The copy keeps the source's pixel ratio, so it takes the same logical size as the coloured
    // glyph.
    out.setDevicePixelRatio(pixmap.devicePixelRatio());
    return out;
}
}  // namespace tessaly
