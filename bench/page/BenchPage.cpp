// Composing an A4 sheet of ten busy cards into the page store and showing it as the preview
// does at "Cała strona", against drawing the same ten cells straight into an image of the
// view's size. The counters "vs_direct" (wall time) and "vs_direct_cpu" (processor time) are
// compose + store + show divided by direct drawing, both measured in the same iterations.
#include "../common/BusySheet.h"
#include "designer/model/Card.h"
#include "platform/metafile/MetafileRenderer.h"
#include "printing/layout/SheetLayout.h"
#include "printing/page/PageComposer.h"
#include "printing/page/TMetafileList.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>

using namespace tessaly;
using namespace tessaly::bench;

namespace {
// The paper area of the view in a 1280 x 900 preview box, A4 portrait shown whole.
const QSize kView(616, 872);

struct Fixture {
    std::unique_ptr<Card> card = busyCard();
    SheetLayout layout = tenUp();
    Paper paper = a4Portrait();
    QImage view{kView, QImage::Format_RGB32};
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

// What "Drukuj" and the first paint of the preview do: compose, store, read back, play.
void composeAndShow()
{
    Fixture &f = fixture();
    TMetafileList store;
    store.add(composePage(*f.card, f.layout, true, f.paper));
    f.view.fill(Qt::white);
    QPainter p(&f.view);
    p.setRenderHint(QPainter::Antialiasing, true);
    store.page(0)->render(&p, QRectF(QPointF(0, 0), QSizeF(kView)));
}

void drawDirect()
{
    Fixture &f = fixture();
    f.view.fill(Qt::white);
    QPainter p(&f.view);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setClipRect(QRect(QPoint(0, 0), kView));
    p.scale(double(kView.width()) / f.paper.size.width(), double(kView.height()) / f.paper.size.height());
    drawPage(p, *f.card, f.layout, true);
}

using Clock = std::chrono::steady_clock;

double cpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

void BM_ComposeOnly(benchmark::State &state)
{
    Fixture &f = fixture();
    size_t bytes = 0;
    for (auto _ : state)
        bytes = size_t(composePage(*f.card, f.layout, true, f.paper).size());
    state.counters["emf_bytes"] = double(bytes);
}

void BM_ShowOnly(benchmark::State &state)
{
    Fixture &f = fixture();
    TMetafileList store;
    store.add(composePage(*f.card, f.layout, true, f.paper));
    for (auto _ : state) {
        f.view.fill(Qt::white);
        QPainter p(&f.view);
        p.setRenderHint(QPainter::Antialiasing, true);
        store.page(0)->render(&p, QRectF(QPointF(0, 0), QSizeF(kView)));
    }
}

void BM_DirectCells(benchmark::State &state)
{
    for (auto _ : state)
        drawDirect();
}

void BM_ComposeStoreShow(benchmark::State &state)
{
    double both = 0, direct = 0, bothCpu = 0, directCpu = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const double c0 = cpuSeconds();
        composeAndShow();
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
        state.SetIterationTime(a);
    }
    state.counters["vs_direct"] = direct > 0 ? both / direct : 0;
    state.counters["vs_direct_cpu"] = directCpu > 0 ? bothCpu / directCpu : 0;
}
}  // namespace

BENCHMARK(BM_DirectCells)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComposeOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComposeStoreShow)->Unit(benchmark::kMillisecond)->UseManualTime();

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ensureCardFonts();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // With TESSALY_BENCH_PAGE=prefix the two renderings are saved for a look.
    const QByteArray out = qgetenv("TESSALY_BENCH_PAGE");
    if (!out.isEmpty()) {
        drawDirect();
        fixture().view.save(QString::fromLocal8Bit(out) + QStringLiteral("-direct.png"));
        composeAndShow();
        fixture().view.save(QString::fromLocal8Bit(out) + QStringLiteral("-shown.png"));
    }
    return 0;
}
