/*
 * Builds the splash window: a picture painted once into a pixmap, a version label, a progress bar
 * and a 10 ms timer. Start-up drives the bar to 100 through ramp, which only sets values; once the
 * event loop runs, the timer adds one per tick from 100 up to kBarMaximum, and the bar's done
 * signal stops the timer and hides the window.
 */
#include "app/Tspls.h"

#include "platform/core/AppInfo.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QScreen>
#include <cmath>

namespace tessaly {
namespace {
// Draws one stylised card centred on r and turned by angle degrees; save and restore keep the
// translation and rotation from reaching later drawing.
void drawCard(QPainter &p, const QRectF &r, qreal angle, const QColor &accent, bool lines)
{
    p.save();
    p.translate(r.center());
    p.rotate(angle);
    const QRectF c(-r.width() / 2, -r.height() / 2, r.width(), r.height());
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40));
    // A translucent copy shifted 3 right and 4 down serves as the card's shadow.
    p.drawRoundedRect(c.translated(3, 4), 5, 5);
    QLinearGradient g(c.topLeft(), c.bottomRight());
    g.setColorAt(0, Qt::white);
    g.setColorAt(1, QColor(236, 240, 246));
    p.setBrush(g);
    p.setPen(QPen(QColor(150, 156, 168), 1));
    p.drawRoundedRect(c, 5, 5);
    p.setPen(Qt::NoPen);
    p.setBrush(accent);
    // Accent stripe on the left edge, 8 wide, starting 18% down and 40% of the card's height tall.
    p.drawRect(QRectF(c.left(), c.top() + c.height() * 0.18, 8, c.height() * 0.4));
    if (lines) {
        p.setBrush(QColor(60, 66, 80));
        p.drawRect(QRectF(c.left() + 20, c.top() + 16, c.width() * 0.45, 7));
        p.setBrush(QColor(160, 166, 178));
        for (int i = 0; i < 3; ++i)
            p.drawRect(QRectF(c.left() + 20, c.top() + 34 + i * 9, c.width() * (0.55 - i * 0.1), 3));
        p.setBrush(accent);
        p.drawEllipse(QPointF(c.right() - 22, c.bottom() - 20), 10, 10);
    }
    p.restore();
}

QPixmap splashPicture(QSize size)
{
    // Painted at twice the logical size with a device pixel ratio of 2, so every coordinate below
    // stays in size's logical space while dense screens get sharp pixels.
    const qreal dpr = 2.0;
    QPixmap pm(size * dpr);
    pm.setDevicePixelRatio(dpr);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient bg(0, 0, 0, size.height());
    bg.setColorAt(0, QColor(232, 232, 232));
    bg.setColorAt(1, QColor(206, 206, 206));
    p.fillRect(QRect(QPoint(), size), bg);
    QRadialGradient glow(QPointF(300, 80), 180);
    glow.setColorAt(0, QColor(120, 170, 220, 120));
    glow.setColorAt(1, QColor(120, 170, 220, 0));
    p.fillRect(QRect(QPoint(), size), glow);

    // The second card is drawn last and covers part of the first; only it carries the text lines.
    drawCard(p, QRectF(244, 50, 128, 72), -9, QColor(204, 52, 45), false);
    drawCard(p, QRectF(256, 64, 128, 72), 4, QColor(33, 110, 190), true);

    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(40);
    f.setBold(true);
    p.setFont(f);
    // A dark translucent copy 2 pixels down and right is the title's shadow, drawn before the
    // gradient title goes over it.
    p.setPen(QColor(0, 0, 0, 50));
    p.drawText(QPointF(26, 88), QStringLiteral("Tessaly"));
    QLinearGradient ink(0, 50, 0, 90);
    ink.setColorAt(0, QColor(44, 104, 170));
    ink.setColorAt(1, QColor(18, 52, 98));
    p.setPen(QPen(QBrush(ink), 1));
    p.drawText(QPointF(24, 86), QStringLiteral("Tessaly"));
    f.setPixelSize(12);
    f.setBold(false);
    p.setFont(f);
    p.setPen(QColor(70, 76, 90));
    p.drawText(QPointF(27, 110), QStringLiteral("projektowanie wizytówek"));

    p.setPen(QColor(110, 110, 110));
    f.setPixelSize(10);
    p.setFont(f);
    p.drawText(QRectF(24, 196, 345, 16), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Uruchamianie..."));
    p.setPen(QPen(QColor(180, 180, 180), 1));
    p.drawLine(QPointF(24, 236), QPointF(376, 236));
    p.setPen(QColor(120, 120, 120));
    p.drawText(QRectF(24, 242, 352, 16), Qt::AlignRight | Qt::AlignVCenter, QLatin1String(kAppTitle));
    return pm;
}
}  // namespace

Tspls::Tspls(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    // programWindows finds this window by the name "spls" when language files are applied.
    setObjectName(QStringLiteral("spls"));
    setFixedSize(400, 275);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(218, 218, 218));
    setPalette(pal);
    setAutoFillBackground(true);
    // Without a primary screen the window keeps its default position.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 400, 275);
    Image1->setPixmap(splashPicture(QSize(400, 275)));

    pgb1 = new ProgressBar(this);
    pgb1->setObjectName(QStringLiteral("pgb1"));
    pgb1->setGeometry(24, 160, 345, 25);
    pgb1->setRange(0, kBarMaximum);
    pgb1->setValue(0);
    pgb1->setBarColor(QColor(0, 128, 192));
    pgb1->setBackColor(Qt::white);
    QFont barFont(QStringLiteral("Arial"));
    barFont.setPixelSize(12);
    barFont.setBold(true);
    pgb1->setTextFont(barFont);
    pgb1->setTextColor(QColor(192, 192, 192));
    connect(pgb1, &ProgressBar::done, this, &Tspls::pgb1Done);

    Label1 = new QLabel(QStringLiteral("2.1"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(350, 20, 20, 17);
    QFont versionFont(QStringLiteral("Arial Narrow"));
    versionFont.setPixelSize(15);
    versionFont.setBold(true);
    versionFont.setItalic(true);
    Label1->setFont(versionFont);
    Label1->setStyleSheet(QStringLiteral("color: #808080; background: transparent;"));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Each tick adds one once the bar reaches 100, so the last 50 take about half a second.
    Timer1->setInterval(10);
    connect(Timer1, &QTimer::timeout, this, &Tspls::Timer1Timer);
    Timer1->start();
}

// For from 20: step 5000 gives 20.5, rounded to 20; step 15000 gives 21.5, rounded to 22; step
// 200000 gives 40.
int Tspls::rampValue(int from, int step)
{
    // Default rounding mode: to nearest, halves to the even neighbour.
    return int(std::nearbyint(step / 10000.0 + from));
}

void Tspls::ramp(int from)
{
    // The bound is inclusive, so the last step sets exactly from + 20; start-up's calls from 0 to
    // 80 leave the bar at 100, where the timer takes over.
    for (int i = 0; i <= kRampSteps; ++i)
        pgb1->setValue(rampValue(from, i));
}

void Tspls::Timer1Timer()
{
    const int v = pgb1->value();
    // Below 100 start-up still owns the bar, so the timer waits; at kBarMaximum it stops adding.
    if (v >= 100 && v != kBarMaximum)
        pgb1->setValue(v + 1);
}

void Tspls::pgb1Done()
{
    Timer1->stop();
    hide();
}
}  // namespace tessaly
