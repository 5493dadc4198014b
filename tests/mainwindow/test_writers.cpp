// Several writers of one year: zenicho5-cli commands racing each other, and the window against them.
// Nothing any of them stored may be lost without a word.
#include "common/WriterGuard.h"
#include "ledger/YearFile.h"
#include "support/MainWindowFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

struct CliRun {
    int exitCode = -1;
    QString err;
};

QProcess* StartAdd(const QString& year, const QString& description)
{
    auto* p = new QProcess;
    p->start(QStringLiteral(ZENICHO_CLI), {"add", year, year, "--date", "2024/05/10", "--item", "雑費", "--tekiyou", description,
                                           "--expense", "100"});
    return p;
}

CliRun Finish(QProcess* p)
{
    CliRun r;
    EXPECT_TRUE(p->waitForFinished(60000));
    r.exitCode = p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -1;
    r.err = QString::fromUtf8(p->readAllStandardError());
    delete p;
    return r;
}

int EntryCount(const QString& year)
{
    LedgerData ld;
    EXPECT_TRUE(LoadYearFile(ld, year).loaded);
    return ld.dataLines.Count();
}

using WritersTest = MainWindowFixture;

} // namespace

// Two `add` at once on one file: each either stores its entry or says who has the file; the file then
// holds every entry whose command said it was stored.
TEST_F(WritersTest, TwoCliWritersAtOnceLoseNothing)
{
    const QString year = yearFile();
    const int before = EntryCount(year);
    constexpr int Rounds = 20;
    int stored = 0, refused = 0;
    for (int round = 0; round < Rounds; ++round) {
        QProcess* a = StartAdd(year, QStringLiteral("a%1").arg(round));
        QProcess* b = StartAdd(year, QStringLiteral("b%1").arg(round));
        for (const CliRun& r : {Finish(a), Finish(b)}) {
            if (r.exitCode == 0) {
                ++stored;
            } else {
                ++refused;
                EXPECT_EQ(r.exitCode, 1);
                EXPECT_TRUE(r.err.contains(QStringLiteral("開いています"))) << r.err.toStdString();
            }
        }
    }
    EXPECT_EQ(EntryCount(year), before + stored) << stored << " stored, " << refused << " refused";
    EXPECT_GE(stored, Rounds);
    EXPECT_FALSE(QFileInfo::exists(LockPathFor(year)));
    std::printf("race of two cli writers: %d runs, %d stored, %d refused, 0 lost\n", 2 * Rounds, stored, refused);
}

// The window holds the year it has open: a cli writer is refused with who has it, and the window's save
// keeps its own entries and no other.
TEST_F(WritersTest, ACliWriterIsRefusedWhileTheWindowHasTheYear)
{
    MainWindow& win = startWithYear();
    const QString year = tmp.path("year.exv");
    ASSERT_TRUE(QFileInfo::exists(LockPathFor(year)));
    const CliRun r = Finish(StartAdd(year, QStringLiteral("cli")));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("このファイルは ")) && r.err.contains(LockPathFor(year))) << r.err.toStdString();
    EXPECT_EQ(EntryCount(year), 3);
    ASSERT_TRUE(win.SaveTo(year));
    EXPECT_EQ(EntryCount(year), 3);
    // The window gone, the year is free again.
    w.reset();
    EXPECT_FALSE(QFileInfo::exists(LockPathFor(year)));
    EXPECT_EQ(Finish(StartAdd(year, QStringLiteral("cli"))).exitCode, 0);
    EXPECT_EQ(EntryCount(year), 4);
}

// Another writer holds the file: the window opens it read-only on request, refuses a plain save, and
// saves under another name, which is then its own file.
TEST_F(WritersTest, AYearAnotherWriterHoldsOpensReadOnly)
{
    MainWindow& win = start();
    drain();
    const QString year = yearFile();
    WriterLock::Attempt other = WriterLock::tryTake(year);
    ASSERT_EQ(other.outcome, WriterLock::Outcome::Taken);

    // No: the open year stays.
    EXPECT_FALSE(win.LoadFile(year));
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_TRUE(msgs.shown[0].main.startsWith(QStringLiteral("読み取り専用で開きますか？")));
    EXPECT_TRUE(msgs.shown[0].detail.contains(QStringLiteral("プロセス %1").arg(getpid())));
    drain();

    msgs.answers = {mrYes};
    ASSERT_TRUE(win.LoadFile(year));
    drain();
    EXPECT_TRUE(win.readOnly());
    EXPECT_EQ(win.panel(StatusPanel::SaveTarget), year + QStringLiteral("（読み取り専用）"));
    const QByteArray onDisk = tmp.read("year.exv");
    EXPECT_EQ(win.SaveCurrent(), MainWindow::SaveOutcome::Failed);
    EXPECT_EQ(drain(), QStringList{"task:確認|" + year + "\r\nこのファイルは読み取り専用で開いています。「名前を付けて保存」で別のファイルに保存して下さい。"});
    EXPECT_EQ(tmp.read("year.exv"), onDisk);

    const QString copy = tmp.path("copy.exv");
    msgs.texts = {copy};
    win.saveYearFileAs();
    EXPECT_TRUE(QFileInfo::exists(copy));
    EXPECT_FALSE(win.readOnly());
    EXPECT_TRUE(QFileInfo::exists(LockPathFor(copy)));
    EXPECT_EQ(win.panel(StatusPanel::SaveTarget), copy);
}

