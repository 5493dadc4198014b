// Load, save, one recalculation, the book balance figures and the ledger listing of large synthetic year files.
#include "bench/ListingSteps.h"
#include "bench/YearGenerator.h"
#include "cli/CliCommands.h"
#include "common/Errors.h"
#include "common/LightStringList.h"
#include "ledger/BookBalances.h"
#include "ledger/Entries.h"
#include "ledger/History.h"
#include "ledger/Recalc.h"
#include "ledger/YearFile.h"
#include "views/logic/EntrySearch.h"
#include "views/logic/Listing.h"
#include "views/logic/ViewController.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {


// One generated file per size, written once for all benchmarks, and saved once by the program so that
// it holds balances as every real year file does.
const QString& yearFile(int entries) { return BenchYearFile(entries); }

LedgerData loaded(int entries) { return LoadBenchYear(entries); }

// The whole open: read, convert, book balance figures of every book, main book recalculated.
void BM_Load(benchmark::State& state)
{
    const QString& path = yearFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        LedgerData ld;
        LoadYearFile(ld, path);
        benchmark::DoNotOptimize(ld.bookBalance);
    }
}

void BM_Save(benchmark::State& state)
{
    LedgerData ld = loaded(static_cast<int>(state.range(0)));
    QTemporaryDir dir;
    const QString out = dir.filePath("out.exv");
    for (auto _ : state)
        WriteYearFile(ld, out);
}

void BM_TotalCheckMain(benchmark::State& state)
{
    LedgerData ld = loaded(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        RecalculateBook(ld, 0, BookKind::Main, ld.bookTitle);
        benchmark::DoNotOptimize(ld.bookBalance);
    }
}

void BM_BookBalances(benchmark::State& state)
{
    LedgerData ld = loaded(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        RecalculateBooks(ld, BookKind::Main, ld.bookTitle);
        auto rows = BookBalanceRows(ld);
        benchmark::DoNotOptimize(rows);
    }
}

// One month of the main book, as after every change: book balances, recalculation, the month's rows.
void BM_ListingMonth(benchmark::State& state)
{
    LedgerData ld = loaded(static_cast<int>(state.range(0)));
    RelistOctober(state, ld);
}

// A category over all months: every line of the year is walked.
void BM_ListingCategoryAllMonths(benchmark::State& state)
{
    LedgerData ld = loaded(static_cast<int>(state.range(0)));
    ViewState vs;
    ViewController view(ld, vs);
    view.switchBook(BookSwitch::Main);
    view.setSearchKey(SearchKey::Category, QStringLiteral("交通費"));
    view.selectMonth(AllMonths);
    for (auto _ : state) {
        Listing l = view.relist();
        benchmark::DoNotOptimize(l.rows.data());
    }
}

// The detailed search over the whole year. Arg 1: a text in every book (each line's texts are folded);
// 2: a date and amount range in the main book; 3: a category and a side in every book.
void BM_SearchYear(benchmark::State& state)
{
    LedgerData ld = loaded(static_cast<int>(state.range(0)));
    SearchCriteria c;
    switch (state.range(1)) {
    case 1:
        c.text = QStringLiteral("ガソリン");
        break;
    case 2:
        c.bookKind = BookKind::Main;
        c.bookName = ld.bookTitle;
        c.from = ld.periodStart[10];
        c.to = ld.periodEnd[12];
        c.least = Currency::fromYen(1000);
        c.most = Currency::fromYen(30000);
        break;
    default:
        c.category = QStringLiteral("交通費");
        c.side = SearchSide::Expense;
        break;
    }
    std::size_t found = 0;
    for (auto _ : state) {
        SearchResult r = SearchEntries(ld, c);
        found = r.rows.size();
        benchmark::DoNotOptimize(r.rows.data());
    }
    state.counters["rows"] = static_cast<double>(found);
}

