// One A4 page of ten busy cards: recorded as EMF and played into a 300 dpi image, against
// drawing the same page straight into that image. The counters "vs_direct" (wall time) and
// "vs_direct_cpu" (processor time) are record + play divided by direct drawing, both measured
// in the same iterations.
#include "platform/metafile/EmfGenerator.h"
#include "platform/metafile/MetafileRenderer.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>

namespace {

// The page in 96 dpi units; every card position and size below is in these units before any
// scaling.
const QSize kPage(794, 1123);  // A4 at 96 dpi
// Scale from 96 to 300 dpi, 3.125: the target image is qRound(794 × 3.125) = 2481 by qRound(1123 ×
// 3.125) = 3509 pixels.
const double kScale = 300.0 / 96;

const QImage &photo()
{
    // Built once on first call and then shared by every card, so each later call costs only a
    // reference.
    static const QImage img = [] {
        QImage im(240, 180, QImage::Format_RGB32);
        for (int y = 0; y < im.height(); ++y)
            for (int x = 0; x < im.width(); ++x)
                im.setPixel(x, y, qRgb((x * 255) / 240, (y * 255) / 180, ((x ^ y) * 7) & 255));
        return im;
    }();
    return img;
}

// Fills the shape with 48 bars of a linear colour blend, clipped to the shape's outline, so
// rounded rects and ellipses keep their edges.
void bands(QPainter &p, const QPainterPath &shape, QColor from, QColor to, bool vertical)
{
    // save and restore keep the intersected clip from narrowing everything drawn after this call.
    p.save();
    p.setClipPath(shape, Qt::IntersectClip);
    const QRectF r = shape.boundingRect();
    const int n = 48;
    for (int i = 0; i < n; ++i) {
        // t runs from 0 for the first band to exactly 1 for the last, so the last band takes the
        // colour to.
        const double t = double(i) / (n - 1);
        const QColor c(int(from.red() + (to.red() - from.red()) * t), int(from.green() + (to.green() - from.green()) * t),
                       int(from.blue() + (to.blue() - from.blue()) * t));
        // Each band is half a unit wider than its share so neighbours overlap and no seam shows
        // between them; for the 189-high frame, a band is 189 / 48 ≈ 3.94 + 0.5 high.
        const QRectF band = vertical ? QRectF(r.x(), r.y() + r.height() * i / n, r.width(), r.height() / n + 0.5)
                                     : QRectF(r.x() + r.width() * i / n, r.y(), r.width() / n + 0.5, r.height());
        p.fillRect(band, c);
    }
    p.restore();
}

// Draws the text twice: a grey copy 1.5 units down and right first, then the coloured text over
// it.
void shadowText(QPainter &p, QPointF at, const QString &s, int px, bool bold, QColor color)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(px);
    f.setBold(bold);
    p.setFont(f);
    p.setPen(QColor(160, 160, 160));
    p.drawText(at + QPointF(1.5, 1.5), s);
    p.setPen(color);
    p.drawText(at, s);
}

// One card in its own 340 × 189 box at the origin; the caller places it with a translation.
void card(QPainter &p, int index)
{
    QPainterPath frame;
    frame.addRect(QRectF(0, 0, 340, 189));
    bands(p, frame, QColor(250, 250, 255), QColor(200, 215, 240), true);
    QPainterPath blob;
    blob.addRoundedRect(QRectF(8, 8, 110, 70), 14, 14);
    bands(p, blob, QColor(20, 60, 160), QColor(90, 160, 240), false);
    QPainterPath oval;
    oval.addEllipse(QRectF(250, 120, 80, 60));
    bands(p, oval, QColor(240, 120, 20), QColor(250, 220, 60), true);
    p.setPen(QPen(QColor(20, 60, 160), 2));
    p.drawLine(QPointF(130, 70), QPointF(330, 70));
    p.drawImage(QRectF(250, 10, 80, 60), photo());
    shadowText(p, QPointF(130, 40), QStringLiteral("Katarzyna Wiśniewska %1").arg(index), 16, true, QColor(20, 30, 80));
    shadowText(p, QPointF(130, 60), QStringLiteral("Dyrektor ds. sprzedaży"), 11, false, QColor(60, 60, 60));
    const QString lines[] = {QStringLiteral("tel. +48 22 123 45 67"), QStringLiteral("kom. +48 601 234 567"),
                             QStringLiteral("k.wisniewska@przyklad.pl"), QStringLiteral("ul. Długa 12/4, 00-950 Warszawa")};
    for (int i = 0; i < 4; ++i)
        shadowText(p, QPointF(12, 105 + i * 16), lines[i], 11, false, Qt::black);
    shadowText(p, QPointF(14, 48), QStringLiteral("FIRMA"), 20, true, Qt::white);
}

