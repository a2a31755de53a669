/*
 * Draws the program's clip art and card backgrounds with QPainter and writes each one as a file
 * under a given asset directory. Each picture is a function that takes a painter and the size to
 * fill, so one drawing can serve several outputs: the phone, envelope, pin and star go out both as
 * JPEG and as a metafile. The registered command walks a fixed list of file, drawing and size,
 * makes the subfolder, renders through raster for .jpg or .bmp and through metafile for .emf, then
 * writes the bytes. The first IoError ends the run with status 1, so files earlier in the list
 * stay written.
 */
#include "BatchCommand.h"

#include "platform/core/FileIo.h"
#include "platform/core/IoError.h"
#include "platform/metafile/EmfGenerator.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>

#include <cmath>
#include <functional>

// The clip art and backgrounds shipped beside the program, drawn here so that every picture
// can be made again and changed in code.
namespace {
using Draw = std::function<void(QPainter &, QSizeF)>;

// The heart starts at its bottom tip, centred at 92% of the height. One cubic climbs the left lobe
// to the notch at 28% of the height, and a mirrored cubic comes back down the right lobe to the
// tip. Control points at -5% and 105% of the width make the lobes bulge a little past r's sides.
QPainterPath heart(QRectF r)
{
    QPainterPath p;
    const qreal w = r.width(), h = r.height(), x = r.left(), y = r.top();
    p.moveTo(x + w / 2, y + h * 0.92);
    p.cubicTo(x - w * 0.05, y + h * 0.55, x + w * 0.05, y + h * 0.05, x + w / 2, y + h * 0.28);
    p.cubicTo(x + w * 0.95, y + h * 0.05, x + w * 1.05, y + h * 0.55, x + w / 2, y + h * 0.92);
    return p;
}

// Alternates the outer and inner radius over 2 * points vertices, starting straight up at -pi/2
// and stepping pi/points. Example: with points 5 there are 10 vertices 36 degrees apart, and the
// even indexes, on the outer radius, are the tips.
QPolygonF star(QPointF c, qreal outer, qreal inner, int points)
{
    QPolygonF poly;
    for (int i = 0; i < points * 2; ++i) {
        const qreal a = -M_PI / 2 + i * M_PI / points;
        const qreal r = i % 2 ? inner : outer;
        poly << c + QPointF(std::cos(a) * r, std::sin(a) * r);
    }
    return poly;
}

void phone(QPainter &p, QSizeF s)
{
    // u is one hundredth of the width, and y coordinates use it too, so these drawings fill only a
    // square size; every clip art entry in the list is square.
    const qreal u = s.width() / 100;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 110, 180));
    // A 92-unit disc leaves a 4-unit margin on each side, the same base as the envelope, pin and
    // globe.
    p.drawEllipse(QRectF(4 * u, 4 * u, 92 * u, 92 * u));
    QPainterPath h;
    h.moveTo(32 * u, 24 * u);
    h.lineTo(42 * u, 22 * u);
    h.lineTo(48 * u, 38 * u);
    h.lineTo(41 * u, 44 * u);
    h.cubicTo(45 * u, 54 * u, 50 * u, 60 * u, 58 * u, 63 * u);
    h.lineTo(64 * u, 56 * u);
    h.lineTo(79 * u, 62 * u);
    h.lineTo(77 * u, 72 * u);
    // The closing cubic bends back to the starting point and forms the handset's curved back.
    h.cubicTo(60 * u, 82 * u, 22 * u, 50 * u, 32 * u, 24 * u);
    p.setBrush(Qt::white);
    p.drawPath(h);
}

void envelope(QPainter &p, QSizeF s)
{
    const qreal u = s.width() / 100;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(214, 64, 52));
    p.drawEllipse(QRectF(4 * u, 4 * u, 92 * u, 92 * u));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(24 * u, 32 * u, 52 * u, 36 * u));
    // Drawn in the disc's red over the white body, this V reads as the flap.
    p.setPen(QPen(QColor(214, 64, 52), 3 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(26 * u, 34 * u), QPointF(50 * u, 54 * u), QPointF(74 * u, 34 * u)}));
}

void pin(QPainter &p, QSizeF s)
{
    const qreal u = s.width() / 100;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(46, 150, 90));
    p.drawEllipse(QRectF(4 * u, 4 * u, 92 * u, 92 * u));
    QPainterPath m;
    m.moveTo(50 * u, 82 * u);
    // A teardrop from the tip at 82 units up over a round top; the smaller disc painted afterwards
    // in the background green makes the hole.
    m.cubicTo(30 * u, 58 * u, 28 * u, 46 * u, 28 * u, 40 * u);
    m.cubicTo(28 * u, 16 * u, 72 * u, 16 * u, 72 * u, 40 * u);
    m.cubicTo(72 * u, 46 * u, 70 * u, 58 * u, 50 * u, 82 * u);
    p.setBrush(Qt::white);
    p.drawPath(m);
    p.setBrush(QColor(46, 150, 90));
    p.drawEllipse(QPointF(50 * u, 40 * u), 9 * u, 9 * u);
}

