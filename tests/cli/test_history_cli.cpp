// The history through zenicho5-cli: each writing command records its change, history lists and
// checks the records, undo takes back the last change and is itself recorded.
#include "cli/CliCommands.h"
#include "common/Sha256.h"
#include "common/WriterGuard.h"
#include "ledger/History.h"
#include "ledger/YearFile.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {

struct CliRun {
    int code = 0;
    QString out, err;
};

CliRun Cli(QStringList args)
{
    CliRun r;
    QTextStream out(&r.out), err(&r.err);
    args.prepend(QStringLiteral("2024/05/10"));
    args.prepend(QStringLiteral("--today"));
    r.code = RunCli(args, {out, err});
    out.flush();
    err.flush();
    return r;
}

QStringList Column(const QString& listing, int column)
{
    QStringList out;
    for (const QString& line : listing.split(u'\n', Qt::SkipEmptyParts))
        out << line.section(u'\t', column, column);
    return out;
}

// The year of the golden cases with transfers between all three kinds of book.
QByteArray Input()
{
    QFile in(QStringLiteral(ZENICHO_GOLDEN_INPUTS "/transfers.exv"));
    EXPECT_TRUE(in.open(QIODevice::ReadOnly));
    return in.readAll();
}

QStringList Lines(const QString& path)
{
    LedgerData ld;
    LoadYearFile(ld, path);
    return YearLines(ld);
}

} // namespace

TEST(HistoryCli, EveryWriteIsRecordedAndUndoTakesTheLastBack)
{
    TempDir t;
    const QString year = t.write("y.exv", Input());
    const QStringList original = Lines(year);

    // A stamp bought on the day of the April transfer goes after it (line 2), then becomes "切手代" and
    // moves above the transfer (grid rows: the carry, 04/01, the transfer, the stamp). May is locked.
    const CliRun added = Cli({"add", year, year, "--date", "2024/04/05", "--item", "雑費", "--tekiyou", "切手", "--expense", "84"});
    ASSERT_EQ(added.code, 0) << added.err.toStdString();
    ASSERT_EQ(Cli({"edit", year, year, "--line", "2", "--tekiyou", "切手代"}).code, 0);
    const CliRun moved = Cli({"move-down", year, year, "--month", "4", "--row", "3"});
    ASSERT_EQ(moved.code, 0) << moved.err.toStdString();
    CliRun h = Cli({"history", year});
    ASSERT_EQ(h.code, 0) << h.err.toStdString();
    EXPECT_EQ(Column(h.out, 0), QStringList({"1", "2", "3", "4"}));
    EXPECT_EQ(Column(h.out, 1), QStringList(4, QStringLiteral("2024-05-10T00:00:00Z")));
    EXPECT_EQ(Column(h.out, 2), QStringList({"記録開始", "入力", "修正", "移動"}));
    EXPECT_TRUE(Column(h.out, 4)[1].contains(QStringLiteral(",雑費,切手,0,84,"))) << h.out.toStdString();
    EXPECT_TRUE(Column(h.out, 3)[2].contains(QStringLiteral(",切手,"))) << "the line before the edit";
    EXPECT_EQ(Cli({"history", year, "--verify"}).out, QStringLiteral("ok\n"));

    // Undo takes back the move, the edit and the entry, each recorded; then there is nothing left.
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(Cli({"undo", year, year}).code, 0) << i;
    EXPECT_TRUE(DiffYears(Lines(year), original).isEmpty());
    const CliRun none = Cli({"undo", year, year});
    EXPECT_EQ(none.code, 1);
    EXPECT_EQ(none.err, QStringLiteral("取り消せる変更がありません。\n"));
    h = Cli({"history", year});
    EXPECT_EQ(Column(h.out, 2), QStringList({"記録開始", "入力", "修正", "移動", "取消", "取消", "取消"}));
    EXPECT_EQ(Cli({"history", year, "--verify"}).code, 0);

    // Writing another file copies the history and adds to the copy.
    const QString other = t.path("other.exv");
    ASSERT_EQ(Cli({"add", year, other, "--date", "2024/04/11", "--item", "雑費", "--tekiyou", "封筒", "--expense", "120"}).code, 0);
    EXPECT_EQ(Column(Cli({"history", other}).out, 2).size(), 8);
    EXPECT_EQ(Column(Cli({"history", year}).out, 2).size(), 7);
    EXPECT_EQ(Cli({"history", other, "--verify"}).code, 0);
}

