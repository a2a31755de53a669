// A merged job: 1000 contact entries, one a card, on a ten-up A4 stock (100 pages) made into a
// PDF, reported as pages per second, next to composing one unmerged page of the same card in
// the same iterations. "vs_one_page" is the time of one merged page (its share of composing,
// filling and the PDF) divided by the time of composing one page.
//
// "TwoSidedMergeToPdf" makes the same job two-sided (a personalised back of as many elements
// behind every card, 200 pages) and the one-sided job in the same iteration: "back_vs_front"
// is what one back page adds to the job divided by what one front page costs in it (aim: 1
// or less).
//
// "MergedJobCheckedVsUnchecked" times the job with its cards checked first and without, in
// the same iteration: "check_cost" is the check's share of the job's time.
//
// `bench_merge --fixtures DIR` writes the template, the CSV and the gLabels 3 document of the
// same job, for timing the whole process against glabels-3-batch (see vs-glabels.sh).
#include "../common/BusySheet.h"
#include "contacts/exchange/Csv.h"
#include "designer/model/Card.h"
#include "platform/core/FileIo.h"
#include "printing/layout/SheetLayout.h"
#include "printing/merge/MergeJob.h"
#include "printing/output/PdfExport.h"
#include "printing/page/PageComposer.h"
#include "templates/format/CompFileIo.h"

#include <QDir>
#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>

using namespace tessaly;
using namespace tessaly::bench;

