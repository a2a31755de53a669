#include "contacts/ContactList.h"
#include "contacts/ui/ContactGrid.h"
#include "platform/core/FileIo.h"
#include "platform/grid/StringGrid.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace tessaly;

// A contact file of 100,000 entries with distinct keys, written once per run. Loading it and
// filling its grid is measured next to merely reading the same file's bytes.
namespace {
constexpr int kEntries = 100000;

const QString &contactFile()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        ContactList list;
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
    grid.resize(135, 121);
    grid.show();
    for (auto _ : state) {
        ContactList list = CreateContactList();
        LoadContactList(list, path);
        clearContactGrid(grid);
        fillContactGrid(grid, list);
        benchmark::DoNotOptimize(grid.rowCount());
    }
    setBytes(state);
}
BENCHMARK(BM_LoadAndFillGrid)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