TEST(HistoryCli, AChangeMadeElsewhereOrABrokenChainIsReported)
{
    TempDir t;
    const QString year = t.write("y.exv", Input());
    ASSERT_EQ(Cli({"add", year, year, "--date", "2024/04/10", "--item", "雑費", "--tekiyou", "切手", "--expense", "84"}).code, 0);

    // Another program changes a description.
    LedgerData ld;
    LoadYearFile(ld, year);
    ld.dataLines.Put(0, QString(ld.dataLines[0]).replace(QStringLiteral("店頭売上①"), QStringLiteral("店頭売上")));
    WriteYearFile(ld, year);
    CliRun v = Cli({"history", year, "--verify"});
    EXPECT_EQ(v.code, 1);
    EXPECT_TRUE(v.out.contains(QStringLiteral("一致しません"))) << v.out.toStdString();
    // The next write records the difference before its own change; undo does not take back a change
    // it did not see.
    EXPECT_EQ(Cli({"undo", year, year}).code, 1);
    CliRun add = Cli({"add", year, year, "--date", "2024/04/12", "--item", "雑費", "--tekiyou", "のり", "--expense", "300"});
    ASSERT_EQ(add.code, 0);
    EXPECT_TRUE(add.err.contains(QStringLiteral("ほかのプログラム"))) << add.err.toStdString();
    CliRun h = Cli({"history", year});
    EXPECT_EQ(Column(h.out, 2), QStringList({"記録開始", "入力", "外部変更", "入力"}));
    EXPECT_TRUE(Column(h.out, 4)[2].contains(QStringLiteral("店頭売上,"))) << h.out.toStdString();
    EXPECT_EQ(Cli({"history", year, "--verify"}).out, QStringLiteral("ok\n"));

    // A record taken out of the history is named by --verify; the year still opens and is still written,
    // and the break stays named (an append reads only the history's end and checks no chain).
    QFile f(HistoryPath(year));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QList<QByteArray> records = f.readAll().split('\n');
    f.close();
    records.removeAt(1);
    t.write("y.exv.history", records.join('\n'));
    v = Cli({"history", year, "--verify"});
    EXPECT_EQ(v.code, 1);
    EXPECT_TRUE(v.out.contains(QStringLiteral("記録 3 番"))) << v.out.toStdString();
    add = Cli({"add", year, year, "--date", "2024/04/13", "--item", "雑費", "--tekiyou", "糊", "--expense", "100"});
    EXPECT_EQ(add.code, 0) << add.err.toStdString();
    v = Cli({"history", year, "--verify"});
    EXPECT_EQ(v.code, 1);
    EXPECT_TRUE(v.out.contains(QStringLiteral("記録 3 番"))) << v.out.toStdString();
}

// A folder where the lock file goes: no writer may go on unlocked, and the folder stays as it is.
TEST(HistoryCli, AWriteWithoutItsLockIsRefused)
{
    TempDir t;
    const QString year = t.write("y.exv", Input());
    const QByteArray before = t.read(year);
    ASSERT_TRUE(QDir().mkdir(LockPathFor(year)));
    const CliRun added = Cli({"add", year, year, "--date", "2024/04/05", "--item", "雑費", "--tekiyou", "切手", "--expense", "84"});
    EXPECT_EQ(added.code, 1);
    EXPECT_TRUE(added.err.contains(QStringLiteral("ロックを取れないため書き込みません。"))) << added.err.toStdString();
    EXPECT_TRUE(added.err.contains(QStringLiteral("フォルダー"))) << added.err.toStdString();
    EXPECT_EQ(t.read(year), before);
    EXPECT_FALSE(QFileInfo::exists(HistoryPath(year)));
    EXPECT_TRUE(QFileInfo(LockPathFor(year)).isDir());
}

// A history no record of which can be read is kept aside whole, said, and a new one begins; before,
// the next save wrote over it.
TEST(HistoryCli, AnUnreadableHistoryIsKeptAsideAndANewOneBegins)
{
    TempDir t;
    const QString year = t.write("y.exv", Input());
    const QByteArray garbage("\x00\xff garbage\nnot a record\n", 25);
    t.write("y.exv.history", garbage);
    const CliRun added = Cli({"add", year, year, "--date", "2024/04/05", "--item", "雑費", "--tekiyou", "切手", "--expense", "84"});
    ASSERT_EQ(added.code, 0) << added.err.toStdString();
    const QStringList aside = QDir(t.path("")).entryList({"y.exv.history.broken-*"}, QDir::Files | QDir::Hidden);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_TRUE(added.err.contains(aside[0])) << added.err.toStdString();
    EXPECT_EQ(t.read(t.path(aside[0])), garbage);
    EXPECT_EQ(Cli({"history", year, "--verify"}).out, QStringLiteral("ok\n"));
    EXPECT_EQ(Column(Cli({"history", year}).out, 2), QStringList({"記録開始", "入力"}));
}

