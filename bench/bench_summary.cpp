// The monthly summary of a busy year: all books, category level, with the graph figures it also fills.
#include "bench/YearGenerator.h"
#include "ledger/YearFile.h"
#include "summary/logic/GraphFigures.h"
#include "summary/logic/MonthlySummary.h"
#include "summary/logic/TaxStatement.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>

namespace {


// The benchmarks' year, loaded once per size.
const LedgerData& year(int entries)
{
    static std::map<int, LedgerData> years;
    auto it = years.find(entries);
    if (it == years.end()) {
        LedgerData loaded;
        LoadYearFile(loaded, BenchYearFile(entries));
        it = years.emplace(entries, std::move(loaded)).first;
    }
    return it->second;
}

void BM_SummaryAllBooks(benchmark::State& state)
{
    const LedgerData& ld = year(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const SummaryTable t = BuildMonthlySummary(ld, SummaryOptions{});
        const GraphFigures g = ComputeGraphFigures(t, ld.fiscalYear, ld.startMonth);
        benchmark::DoNotOptimize(g.graphMax);
    }
}

void BM_SummaryOneBook(benchmark::State& state)
{
    const LedgerData& ld = year(static_cast<int>(state.range(0)));
    SummaryOptions o;
    o.kindSel = BookKind::Main;
    o.nameSel = ld.bookTitle;
    for (auto _ : state) {
        const SummaryTable t = BuildMonthlySummary(ld, o);
        benchmark::DoNotOptimize(t.rows.size());
    }
}

// The tax return's statement of the whole year, all books, with the shipped mapping.
void BM_TaxStatement(benchmark::State& state)
{
    const LedgerData& ld = year(static_cast<int>(state.range(0)));
    const TaxMapping mapping = DefaultTaxMapping();
    for (auto _ : state) {
        const TaxStatement st = BuildTaxStatement(ld, mapping, TaxOptions{});
        benchmark::DoNotOptimize(st.lines.size());
    }
}

} // namespace

BENCHMARK(BM_SummaryAllBooks)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SummaryOneBook)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TaxStatement)->Arg(100000)->Unit(benchmark::kMillisecond);
