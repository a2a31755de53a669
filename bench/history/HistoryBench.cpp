#include "designer/model/CardHistory.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

// A hundred undo steps on a card with a 12-megapixel background: the memory the history holds
// beyond the card, as a multiple of the card's own memory (its picture bytes and decoded
// image), and the time of one step next to one clone of the card in the same run. The aim: the
// history stays below 0.1 x the card's memory, as the snapshots share the picture.

using namespace tessaly;

namespace {

std::unique_ptr<Card> bigCard()
{
    QImage img(4000, 3000, QImage::Format_RGB32);
    QRandomGenerator rng(7);
    for (int y = 0; y < img.height(); ++y) {
        auto *line = reinterpret_cast<quint32 *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            line[x] = 0xFF000000u | (rng.generate() & 0xFFFFFFu);
    }
    auto card = std::make_unique<Card>(kCard90x50);
    card->insertBackground(Picture::fromImage(img));
    card->insertText(QPoint(20, 20))->setCaption(QStringLiteral("Anna Nowak"));
    card->insertShape(QPoint(100, 60));
    return card;
}

qint64 residentBytes()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * 4096 : 0;
}

qint64 cardBytes(const Card &card)
{
    return card.background() ? card.background()->picture.memoryBytes() : 0;
}

// One user step: the text moves, the shape takes another colour.
void step(CardDocument &doc, CardHistory &history, int i)
{
    Card &card = doc.card();
    card.elementAt(1)->left = 20 + i % 200;
    static_cast<TKShape *>(card.elementAt(2))->setBrushColor(TColor(i * 0x010203));
    doc.notifyChanged();
    history.flush();
}

double historyOverCard = 0, rssOverCard = 0;

void BM_CloneCard(benchmark::State &state)
{
    const auto card = bigCard();
    for (auto _ : state)
        benchmark::DoNotOptimize(card->clone());
}

void BM_HundredSteps(benchmark::State &state)
{
    CardDocument doc;
    doc.replace(bigCard());
    const qint64 own = cardBytes(doc.card());
    for (auto _ : state) {
        state.PauseTiming();
        const qint64 before = residentBytes();
        auto history = std::make_unique<CardHistory>(doc);
        state.ResumeTiming();
        for (int i = 0; i < CardHistory::kMaxSteps; ++i)
            step(doc, *history, i);
        state.PauseTiming();
        historyOverCard = double(history->memoryBytes()) / double(own);
        rssOverCard = double(residentBytes() - before) / double(own);
        history.reset();
        state.ResumeTiming();
    }
    state.counters["history_x_card"] = historyOverCard;
    state.counters["rss_x_card"] = rssOverCard;
    state.counters["card_MB"] = double(own) / 1e6;
}

double cloneSeconds = 0, stepsSeconds = 0;

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs) {
            if (r.run_type != Run::RT_Iteration)
                continue;
            // In seconds: the two runs report in different units.
            const double seconds = r.real_accumulated_time / double(qMax<int64_t>(1, r.iterations));
            if (r.run_name.function_name == "BM_CloneCard")
                cloneSeconds = seconds;
            else if (r.run_name.function_name == "BM_HundredSteps")
                stepsSeconds = seconds;
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\nhistory of %d steps: %.4f x the card's memory (resident growth %.4f x)\n",
                    CardHistory::kMaxSteps, historyOverCard, rssOverCard);
        if (cloneSeconds > 0)
            std::printf("one step: %.2f x one clone of the card\n", stepsSeconds / CardHistory::kMaxSteps / cloneSeconds);
    }
};
}  // namespace

BENCHMARK(BM_CloneCard)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_HundredSteps)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
