// The CSV export of the busiest book of a 100,000-entry, 20-book year: the lines, then the file.
#include "bench/YearGenerator.h"
#include "ledger/LineFields.h"
#include "ledger/YearFile.h"
#include "summary/logic/CsvExport.h"
#include "views/logic/ViewController.h"

#include <QHash>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>

namespace {


const QString& yearFile(int entries) { return BenchYearFile(entries); }

// The book with the most lines, its own or as a transfer's other side, made current as the window would.
void openBusiestBook(LedgerData& ld, ViewState& vs, int entries)
{
    LoadYearFile(ld, yearFile(entries));
    QHash<QString, int> count;
    LineFields s;
    for (int i = 0; i < ld.dataLines.Count(); ++i) {
        SplitLine(ld.dataLines[i], s);
        const QString own = s[F_BookKind].toString() + u'\t' + s[F_BookName].toString();
        const QString partner = s[F_PartnerKind].toString() + u'\t' + s[F_PartnerName].toString();
        ++count[own];
        if (partner != own)
            ++count[partner];
    }
    QString busiest;
    for (auto it = count.cbegin(); it != count.cend(); ++it)
        if (busiest.isEmpty() || it.value() > count.value(busiest))
            busiest = it.key();
    const QString kind = busiest.section(u'\t', 0, 0), name = busiest.section(u'\t', 1);
    ViewController view(ld, vs);
    view.switchBook(kind == BookKind::Petty ? BookSwitch::Petty
                    : kind == BookKind::Bank ? BookSwitch::Bank : BookSwitch::Main,
                    name);
    view.relist();
}

// What the command does after the file dialog: the lines and their code page 932 bytes.
void BM_CsvExportBusiestBook(benchmark::State& state)
{
    LedgerData ld;
    ViewState vs;
    openBusiestBook(ld, vs, static_cast<int>(state.range(0)));
    const CsvOptions options;
    qsizetype lines = 0;
    for (auto _ : state) {
        const LightStringList out = CsvExportLines(ld, vs, options);
        const QByteArray bytes = out.ToFileBytes();
        lines = out.Count();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["lines"] = static_cast<double>(lines);
}

// The same, written to a file (temporary file and rename).
void BM_CsvWriteBusiestBook(benchmark::State& state)
{
    LedgerData ld;
    ViewState vs;
    openBusiestBook(ld, vs, static_cast<int>(state.range(0)));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.csv"));
    const CsvOptions options;
    for (auto _ : state)
        WriteCsvFile(path, CsvExportLines(ld, vs, options));
}

} // namespace

BENCHMARK(BM_CsvExportBusiestBook)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CsvWriteBusiestBook)->Arg(100000)->Unit(benchmark::kMillisecond);
