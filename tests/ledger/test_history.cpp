// The change history: the stretch a change replaced, taking it back, the chain of records, a save
// killed between the history and the year, and a year changed by another program.
#include "ledger/History.h"

#include "common/Errors.h"
#include "common/LightStringList.h"
#include "common/Sha256.h"
#include "ledger/YearFile.h"
#include "support/LedgerFixture.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <functional>
#include <random>
#include <gtest/gtest.h>

namespace {

QString Line(const QString& date, const QString& description, const QString& expense, const QString& balance)
{
    return "d04=," + date + ",0,消耗品費," + description + ",0," + expense + ',' + balance + ",現金,現金出納帳,現金,現金出納帳,";
}

HistoryAuthor At(int minute)
{
    return {QDateTime(QDate(2024, 4, 30), QTime(9, minute), Qt::UTC), QStringLiteral("keiri"), QStringLiteral("pc1")};
}

// A small year written to `path`: three entries of April.
LedgerData Year()
{
    LedgerData ld;
    SetFiscalYear(ld, 2024, 4);
    ld.dataLines.Add(Line("2024/04/01", "A", "100", "-100"));
    ld.dataLines.Add(Line("2024/04/02", "B", "200", "-300"));
    ld.dataLines.Add(Line("2024/04/03", "C", "300", "-600"));
    return ld;
}

QStringList Ops(const HistoryFile& h)
{
    QStringList out;
    for (const HistoryRecord& r : h.records)
        out << QString::number(r.sequence) + ':' + r.operation + ':' + QString::number(r.change.at) + ':'
                   + QString::number(r.change.before.size()) + '/' + QString::number(r.change.after.size());
    return out;
}

} // namespace

TEST(YearChange, OnlyTheStretchThatChangedBalancesAside)
{
    const QStringList year{Line("2024/04/01", "A", "100", "-100"), Line("2024/04/02", "B", "200", "-300"),
                           Line("2024/04/03", "C", "300", "-600"), "g,0,4,1,2024,"};
    const struct {
        const char* name;
        QStringList after;
        int at;
        QStringList before, inserted;
    } cases[] = {
        {"nothing", year, 0, {}, {}},
        {"balances only", {Line("2024/04/01", "A", "100", "0"), Line("2024/04/02", "B", "200", "0"),
                           Line("2024/04/03", "C", "300", ""), "g,0,4,1,2024,"}, 0, {}, {}},
        // An entry put in before B: every later balance moves, the change is the one line.
        {"insert", {year[0], Line("2024/04/02", "X", "5", "-105"), Line("2024/04/02", "B", "200", "-305"),
                    Line("2024/04/03", "C", "300", "-605"), year[3]}, 1, {}, {Line("2024/04/02", "X", "5", "-105")}},
        {"delete", {year[0], Line("2024/04/03", "C", "300", "-400"), year[3]}, 1, {year[1]}, {}},
        {"edit", {year[0], Line("2024/04/02", "B2", "200", "-300"), year[2], year[3]}, 1, {year[1]},
         {Line("2024/04/02", "B2", "200", "-300")}},
        {"move", {year[0], year[2], year[1], year[3]}, 1, {year[1], year[2]}, {year[2], year[1]}},
        {"header", {year[0], year[1], year[2], "g,5000,4,1,2024,"}, 3, {year[3]}, {"g,5000,4,1,2024,"}},
    };
    for (const auto& c : cases) {
        const YearChange change = DiffYears(year, c.after);
        EXPECT_EQ(change.at, c.at) << c.name;
        EXPECT_EQ(change.before, c.before) << c.name;
        EXPECT_EQ(change.after, c.inserted) << c.name;
        // Taking the change back gives the old year (balances aside), and making it again the new one.
        QStringList lines = c.after;
        ASSERT_TRUE(RevertChange(lines, change)) << c.name;
        EXPECT_TRUE(DiffYears(lines, year).isEmpty()) << c.name;
        ASSERT_TRUE(ReapplyChange(lines, change)) << c.name;
        EXPECT_TRUE(DiffYears(lines, c.after).isEmpty()) << c.name;
    }
    // A change is not taken back from a year that no longer holds what it put there.
    QStringList other = year;
    const YearChange edit = DiffYears(year, {year[0], Line("2024/04/02", "B2", "200", "-300"), year[2], year[3]});
    EXPECT_FALSE(RevertChange(other, edit));
    EXPECT_EQ(other, year);
}

