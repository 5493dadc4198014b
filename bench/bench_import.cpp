// The statement import on a large year: reading a statement, the preview's plan (made again on every
// choice the user makes in it) and the store of its rows.
#include "bench/YearGenerator.h"
#include "import/ImportPlan.h"
#include "import/StatementColumns.h"
#include "import/StatementCsv.h"

#include <benchmark/benchmark.h>

namespace {

// A bank statement of `rows` rows over the year's tenth month, with its header and a total line.
QByteArray Statement(const LedgerData& ld, int rows)
{
    const QDate first = ld.periodStart[static_cast<size_t>(ld.monthOrder[10])];
    QString text = QStringLiteral("お取引日,お取引内容,お引出し,お預入れ,残高\r\n");
    for (int i = 0; i < rows; ++i) {
        // The remainder keeps the offset within 0 to 27, which fits even a February; row 28 falls
        // on the first day again.
        const QDate day = first.addDays(i % 28);
        // Every third row, starting with row 0, is a deposit of 25,000; the others are
        // withdrawals, such as 1,101 in row 1. The quotes keep the comma inside the amount from
        // splitting the field, and the balance stays empty.
        text += day.toString(QStringLiteral("yyyy/M/d")) + QStringLiteral(",ﾌﾘｺﾐ ﾃｽﾄ%1,").arg(i)
              + (i % 3 ? QStringLiteral("\"1,%1\",,").arg(100 + i) : QStringLiteral(",\"25,000\",")) + QStringLiteral("\r\n");
    }
    text += QStringLiteral("合計,,,,\r\n");
    return text.toUtf8();
}

// The way from bytes to rows: parse the table, find the columns by the built-in profiles, convert
// the rows. An unreadable table or unmatched columns give an empty result, and the problem text is
// dropped.
std::vector<StatementRow> Rows(const QByteArray& bytes)
{
    StatementTable table;
    StatementProblem problem;
    std::vector<StatementRow> rows;
    if (!ReadStatementCsv(bytes, table, problem))
        return rows;
    const std::optional<ColumnMap> map = FindColumns(table, BuiltInColumns());
    if (map)
        ReadStatementRows(table, *map, rows, problem);
    return rows;
}

ImportOptions MainBook(const LedgerData& ld)
{
    ImportOptions o;
    o.bookKind = BookKind::Main;
    o.bookName = ld.bookTitle;
    return o;
}

// Times parsing, column search and conversion together; the year only supplies the statement's
// dates and is loaded outside the loop.
void BM_ReadStatement(benchmark::State& state)
{
    const LedgerData ld = LoadBenchYear(10000);
    const QByteArray bytes = Statement(ld, static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(Rows(bytes).size());
}

// The ledger is const and the rows are read beforehand, so each pass plans the same import from
// the same state.
void BM_PlanImport(benchmark::State& state)
{
    const LedgerData ld = LoadBenchYear(static_cast<int>(state.range(0)));
    const std::vector<StatementRow> rows = Rows(Statement(ld, static_cast<int>(state.range(1))));
    for (auto _ : state)
        benchmark::DoNotOptimize(PlanImport(ld, rows, {}, MainBook(ld)).rows.size());
}

void BM_StoreImport(benchmark::State& state)
{
    const LedgerData ld = LoadBenchYear(static_cast<int>(state.range(0)));
    const std::vector<StatementRow> rows = Rows(Statement(ld, static_cast<int>(state.range(1))));
    const ImportPlan plan = PlanImport(ld, rows, {}, MainBook(ld));
    for (auto _ : state) {
        // Storing changes the ledger, so each pass starts from a fresh copy; otherwise later
        // passes would work on a year that already holds the rows. The clock stops while the copy
        // is made.
        state.PauseTiming();
        LedgerData copy = ld;
        state.ResumeTiming();
        benchmark::DoNotOptimize(StoreImportPlan(copy, plan).has_value());
    }
}

} // namespace

BENCHMARK(BM_ReadStatement)->Arg(1000)->Unit(benchmark::kMillisecond);
// The first number is the year's entries, the second the statement's rows.
BENCHMARK(BM_PlanImport)->Args({100000, 200})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreImport)->Args({100000, 200})->Unit(benchmark::kMillisecond);
