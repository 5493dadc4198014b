// The monthly summary of a busy year: all books, category level, with the graph figures it also fills.
#include "bench/YearGenerator.h"
#include "ledger/YearFile.h"
#include "summary/logic/GraphFigures.h"
#include "summary/logic/MonthlySummary.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>

namespace {

constexpr int Books = 20;

// Generated and saved once by the program, so that it holds what a real year file holds.
const LedgerData& year(int entries)
{
    static QTemporaryDir dir;
    static std::map<int, LedgerData> years;
    auto it = years.find(entries);
    if (it == years.end()) {
        YearShape shape;
        shape.entries = entries;
        shape.pettyBooks = Books / 2;
        shape.bankBooks = Books - Books / 2;
        const QString path = dir.filePath(QStringLiteral("summary%1.exv").arg(entries));
        GenerateYearLines(shape).SaveToFile(path);
        LedgerData ld;
        LoadYearFile(ld, path);
        WriteYearFile(ld, path);
        LedgerData loaded;
        LoadYearFile(loaded, path);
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

} // namespace

BENCHMARK(BM_SummaryAllBooks)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SummaryOneBook)->Arg(100000)->Unit(benchmark::kMillisecond);