// The window records each change from the ledger in place, trusting its change marks for the entry
// lines nobody touched; what it records must be what comparing the whole year finds, even when the
// recalculation rewrote balances far from the change.
TEST(History, ChangesReadInPlaceAreWhatTheWholeYearShows)
{
    LedgerData ld = Year();
    for (int i = 4; i <= 9; ++i)
        ld.dataLines.Add(Line(QStringLiteral("2024/04/%1").arg(i, 2, 10, QChar(u'0')), QString(QChar(u'C' + i)), "10", "0"));
    const auto rebalance = [&ld](int from, int salt) {
        for (int i = from; i < ld.dataLines.Count(); ++i)
            ld.dataLines.PutRecalculated(i, QString(ld.dataLines[i]).replace(QRegularExpression("^((?:[^,]*,){7})[^,]*"),
                                                                             "\\1" + QString::number(-salt * 10 - i)));
    };
    const QStringList first = YearLines(ld);
    HistoryWriter writer(HistoryFile{}, QString(), first, QByteArray());
    const struct {
        const char* what;
        std::function<void()> change;
    } steps[] = {
        {"insert", [&] { ld.dataLines.Insert(3, Line("2024/04/03", "X", "5", "")); rebalance(3, 1); }},
        {"edit", [&] { ld.dataLines.Put(6, Line("2024/04/06", "F2", "10", "")); rebalance(0, 2); }},
        {"delete", [&] { ld.dataLines.Delete(0); rebalance(0, 3); }},
        {"balances only", [&] { rebalance(0, 4); }},
        {"insert again", [&] { ld.dataLines.Insert(5, Line("2024/04/05", "Y", "7", "")); rebalance(5, 7); }},
        {"book", [&] { ld.pettyBooks.Add(QStringLiteral("z,小口,予備,5000,")); }},
        {"append", [&] { ld.dataLines.Add(Line("2024/04/30", "Z", "1", "")); rebalance(5, 5); }},
        {"assigned", [&] { LightStringList copy = ld.dataLines; copy.Delete(2); ld.dataLines = copy; }},
        {"move", [&] { ld.dataLines.Exchange(1, 7); rebalance(1, 6); }},
    };
    for (const auto& step : steps) {
        const QStringList before = YearLines(ld);
        const size_t records = writer.pending().size();
        step.change();
        writer.record(HistoryOp::Edit, ld, At(1));
        const YearChange whole = DiffYears(before, YearLines(ld));
        if (whole.isEmpty()) {
            EXPECT_EQ(writer.pending().size(), records) << step.what;
            continue;
        }
        ASSERT_FALSE(writer.pending().empty()) << step.what;
        const YearChange& recorded = writer.pending().back().change;
        EXPECT_EQ(recorded.at, whole.at) << step.what;
        EXPECT_EQ(recorded.after, whole.after) << step.what;
        EXPECT_EQ(recorded.before.size(), whole.before.size()) << step.what;
    }
    // Taken back one by one, newest first, the records lead to the year as it was (balances aside).
    QStringList lines = YearLines(ld);
    for (auto it = writer.pending().rbegin(); it != writer.pending().rend(); ++it) {
        if (!HistoryOp::FoundInFile(it->operation)) {
            ASSERT_TRUE(RevertChange(lines, it->change));
        }
    }
    EXPECT_TRUE(DiffYears(lines, first).isEmpty());
}

