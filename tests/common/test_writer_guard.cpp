/*
 * Checks the lock file that lets one writer at a time hold a data file, and the fingerprint that
 * tells whether a file's bytes have changed. Each lock test works in its own temporary folder,
 * calls WriterLock::tryTake and compares the outcome with what lies on disk, often after planting
 * a lock or leftovers first. A taken lock lives as long as the object in the attempt, so the tests
 * end it by leaving a scope or by reset(). Real process ids, running and ended, decide which
 * planted files count as stale.
 */
#include "common/WriterGuard.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Replaces whatever the lock held; the content is on disk once f closes at the return. A failed
// ASSERT leaves only this helper, and the calling test runs on.
void WriteLock(const QString& path, const QByteArray& content)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// The id of a process that has ended: nothing runs under it until the system wraps its ids.
qint64 EndedProcess()
{
    const pid_t child = fork();
    // _exit skips the exit handlers and buffered output copied from the test program.
    if (child == 0)
        _exit(0);
    // Until it is reaped, the ended child still occupies its process id and could pass for a
    // running one.
    waitpid(child, nullptr, 0);
    return child;
}

QByteArray Content(const QString& host, qint64 pid)
{
    return "user=someone\nhost=" + host.toUtf8() + "\nprogram=zenicho5\npid=" + QByteArray::number(pid)
         + "\nsince=2026-12-01T09:30:00.000\n";
}

} // namespace

TEST(WriterLock, OneWriterAtATimeAndTheLockGoesWithIt)
{
    TempDir t;
    const QString year = t.write("2026.exv", "year\r\n");
    const QString lockPath = t.path(".~lock.2026.exv#");
    EXPECT_EQ(LockPathFor(year), lockPath);
    {
        // Named so that the lock lasts to the closing brace; the checks after the block rely on
        // its release there.
        WriterLock::Attempt first = WriterLock::tryTake(year);
        ASSERT_EQ(first.outcome, WriterLock::Outcome::Taken);
        EXPECT_TRUE(QFileInfo::exists(lockPath));

        // Another writer, here another lock of this very process, is told who has the file.
        const WriterLock::Attempt second = WriterLock::tryTake(year);
        // The lock names this process itself, which is running, so it is not mistaken for a stale
        // one.
        EXPECT_EQ(second.outcome, WriterLock::Outcome::Held);
        EXPECT_TRUE(second.holderOnThisHost);
        EXPECT_EQ(second.holder.pid, getpid());
        EXPECT_EQ(second.holder.host, QSysInfo::machineHostName());
        EXPECT_TRUE(second.holder.since.isValid());
        EXPECT_TRUE(LockHeldMessage(year, second.holder).contains(lockPath));
    }
    EXPECT_FALSE(QFileInfo::exists(lockPath));
    // Lock names begin with a dot, so without Hidden a leftover would go unseen.
    EXPECT_EQ(QDir(t.path("")).entryList(QDir::Files | QDir::Hidden), QStringList{"2026.exv"});
}

TEST(WriterLock, StaleLocksAreTakenOverAndForeignOnesOnlyWhenTheUserSays)
{
    TempDir t;
    const QString year = t.write("y.exv", "year\r\n");
    const QString lockPath = LockPathFor(year);
    const QString here = QSysInfo::machineHostName();
    struct Case {
        const char* name;
        QByteArray content;
        bool takeOverForeign;
        WriterLock::Outcome outcome;
    };
    // The parent process is running, so the reused id is taken over only because its program is
    // not the one named. Process 4242 belongs to desk-2, and its lock holds until takeOverForeign
    // is true.
    const Case cases[] = {
        {"a process of this host that has ended", Content(here, EndedProcess()), false, WriterLock::Outcome::Taken},
        {"an empty lock", "", false, WriterLock::Outcome::Taken},
        {"garbage", "\x01\x02 not a lock", false, WriterLock::Outcome::Taken},
        {"another program under a reused id", Content(here, getppid()).replace("zenicho5", "no-such-program"), false,
         WriterLock::Outcome::Taken},
        {"another host", Content("desk-2", 4242), false, WriterLock::Outcome::Held},
        {"another host, taken over", Content("desk-2", 4242), true, WriterLock::Outcome::Taken},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteLock(lockPath, c.content);
        WriterLock::Attempt a = WriterLock::tryTake(year, c.takeOverForeign);
        EXPECT_EQ(a.outcome, c.outcome);
        if (a.outcome == WriterLock::Outcome::Held) {
            EXPECT_FALSE(a.holderOnThisHost);
            EXPECT_EQ(a.holder.describe(), "someone（desk-2、プロセス 4242）が 2026/12/01 09:30 から");
            EXPECT_EQ(t.read(lockPath), c.content) << "a held lock is left as it was";
        }
        a.lock.reset();
        // A held case leaves the planted file behind, so it is cleared for the next round; after a
        // taken one it is normally gone and the remove simply fails.
        QFile::remove(lockPath);
    }
}

