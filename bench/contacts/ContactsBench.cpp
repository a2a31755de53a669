/*
 * Measures loading a contact file of kEntries records, alone and with its grid filled, against
 * reading the same file's raw bytes. It also measures a sorted insertion into a 10,000-entry list
 * against a walk that compares keys as bytes. contactFile writes the file once per process into a
 * temporary directory, and every file benchmark reuses it. The sorted list is rebuilt in each
 * benchmark before its timed loop. RatioReporter prints the usual console report and then the
 * Polish insertion's time as a multiple of the byte walk.
 */
#include "contacts/ContactList.h"
#include "contacts/ui/ContactGrid.h"
#include "platform/core/FileIo.h"
#include "platform/grid/StringGrid.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>

using namespace tessaly;

// A contact file of 100,000 entries with distinct keys, written once per run. Loading it and
// filling its grid is measured next to merely reading the same file's bytes.
namespace {
constexpr int kEntries = 100000;

const QString &contactFile()
{
    // Declared before path, so the directory exists when the lambda writes into it and is
    // destroyed after path.
    static QTemporaryDir dir;
    static const QString path = [] {
        ContactList list;
        // Numbers are padded to six digits, e.g. Nazwisko 000042, so text order matches numeric
        // order and every key is distinct.
        for (int i = 0; i < kEntries; ++i)
            list.append(ContactRecord::fromTexts({QStringLiteral("Nazwisko %1").arg(i, 6, 10, QLatin1Char('0')),
                                                  QStringLiteral("Stanowisko"), QStringLiteral("22 123 45 67")}));
        const QString p = dir.filePath(QStringLiteral("baza.adb"));
        SaveContactList(list, p);
        return p;
    }();
    return path;
}

void setBytes(benchmark::State &state)
{
    // Counts kEntries records of ContactRecord::kSize bytes per iteration, the same for all three
    // file benchmarks, so their rates compare directly.
    state.SetBytesProcessed(int64_t(state.iterations()) * kEntries * ContactRecord::kSize);
}

void BM_ReadFileBytes(benchmark::State &state)
{
    const QString &path = contactFile();
    for (auto _ : state)
        benchmark::DoNotOptimize(readWholeFile(path));
    setBytes(state);
}
BENCHMARK(BM_ReadFileBytes)->Unit(benchmark::kMillisecond);

void BM_LoadContactList(benchmark::State &state)
{
    const QString &path = contactFile();
    for (auto _ : state) {
        // A fresh list each iteration, so every load starts from an empty list.
        ContactList list = CreateContactList();
        LoadContactList(list, path);
        benchmark::DoNotOptimize(list.size());
    }
    setBytes(state);
}
BENCHMARK(BM_LoadContactList)->Unit(benchmark::kMillisecond);

void BM_LoadAndFillGrid(benchmark::State &state)
{
    const QString &path = contactFile();
    StringGrid grid;
    grid.setColCount(1);
    // The grid is sized and shown before the loop, so that setup stays out of the timings.
    grid.resize(135, 121);
    grid.show();
    for (auto _ : state) {
        ContactList list = CreateContactList();
        LoadContactList(list, path);
        // Cleared before each fill, so every fill starts from an empty grid.
        clearContactGrid(grid);
        fillContactGrid(grid, list);
        benchmark::DoNotOptimize(grid.rowCount());
    }
    setBytes(state);
}
BENCHMARK(BM_LoadAndFillGrid)->Unit(benchmark::kMillisecond);
// Adding one entry to a sorted list of 10,000 (its grid and file left out): the walk to its
// place in Polish alphabetical order, next to the same walk comparing bytes as earlier versions
// did, which is the baseline.
constexpr int kListEntries = 10000;

ContactList sortedList()
{
    ContactList list;
    // Each name goes through InsertContactSorted in ascending order, so the list is ordered by
    // that function's own rule.
    for (int i = 0; i < kListEntries; ++i)
        InsertContactSorted(list, ContactRecord::fromTexts({QStringLiteral("Nazwisko %1").arg(i, 6, 10, QLatin1Char('0'))}));
    return list;
}

// The middle of the list, where an insertion walks half of it.
const ContactRecord kMiddle = ContactRecord::fromTexts({QStringLiteral("Nazwisko 005000a")});

void BM_InsertWalkBytes(benchmark::State &state)
{
    ContactList list = sortedList();
    for (auto _ : state) {
        // The list is never changed here, so every iteration repeats the same walk from the front.
        auto it = list.records().begin();
        // Advances while an entry's key is below kMiddle's over their shared length. A key equal
        // to a prefix of kMiddle's gives memcmp 0 and stops the walk.
        while (it != list.records().end() && std::memcmp(it->key().data(), kMiddle.key().data(),
                                                         size_t(std::min(it->key().size(), kMiddle.key().size()))) < 0)
            ++it;
        benchmark::DoNotOptimize(&*it);
    }
}
BENCHMARK(BM_InsertWalkBytes)->Unit(benchmark::kMicrosecond);

void BM_InsertSortedPolish(benchmark::State &state)
{
    ContactList list = sortedList();
    for (auto _ : state) {
        // Removing the entry again keeps the list at 10,000, so each timed iteration is one
        // insertion plus one removal.
        const ContactRecord *added = InsertContactSorted(list, kMiddle);
        list.remove(added);
    }
}
BENCHMARK(BM_InsertSortedPolish)->Unit(benchmark::kMicrosecond);

// Each benchmark's time over the baseline's.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Keeps only plain iteration runs, not aggregates. Both insertion benchmarks report in
    // microseconds, so the stored times divide without conversion.
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs)
            if (r.run_type == Run::RT_Iteration)
                times_.emplace_back(r.benchmark_name(), r.GetAdjustedRealTime());
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        // Takes the first byte-walk run as the baseline. If a filter skipped it, only the usual
        // report prints.
        const auto base = std::find_if(times_.begin(), times_.end(), [](const auto &t) { return t.first == "BM_InsertWalkBytes"; });
        if (base == times_.end())
            return;
        // Each Polish insertion run prints its time over the baseline; 30 us over 10 us prints 3.0
        // x.
        for (const auto &[name, time] : times_)
            if (name == "BM_InsertSortedPolish")
                std::printf("\n%s: %.1f x the byte walk\n", name.c_str(), time / base->second);
    }

private:
    std::vector<std::pair<std::string, double>> times_;
};
}  // namespace

int main(int argc, char **argv)
{
    // Sets the offscreen platform even when the environment names another. The application must
    // exist before the grid benchmark builds its grid.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
