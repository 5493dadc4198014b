// The change history after years of use: one save's append (read what the append needs, record one
// change, write the record and the year) on a 100,000-entry year whose history holds 100,000 or
// 1,000,000 records, with the whole history read as before (mode 0) or only its end (mode 1, the
// opened year's hash taken while it was parsed, as the cli does); and --verify of such a history.
#include "YearGenerator.h"
#include "common/LightStringList.h"
#include "common/Sha256.h"
#include "ledger/History.h"
#include "ledger/YearFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <unistd.h>

namespace {

struct Years {
    QString path;
    QStringList linesA, linesB; // the year and the year with one description changed
    QByteArray bytesA, bytesB;
};

// A year and a history of `records` records (the year as found, then edits of one line back and
// forth), chained, the last naming the year file: written once per size.
const Years& YearWithHistory(int records)
{
    static QTemporaryDir dir;
    static std::map<int, Years> made;
    // ZENICHO_BENCH_KEEP=1 keeps the years and histories for whole-process runs of the cli.
    if (made.empty() && qEnvironmentVariableIntValue("ZENICHO_BENCH_KEEP") == 1) {
        dir.setAutoRemove(false);
        qInfo("bench_history keeps its files in %s", qPrintable(dir.path()));
    }
    auto it = made.find(records);
    if (it != made.end())
        return it->second;
    Years y;
    y.path = dir.filePath(QStringLiteral("y%1.exv").arg(records));
    LedgerData ld = LoadBenchYear(100000);
    WriteYearFile(ld, y.path);
    y.bytesA = ReadWholeFile(y.path);
    y.linesA = YearLines(ld);
    ld.dataLines.Put(5000, QString(ld.dataLines[5000]).replace(QStringLiteral(",0,"), QStringLiteral(",00,")));
    y.linesB = YearLines(ld);
    y.bytesB = YearFileBytes(ld, y.path);
    const YearChange ab = DiffYears(y.linesA, y.linesB), ba = DiffYears(y.linesB, y.linesA);

    QFile out(HistoryPath(y.path));
    out.open(QIODevice::WriteOnly);
    QString previous;
    const HistoryAuthor author = HistoryAuthor::now();
    for (int i = 0; i < records; ++i) {
        HistoryRecord r;
        r.sequence = i + 1;
        r.time = author.time;
        r.user = author.user;
        r.host = author.host;
        r.operation = i == 0 ? HistoryOp::External : HistoryOp::Edit;
        // Records 1 … n-1 turn the line back and forth; an odd count ends on the year as written.
        r.change = i == 0 ? YearChange{0, {}, y.linesA} : i % 2 ? ab : ba;
        if (i == records - 1)
            r.yearHash = Sha256Hex(records % 2 ? y.bytesA : y.bytesB);
        r.previousHash = previous;
        const QByteArray line = RecordLine(r);
        previous = Sha256Hex(line);
        out.write(line + '\n');
    }
    // On disk before the timing starts: the first fsync of an append would otherwise write it all.
    out.flush();
    ::fsync(out.handle());
    out.close();
    if (records % 2 == 0)
        std::swap(y.bytesA, y.bytesB), std::swap(y.linesA, y.linesB);
    QFile year(y.path);
    year.open(QIODevice::WriteOnly);
    year.write(y.bytesA);
    year.flush();
    ::fsync(year.handle());
    year.close();
    return made.emplace(records, std::move(y)).first->second;
}

void BM_AppendToLongHistory(benchmark::State& state)
{
    const Years& y = YearWithHistory(static_cast<int>(state.range(0)));
    const bool tailOnly = state.range(1) == 1;
    const QString historyPath = HistoryPath(y.path);
    const HistoryAuthor author = HistoryAuthor::now();
    // Where an earlier run left the year.
    bool atA = ReadWholeFile(y.path) == y.bytesA;
    // The cli hashes the year it opens while it parses it: not part of the save.
    const QString hashA = Sha256Hex(y.bytesA), hashB = Sha256Hex(y.bytesB);
    for (auto _ : state) {
        const QByteArray& from = atA ? y.bytesA : y.bytesB;
        HistoryWriter writer = tailOnly ? HistoryWriter::ForAppendHashed(historyPath, atA ? y.linesA : y.linesB, atA ? hashA : hashB)
                                        : HistoryWriter(ReadHistory(historyPath), historyPath, atA ? y.linesA : y.linesB, from);
        writer.record(HistoryOp::Edit, atA ? y.linesB : y.linesA, author);
        writer.saveYear(y.path, atA ? y.bytesB : y.bytesA, author);
        atA = !atA;
    }
    state.counters["MB"] = static_cast<double>(QFile(historyPath).size()) / 1e6;
}

// The same save with no history: what the history adds is the difference to the appends above.
void BM_SaveWithoutHistory(benchmark::State& state)
{
    const Years& y = YearWithHistory(100000);
    bool atA = ReadWholeFile(y.path) == y.bytesA;
    const QString other = y.path + QStringLiteral(".plain.exv");
    for (auto _ : state) {
        WriteFileAtomically(other, atA ? y.bytesB : y.bytesA);
        atA = !atA;
    }
}

void BM_VerifyLongHistory(benchmark::State& state)
{
    const Years& y = YearWithHistory(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const QByteArray year = ReadWholeFile(y.path);
        const QString problem = VerifyHistoryFile(HistoryPath(y.path), Sha256Hex(year), year == y.bytesA ? y.linesA : y.linesB);
        if (!problem.isEmpty())
            state.SkipWithError(problem.toUtf8().constData());
    }
}

} // namespace

BENCHMARK(BM_AppendToLongHistory)->Args({100000, 0})->Args({100000, 1})->Args({1000000, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveWithoutHistory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VerifyLongHistory)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