// What the history adds to a store: one entry stored in October and relisted, then the change found
// against the year as it was before it (the store benchmark's work plus the record).
void BM_StoreAndRecord(benchmark::State& state)
{
    LedgerData ld = loaded(static_cast<int>(state.range(0)));
    OctoberOfMainBook october(ld);
    october.view.relist();
    const EntryInput in = OctoberExpense(ld);
    HistoryWriter history(HistoryFile{}, QString(), YearLines(ld), QByteArray());
    const HistoryAuthor author = HistoryAuthor::now();
    for (auto _ : state) {
        const StoreResult r = StoreEntry(ld, in, {}, {});
        Listing l = october.view.relist();
        history.record(HistoryOp::Input, ld, author);
        benchmark::DoNotOptimize(l.rows.data());
    }
    state.counters["records"] = static_cast<double>(history.pending().size());
}

// Opening a year with a long history: the history read and its chain checked, the year's hash found.
void BM_OpenHistory(benchmark::State& state)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("y.exv"));
    LedgerData ld = loaded(10000);
    WriteYearFile(ld, path);
    {
        HistoryWriter writer(HistoryFile{}, HistoryPath(path), YearLines(ld), ReadWholeFile(path));
        const HistoryAuthor author = HistoryAuthor::now();
        for (int i = 0; i < state.range(0); ++i) {
            ld.dataLines.Put(i % 5000, QString(ld.dataLines[i % 5000]).replace(QStringLiteral(",0,"), QStringLiteral(",00,")));
            writer.record(i % 2 ? HistoryOp::Edit : HistoryOp::Input, YearLines(ld), author);
            if (i % 1000 == 999)
                WriteYearWithHistory(ld, path, writer, author);
        }
        WriteYearWithHistory(ld, path, writer, author);
    }
    const QByteArray year = ReadWholeFile(path);
    for (auto _ : state) {
        const HistoryFile h = ReadHistory(HistoryPath(path));
        const HistoryCheck c = CheckHistory(h, year);
        benchmark::DoNotOptimize(c.applied);
    }
}

// Continuous input: one entry stored in October of a busy year, then the rebuild that follows it.
void BM_StoreAndRelist(benchmark::State& state)
{
    LedgerData ld = loaded(static_cast<int>(state.range(0)));
    StoreInOctoberAndRelist(state, ld);
}

// The whole headless path of `zenicho5-cli balances` on a year written by another program, whose balance
// fields are empty: read, convert, every book recalculated and every line written once, rows printed.
void BM_CliBalances(benchmark::State& state)
{
    const QString& path = BenchYearFileWithoutBalances(static_cast<int>(state.range(0)));
    const QStringList args{QStringLiteral("balances"), path, QStringLiteral("--month"), QStringLiteral("4")};
    QString outText, errText;
    for (auto _ : state) {
        outText.clear();
        QTextStream out(&outText), err(&errText);
        const int code = RunCli(args, {out, err});
        benchmark::DoNotOptimize(code);
    }
}

// A file whose one line is `bytes` long, read as lines: the time grows with the line, not its square.
// The longest line a year file may hold, and a file far past it that is refused after its first MB.
void BM_ReadLongLine(benchmark::State& state)
{
    static QTemporaryDir dir;
    const qsizetype bytes = state.range(0);
    const QString path = dir.filePath(QStringLiteral("long%1.exv").arg(bytes));
    if (!QFileInfo::exists(path)) {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("d04=,2024/04/01,0,x," + QByteArray(bytes, 'a') + ",1,0,,\r\n");
    }
    for (auto _ : state) {
        LightStringList lines;
        try {
            lines.LoadFromFile(path);
        } catch (const IoError&) {
        }
        benchmark::DoNotOptimize(lines.Count());
    }
    state.SetBytesProcessed(state.iterations() * std::min<qsizetype>(bytes, LightStringList::MaxLineBytes));
}

} // namespace

BENCHMARK(BM_ReadLongLine)->Arg(900'000)->Arg(100'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CliBalances)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreAndRelist)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TotalCheckMain)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BookBalances)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListingMonth)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListingCategoryAllMonths)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreAndRecord)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenHistory)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SearchYear)->Args({100000, 1})->Args({100000, 2})->Args({100000, 3})->Unit(benchmark::kMillisecond);