TEST(WriterLock, ALockTakenOverByAnotherIsNotRemovedByTheOldHolder)
{
    TempDir t;
    const QString year = t.write("y.exv", "year\r\n");
    WriterLock::Attempt mine = WriterLock::tryTake(year);
    ASSERT_EQ(mine.outcome, WriterLock::Outcome::Taken);
    const QByteArray theirs = Content("desk-2", 99);
    // The path stays the same while mine is alive, but the file now names process 99 on desk-2.
    // Releasing by path alone would delete the new holder's lock.
    QFile::remove(LockPathFor(year));
    WriteLock(LockPathFor(year), theirs);
    mine.lock.reset();
    EXPECT_EQ(t.read(LockPathFor(year)), theirs);
}

TEST(WriterLock, NamesAtTheFileSystemLimitStillGetALock)
{
    TempDir t;
    // 251 letters and ".exv" make 255 bytes, the usual limit for one name. The plain lock form
    // adds 8 (".~lock." and "#") and would reach 263, so the lock name must be shortened, and to
    // the same name each time, or the second attempt would not be Held.
    const QString year = t.write(QString(251, u'y') + ".exv", "year\r\n");
    EXPECT_LE(QFile::encodeName(QFileInfo(LockPathFor(year)).fileName()).size(), 255);
    WriterLock::Attempt a = WriterLock::tryTake(year);
    EXPECT_EQ(a.outcome, WriterLock::Outcome::Taken);
    EXPECT_EQ(WriterLock::tryTake(year).outcome, WriterLock::Outcome::Held);
}

TEST(FileFingerprint, SeesAnyChangeOfTheBytes)
{
    TempDir t;
    const QString path = t.write("y.exv", "abc\r\n");
    const FileFingerprint before = FileFingerprint::of(path);
    EXPECT_TRUE(before.exists);
    EXPECT_EQ(FileFingerprint::of(path), before);
    // Same size, same second: only the hash tells.
    const QDateTime modified = QFileInfo(path).lastModified();
    t.write("y.exv", "abd\r\n");
    QFile f(path);
    // ReadWrite keeps the five bytes just written; WriteOnly alone would truncate them and the
    // size would give the change away.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(modified, QFileDevice::FileModificationTime));
    f.close();
    EXPECT_NE(FileFingerprint::of(path), before);
    EXPECT_FALSE(FileFingerprint::of(t.path("none.exv")).exists);
}

TEST(WriterLock, AFolderAtTheLockPathIsNeitherTakenOverNorPassed)
{
    TempDir t;
    const QString file = t.write("y.exv", "x");
    // Unlike a garbage file, a folder here must end in Failed, with no lock and a message naming
    // the path.
    ASSERT_TRUE(QDir().mkdir(LockPathFor(file)));
    const WriterLock::Attempt attempt = WriterLock::tryTake(file);
    EXPECT_EQ(attempt.outcome, WriterLock::Outcome::Failed);
    EXPECT_FALSE(attempt.lock);
    EXPECT_TRUE(attempt.problem.contains(LockPathFor(file))) << attempt.problem.toStdString();
    EXPECT_TRUE(QFileInfo(LockPathFor(file)).isDir());
}

// Temporaries of writers killed mid-save (a year's bytes each) go when a writer takes the lock: only
// those of processes gone for an hour, never a live writer's or one that may still be writing.
TEST(WriterLock, TemporariesOfKilledWritersGoWhenTheLockIsTaken)
{
    TempDir t;
    const QString file = t.write("y.exv", "x");
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    const QString dead = QString::number(child), alive = QString::number(getppid()), self = QString::number(getpid());
    // Two hours back, past the one-hour limit.
    const QDateTime old = QDateTime::currentDateTime().addSecs(-2 * 3600);
    const auto make = [&](const QString& name, bool aged) {
        t.write(name, QByteArray(1024, 'y'));
        if (aged) {
            QFile f(t.path(name));
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
        }
    };
    // Only the first two meet every condition: ended process, old enough, known prefix. The third
    // is fresh, the next two belong to running processes despite their age, and the last has the
    // prefix in mid-name.
    make(".~save." + dead + ".0", true);
    make(".~lock.new." + dead + ".3", true);
    make(".~save." + dead + ".1", false);
    make(".~save." + alive + ".0", true);
    make(".~save." + self + ".0", true);
    make("notes.~save." + dead + ".0", true);
    const WriterLock::Attempt attempt = WriterLock::tryTake(file);
    ASSERT_EQ(attempt.outcome, WriterLock::Outcome::Taken);
    EXPECT_FALSE(QFileInfo::exists(t.path(".~save." + dead + ".0")));
    EXPECT_FALSE(QFileInfo::exists(t.path(".~lock.new." + dead + ".3")));
    for (const QString& kept : {".~save." + dead + ".1", ".~save." + alive + ".0", ".~save." + self + ".0",
                                "notes.~save." + dead + ".0"})
        EXPECT_TRUE(QFileInfo::exists(t.path(kept))) << kept.toStdString();
}