void globe(QPainter &p, QSizeF s)
{
    const qreal u = s.width() / 100;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 70, 160));
    p.drawEllipse(QRectF(4 * u, 4 * u, 92 * u, 92 * u));
    p.setPen(QPen(Qt::white, 3 * u));
    p.setBrush(Qt::NoBrush);
    const QRectF g(24 * u, 24 * u, 52 * u, 52 * u);
    p.drawEllipse(g);
    // Narrowing the circle by 14 units on each side gives a meridian.
    p.drawEllipse(g.adjusted(14 * u, 0, -14 * u, 0));
    p.drawLine(QPointF(50 * u, 24 * u), QPointF(50 * u, 76 * u));
    p.drawLine(QPointF(24 * u, 50 * u), QPointF(76 * u, 50 * u));
    // The off-centre parallels are shortened to 28..72 to stay near the circle: at 13 units from
    // the centre of a radius-26 circle, the half chord is sqrt(26² - 13²), about 22.5, which gives
    // 27.5..72.5.
    p.drawLine(QPointF(28 * u, 37 * u), QPointF(72 * u, 37 * u));
    p.drawLine(QPointF(28 * u, 63 * u), QPointF(72 * u, 63 * u));
}

void leaf(QPainter &p, QSizeF s)
{
    const qreal u = s.width() / 100;
    QPainterPath l;
    l.moveTo(18 * u, 86 * u);
    l.cubicTo(10 * u, 40 * u, 40 * u, 12 * u, 88 * u, 10 * u);
    l.cubicTo(88 * u, 60 * u, 60 * u, 90 * u, 18 * u, 86 * u);
    QLinearGradient g(QPointF(18 * u, 86 * u), QPointF(88 * u, 10 * u));
    g.setColorAt(0, QColor(40, 120, 40));
    g.setColorAt(1, QColor(150, 200, 70));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(l);
    p.setPen(QPen(QColor(230, 245, 210), 2.5 * u, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(18 * u, 86 * u), QPointF(74 * u, 26 * u));
    for (int i = 1; i <= 4; ++i) {
        // The points step 11 right and 11.8 up from the base, which matches the midrib's slope of
        // 60/56. The last one, at i = 4, is (62, 38.8); each sends out two short veins.
        const QPointF a(18 * u + i * 11 * u, 86 * u - i * 11.8 * u);
        p.drawLine(a, a + QPointF(-4 * u, -12 * u));
        p.drawLine(a, a + QPointF(12 * u, 4 * u));
    }
}

void starBadge(QPainter &p, QSizeF s)
{
    const qreal u = s.width() / 100;
    // The gradient's centre lies up and left of the star's centre, which puts the light spot
    // off-centre.
    QRadialGradient g(QPointF(44 * u, 40 * u), 50 * u);
    g.setColorAt(0, QColor(255, 226, 110));
    g.setColorAt(1, QColor(225, 150, 20));
    p.setPen(QPen(QColor(170, 100, 10), 2 * u));
    p.setBrush(g);
    // The centre sits at 53 rather than 50 so that the star fits vertically: the top tip is at 53
    // - 46 = 7, and the lower tips are at 53 + 46·sin 54°, about 90.
    p.drawPolygon(star(QPointF(50 * u, 53 * u), 46 * u, 20 * u, 5));
}

void hearts(QPainter &p, QSizeF s)
{
    const qreal u = s.width() / 100;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(230, 80, 110));
    p.drawPath(heart(QRectF(8 * u, 14 * u, 60 * u, 62 * u)));
    p.setBrush(QColor(250, 150, 170));
    // The smaller, lighter heart is drawn second and covers the lower right of the first.
    p.drawPath(heart(QRectF(50 * u, 40 * u, 42 * u, 44 * u)));
}

