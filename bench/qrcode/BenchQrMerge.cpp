// A merged job of 1000 contact entries, one a card, on a ten-up A4 stock (100 pages) made into a
// PDF: the card with a vCard QR code that follows each entry, next to the same card without the
// code, timed in the same iterations. "pages_per_s" of each, and "code_vs_plain", the time of a
// page with codes divided by the time of a page without (the aim: at most 1.3).
#include "../common/BusySheet.h"
#include "designer/model/Card.h"
#include "designer/qrcode/QrElement.h"
#include "designer/qrcode/VCard.h"
#include "printing/layout/SheetLayout.h"
#include "printing/merge/MergeJob.h"
#include "printing/output/PdfExport.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <chrono>

using namespace tessaly;
using namespace tessaly::bench;

namespace {
constexpr int kEntries = 1000;

TKLabel *boundText(Card &card, QPoint at, int field, int points)
{
    TKLabel *t = card.insertText(at);
    CardFont f = t->font();
    f.name = QStringLiteral("DejaVu Sans");
    f.setSize(points);
    t->setFont(f);
    t->transparent = true;
    t->highlightDepth = field;
    t->showHint = true;
    return t;
}

// Four bound texts of the person and the company's name, with or without a vCard code.
std::unique_ptr<Card> mergeCard(bool withCode)
{
    auto card = std::make_unique<Card>(kCard90x50);
    boundText(*card, QPoint(20, 30), 8, 10);
    boundText(*card, QPoint(20, 70), 1, 12);
    boundText(*card, QPoint(20, 95), 2, 9);
    boundText(*card, QPoint(20, 115), 3, 9);
    boundText(*card, QPoint(20, 135), 5, 9);
    if (withCode)
        insertQrCode(*card, QPoint(230, 80), defaultQrSidePixels(), QrSettings{}, QByteArray());
    return card;
}

MergeEntries entries()
{
    MergeEntries e;
    for (int i = 0; i < kEntries; ++i)
        e.persons.push_back({QStringLiteral("Łukasz Nazwisko%1").arg(i, 4, 10, QLatin1Char('0')),
                             QStringLiteral("Specjalista ds. sprzedaży"), QStringLiteral("+48 600 %1").arg(100000 + i),
                             QStringLiteral("+48 500 %1").arg(200000 + i),
                             QStringLiteral("osoba%1@firma.pl").arg(i, 4, 10, QLatin1Char('0'))});
    e.company = {QStringLiteral("Firma Testowa Sp. z o.o."), QStringLiteral("ul. Długa 5"),
                 QStringLiteral("00-950 Warszawa"), QStringLiteral("+48 22 123 45 67")};
    return e;
}

struct Fixture {
    std::unique_ptr<Card> plain = mergeCard(false);
    std::unique_ptr<Card> coded = mergeCard(true);
    SheetLayout layout = tenUp();
    Paper paper = a4Portrait();
    MergeEntries people = entries();
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

using Clock = std::chrono::steady_clock;

double mergedJobSeconds(const Card &card, int *pages)
{
    Fixture &f = fixture();
    const auto t0 = Clock::now();
    MergeJob job(card, f.layout, false, MergeMode::PerCard, f.people);
    QList<QByteArray> out;
    for (int i = 0; i < job.pageCount(); ++i)
        out.append(job.composePage(i, f.paper));
    benchmark::DoNotOptimize(pdfOfPages(out, f.paper));
    *pages = job.pageCount();
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

void BM_MergeWithCodeVsWithout(benchmark::State &state)
{
    Fixture &f = fixture();
    double coded = 0, plain = 0;
    int pages = 0;
    for (auto _ : state) {
        const double c = mergedJobSeconds(*f.coded, &pages);
        plain += mergedJobSeconds(*f.plain, &pages);
        coded += c;
        state.SetIterationTime(c);
    }
    const double n = double(state.iterations()) * pages;
    state.counters["pages"] = pages;
    state.counters["pages_per_s_code"] = coded > 0 ? n / coded : 0;
    state.counters["pages_per_s_plain"] = plain > 0 ? n / plain : 0;
    state.counters["code_vs_plain"] = plain > 0 ? coded / plain : 0;
}
// The parts of a code's cost: encoding one entry's vCard, and composing the pages (no PDF).
void BM_EncodeOneVCard(benchmark::State &state)
{
    Fixture &f = fixture();
    const QByteArray payload = vCardPayload(f.people.fieldsFor(7));
    state.counters["bytes"] = double(payload.size());
    for (auto _ : state) {
        QrModules m;
        benchmark::DoNotOptimize(encodeQr(payload, QrLevel::M, kQrMaxVersion, &m));
    }
}
BENCHMARK(BM_EncodeOneVCard)->Unit(benchmark::kMicrosecond);

void BM_ComposeWithCodeVsWithout(benchmark::State &state)
{
    Fixture &f = fixture();
    double coded = 0, plain = 0;
    for (auto _ : state) {
        for (const Card *card : {f.coded.get(), f.plain.get()}) {
            const auto t0 = Clock::now();
            MergeJob job(*card, f.layout, false, MergeMode::PerCard, f.people);
            for (int i = 0; i < 10; ++i)
                benchmark::DoNotOptimize(job.composePage(i, f.paper));
            (card == f.coded.get() ? coded : plain) += std::chrono::duration<double>(Clock::now() - t0).count();
        }
        state.SetIterationTime(coded);
    }
    state.counters["code_vs_plain"] = plain > 0 ? coded / plain : 0;
}
BENCHMARK(BM_ComposeWithCodeVsWithout)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK(BM_MergeWithCodeVsWithout)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(3);
}  // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