// Two columns 360 apart and five rows 205 apart; card 10 (i = 9) is moved to (398, 860). save and
// restore undo each translation, so every card is placed from the page origin.
void page(QPainter &p)
{
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 10; ++i) {
        p.save();
        p.translate(38 + (i % 2) * 360, 40 + (i / 2) * 205);
        card(p, i + 1);
        p.restore();
    }
}

// One image shared by direct drawing and playback, so each fills it white first and its contents
// last only until the next render.
QImage &target()
{
    static QImage img(qRound(kPage.width() * kScale), qRound(kPage.height() * kScale), QImage::Format_RGB32);
    return img;
}

void drawDirect()
{
    QImage &img = target();
    img.fill(Qt::white);
    QPainter p(&img);
    p.scale(kScale, kScale);
    page(p);
}

// Records the same page() calls into an EMF rather than pixels.
QByteArray recordPage()
{
    tessaly::EmfGenerator gen;
    gen.setSize(kPage);
    gen.setFrame(QRect(0, 0, 21000, 29700));
    QPainter p(&gen);
    page(p);
    // The painter is ended here because its destructor would otherwise run only after gen.data()
    // is taken for the return.
    p.end();
    return gen.data();
}

// A new renderer per call, so loading the EMF counts in the time measured.
void playPage(const QByteArray &emf)
{
    QImage &img = target();
    img.fill(Qt::white);
    tessaly::MetafileRenderer r;
    r.load(emf);
    QPainter p(&img);
    // Plays the page stretched over the whole 300 dpi image.
    r.render(&p, QRectF(0, 0, img.width(), img.height()));
}

using Clock = std::chrono::steady_clock;

// Processor time of the whole process: steadier than wall time on a shared machine.
double cpuSeconds()
{
    // CLOCK_PROCESS_CPUTIME_ID adds up processor time across all threads of this process.
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

void BM_DirectDraw300dpi(benchmark::State &state)
{
    for (auto _ : state)
        drawDirect();
}

void BM_Record(benchmark::State &state)
{
    size_t bytes = 0;
    // Only the last iteration's size is kept; every recording draws the same page.
    for (auto _ : state)
        bytes = size_t(recordPage().size());
    state.counters["emf_bytes"] = double(bytes);
}

void BM_Play300dpi(benchmark::State &state)
{
    // Recorded once, before the timed loop, so only playback is measured.
    const QByteArray emf = recordPage();
    for (auto _ : state)
        playPage(emf);
}

void BM_RecordPlay300dpi(benchmark::State &state)
{
    double both = 0, direct = 0, bothCpu = 0, directCpu = 0;
    for (auto _ : state) {
        // Record + play and then direct drawing run one after the other in each iteration, so both
        // meet the same machine load.
        const auto t0 = Clock::now();
        const double c0 = cpuSeconds();
        playPage(recordPage());
        const auto t1 = Clock::now();
        const double c1 = cpuSeconds();
        drawDirect();
        const auto t2 = Clock::now();
        const double c2 = cpuSeconds();
        const double a = std::chrono::duration<double>(t1 - t0).count();
        both += a;
        direct += std::chrono::duration<double>(t2 - t1).count();
        bothCpu += c1 - c0;
        directCpu += c2 - c1;
        // Only record + play is reported as the iteration's time; direct drawing shows up only in
        // the ratios.
        state.SetIterationTime(a);
    }
    // For example, 0.12 s of record + play against 0.08 s of direct drawing gives 1.5; the guard
    // gives 0 when no direct time was measured.
    state.counters["vs_direct"] = direct > 0 ? both / direct : 0;
    state.counters["vs_direct_cpu"] = directCpu > 0 ? bothCpu / directCpu : 0;
}

}  // namespace

BENCHMARK(BM_DirectDraw300dpi)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Record)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Play300dpi)->Unit(benchmark::kMillisecond);
// UseManualTime makes the reported time the value set by SetIterationTime.
BENCHMARK(BM_RecordPlay300dpi)->Unit(benchmark::kMillisecond)->UseManualTime();

int main(int argc, char **argv)
{
    // Set before the application exists so no display is needed; this replaces any value already
    // in the environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Painting text and images with QPainter needs the application object to exist.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // With TESSALY_BENCH_PAGE=prefix the two renderings are saved for a look.
    const QByteArray out = qgetenv("TESSALY_BENCH_PAGE");
    // Each rendering is saved right after it is made, because both write into the same target
    // image.
    if (!out.isEmpty()) {
        drawDirect();
        target().save(QString::fromLocal8Bit(out) + QStringLiteral("-direct.png"));
        playPage(recordPage());
        target().save(QString::fromLocal8Bit(out) + QStringLiteral("-played.png"));
    }
    return 0;
}
