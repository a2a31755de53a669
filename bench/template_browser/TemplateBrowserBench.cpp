// The browser's tile building for a folder of 1000 thumbnails against only decoding the same
// files at half resolution, in one run. The summary prints the ratio and how many thumbnails
// had been decoded when the first tile was painted.
#include "designer/model/CardDocument.h"
#include "templates/browser/TForm11.h"
#include "templates/io/Thumbnail.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

using namespace tessaly;

namespace {
// Also the tile count that buildTiles expects after each build.
constexpr int kFiles = 1000;

// Writes kFiles JPEGs into data/grupa under a temporary folder and keeps their paths in creation
// order; the folder is deleted with the object.
struct Folder {
    QTemporaryDir dir;
    QStringList files;
    Folder()
    {
        const QString group = dir.filePath(QStringLiteral("data/grupa"));
        QDir().mkpath(group);
        for (int i = 0; i < kFiles; ++i) {
            // Card-like thumbnails: a gradient band, a block and text, so the JPEGs carry detail.
            QImage img(kThumbnailSize, QImage::Format_RGB888);
            img.fill(Qt::white);
            QPainter p(&img);
            // The gradient spans 272 pixels across; the hue steps by 37 per file so neighbouring
            // thumbnails differ.
            QLinearGradient g(0, 0, 272, 0);
            g.setColorAt(0, QColor::fromHsv((i * 37) % 360, 160, 200));
            g.setColorAt(1, QColor::fromHsv((i * 37 + 90) % 360, 120, 240));
            p.fillRect(0, 0, 272, 50, g);
            p.fillRect(20, 70, 60, 60, QColor::fromHsv((i * 11) % 360, 200, 150));
            p.setPen(Qt::black);
            p.drawText(100, 90, QStringLiteral("Jan Kowalski %1").arg(i));
            p.drawText(100, 110, QStringLiteral("tel. 600 100 %1").arg(i, 3, 10, QChar('0')));
            p.end();
            // Names are padded to four digits, k0000.jpg to k0999.jpg, so name order matches index
            // order.
            const QString f = QDir(group).filePath(QStringLiteral("k%1.jpg").arg(i, 4, 10, QChar('0')));
            // Quality 100 keeps the files as large as this quality setting makes them, for the
            // decode timing.
            img.save(f, "JPEG", 100);
            files << f;
        }
    }
};

Folder &folder()
{
    static Folder f;
    return f;
}

// Shared between the benchmarks, which run first, and Summary, which fills these in ReportRuns and
// prints them in Finalize; -1 means no first paint was seen.
double decodeSeconds = 0, buildSeconds = 0, decodeCpu = 0, buildCpu = 0, freshSeconds = 0, freshCpu = 0;
int decodedAtFirstPaint = -1;

// Each iteration decodes every file once; DoNotOptimize keeps the result from being dropped.
void decodeOnly(benchmark::State &state)
{
    for (auto _ : state)
        for (const QString &f : folder().files)
            benchmark::DoNotOptimize(decodeThumbnailHalf(f));
}

// An application-wide filter: at the first Paint event of the object named at0, it stores how many
// decodes the browser has done since this build began.
struct FirstPaint : QObject {
    TForm11 *browser = nullptr;
    int decodedAtStart = 0;
    int seen = -1;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (seen < 0 && e->type() == QEvent::Paint && o->objectName() == QLatin1String("at0"))
            seen = browser->decodedCount() - decodedAtStart;
        // Returning false lets every event go on to its receiver.
        return false;
    }
};

// One browser is kept across iterations, so later builds can reuse the widgets the first build
// made.
void buildTiles(benchmark::State &state)
{
    CardDocument doc;
    doc.browserMode = QStringLiteral("nowy");
    TForm11 browser(folder().dir.path());
    browser.setDocument(&doc);
    FirstPaint watch;
    watch.browser = &browser;
    qApp->installEventFilter(&watch);
    for (auto _ : state) {
        watch.seen = -1;
        // decodedCount grows across iterations, so the count at the start is subtracted.
        watch.decodedAtStart = browser.decodedCount();
        QEventLoop loop;
        // The loop object is remade each iteration and the connection goes with it; the loop runs
        // only if show() left a build still in progress.
        QObject::connect(&browser, &TForm11::buildFinished, &loop, &QEventLoop::quit);
        browser.show();
        if (browser.isBuilding())
            loop.exec();
        // Hiding lets the next show() start a new build.
        browser.hide();
        if (browser.tileCount() != kFiles)
            state.SkipWithError("not every tile was built");
        // Only the last iteration's count is kept for the counter and the summary.
        decodedAtFirstPaint = watch.seen;
    }
    qApp->removeEventFilter(&watch);
    state.counters["decoded_at_first_paint"] = decodedAtFirstPaint;
}

// A browser made afresh for every build: every tile widget is created, none reused.
void buildTilesFresh(benchmark::State &state)
{
    CardDocument doc;
    doc.browserMode = QStringLiteral("nowy");
    for (auto _ : state) {
        // Making and destroying the browser are paused out, so only show() and the build are
        // timed.
        state.PauseTiming();
        auto browser = std::make_unique<TForm11>(folder().dir.path());
        browser->setDocument(&doc);
        state.ResumeTiming();
        QEventLoop loop;
        QObject::connect(browser.get(), &TForm11::buildFinished, &loop, &QEventLoop::quit);
        browser->show();
        if (browser->isBuilding())
            loop.exec();
        state.PauseTiming();
        browser.reset();
        state.ResumeTiming();
    }
}

// Real time, since the build waits on the event loop, and at least 2 s per benchmark.
BENCHMARK(decodeOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(buildTiles)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(buildTilesFresh)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

class Summary : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs) {
            // Takes the median when runs are repeated, or the single run otherwise.
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (!median && !(r.run_type == Run::RT_Iteration && r.repetitions <= 1))
                continue;
            if (r.run_name.function_name.rfind("decodeOnly", 0) == 0) {
                decodeSeconds = r.GetAdjustedRealTime();
                decodeCpu = r.GetAdjustedCPUTime();
            } else if (r.run_name.function_name.rfind("buildTilesFresh", 0) == 0) {
                freshSeconds = r.GetAdjustedRealTime();
                freshCpu = r.GetAdjustedCPUTime();
            } else if (r.run_name.function_name.rfind("buildTiles", 0) == 0) {
                buildSeconds = r.GetAdjustedRealTime();
                buildCpu = r.GetAdjustedCPUTime();
            }
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        // Prints only the lines whose benchmarks both reported a time.
        if (decodeSeconds > 0 && buildSeconds > 0)
            std::printf("\n%d thumbnails: tiles %.1f ms, bare decode %.1f ms, ratio %.2f (CPU time %.2f; aim <= 1.5); "
                        "first tile painted after %d decodes (aim < 10)\n",
                        kFiles, buildSeconds, decodeSeconds, buildSeconds / decodeSeconds, buildCpu / decodeCpu,
                        decodedAtFirstPaint);
        if (decodeSeconds > 0 && freshSeconds > 0)
            std::printf("first build in a new browser (every tile created): %.1f ms, ratio %.2f (CPU time %.2f)\n",
                        freshSeconds, freshSeconds / decodeSeconds, freshCpu / decodeCpu);
    }
};
}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Made before any benchmark runs, so writing the JPEGs falls outside every timed region.
    folder();
    Summary reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