TEST(History, RecordsChainAndNameTheSavedYear)
{
    TempDir t;
    const QString path = t.path("2024.exv");
    LedgerData ld = Year();
    WriteYearFile(ld, path);
    const QByteArray opened = t.read(path);

    HistoryWriter writer(ReadHistory(HistoryPath(path)), HistoryPath(path), YearLines(ld), opened);
    EXPECT_TRUE(writer.notes().isEmpty());
    ld.dataLines.Delete(1);
    writer.record(HistoryOp::Delete, YearLines(ld), At(1));
    ld.dataLines.Add(Line("2024/04/05", "D", "50", "-450"));
    writer.record(HistoryOp::Input, YearLines(ld), At(2));
    writer.record(HistoryOp::Input, YearLines(ld), At(3)); // no change: no record
    WriteYearWithHistory(ld, path, writer, At(4));

    HistoryFile h = ReadHistory(HistoryPath(path));
    ASSERT_TRUE(h.chainHolds()) << h.problem.toStdString();
    // The year as found (16 lines: 3 entries, 12 periods, the header), then the two changes.
    EXPECT_EQ(Ops(h), QStringList({"1:記録開始:0:0/16", "2:削除:1:1/0", "3:入力:2:0/1"}));
    EXPECT_EQ(h.records[0].yearHash, Sha256Hex(opened));
    EXPECT_TRUE(h.records[1].yearHash.isEmpty());
    EXPECT_EQ(h.records[2].yearHash, Sha256Hex(t.read(path)));
    EXPECT_EQ(h.records[2].user, QStringLiteral("keiri"));
    EXPECT_EQ(h.records[2].time, At(2).time);
    const HistoryCheck check = CheckHistory(h, t.read(path));
    EXPECT_EQ(check.applied, 2);
    EXPECT_FALSE(check.externalChange);

    // A second session appends to the same file.
    HistoryWriter again(ReadHistory(HistoryPath(path)), HistoryPath(path), YearLines(ld), t.read(path));
    EXPECT_TRUE(again.notes().isEmpty());
    ld.dataLines.Delete(0);
    again.record(HistoryOp::Delete, YearLines(ld), At(5));
    WriteYearWithHistory(ld, path, again, At(5));
    h = ReadHistory(HistoryPath(path));
    ASSERT_TRUE(h.chainHolds());
    EXPECT_EQ(Ops(h).last(), QStringLiteral("4:削除:0:1/0"));

    // Any record changed or taken out breaks the chain at the record after it.
    QFile file(HistoryPath(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    file.close();
    QByteArray changed = lines[0] + '\n' + QByteArray(lines[1]).replace("keiri", "other") + '\n' + lines[2] + '\n' + lines[3] + '\n';
    t.write("2024.exv.history", changed);
    h = ReadHistory(HistoryPath(path));
    EXPECT_EQ(h.brokenAt, 2);
    EXPECT_TRUE(h.problem.contains(QStringLiteral("記録 3 番"))) << h.problem.toStdString();
    t.write("2024.exv.history", lines[0] + '\n' + lines[2] + '\n' + lines[3] + '\n');
    h = ReadHistory(HistoryPath(path));
    EXPECT_EQ(h.brokenAt, 1);
    // The year still opens and its next change is still recorded, after the break.
    HistoryWriter broken(h, HistoryPath(path), YearLines(ld), t.read(path));
    EXPECT_EQ(broken.notes().size(), 1);
}

TEST(History, ASaveKilledBeforeTheYearIsReplacedLeavesRecordsTheNextOpenDrops)
{
    TempDir t;
    const QString path = t.path("2024.exv");
    LedgerData ld = Year();
    WriteYearFile(ld, path);
    const QByteArray old = t.read(path);
    HistoryWriter writer(ReadHistory(HistoryPath(path)), HistoryPath(path), YearLines(ld), old);
    ld.dataLines.Delete(2);
    writer.record(HistoryOp::Delete, YearLines(ld), At(1));
    // The history is written, then the process dies: the year is still the old one.
    writer.writeBeforeSave(path, YearFileBytes(ld, path), At(1));
    ASSERT_EQ(t.read(path), old);
    // A last line cut short by the kill is no record either.
    QFile f(HistoryPath(path));
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("{\"seq\":3,\"time\":");
    f.close();

    LedgerData reopened;
    LoadYearFile(reopened, path);
    HistoryWriter next(ReadHistory(HistoryPath(path)), HistoryPath(path), YearLines(reopened), old);
    ASSERT_EQ(next.notes().size(), 1);
    EXPECT_TRUE(next.notes()[0].contains(QStringLiteral("1 件"))) << next.notes()[0].toStdString();
    reopened.dataLines.Delete(0);
    next.record(HistoryOp::Delete, YearLines(reopened), At(2));
    WriteYearWithHistory(reopened, path, next, At(2));
    const HistoryFile h = ReadHistory(HistoryPath(path));
    ASSERT_TRUE(h.chainHolds()) << h.problem.toStdString();
    EXPECT_EQ(Ops(h), QStringList({"1:記録開始:0:0/16", "2:削除:0:1/0"}));
}

TEST(History, AYearChangedElsewhereGetsOneRecordOfTheDifference)
{
    TempDir t;
    const QString path = t.path("2024.exv");
    LedgerData ld = Year();
    WriteYearFile(ld, path);
    HistoryWriter writer(ReadHistory(HistoryPath(path)), HistoryPath(path), YearLines(ld), t.read(path));
    ld.dataLines.Delete(0);
    writer.record(HistoryOp::Delete, YearLines(ld), At(1));
    WriteYearWithHistory(ld, path, writer, At(1));

    // Balances rewritten elsewhere are no change.
    LedgerData other;
    LoadYearFile(other, path);
    LightStringList& lines = other.dataLines;
    lines.Put(0, Line("2024/04/02", "B", "200", ""));
    WriteYearFile(other, path);
    HistoryWriter balancesOnly(ReadHistory(HistoryPath(path)), HistoryPath(path), YearLines(other), t.read(path));
    EXPECT_TRUE(balancesOnly.notes().isEmpty());

    // A description changed elsewhere is.
    lines.Put(1, Line("2024/04/03", "C (elsewhere)", "300", "-500"));
    WriteYearFile(other, path);
    LedgerData reopened;
    LoadYearFile(reopened, path);
    HistoryWriter next(ReadHistory(HistoryPath(path)), HistoryPath(path), YearLines(reopened), t.read(path));
    ASSERT_EQ(next.notes().size(), 1);
    reopened.dataLines.Delete(0);
    next.record(HistoryOp::Delete, YearLines(reopened), At(3));
    WriteYearWithHistory(reopened, path, next, At(3));
    const HistoryFile h = ReadHistory(HistoryPath(path));
    ASSERT_TRUE(h.chainHolds());
    EXPECT_EQ(Ops(h), QStringList({"1:記録開始:0:0/16", "2:削除:0:1/0", "3:外部変更:1:1/1", "4:削除:0:1/0"}));
    EXPECT_EQ(h.records[2].change.after, QStringList{Line("2024/04/03", "C (elsewhere)", "300", "-500")});

    // A save that changes nothing itself still records a change made elsewhere.
    reopened.dataLines.Put(0, Line("2024/04/03", "C (again)", "300", "-300"));
    WriteYearFile(reopened, path);
    LedgerData third;
    LoadYearFile(third, path);
    HistoryWriter unchanged(ReadHistory(HistoryPath(path)), HistoryPath(path), YearLines(third), t.read(path));
    WriteYearWithHistory(third, path, unchanged, At(4));
    const HistoryFile after = ReadHistory(HistoryPath(path));
    ASSERT_TRUE(after.chainHolds());
    EXPECT_EQ(Ops(after).last(), QStringLiteral("5:外部変更:0:1/1"));
    EXPECT_EQ(after.records.back().yearHash, Sha256Hex(t.read(path)));
}

// Save t1, keep a copy, save t2…t4, put the copy back, save: the records of t2–t4 stay and the
// restore is recorded as what it is. Before, the open took them for a killed save and dropped them.
TEST(History, ACopyPutBackKeepsTheRecordsOfLaterSavesAndIsRecordedAsARestore)
{
    TempDir t;
    const QString path = t.path("2024.exv");
    LedgerData ld = Year();
    WriteYearFile(ld, path);
    const auto save = [&](int minute, const QString& description) {
        LedgerData year;
        LoadYearFile(year, path);
        HistoryWriter writer(ReadHistory(HistoryPath(path)), HistoryPath(path), YearLines(year), t.read(path));
        year.dataLines.Put(0, Line("2024/04/01", description, "100", "-100"));
        writer.record(HistoryOp::Edit, YearLines(year), At(minute));
        WriteYearWithHistory(year, path, writer, At(minute));
    };
    save(1, QStringLiteral("t1"));
    const QByteArray copy = t.read(path);
    save(2, QStringLiteral("t2"));
    save(3, QStringLiteral("t3"));
    save(4, QStringLiteral("t4"));
    t.write("2024.exv", copy);

    LedgerData restored;
    LoadYearFile(restored, path);
    HistoryWriter writer(ReadHistory(HistoryPath(path)), HistoryPath(path), YearLines(restored), copy);
    ASSERT_EQ(writer.notes().size(), 1);
    EXPECT_TRUE(writer.notes()[0].contains(QStringLiteral("以前に保存した状態に戻されています"))) << writer.notes()[0].toStdString();
    WriteYearWithHistory(restored, path, writer, At(5));
    const HistoryFile h = ReadHistory(HistoryPath(path));
    ASSERT_TRUE(h.chainHolds()) << h.problem.toStdString();
    EXPECT_EQ(Ops(h), QStringList({"1:記録開始:0:0/16", "2:修正:0:1/1", "3:修正:0:1/1", "4:修正:0:1/1", "5:修正:0:1/1",
                                   "6:復元:0:1/1"}));
    EXPECT_EQ(h.records[5].change.before, QStringList{Line("2024/04/01", "t4", "100", "-100")});
    EXPECT_EQ(h.records[5].change.after, QStringList{Line("2024/04/01", "t1", "100", "-100")});
    const HistoryCheck check = CheckHistory(h, t.read(path));
    EXPECT_EQ(check.applied, 5);
    EXPECT_FALSE(check.externalChange);
}

// A year write that fails after the history was written (a full disk, a size limit, a folder in the
// way) takes the records back: the history never runs ahead of the year, and a retry records once.
TEST(History, AFailedYearWriteTakesTheRecordsBack)
{
    TempDir t;
    const QString path = t.path("2024.exv");
    LedgerData ld = Year();
    WriteYearFile(ld, path);
    HistoryWriter writer(ReadHistory(HistoryPath(path)), HistoryPath(path), YearLines(ld), t.read(path));
    ld.dataLines.Delete(0);
    writer.record(HistoryOp::Delete, YearLines(ld), At(1));
    WriteYearWithHistory(ld, path, writer, At(1));
    const QByteArray yearBefore = t.read(path), historyBefore = t.read(HistoryPath(path));

    ld.dataLines.Delete(0);
    writer.record(HistoryOp::Delete, YearLines(ld), At(2));
    // The year cannot be replaced: a folder stands at its name.
    ASSERT_TRUE(QFile::rename(path, t.path("aside.exv")));
    ASSERT_TRUE(QDir().mkdir(path));
    EXPECT_THROW(WriteYearWithHistory(ld, path, writer, At(2)), IoError);
    EXPECT_EQ(t.read(HistoryPath(path)), historyBefore);
    EXPECT_EQ(writer.pending().size(), 1u);
    // The year's bytes, staged while the record was written, do not stay behind.
    EXPECT_EQ(QDir(t.path(".")).entryList({AtomicWriteTempPrefix + '*'}, QDir::Files | QDir::Hidden), QStringList());

    ASSERT_TRUE(QDir().rmdir(path));
    ASSERT_TRUE(QFile::rename(t.path("aside.exv"), path));
    ASSERT_EQ(t.read(path), yearBefore);
    WriteYearWithHistory(ld, path, writer, At(3));
    const HistoryFile h = ReadHistory(HistoryPath(path));
    ASSERT_TRUE(h.chainHolds()) << h.problem.toStdString();
    EXPECT_EQ(Ops(h), QStringList({"1:記録開始:0:0/16", "2:削除:0:1/0", "3:削除:0:1/0"}));
    const HistoryCheck check = CheckHistory(h, t.read(path));
    EXPECT_EQ(check.applied, 2);
    EXPECT_EQ(check.notApplied, 0);
}

// An append reads only the end of the history when the year is the one its last record names; the
// records it adds chain on as if the whole history had been read. Anything else reads it whole.
TEST(History, AnAppendReadsOnlyTheLastRecordOfAHistoryThatNamesTheYear)
{
    TempDir t;
    const QString path = t.path("2024.exv");
    LedgerData ld = Year();
    WriteYearFile(ld, path);
    for (int minute = 1; minute <= 3; ++minute) {
        LedgerData year;
        LoadYearFile(year, path);
        const QByteArray bytes = t.read(path);
        HistoryFile read = ReadHistoryForAppend(HistoryPath(path), Sha256Hex(bytes));
        if (minute > 1) {
            EXPECT_TRUE(read.partial);
            ASSERT_EQ(read.records.size(), 1u);
            EXPECT_EQ(read.records[0].sequence, minute);
        }
        HistoryWriter writer(std::move(read), HistoryPath(path), YearLines(year), bytes);
        year.dataLines.Put(0, Line("2024/04/01", QStringLiteral("m%1").arg(minute), "100", "-100"));
        writer.record(HistoryOp::Edit, YearLines(year), At(minute));
        WriteYearWithHistory(year, path, writer, At(minute));
        EXPECT_EQ(ReadHistory(HistoryPath(path)).records.size(), static_cast<size_t>(minute + 1));
    }
    const HistoryFile h = ReadHistory(HistoryPath(path));
    ASSERT_TRUE(h.chainHolds()) << h.problem.toStdString();
    EXPECT_EQ(Ops(h), QStringList({"1:記録開始:0:0/16", "2:修正:0:1/1", "3:修正:0:1/1", "4:修正:0:1/1"}));

    // Another year than the last record names: the whole history, to find what happened.
    const HistoryFile whole = ReadHistoryForAppend(HistoryPath(path), Sha256Hex("another year"));
    EXPECT_FALSE(whole.partial);
    EXPECT_EQ(whole.records.size(), 4u);
    // Written to another file, the copy holds every record.
    LedgerData year;
    LoadYearFile(year, path);
    HistoryWriter copy(ReadHistoryForAppend(HistoryPath(path), Sha256Hex(t.read(path))), HistoryPath(path), YearLines(year), t.read(path));
    year.dataLines.Delete(2);
    copy.record(HistoryOp::Delete, YearLines(year), At(9));
    WriteYearWithHistory(year, t.path("other.exv"), copy, At(9));
    const HistoryFile other = ReadHistory(HistoryPath(t.path("other.exv")));
    ASSERT_TRUE(other.chainHolds()) << other.problem.toStdString();
    EXPECT_EQ(other.records.size(), 5u);
}

bool SameRecord(const HistoryRecord& a, const HistoryRecord& b)
{
    return a.sequence == b.sequence && a.time == b.time && a.time.timeSpec() == b.time.timeSpec()
           && a.time.offsetFromUtc() == b.time.offsetFromUtc() && a.user == b.user && a.host == b.host
           && a.operation == b.operation && a.change.at == b.change.at && a.change.before == b.change.before
           && a.change.after == b.change.after && a.yearHash == b.yearHash && a.previousHash == b.previousHash
           && a.line == b.line;
}

// The direct reader of the writer's compact lines and the general JSON parser read every line alike:
// the same record, or both refuse it.
TEST(HistoryRecordLine, TheDirectReaderAndTheJsonParserAgree)
{
    HistoryRecord awkward;
    awkward.sequence = 12;
    awkward.time = QDateTime(QDate(2026, 12, 18), QTime(21, 5, 9), Qt::OffsetFromUTC, 9 * 3600);
    awkward.user = QStringLiteral("経理 \"花子\"");
    awkward.host = QStringLiteral("pc\\1\t/");
    awkward.operation = HistoryOp::Edit;
    awkward.change = {7, {QStringLiteral("d04=,2026/12/18,0,仕入,\"A,B\",0,4800,-4800,")},
                      {QStringLiteral("\x01\x1f\r\n 😀 〓 \u3000"), QString()}};
    awkward.previousHash = QString(64, u'a');
    awkward.yearHash = QString(64, u'b');
    const QByteArray written = RecordLine(awkward);
    const QByteArray tail = R"(,"before":[],"host":"h","op":"修正","prev":"","seq":3,"time":"2026-04-01T09:00:00+09:00","user":"u"})";
    const struct {
        const char* name;
        QByteArray line;
        bool reads;
    } cases[] = {
        {"the writer's own line", written, true},
        {"a time in UTC", R"({"after":[],"at":0,"before":[],"host":"h","op":"修正","prev":"","seq":1,"time":"2026-04-01T00:00:00Z","user":"u"})", true},
        {"a western offset", R"({"after":[],"at":0)" + QByteArray(tail).replace("+09:00", "-03:30"), true},
        {"white space and another key order",
         R"({ "seq" : 3, "op":"修正", "at":0, "after":[ "x" ], "before":[], "time":"2026-04-01T09:00:00+09:00" })", true},
        {"an escaped surrogate pair", R"({"after":["\ud83d\ude00"],"at":0)" + tail, true},
        {"an escaped slash and unicode", R"({"after":["\/\u3042\u0000"],"at":0)" + tail, true},
        {"a key of no record", R"({"after":[],"at":0,"extra":{"a":[1,true,null]})" + tail, true},
        {"a sequence written as a fraction", R"({"after":[],"at":0)" + QByteArray(tail).replace("\"seq\":3", "\"seq\":3.0"), true},
        {"a duplicate key", R"({"after":[],"at":0,"at":1)" + tail, true},
        {"an hour of 24", R"({"after":[],"at":0)" + QByteArray(tail).replace("09:00:00+", "24:00:00+"), true},
        {"a lone surrogate", R"({"after":["\ud83d"],"at":0)" + tail, true},
        {"invalid UTF-8", "{\"after\":[\"\xC3\x28\"],\"at\":0" + tail, false},
        {"an overlong slash", "{\"after\":[\"\xC0\xAF\"],\"at\":0" + tail, false},
        {"an encoded surrogate", "{\"after\":[\"\xED\xA0\x80\"],\"at\":0" + tail, false},
        {"past U+10FFFF", "{\"after\":[\"\xF4\x90\x80\x80\"],\"at\":0" + tail, false},
        {"an escaped byte-order mark", R"({"after":["\ufeffa"],"at":0)" + tail, true},
        {"a byte-order mark and a noncharacter in a string", "{\"after\":[\"\xEF\xBB\xBF" "a\xEF\xBF\xBF\"],\"at\":0" + tail, true},
        {"a raw line break in a string", "{\"after\":[\"a\nb\"],\"at\":0" + tail, true},
        {"a leading zero", R"({"after":[],"at":01)" + tail, false},
        {"a negative place", R"({"after":[],"at":-1)" + tail, false},
        {"a place past int", R"({"after":[],"at":4294967296)" + tail, false},
        {"no time", R"({"after":[],"at":0,"before":[],"op":"修正","prev":"","seq":3})", false},
        {"a number among the lines", R"({"after":[1],"at":0)" + tail, false},
        {"garbage after the object", R"({"after":[],"at":0)" + tail + "x", false},
        {"sequence zero", R"({"after":[],"at":0)" + QByteArray(tail).replace("\"seq\":3", "\"seq\":0"), false},
        {"a month of 13", R"({"after":[],"at":0)" + QByteArray(tail).replace("2026-04-01", "2026-13-01"), false},
        {"an empty line", "", false},
    };
    for (const auto& c : cases) {
        HistoryRecord direct, general;
        QString directProblem, generalProblem;
        const bool directReads = ParseRecordLine(c.line, direct, directProblem);
        const bool generalReads = ParseRecordJson(c.line, general, generalProblem);
        EXPECT_EQ(directReads, c.reads) << c.name << ": " << directProblem.toStdString();
        EXPECT_EQ(generalReads, c.reads) << c.name;
        if (directReads && generalReads) {
            EXPECT_TRUE(SameRecord(direct, general)) << c.name;
        }
        EXPECT_EQ(directProblem, generalProblem) << c.name;
    }
    HistoryRecord back;
    QString problem;
    ASSERT_TRUE(ParseRecordLine(written, back, problem));
    awkward.line = written;
    EXPECT_TRUE(SameRecord(back, awkward));
}

// --verify rebuilds the year from every record in blocks of lines: changes that cross block ends,
// overwrite lines in place, replace a run by a longer or shorter one, grow a block past its size and
// empty one still rebuild the year the file holds.
TEST(History, VerifyRebuildsALongYearAcrossItsBlocks)
{
    TempDir t;
    const QString path = t.path("2024.exv");
    LedgerData ld = Year();
    for (int i = 0; i < 3000; ++i)
        ld.dataLines.Add(Line("2024/04/03", QStringLiteral("n%1").arg(i), "1", ""));
    WriteYearFile(ld, path);
    HistoryWriter writer(ReadHistory(HistoryPath(path)), HistoryPath(path), YearLines(ld), t.read(path));
    std::mt19937 rng(7);
    for (int step = 0; step < 300; ++step) {
        const int count = ld.dataLines.Count();
        const int at = static_cast<int>(rng() % static_cast<unsigned>(count));
        switch (rng() % 4) {
        case 0: // a run of lines put in, up to two blocks' worth
            for (int k = 0; k < static_cast<int>(rng() % 2100); ++k)
                ld.dataLines.Insert(at, Line("2024/04/03", QStringLiteral("s%1k%2").arg(step).arg(k), "2", ""));
            break;
        case 1: // a run taken out
            for (int k = 0; k < static_cast<int>(rng() % 1500) && at < ld.dataLines.Count(); ++k)
                ld.dataLines.Delete(at);
            break;
        case 2: // a run replaced by a run of another length, across block ends
            for (int k = 0; k < static_cast<int>(rng() % 1500) && at < ld.dataLines.Count(); ++k)
                ld.dataLines.Delete(at);
            for (int k = 0; k < static_cast<int>(rng() % 1500); ++k)
                ld.dataLines.Insert(at, Line("2024/04/03", QStringLiteral("r%1k%2").arg(step).arg(k), "4", ""));
            break;
        default:
            ld.dataLines.Put(at, Line("2024/04/03", QStringLiteral("e%1").arg(step), "3", ""));
        }
        writer.record(HistoryOp::Edit, YearLines(ld), At(step % 60));
    }
    WriteYearWithHistory(ld, path, writer, At(59));
    EXPECT_EQ(VerifyHistoryFile(HistoryPath(path), Sha256Hex(t.read(path)), YearLines(ld)), QString());
    // A line the file does not hold is found.
    LedgerData other = ld;
    other.dataLines.Put(1500, Line("2024/04/03", "forged", "9", ""));
    WriteYearFile(other, path);
    EXPECT_FALSE(VerifyHistoryFile(HistoryPath(path), Sha256Hex(t.read(path)), YearLines(other)).isEmpty());
}

// The history page reads the newest records from the end of the file, older ones part by part, each
// part's chain checked; a last line a kill cut short is no record.
TEST(History, TheNewestRecordsAreReadFromTheEndPartByPart)
{
    TempDir t;
    const QString path = t.path("2024.exv");
    LedgerData ld = Year();
    WriteYearFile(ld, path);
    HistoryWriter writer(ReadHistory(HistoryPath(path)), HistoryPath(path), YearLines(ld), t.read(path));
    for (int i = 0; i < 249; ++i) {
        ld.dataLines.Put(0, Line("2024/04/01", QStringLiteral("r%1").arg(i), "100", ""));
        writer.record(HistoryOp::Edit, YearLines(ld), At(i % 60));
    }
    WriteYearWithHistory(ld, path, writer, At(59)); // 250 records
    QFile f(HistoryPath(path));
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("{\"seq\":251,\"ti");
    f.close();

    std::vector<qint64> sequences;
    HistoryPart part = ReadNewestRecords(HistoryPath(path), 100);
    ASSERT_EQ(part.file.records.size(), 100u);
    EXPECT_EQ(part.file.records.front().sequence, 151);
    EXPECT_EQ(part.file.records.back().sequence, 250);
    EXPECT_TRUE(part.file.chainHolds()) << part.file.problem.toStdString();
    EXPECT_GT(part.olderFrom, 0);
    part = ReadNewestRecords(HistoryPath(path), 100, part.olderFrom);
    EXPECT_EQ(part.file.records.front().sequence, 51);
    EXPECT_EQ(part.file.records.back().sequence, 150);
    part = ReadNewestRecords(HistoryPath(path), 100, part.olderFrom);
    ASSERT_EQ(part.file.records.size(), 50u);
    EXPECT_EQ(part.file.records.front().sequence, 1);
    EXPECT_EQ(part.olderFrom, 0);
    EXPECT_TRUE(part.file.chainHolds()) << part.file.problem.toStdString();
    // Records taken out of the middle of a part break its chain there.
    QByteArray bytes = t.read(HistoryPath(path));
    const qsizetype cut = bytes.indexOf("\"seq\":200,");
    const qsizetype from = bytes.lastIndexOf('\n', cut) + 1, to = bytes.indexOf('\n', cut) + 1;
    bytes.remove(from, to - from);
    t.write("2024.exv.history", bytes);
    part = ReadNewestRecords(HistoryPath(path), 100);
    EXPECT_FALSE(part.file.chainHolds());
    EXPECT_TRUE(part.file.problem.contains(QStringLiteral("記録 201 番"))) << part.file.problem.toStdString();
}