void gear(QPainter &p, QSizeF s)
{
    const qreal u = s.width() / 100;
    QPainterPath g;
    const int teeth = 10;
    QPolygonF poly;
    for (int i = 0; i < teeth * 4; ++i) {
        const qreal a = i * 2 * M_PI / (teeth * 4);
        // The radius switches every two vertices, so 40 vertices make 10 teeth: i = 0 and 1 lie at
        // 44 units, i = 2 and 3 at 34.
        const qreal r = (i / 2) % 2 ? 34 * u : 44 * u;
        poly << QPointF(50 * u + std::cos(a) * r, 50 * u + std::sin(a) * r);
    }
    g.addPolygon(poly);
    g.closeSubpath();
    g.addEllipse(QPointF(50 * u, 50 * u), 14 * u, 14 * u);
    // With the odd-even rule, the 14-unit circle inside the polygon becomes a hole rather than
    // being filled.
    g.setFillRule(Qt::OddEvenFill);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 100, 115));
    p.drawPath(g);
}

// Backgrounds are drawn for a 340 x 192 card.
void bgWaves(QPainter &p, QSizeF s)
{
    // Everything is measured in fractions of s, so the 680 x 384 files in the list keep the
    // proportions of the card.
    QLinearGradient g(0, 0, 0, s.height());
    g.setColorAt(0, QColor(236, 244, 252));
    g.setColorAt(1, QColor(196, 220, 244));
    p.fillRect(QRectF(QPointF(), s), g);
    const QColor tones[] = {QColor(120, 170, 225, 120), QColor(60, 120, 190, 150), QColor(24, 70, 140, 200)};
    for (int k = 0; k < 3; ++k) {
        QPainterPath w;
        // The three bands sit at 68%, 78% and 88% of the height. Each later one is darker, more
        // opaque and drawn over the ones before, so it looks nearer.
        const qreal base = s.height() * (0.68 + 0.1 * k);
        w.moveTo(0, base);
        // Counted steps: summed fractions fall short of the right edge, which cut the waves off
        // there with a slanted end.
        for (int i = 0; i <= 60; ++i) {
            const qreal x = s.width() * i / 60;
            // k sets both the frequency, at 1.2, 1.5 and 1.8 waves across the width, and the
            // phase, at k radians; the swing is 5% of the height.
            w.lineTo(x, base + std::sin(x / s.width() * 2 * M_PI * (1.2 + 0.3 * k) + k) * s.height() * 0.05);
        }
        w.lineTo(s.width(), s.height());
        w.lineTo(0, s.height());
        w.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(tones[k]);
        p.drawPath(w);
    }
}

void bgPaper(QPainter &p, QSizeF s)
{
    p.fillRect(QRectF(QPointF(), s), QColor(250, 244, 230));
    // A fixed seed makes the speckles fall in the same places on every run.
    QRandomGenerator rng(1234);
    // There is one speckle per 40 square pixels: 680 × 384 / 40 gives 6528.
    for (int i = 0; i < int(s.width() * s.height() / 40); ++i) {
        const QPointF at(rng.bounded(s.width()), rng.bounded(s.height()));
        p.fillRect(QRectF(at, QSizeF(1, 1)), QColor(200, 180, 140, 20 + rng.bounded(40)));
    }
    p.setPen(QPen(QColor(180, 140, 80), s.height() / 150));
    p.setBrush(Qt::NoBrush);
    // Two frames are inset by 5% and 7.5% of the height; at 384 pixels the pen is 2.56 wide.
    const qreal m = s.height() * 0.05;
    p.drawRect(QRectF(m, m, s.width() - 2 * m, s.height() - 2 * m));
    p.drawRect(QRectF(m * 1.5, m * 1.5, s.width() - 3 * m, s.height() - 3 * m));
}

void bgNight(QPainter &p, QSizeF s)
{
    QLinearGradient g(0, 0, s.width(), s.height());
    g.setColorAt(0, QColor(28, 30, 40));
    g.setColorAt(1, QColor(52, 56, 72));
    p.fillRect(QRectF(QPointF(), s), g);
    p.setPen(QPen(QColor(212, 175, 55), s.height() / 100));
    for (int i = 0; i < 5; ++i) {
        // The five gold lines start at 62% to 86% of the width and each rises 0.9 of a height to
        // the right, so the later ones run off the right edge.
        const qreal x = s.width() * (0.62 + i * 0.06);
        p.drawLine(QPointF(x, s.height()), QPointF(x + s.height() * 0.9, 0));
    }
}

void bgLeaves(QPainter &p, QSizeF s)
{
    p.fillRect(QRectF(QPointF(), s), QColor(248, 252, 244));
    const qreal side = s.height() * 0.9;
    for (int i = 0; i < 3; ++i) {
        p.save();
        // All three leaves turn about the same point near the bottom right, at -40, -5 and 30
        // degrees, with opacity 0.55, 0.7 and 0.85. save and restore stop the transforms from
        // adding up.
        p.translate(s.width() - side * 0.55, s.height() - side * 0.7);
        p.rotate(-40 + i * 35);
        p.setOpacity(0.55 + 0.15 * i);
        leaf(p, QSizeF(side * 0.7, side * 0.7));
        p.restore();
    }
    QLinearGradient band(0, 0, s.width(), 0);
    band.setColorAt(0, QColor(110, 170, 70));
    band.setColorAt(1, QColor(110, 170, 70, 0));
    // A strip 3% of the height tall along the top, fading to transparent across 60% of the width.
    p.fillRect(QRectF(0, 0, s.width() * 0.6, s.height() * 0.03), band);
}