// --verify checks what undo relies on: the year rebuilt from the records is the file. A record
// appended with its chain worked out again, or the last record rewritten, passed the chain check
// alone. A seal kept elsewhere catches a history rewritten whole.
TEST(HistoryCli, VerifyCatchesForgedRecordsAndASealCatchesARewrite)
{
    TempDir t;
    const QString year = t.write("y.exv", Input());
    ASSERT_EQ(Cli({"add", year, year, "--date", "2024/04/05", "--item", "雑費", "--tekiyou", "切手", "--expense", "84"}).code, 0);
    const CliRun sealed = Cli({"history", year, "--seal"});
    ASSERT_EQ(sealed.code, 0) << sealed.err.toStdString();
    const QString seal = sealed.out.section(u' ', 0, 0);
    EXPECT_EQ(seal.size(), 64);
    EXPECT_TRUE(sealed.out.contains(QStringLiteral(" 記録 2 番 "))) << sealed.out.toStdString();
    EXPECT_EQ(Cli({"history", year, "--verify", "--seal", seal}).out, QStringLiteral("ok\n"));
    const QByteArray original = t.read(HistoryPath(year));

    // A record appended, chained to the last and naming the year as it is.
    HistoryFile h = ReadHistory(HistoryPath(year));
    HistoryRecord forged = h.records.back();
    forged.sequence += 1;
    forged.previousHash = Sha256Hex(h.records.back().line);
    forged.operation = HistoryOp::Delete;
    forged.change = {0, {}, {QStringLiteral("d04=,2024/04/20,0,雑費,架空,0,99999,,現金,現金出納帳,現金,現金出納帳,")}};
    t.write("y.exv.history", original + RecordLine(forged) + '\n');
    CliRun v = Cli({"history", year, "--verify"});
    EXPECT_EQ(v.code, 1);
    EXPECT_TRUE(v.out.contains(QStringLiteral("組み立てた年度"))) << v.out.toStdString();

    // The last record rewritten (no record after it to break the chain).
    HistoryRecord rewritten = h.records.back();
    rewritten.change.after.replaceInStrings(QStringLiteral(",切手,"), QStringLiteral(",印紙,"));
    QByteArray lines;
    for (size_t i = 0; i + 1 < h.records.size(); ++i)
        lines += h.records[i].line + '\n';
    t.write("y.exv.history", lines + RecordLine(rewritten) + '\n');
    v = Cli({"history", year, "--verify"});
    EXPECT_EQ(v.code, 1);
    EXPECT_TRUE(v.out.contains(QStringLiteral("組み立てた年度"))) << v.out.toStdString();
    v = Cli({"history", year, "--verify", "--seal", seal});
    EXPECT_EQ(v.code, 1);

    // A history emptied and begun again holds no record of the seal.
    t.write("y.exv.history", lines.left(lines.indexOf('\n') + 1));
    v = Cli({"history", year, "--verify", "--seal", seal});
    EXPECT_EQ(v.code, 1);
}

// A history says how it began: a year the program made, or a year found without one.
TEST(HistoryCli, TheFirstRecordSaysHowTheHistoryBegan)
{
    TempDir t;
    const QString made = t.path("new.exv");
    ASSERT_EQ(Cli({"new", "--mode", "1", made}).code, 0);
    EXPECT_EQ(Column(Cli({"history", made}).out, 2), QStringList({"新規作成"}));
    EXPECT_EQ(Cli({"history", made, "--verify"}).out, QStringLiteral("ok\n"));
    ASSERT_EQ(Cli({"add", made, made, "--date", "2024/05/10", "--item", "雑費", "--tekiyou", "切手", "--expense", "84"}).code, 0);
    EXPECT_EQ(Column(Cli({"history", made}).out, 2), QStringList({"新規作成", "入力"}));
    EXPECT_EQ(Cli({"history", made, "--verify"}).out, QStringLiteral("ok\n"));
}
