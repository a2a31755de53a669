// Every effect at full strength (p = 100) on a 4000 x 3000 picture, next to memcpy of the same
// bytes in the same run. After the usual report a summary gives each effect's rate and its
// time in memcpy passes (for relief at p = 100, which makes 100 passes, the aim is at most
// 10 x 100 = 1000). Run with --benchmark_repetitions=N to summarise the medians.
#include "designer/effects/EffectKind.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

using namespace tessaly;

namespace {
constexpr int kWidth = 4000, kHeight = 3000;

// Smooth light, hard edges and grain, like a photo.
const Bitmap24 &photo()
{
    static const Bitmap24 picture = [] {
        Bitmap24 b(kWidth, kHeight);
        for (int y = 0; y < kHeight; ++y) {
            uint8_t *p = b.row(y);
            for (int x = 0; x < kWidth; ++x, p += 3) {
                const int dx = x - 1300, dy = y - 1500;
                const bool disc = dx * dx + dy * dy < 900 * 900;
                p[0] = uint8_t(disc ? 40 : 255 * x / kWidth);
                p[1] = uint8_t(disc ? 70 + y / 30 : 255 * y / kHeight);
                p[2] = uint8_t(disc ? 210 : 128 + (x + y) % 64);
            }
        }
        Effect_AddColorNoise(b, 30);
        return b;
    }();
    return picture;
}

void memcpyPass(benchmark::State &state)
{
    const Bitmap24 &src = photo();
    Bitmap24 dst(kWidth, kHeight);
    for (auto _ : state) {
        std::memcpy(dst.bits(), src.bits(), size_t(src.byteCount()));
        benchmark::DoNotOptimize(dst.bits());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * src.byteCount());
}

// One effect at p = 100 on the photo; threads 0 lets the library use every core.
void runEffect(benchmark::State &state, int threads)
{
    const auto kind = EffectKind(state.range(0));
    const Bitmap24 &src = photo();
    Bitmap24 work(kWidth, kHeight);
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(work.bits(), src.bits(), size_t(src.byteCount()));
        state.ResumeTiming();
        applyEffect(work, kind, 100, kDefaultNoiseSeed, threads);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * src.byteCount());
    state.SetLabel(effectScriptName(kind).toStdString() + (threads == 1 ? "/1" : ""));
}

void effect(benchmark::State &state) { runEffect(state, 0); }

// The same on one thread, for the effects whose passes depend on the rows above: shows what the
// second core brings.
void effectOneThread(benchmark::State &state) { runEffect(state, 1); }

BENCHMARK(memcpyPass)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(effectOneThread)->Arg(4)->Arg(6)->Arg(7)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(effect)->DenseRange(0, kEffectCount - 1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Collects the time of each benchmark (the median when repeated) for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs) {
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (median || (r.run_type == Run::RT_Iteration && r.repetitions <= 1)) {
                Entry &e = entries_[r.run_name.function_name + "/" + r.run_name.args];
                e.seconds = r.GetAdjustedRealTime() / 1000.0;
                e.label = r.report_label;
                e.order = r.family_index * 100 + r.per_family_instance_index;
            }
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const auto copy = entries_.find("memcpyPass/");
        if (copy == entries_.end())
            return;
        const double mb = double(kWidth) * kHeight * 3 / 1e6, base = copy->second.seconds;
        std::printf("\n%-16s %10s %10s %14s\n", "effect (p=100)", "MB/s", "x memcpy", "memcpy passes");
        std::printf("%-16s %10.0f %10.3f %14.1f\n", "memcpy", mb / base, 1.0, 1.0);
        std::map<int64_t, const Entry *> ordered;
        for (const auto &[name, e] : entries_)
            if (&e != &copy->second)
                ordered[e.order] = &e;
        for (const auto &[order, e] : ordered)
            std::printf("%-16s %10.0f %10.3f %14.1f\n", e->label.c_str(), mb / e->seconds, base / e->seconds,
                        e->seconds / base);
    }

private:
    struct Entry {
        double seconds = 0;
        std::string label;
        int64_t order = 0;
    };
    std::map<std::string, Entry> entries_;
};
}  // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
