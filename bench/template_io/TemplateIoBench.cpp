/*
 * Measures how fast a card template is saved and loaded, as text and as binary, against a plain
 * memcpy of the same byte count. One shared fixture builds a card with a large noise JPEG
 * background, a text and a shape. It saves that card both ways and parses the text form into a
 * tree, so each benchmark times one conversion of the same data. Every benchmark reports
 * throughput in bytes of the text form, which puts them all in one unit. A custom reporter then
 * prints each rate as a share of memcpy's. main must set up the offscreen GUI application before
 * the fixture builds pictures.
 */
#include "templates/format/CompFileIo.h"
#include "templates/format/StreamBinary.h"
#include "templates/format/StreamText.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

// Writing and reading a template whose background is a 5 MB JPEG, in bytes of template text
// per second, next to memcpy of the same number of bytes in the same run. The aim for reading
// the text form is at least 0.10 of memcpy's rate.

namespace {

// Makes an opaque picture of random pixels and encodes it as a JPEG in memory. Random noise keeps
// the encoded size close to the raw pixel size.
QByteArray bigJpeg()
{
    // Noise barely compresses, so a modest picture gives the wanted size.
    QImage img(1800, 1500, QImage::Format_RGB32);
    // The fixed seed gives the same pixels, and so the same JPEG and text sizes, on every run.
    QRandomGenerator rng(42);
    for (int y = 0; y < img.height(); ++y) {
        auto *line = reinterpret_cast<quint32 *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            line[x] = 0xFF000000u | (rng.generate() & 0xFFFFFFu);
    }
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    // Quality 100 keeps the noise from being compressed away, which holds the file near the wanted
    // size.
    img.save(&buf, "JPEG", 100);
    return b;
}

// Shared inputs: the card, its saved text and binary forms, the object tree parsed from the text,
// and the JPEG's own size, which is reported for scale.
struct Fixture {
    tessaly::Card card{tessaly::kCard85x54};
    QByteArray text;
    QByteArray binary;
    tessaly::StreamObject tree;
    qsizetype jpegBytes = 0;

    Fixture()
    {
        card.canvasLeft = 243;
        card.canvasTop = 65;
        const QByteArray jpeg = bigJpeg();
        jpegBytes = jpeg.size();
        card.insertBackground(tessaly::Picture::fromFileBytes(jpeg));
        card.insertText(QPoint(40, 24));
        card.insertShape(QPoint(100, 100));
        text = tessaly::saveCardToBytes(card);
        // The second argument selects the binary form, which is the input BM_ReadBinary parses.
        binary = tessaly::saveCardToBytes(card, true);
        // The write benchmarks serialize this one tree, so their output matches the text being
        // read.
        tree = tessaly::readObjectText(text);
    }
};

Fixture &fixture()
{
    // Built once, on first use; main calls fixture() before the runs so building never falls
    // inside a timed loop.
    static Fixture f;
    return f;
}

void report(benchmark::State &state)
{
    // The text size is the byte count even for the binary and card benchmarks, so their rates stay
    // comparable with memcpy's.
    state.SetBytesProcessed(int64_t(state.iterations()) * fixture().text.size());
    state.counters["text_bytes"] = double(fixture().text.size());
    state.counters["jpeg_bytes"] = double(fixture().jpegBytes);
}

void BM_Memcpy(benchmark::State &state)
{
    const QByteArray &src = fixture().text;
    // The destination is allocated outside the loop, so only the copy itself is timed.
    QByteArray dst(src.size(), '\0');
    for (auto _ : state) {
        std::memcpy(dst.data(), src.constData(), size_t(src.size()));
        benchmark::DoNotOptimize(dst.data());
        // Together with DoNotOptimize, this keeps the compiler from dropping the copy as unused.
        benchmark::ClobberMemory();
    }
    report(state);
}

void BM_WriteText(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(tessaly::writeObjectText(fixture().tree));
    report(state);
}

void BM_ReadText(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(tessaly::readObjectText(fixture().text));
    report(state);
}

void BM_WriteBinary(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(tessaly::writeObjectBinary(fixture().tree));
    report(state);
}

void BM_ReadBinary(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(tessaly::readObjectBinary(fixture().binary));
    report(state);
}

// The card's own save, picture data assembly included.
void BM_SaveCard(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(tessaly::saveCardToBytes(fixture().card));
    report(state);
}

// The card's own load: parsing plus building the elements, whose picture is decoded for drawing.
void BM_LoadCard(benchmark::State &state)
{
    for (auto _ : state) {
        // A fresh card on each pass, so its construction is part of the measured load.
        tessaly::Card card;
        benchmark::DoNotOptimize(tessaly::loadCardFromBytes(card, fixture().text));
    }
    report(state);
}

}  // namespace

// Wall-clock time is used, so work on other threads is counted as well.
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WriteText)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadText)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WriteBinary)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadBinary)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveCard)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadCard)->Unit(benchmark::kMillisecond)->UseRealTime();

namespace {
// After the runs: each benchmark's rate as a share of memcpy's (medians when repeated), the
// figure the aims are set in.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs) {
            // With repetitions, only the median aggregate is kept; without them, the single
            // iteration run is kept; means and deviations are skipped.
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (median || (r.run_type == Run::RT_Iteration && r.repetitions <= 1)) {
                // order_ remembers first-seen order for printing, while the map keeps the latest
                // time per function.
                if (std::find(order_.begin(), order_.end(), r.run_name.function_name) == order_.end())
                    order_.push_back(r.run_name.function_name);
                seconds_[r.run_name.function_name] = r.GetAdjustedRealTime();
            }
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        // If memcpy was filtered out of the run, there is no base and no table is printed.
        const auto base = seconds_.find("BM_Memcpy");
        if (base == seconds_.end())
            return;
        std::printf("\n%-16s %10s\n", "template bytes", "x memcpy");
        for (const std::string &name : order_)
            std::printf("%-16s %10.3f\n", name.c_str() + 3, base->second / seconds_[name]);
    }

private:
    std::vector<std::string> order_;
    std::map<std::string, double> seconds_;
};
}  // namespace

int main(int argc, char **argv)
{
    // Setting the offscreen platform before the application exists lets the benchmark run without
    // a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    fixture();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
