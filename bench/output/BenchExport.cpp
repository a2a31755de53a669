// Exporting an A4 page of ten busy cards as a 300-dpi TIFF, against the route users of other
// label programs take: rendering our own PDF of the same page with `pdftoppm -r 300` into an
// LZW TIFF. Both are measured in the same iterations; "vs_pdftoppm" is our wall time divided by
// pdftoppm's (a whole process, as a user runs it), "vs_pdftoppm_cpu" the same for processor time.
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

namespace {
QByteArray asset(const char *name)
{
    QFile f(QStringLiteral(TESSALY_SOURCE_DIR "/assets/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

std::unique_ptr<Card> busyCard()
{
    auto card = std::make_unique<Card>(kCard90x50);
    // A shipped background, a photo and a drawing from the clip art.
    card->insertBackground(Picture::fromFileBytes(asset("backgrounds/fale.jpg")));
    card->insertPicture(Picture::fromFileBytes(asset("clipart/globus.jpg")), QPoint(8, 100))->setRect(QRect(8, 100, 80, 80));
    card->insertPicture(Picture::fromFileBytes(asset("clipart/telefon.emf")), QPoint(280, 140))->setRect(QRect(280, 140, 40, 40));
    for (int i = 0; i < 6; ++i) {
        TKShape *s = card->insertShape(QPoint(10 + (i % 3) * 110, 10 + (i / 3) * 90));
        s->shape = TjvShapeType((i * 7) % kShapeTypeCount);
        s->gradient = i % 2 == 0;
        s->fillDirection = TjvFillDirection(i % kFillDirectionCount);
        s->setBrushColor(rgbColor(200, 30 + i * 30, 40));
        s->gradientColor = rgbColor(20, 40, 200);
    }
    const char *lines[] = {"Jan Kowalski", "Dyrektor handlowy", "tel. 601 234 567", "jan.kowalski@firma.pl",
                           "ul. Długa 15, 00-001 Warszawa", "www.firma.pl"};
    for (int i = 0; i < 6; ++i) {
        TKLabel *t = card->insertText(QPoint(120, 12 + i * 28));
        CardFont f = t->font();
        f.setSize(i == 0 ? 14 : 9);
        f.setStyle(fsBold, i == 0);
        t->setFont(f);
        t->transparent = true;
        t->setCaption(QString::fromUtf8(lines[i]));
        if (i == 0) {
            t->shadowDirection = drDownRight;
            t->shadowStyle = ssCustom;
            t->shadowSize = 1;
            t->shadowDepth = 2;
        }
    }
    return card;
}

SheetLayout tenUp()
{
    SheetLayout l = toPixels(SheetLayout{QStringLiteral("ten"), 9000, 5080, 5, 2, 2150, 1500, 0, 0,
                                         QStringLiteral("A4"), QStringLiteral("0"), {}, {}});
    return l;
}

struct Fixture {
    std::unique_ptr<Card> card = busyCard();
    SheetLayout layout = tenUp();
    Paper paper{PaperType::A4, Orientation::Portrait, Paper::sizeFor(PaperType::A4, Orientation::Portrait)};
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
    exportPage(f.page, f.paper.size, f.card->width(), f.dir.filePath(QStringLiteral("ours.tif")));
}

bool pdftoppm()
{
    Fixture &f = fixture();
    return QProcess::execute(QStringLiteral("pdftoppm"),
                             {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-tiff"), QStringLiteral("-tiffcompression"),
                              QStringLiteral("lzw"), QStringLiteral("-singlefile"), f.pdf, f.dir.filePath(QStringLiteral("poppler"))})
        == 0;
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