// A lock left by another computer: only the user can say its writer is gone.
TEST_F(WritersTest, ALockOfAnotherComputerIsTakenOverOnlyWhenTheUserSays)
{
    MainWindow& win = start();
    drain();
    const QString year = yearFile();
    {
        QFile lock(LockPathFor(year));
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
        lock.write("user=keiri\nhost=desk-2\nprogram=zenicho5\npid=4242\nsince=2026-12-01T09:30:00.000\n");
    }
    EXPECT_FALSE(win.LoadFile(year)); // cancelled
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.shown[0].kind, "three");
    EXPECT_TRUE(msgs.shown[0].main.contains(QStringLiteral("keiri（desk-2、プロセス 4242）が 2026/12/01 09:30 から")));
    EXPECT_EQ(msgs.shown[0].captions, QStringLiteral("読み取り専用で開く|ロックを解除して開く|キャンセル"));
    drain();

    msgs.answers = {mrNo};
    ASSERT_TRUE(win.LoadFile(year));
    EXPECT_FALSE(win.readOnly());
    EXPECT_FALSE(tmp.read(LockPathFor(year)).contains("desk-2"));
}

// A file changed on disk since the window read it (by a writer that takes no lock): the save asks, and
// only "上書き" writes over it.
TEST_F(WritersTest, AFileChangedOnDiskIsNotOverwrittenUnseen)
{
    MainWindow& win = startWithYear();
    const QString year = tmp.path("year.exv");
    QByteArray theirs = tmp.read("year.exv");
    theirs.replace("1200", "1300");
    tmp.write("year.exv", theirs);

    // キャンセル: nothing written.
    EXPECT_EQ(win.SaveCurrent(), MainWindow::SaveOutcome::Failed);
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.shown[0].main, year + "\r\nこのファイルは開いた後に別のプログラムで変更されています。上書きすると、その変更は失われます。");
    EXPECT_EQ(msgs.shown[0].captions, QStringLiteral("上書き|別名で保存|キャンセル"));
    EXPECT_EQ(tmp.read("year.exv"), theirs);
    drain();

    // 別名で保存: the other name gets the window's year, the changed file stays.
    const QString other = tmp.path("mine.exv");
    msgs.answers = {mrNo};
    msgs.texts = {other};
    EXPECT_EQ(win.SaveCurrent(), MainWindow::SaveOutcome::Saved);
    EXPECT_EQ(tmp.read("year.exv"), theirs);
    EXPECT_TRUE(tmp.read("mine.exv").contains(",1200,"));
    EXPECT_EQ(win.panel(StatusPanel::SaveTarget), other);
    drain();

    // Back on the changed file, 上書き writes over it; the next save asks no more.
    ASSERT_TRUE(win.LoadFile(year));
    theirs.replace("1300", "1400");
    tmp.write("year.exv", theirs);
    drain();
    msgs.answers = {mrYes};
    EXPECT_EQ(win.SaveCurrent(), MainWindow::SaveOutcome::Saved);
    EXPECT_TRUE(drain().first().startsWith("three:"));
    EXPECT_TRUE(tmp.read("year.exv").contains(",1300,"));
    EXPECT_EQ(win.SaveCurrent(), MainWindow::SaveOutcome::Saved);
    EXPECT_FALSE(drain().first().startsWith("three:"));
}

// A folder where the lock file goes: the year opens, but a save that cannot lock it writes nothing.
TEST_F(WritersTest, ASaveThatCannotTakeTheLockWritesNothing)
{
    const QString year = yearFile();
    ASSERT_TRUE(QDir().mkdir(LockPathFor(year)));
    const QByteArray before = tmp.read("year.exv");
    QDir().mkpath(work + "/ini");
    backUpListSave(work, BackupList{}, year);
    MainWindow& win = start();
    drain();
    EXPECT_EQ(win.SaveCurrent(), MainWindow::SaveOutcome::Failed);
    const QStringList shown = drain();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("ロックを取れないため書き込みません。"))) << shown[0].toStdString();
    EXPECT_EQ(tmp.read("year.exv"), before);
    EXPECT_TRUE(QFileInfo(LockPathFor(year)).isDir());
}

// A file-size limit fails the write with the program's own message: before, the process was killed
// (exit 153) with its lock left beside the year.
TEST_F(WritersTest, AFileSizeLimitIsSaidAndLeavesNoLockBehind)
{
    const QString year = yearFile();
    const QByteArray before = tmp.read("year.exv");
    QProcess p;
    p.start(QStringLiteral("/bin/sh"), {"-c", "ulimit -f 1; exec \"$0\" \"$@\"", QStringLiteral(ZENICHO_CLI), "add", year, year,
                                         "--date", "2024/05/10", "--item", "雑費", "--tekiyou", "切手", "--expense", "84"});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError()).contains(QStringLiteral("ファイルが大きすぎます")));
    EXPECT_EQ(tmp.read("year.exv"), before);
    EXPECT_FALSE(QFileInfo::exists(LockPathFor(year)));
}