void bgDots(QPainter &p, QSizeF s)
{
    p.fillRect(QRectF(QPointF(), s), Qt::white);
    const qreal step = s.height() / 16;
    p.setPen(Qt::NoPen);
    for (qreal y = step / 2; y < s.height(); y += step)
        for (qreal x = step / 2; x < s.width(); x += step) {
            // The dot radius shrinks linearly from the left and reaches zero at x = w / 1.6, which
            // is 62.5% of the width; dots past that point are skipped. The step is 24 pixels at a
            // height of 384.
            const qreal f = qMax(0.0, 1.0 - x / s.width() * 1.6);
            if (f <= 0)
                continue;
            p.setBrush(QColor(230, 90, 40));
            p.drawEllipse(QPointF(x, y), step * 0.42 * f, step * 0.42 * f);
        }
}

QByteArray raster(const Draw &draw, QSize size, const char *format)
{
    // The format has no alpha and the image is filled white, so areas a drawing leaves untouched
    // come out white in the JPEG or BMP.
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        draw(p, QSizeF(size));
    }
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    // The format is "JPG" or "BMP" as the caller chose; 90 is the quality argument.
    img.save(&buf, format, 90);
    return bytes;
}

QByteArray metafile(const Draw &draw, QSize size)
{
    tessaly::EmfGenerator emf;
    emf.setSize(size);
    emf.setDescription(QStringLiteral("Tessaly"), QStringLiteral("clip art"));
    QPainter p(&emf);
    draw(p, QSizeF(size));
    // The painting is ended before the generator's bytes are taken.
    p.end();
    return emf.data();
}
}  // namespace

static BatchCommandRegistration reg(
    QStringLiteral("clipart"),
    {QStringLiteral("clipart ASSETDIR   draws the shipped clip art and backgrounds into ASSETDIR/clipart and ASSETDIR/backgrounds"),
     [](const QStringList &args) {
         if (args.size() != 1) {
             batchError(QStringLiteral("usage: clipart ASSETDIR"));
             return 2;
         }
         const QDir root(args[0]);
         struct Item {
             const char *file;
             Draw draw;
             QSize size;
         };
         // The extension decides the output: .emf goes through metafile, .bmp and .jpg through
         // raster.
         const QList<Item> items = {
             {"clipart/telefon.jpg", phone, {160, 160}},       {"clipart/koperta.jpg", envelope, {160, 160}},
             {"clipart/pinezka.jpg", pin, {160, 160}},         {"clipart/globus.jpg", globe, {160, 160}},
             {"clipart/lisc.jpg", leaf, {200, 200}},           {"clipart/gwiazda.jpg", starBadge, {160, 160}},
             {"clipart/serca.jpg", hearts, {160, 160}},        {"clipart/zebatka.bmp", gear, {96, 96}},
             {"clipart/telefon.emf", phone, {100, 100}},       {"clipart/koperta.emf", envelope, {100, 100}},
             {"clipart/pinezka.emf", pin, {100, 100}},         {"clipart/gwiazda.emf", starBadge, {100, 100}},
             {"backgrounds/fale.jpg", bgWaves, {680, 384}},     {"backgrounds/papier.jpg", bgPaper, {680, 384}},
             {"backgrounds/noc.jpg", bgNight, {680, 384}},      {"backgrounds/liscie.jpg", bgLeaves, {680, 384}},
             {"backgrounds/kropki.jpg", bgDots, {680, 384}},
         };
         try {
             for (const Item &it : items) {
                 const QString name = QLatin1String(it.file);
                 // Creates the clipart and backgrounds folders under ASSETDIR as needed; a
                 // relative ASSETDIR is taken against the working directory.
                 QDir().mkpath(QFileInfo(root.filePath(name)).absolutePath());
                 QByteArray bytes;
                 if (name.endsWith(QLatin1String(".emf")))
                     bytes = metafile(it.draw, it.size);
                 else
                     bytes = raster(it.draw, it.size, name.endsWith(QLatin1String(".bmp")) ? "BMP" : "JPG");
                 tessaly::writeFileAtomic(root.filePath(name), bytes);
             }
         } catch (const tessaly::IoError &e) {
             batchError(e.text());
             return 1;
         }
         return 0;
     }});
