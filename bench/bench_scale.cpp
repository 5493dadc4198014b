// Big years: the cost of the everyday steps grows linearly with the entries. Each step runs at 10,000,
// 100,000 and 1,000,000 entries over 20 and 200 books; the "ns_per_entry" counter makes the growth
// readable at a glance (it stays flat when the cost is linear; Google Benchmark prints it with an "s").
#include "bench/ListingSteps.h"
#include "bench/YearGenerator.h"
#include "ledger/BookBalances.h"
#include "ledger/Entries.h"
#include "ledger/YearFile.h"
#include "views/logic/Listing.h"
#include "views/logic/ViewController.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <malloc.h>

namespace {

int entriesOf(const benchmark::State& state) { return static_cast<int>(state.range(0)); }
int booksOf(const benchmark::State& state) { return static_cast<int>(state.range(1)); }

void perEntry(benchmark::State& state)
{
    state.counters["ns_per_entry"] = benchmark::Counter(entriesOf(state) * 1e-9,
                                                        benchmark::Counter::kIsIterationInvariantRate
                                                            | benchmark::Counter::kInvert);
}

// The whole open: read, convert, every book recalculated, main book last. "held_MB" is the heap the
// loaded year keeps.
void BM_ScaleLoad(benchmark::State& state)
{
    const QString& path = BenchYearFile(entriesOf(state), booksOf(state));
    size_t held = 0;
    for (auto _ : state) {
        const size_t before = mallinfo2().uordblks;
        LedgerData ld;
        LoadYearFile(ld, path);
        held = mallinfo2().uordblks - before;
        benchmark::DoNotOptimize(ld.bookBalance);
    }
    perEntry(state);
    state.counters["held_MB"] = static_cast<double>(held) / (1 << 20);
}

// The book balance grid: every book recalculated, then its rows.
void BM_ScaleBookBalances(benchmark::State& state)
{
    LedgerData ld = LoadBenchYear(entriesOf(state), booksOf(state));
    for (auto _ : state) {
        RecalculateBooks(ld, BookKind::Main, ld.bookTitle);
        auto rows = BookBalanceRows(ld);
        benchmark::DoNotOptimize(rows.data());
    }
    perEntry(state);
}

// October of the main book as the window lists it after every change (the rebuild included).
void BM_ScaleListingMonth(benchmark::State& state)
{
    LedgerData ld = LoadBenchYear(entriesOf(state), booksOf(state));
    RelistOctober(state, ld);
    perEntry(state);
}

// One entry stored in October from the entry dialog, and the relisting that follows it.
void BM_ScaleStore(benchmark::State& state)
{
    LedgerData ld = LoadBenchYear(entriesOf(state), booksOf(state));
    StoreInOctoberAndRelist(state, ld);
    perEntry(state);
}

// The year file written whole (no backup copy).
void BM_ScaleSave(benchmark::State& state)
{
    LedgerData ld = LoadBenchYear(entriesOf(state), booksOf(state));
    QTemporaryDir dir;
    const QString out = dir.filePath("out.exv");
    for (auto _ : state)
        WriteYearFile(ld, out);
    perEntry(state);
}

void shapes(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"entries", "books"})->ArgsProduct({{10000, 100000, 1000000}, {20, 200}});
    b->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_ScaleLoad)->Apply(shapes);
BENCHMARK(BM_ScaleBookBalances)->Apply(shapes);
BENCHMARK(BM_ScaleListingMonth)->Apply(shapes);
BENCHMARK(BM_ScaleStore)->Apply(shapes);
BENCHMARK(BM_ScaleSave)->Apply(shapes);
