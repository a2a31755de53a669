// Exporting an A4 page of ten busy cards as a 300-dpi TIFF, against the route users of other
// label programs take: rendering our own PDF of the same page with `pdftoppm -r 300` into an
// LZW TIFF. Both are measured in the same iterations; "vs_pdftoppm" is our wall time divided by
// pdftoppm's (a whole process, as a user runs it), "vs_pdftoppm_cpu" the same for processor time.
// The last benchmark runs both as whole processes.
#include "../common/BusySheet.h"
#include "designer/model/Card.h"
#include "printing/layout/SheetLayout.h"
#include "printing/output/PageExport.h"
#include "printing/output/PdfExport.h"
#include "printing/page/PageComposer.h"

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <sys/resource.h>
#include <ctime>

using namespace tessaly;
using namespace tessaly::bench;

namespace {
struct Fixture {
    std::unique_ptr<Card> card = busyCard();
    SheetLayout layout = tenUp();
    Paper paper = a4Portrait();
    QByteArray page = composePage(*card, layout, true, paper);
    QTemporaryDir dir;
    QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
    Fixture() { writePdf({page}, paper, pdf); }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

using Clock = std::chrono::steady_clock;

double cpuSelf()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

double cpuChildren()
{
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

void exportTiff()
{
    Fixture &f = fixture();
    exportPage(f.page, f.card->width(), f.dir.filePath(QStringLiteral("ours.tif")));
}

bool pdftoppm()
{
    Fixture &f = fixture();
    return QProcess::execute(QStringLiteral("pdftoppm"),
                             {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-tiff"), QStringLiteral("-tiffcompression"),
                              QStringLiteral("lzw"), QStringLiteral("-singlefile"), f.pdf, f.dir.filePath(QStringLiteral("poppler"))})
        == 0;
}

// The whole program as a user runs it: `tessaly-batch sheet` of a shipped design on its first
// ten-up stock into a 300-dpi TIFF, against `pdftoppm -r 300 -tiff` of the same sheet's PDF.
struct Processes {
    QTemporaryDir dir;
    QString design = QStringLiteral(TESSALY_SOURCE_DIR "/assets/data/Firmowe/Granat.wzz");
    QString pdf = dir.filePath(QStringLiteral("granat.pdf"));
    bool ready = QProcess::execute(QStringLiteral(TESSALY_BATCH), {QStringLiteral("sheet"), design, pdf}) == 0;
};

void BM_BatchSheetTiffVsPdftoppm(benchmark::State &state)
{
    static Processes f;
    if (!f.ready) {
        state.SkipWithError("tessaly-batch did not make the PDF");
        return;
    }
    double ours = 0, theirs = 0, oursCpu = 0, theirsCpu = 0;
    for (auto _ : state) {
        const double k0 = cpuChildren();
        const auto t0 = Clock::now();
        QProcess::execute(QStringLiteral(TESSALY_BATCH), {QStringLiteral("sheet"), f.design, f.dir.filePath(QStringLiteral("ours.tif"))});
        const auto t1 = Clock::now();
        const double k1 = cpuChildren();
        QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-tiff"),
                                                        QStringLiteral("-singlefile"), f.pdf, f.dir.filePath(QStringLiteral("poppler"))});
        const auto t2 = Clock::now();
        const double k2 = cpuChildren();
        const double a = std::chrono::duration<double>(t1 - t0).count();
        ours += a;
        theirs += std::chrono::duration<double>(t2 - t1).count();
        oursCpu += k1 - k0;
        theirsCpu += k2 - k1;
        state.SetIterationTime(a);
    }
    state.counters["vs_pdftoppm"] = theirs > 0 ? ours / theirs : 0;
    state.counters["vs_pdftoppm_cpu"] = theirsCpu > 0 ? oursCpu / theirsCpu : 0;
}

void BM_ExportTiffOnly(benchmark::State &state)
{
    for (auto _ : state)
        exportTiff();
}

void BM_ExportTiffVsPdftoppm(benchmark::State &state)
{
    double ours = 0, theirs = 0, oursCpu = 0, theirsCpu = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const double c0 = cpuSelf();
        exportTiff();
        const auto t1 = Clock::now();
        const double c1 = cpuSelf(), k1 = cpuChildren();
        if (!pdftoppm()) {
            state.SkipWithError("pdftoppm did not run");
            return;
        }
        const auto t2 = Clock::now();
        const double k2 = cpuChildren();
        const double a = std::chrono::duration<double>(t1 - t0).count();
        ours += a;
        theirs += std::chrono::duration<double>(t2 - t1).count();
        oursCpu += c1 - c0;
        theirsCpu += k2 - k1;
        state.SetIterationTime(a);
    }
    state.counters["vs_pdftoppm"] = theirs > 0 ? ours / theirs : 0;
    state.counters["vs_pdftoppm_cpu"] = theirsCpu > 0 ? oursCpu / theirsCpu : 0;
}
}  // namespace

BENCHMARK(BM_ExportTiffOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportTiffVsPdftoppm)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_BatchSheetTiffVsPdftoppm)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ensureCardFonts();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