namespace {
constexpr int kEntries = 1000;

// A red box, the company's name and four personal fields.
std::unique_ptr<Card> mergeCard()
{
    auto card = std::make_unique<Card>(kCard90x50);
    TKShape *box = card->insertShape(QPoint(38, 38));
    box->setRect(QRect(38, 38, 113, 57));
    box->setBrushColor(rgbColor(255, 0, 0));
    boundText(*card, QPoint(170, 38), 8, 10, true);
    boundText(*card, QPoint(38, 113), 1, 12, false);
    boundText(*card, QPoint(38, 135), 2, 9, false);
    boundText(*card, QPoint(38, 150), 3, 9, false);
    boundText(*card, QPoint(38, 165), 5, 9, false);
    return card;
}

// The back: the same kinds of elements elsewhere, filled from the same entry.
std::unique_ptr<Card> backCard()
{
    auto card = std::make_unique<Card>(kCard90x50);
    TKShape *box = card->insertShape(QPoint(190, 120));
    box->setRect(QRect(190, 120, 113, 57));
    box->setBrushColor(rgbColor(0, 0, 160));
    boundText(*card, QPoint(20, 20), 1, 14, true);
    boundText(*card, QPoint(20, 45), 2, 9, false);
    boundText(*card, QPoint(20, 60), 8, 9, false);
    boundText(*card, QPoint(20, 140), 3, 9, false);
    boundText(*card, QPoint(20, 155), 5, 9, false);
    return card;
}

MergeEntries entries()
{
    MergeEntries e;
    for (int i = 0; i < kEntries; ++i)
        e.persons.push_back({QStringLiteral("Osoba Nazwisko%1").arg(i, 4, 10, QLatin1Char('0')),
                             QStringLiteral("Specjalista"), QStringLiteral("+48 600 %1").arg(100000 + i),
                             QString(), QStringLiteral("osoba%1@firma.pl").arg(i, 4, 10, QLatin1Char('0'))});
    e.company[0] = QStringLiteral("Firma Testowa");
    return e;
}

struct Fixture {
    std::unique_ptr<Card> card = mergeCard();
    std::unique_ptr<Card> back = backCard();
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

int mergedJobToPdf(bool twoSided = false, bool check = false)
{
    Fixture &f = fixture();
    MergeJob job(*f.card, f.layout, false, MergeMode::PerCard, f.people);
    if (twoSided)
        job.setBack(f.back.get(), DuplexFlip::LongEdge, f.paper.size);
    if (check)
        benchmark::DoNotOptimize(job.check().findings().size());
    QList<QByteArray> pages;
    for (int i = 0; i < job.pageCount(); ++i)
        pages.append(job.composePage(i, f.paper));
    benchmark::DoNotOptimize(pdfOfPages(pages, f.paper));
    return job.pageCount();
}

void BM_ComposeOnePage(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(composePage(*f.card, f.layout, false, f.paper));
    state.counters["pages_per_s"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_MergedJobToPdfVsOnePage(benchmark::State &state)
{
    Fixture &f = fixture();
    double job = 0, one = 0;
    int pages = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        pages = mergedJobToPdf();
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(composePage(*f.card, f.layout, false, f.paper));
        const auto t2 = Clock::now();
        const double a = std::chrono::duration<double>(t1 - t0).count();
        job += a;
        one += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(a);
    }
    state.counters["pages"] = pages;
    state.counters["pages_per_s"] = job > 0 ? pages * double(state.iterations()) / job : 0;
    state.counters["one_page_per_s"] = one > 0 ? double(state.iterations()) / one : 0;
    state.counters["vs_one_page"] = one > 0 ? (job / pages) / one : 0;
}

void BM_TwoSidedMergeToPdfVsOneSided(benchmark::State &state)
{
    double one = 0, two = 0;
    int frontPages = 0, allPages = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        frontPages = mergedJobToPdf(false);
        const auto t1 = Clock::now();
        allPages = mergedJobToPdf(true);
        const auto t2 = Clock::now();
        const double b = std::chrono::duration<double>(t2 - t1).count();
        one += std::chrono::duration<double>(t1 - t0).count();
        two += b;
        state.SetIterationTime(b);
    }
    const double n = double(state.iterations());
    state.counters["pages"] = allPages;
    state.counters["pages_per_s"] = two > 0 ? allPages * n / two : 0;
    state.counters["one_sided_pages_per_s"] = one > 0 ? frontPages * n / one : 0;
    const int backs = allPages - frontPages;
    state.counters["back_vs_front"] = one > 0 && backs > 0 ? ((two - one) / backs) / (one / frontPages) : 0;
}

// The job as the program makes it, its cards checked first (texts cut at the edge, characters
// no font has, blank codes), against the same job unchecked, in the same iterations:
// "check_cost" is the share the check adds to the job's time (aim: 0.10 or less).
void BM_MergedJobCheckedVsUnchecked(benchmark::State &state)
{
    double plain = 0, checked = 0;
    int pages = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        pages = mergedJobToPdf(false, false);
        const auto t1 = Clock::now();
        mergedJobToPdf(false, true);
        const auto t2 = Clock::now();
        const double c = std::chrono::duration<double>(t2 - t1).count();
        plain += std::chrono::duration<double>(t1 - t0).count();
        checked += c;
        state.SetIterationTime(c);
    }
    state.counters["pages"] = pages;
    state.counters["checked_pages_per_s"] = checked > 0 ? pages * double(state.iterations()) / checked : 0;
    state.counters["unchecked_pages_per_s"] = plain > 0 ? pages * double(state.iterations()) / plain : 0;
    state.counters["check_cost"] = plain > 0 ? (checked - plain) / plain : 0;
}

// The same job as files: the template, the CSVs of the people and the company, and a gLabels 3
// document that merges the people's CSV onto the same stock with the same box and texts.
int writeFixtures(const QString &dir)
{
    QDir().mkpath(dir);
    Fixture &f = fixture();
    writeFileAtomic(QDir(dir).filePath(QStringLiteral("merge.wzz")), saveCardToBytes(*f.card));
    writeFileAtomic(QDir(dir).filePath(QStringLiteral("people.csv")), writeCsv(f.people.persons, ContactKind::Person));
    writeFileAtomic(QDir(dir).filePath(QStringLiteral("company.csv")), writeCsv({f.people.company}, ContactKind::Company));
    // gLabels reads a CSV with a key line: the same names in plain columns.
    QByteArray csv = "name,title,phone,email\n";
    for (const ContactTexts &p : f.people.persons)
        csv += (QStringList{p[0], p[1], p[2], p[4]}.join(QLatin1Char(',')) + QLatin1Char('\n')).toUtf8();
    writeFileAtomic(QDir(dir).filePath(QStringLiteral("people-glabels.csv")), csv);
    const QString text = QStringLiteral(
        R"(<?xml version="1.0"?>
<Glabels-document xmlns="http://glabels.org/xmlns/3.0/">
  <Template brand="Tessaly" part="L7413" size="A4" description="Business cards 90 x 50.8 mm, ten up">
    <Meta category="business-card"/>
    <Label-rectangle id="0" width="90mm" height="50.8mm" round="0mm" x_waste="0mm" y_waste="0mm">
      <Markup-margin size="0mm"/>
      <Layout nx="2" ny="5" x0="15mm" y0="21.5mm" dx="90mm" dy="50.8mm"/>
    </Label-rectangle>
  </Template>
  <Objects id="0" rotate="False">
    <Object-box x="10.05mm" y="10.05mm" w="29.9mm" h="15.08mm" line_width="0.75pt" line_color="0x000000ff" fill_color="0xff0000ff" a0="1" a1="0" a2="0" a3="1" a4="0" a5="0"/>
%1  </Objects>
  <Merge type="Text/Comma/Line1Keys" src="%2"/>
</Glabels-document>
)");
    const struct {
        const char *y, *size, *weight, *text;
        const char *x;
    } texts[] = {
        {"10.05mm", "10", "Bold", "Firma Testowa", "45mm"}, {"29.9mm", "12", "Regular", "${name}", "10.05mm"},
        {"35.7mm", "9", "Regular", "${title}", "10.05mm"},  {"39.7mm", "9", "Regular", "${phone}", "10.05mm"},
        {"43.7mm", "9", "Regular", "${email}", "10.05mm"},
    };
    QString objects;
    for (const auto &t : texts)
        objects += QStringLiteral(
                       "    <Object-text x=\"%1\" y=\"%2\" w=\"60mm\" h=\"6mm\" justify=\"Left\" valign=\"Top\" auto_shrink=\"False\" "
                       "a0=\"1\" a1=\"0\" a2=\"0\" a3=\"1\" a4=\"0\" a5=\"0\">\n"
                       "      <Span color=\"0x000000ff\" font_family=\"DejaVu Sans\" font_size=\"%3\" font_weight=\"%4\" "
                       "font_italic=\"False\" line_spacing=\"1\">%5</Span>\n    </Object-text>\n")
                       .arg(QLatin1String(t.x), QLatin1String(t.y), QLatin1String(t.size), QLatin1String(t.weight),
                            QLatin1String(t.text));
    const QString csvPath = QDir(dir).absoluteFilePath(QStringLiteral("people-glabels.csv"));
    writeFileAtomic(QDir(dir).filePath(QStringLiteral("merge.glabels")), text.arg(objects, csvPath).toUtf8());
    return 0;
}
}  // namespace

BENCHMARK(BM_ComposeOnePage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MergedJobToPdfVsOnePage)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_TwoSidedMergeToPdfVsOneSided)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_MergedJobCheckedVsUnchecked)->Unit(benchmark::kMillisecond)->UseManualTime();

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--fixtures") == 0)
        return writeFixtures(QString::fromLocal8Bit(argv[2]));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
