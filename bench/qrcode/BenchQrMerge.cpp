// A merged job of 1000 contact entries, one a card, on a ten-up A4 stock (100 pages) made into a
// PDF: the card with a vCard QR code that follows each entry, next to the same card without the
// code, timed in the same iterations. "pages_per_s" of each, and "code_vs_plain", the time of a
// page with codes divided by the time of a page without (the aim: at most 1.3), for the whole
// job and for its parts: "merge_" composing the pages, "pdf_" writing them.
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

struct JobTimes {
    double compose = 0;  // the merged pages, as the preview and the printer get them
    double pdf = 0;      // those pages made into a PDF
    int pages = 0;
};

JobTimes mergedJob(const Card &card)
{
    Fixture &f = fixture();
    JobTimes t;
    const auto t0 = Clock::now();
    MergeJob job(card, f.layout, false, MergeMode::PerCard, f.people);
    QList<QByteArray> out;
    for (int i = 0; i < job.pageCount(); ++i)
        out.append(job.composePage(i, f.paper));
    const auto t1 = Clock::now();
    benchmark::DoNotOptimize(pdfOfPages(out, f.paper));
    t.compose = std::chrono::duration<double>(t1 - t0).count();
    t.pdf = std::chrono::duration<double>(Clock::now() - t1).count();
    t.pages = job.pageCount();
    return t;
}

void BM_MergeWithCodeVsWithout(benchmark::State &state)
{
    Fixture &f = fixture();
    JobTimes coded, plain;
    for (auto _ : state) {
        const JobTimes c = mergedJob(*f.coded);
        const JobTimes p = mergedJob(*f.plain);
        coded.compose += c.compose;
        coded.pdf += c.pdf;
        plain.compose += p.compose;
        plain.pdf += p.pdf;
        coded.pages = c.pages;
        state.SetIterationTime(c.compose + c.pdf);
    }
    const double n = double(state.iterations()) * coded.pages;
    const double codedAll = coded.compose + coded.pdf, plainAll = plain.compose + plain.pdf;
    state.counters["pages"] = coded.pages;
    state.counters["pages_per_s_code"] = codedAll > 0 ? n / codedAll : 0;
    state.counters["pages_per_s_plain"] = plainAll > 0 ? n / plainAll : 0;
    // The whole job, and its two parts: composing the merged pages, and the PDF.
    state.counters["code_vs_plain"] = plainAll > 0 ? codedAll / plainAll : 0;
    state.counters["merge_code_vs_plain"] = plain.compose > 0 ? coded.compose / plain.compose : 0;
    state.counters["pdf_code_vs_plain"] = plain.pdf > 0 ? coded.pdf / plain.pdf : 0;
}
// The encoder's own share: one entry's vCard.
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
