// A year file saved by a process that is killed part way holds the old bytes or the new ones.
#include "bench/YearGenerator.h"
#include "common/LightStringList.h"
#include "ledger/Backups.h"
#include "ledger/History.h"
#include "ledger/YearFile.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <random>
#include <signal.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

unsigned EnvNumber(const char* name, unsigned fallback)
{
    const char* text = std::getenv(name);
    return text && *text ? static_cast<unsigned>(std::strtoul(text, nullptr, 10)) : fallback;
}

// Forks a child that runs `save` and exits; returns once the child is about to start it. The child
// exits 0, 1 when `save` says so, 2 when it throws.
pid_t StartInChild(const std::function<bool()>& save)
{
    int ready[2];
    if (::pipe(ready) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(ready[0]);
        const char c = 1;
        int status = ::write(ready[1], &c, 1) == 1 ? 0 : 3;
        try {
            if (!save())
                status = 1;
        } catch (...) {
            status = 2;
        }
        ::_exit(status); // no destructors, no leak check: the parent owns everything
    }
    ::close(ready[1]);
    char c = 0;
    if (pid > 0 && ::read(ready[0], &c, 1) != 1)
        ADD_FAILURE() << "the saving child did not start";
    ::close(ready[0]);
    return pid;
}

// Kills the saving child after `delay` and waits for it: true when the kill ended it, false when it
// had ended first, which must have been a success.
bool KillAfter(pid_t pid, std::chrono::microseconds delay)
{
    std::this_thread::sleep_for(delay);
    ::kill(pid, SIGKILL);
    int status = 0;
    EXPECT_EQ(::waitpid(pid, &status, 0), pid);
    if (WIFSIGNALED(status))
        return true;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the save failed on its own";
    return false;
}

// The full save in a child.
pid_t StartSave(LedgerData& ld, const QString& path, BackupList backups, const SaveContext& ctx)
{
    return StartInChild([&] { return SaveYearFile(ld, path, backups, ctx).notices.empty(); });
}

struct KilledSave : ::testing::Test {
    TempDir t;
    QString work = t.path("work");
    QString year = t.path("year.exv");
    QDateTime base = QDateTime(QDate(2025, 4, 1), QTime(9, 0, 0));
    std::map<QString, QByteArray> copyBytes; // what every backup copy written so far holds
    QSet<QString> leftovers;

    void SetUp() override { ASSERT_TRUE(QDir().mkpath(work + "/ini")); }

    QByteArray read(const QString& path) { return QFileInfo::exists(path) ? t.read(path) : QByteArray(); }

    static bool SameList(const BackupList& a, const BackupList& b)
    {
        for (int i = 1; i <= BackupList::SlotCount; ++i)
            if (a.slot[i].caption != b.slot[i].caption || a.slot[i].path != b.slot[i].path)
                return false;
        return a.lastFilename == b.lastFilename;
    }

    // Files a save leaves in `folder`: `expected` names and the copies; anything else must be a
    // temporary of the atomic write (".~save.PID.N"), which no dialog, slot or rotation ever picks up.
    void checkLeftovers(const QString& folder, const QStringList& expected)
    {
        static const QRegularExpression copyName(QStringLiteral("^[0-9]{14}\\.dat$"));
        for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
            if (expected.contains(name) || copyName.match(name).hasMatch())
                continue;
            const bool known = QRegularExpression("^" + QRegularExpression::escape(AtomicWriteTempPrefix) + "[0-9]+\\.[0-9]+$")
                                   .match(name).hasMatch();
            EXPECT_TRUE(known) << "stray file " << name.toStdString();
            leftovers.insert(folder + u'/' + name);
        }
    }
};

TEST_F(KilledSave, YearFileAndBackupsAreOldOrNewAfterEveryKill)
{
    const unsigned kills = EnvNumber("ZENICHO_KILLS", 6);
    const unsigned seed = EnvNumber("ZENICHO_KILL_SEED", 14);
    std::mt19937 rng(seed);

    YearShape shape;
    shape.entries = 20000;
    GenerateYearLines(shape).SaveToFile(year);
    LedgerData ld;
    ld.workFolder = work;
    ASSERT_TRUE(LoadYearFile(ld, year).loaded);
    // Ten slots full of older copies, so that every save also drops the oldest one.
    BackupList backups;
    for (int i = 1; i <= BackupList::SlotCount; ++i) {
        const QDateTime when = base.addDays(-i);
        const QString copy = BackupCopyPath(work, when);
        copyBytes[copy] = "copy " + QByteArray::number(i) + "\r\n";
        WriteFileAtomically(copy, copyBytes[copy]);
        backups.slot[i] = {BackupCaption(year, when), copy};
    }
    SaveContext ctx;
    ctx.now = base;
    SaveYearFile(ld, year, backups, ctx);
    copyBytes[backups.slot[1].path] = read(year);

    // One undisturbed save in a child sets the span the kills are spread over.
    const Clock::time_point start = Clock::now();
    {
        ctx.now = base.addSecs(1);
        const pid_t pid = StartSave(ld, year, backups, ctx);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    const auto span = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
    // The parent goes on from what the child wrote.
    backups = backUpListLoad(work);
    copyBytes[backups.slot[1].path] = read(year);
    std::uniform_int_distribution<long long> delay(0, span.count());

    // A save that ends before its kill does not count: ZENICHO_KILLS is the number of saves killed.
    unsigned killed = 0, attempts = 0;
    int yearOld = 0, yearNew = 0, listNew = 0;
    for (unsigned k = 0; killed < kills && k < 2 * kills; ++k, ++attempts) {
        SCOPED_TRACE("kill " + std::to_string(k) + ", seed " + std::to_string(seed));
        const QByteArray oldBytes = read(year);
        const BackupList oldList = backups;
        const int oldCount = ld.dataLines.Count();
        // A new first entry changes the file from its first line on.
        const QString first = ld.dataLines[0];
        ld.dataLines.Insert(0, first.section(u',', 0, 2) + QStringLiteral(",雑費,kill %1,0,%2,,").arg(k).arg(k + 1)
                                   + first.section(u',', 8));
        const QByteArray newBytes = YearFileBytes(ld, year);
        ctx.now = base.addSecs(10 + 2 * k);
        const QString copy = BackupCopyPath(work, ctx.now);
        BackupList newList = oldList;
        for (int n = BackupList::SlotCount - 1; n >= 1; --n)
            newList.slot[n + 1] = oldList.slot[n];
        newList.slot[1] = {BackupCaption(year, ctx.now), copy};
        newList.lastFilename = year;

        const pid_t pid = StartSave(ld, year, backups, ctx);
        ASSERT_GT(pid, 0);
        killed += KillAfter(pid, std::chrono::microseconds(delay(rng)));

        const QByteArray now = read(year);
        const bool isNew = now == newBytes;
        ASSERT_TRUE(isNew || now == oldBytes) << "year file holds " << now.size() << " bytes";
        (isNew ? yearNew : yearOld)++;

        const BackupList list = backUpListLoad(work);
        const bool listIsNew = SameList(list, newList);
        ASSERT_TRUE(listIsNew || SameList(list, oldList)) << "backup.conf is neither the old nor the new list";
        listNew += listIsNew;
        // Written in this order: year file, copy, list. Nothing later exists without what came before.
        const bool copyExists = QFileInfo::exists(copy);
        EXPECT_TRUE(!copyExists || isNew);
        EXPECT_TRUE(!listIsNew || copyExists);
        if (copyExists) {
            EXPECT_EQ(read(copy), newBytes);
        }
        copyBytes[copy] = newBytes;
        for (int i = 1; i <= BackupList::SlotCount; ++i) {
            const QString& p = list.slot[i].path;
            ASSERT_TRUE(QFileInfo::exists(p)) << "slot " << i << " names a missing copy";
            EXPECT_EQ(read(p), copyBytes[p]) << "slot " << i;
        }
        checkLeftovers(t.dir.path(), {"year.exv"});
        checkLeftovers(work, {});
        checkLeftovers(work + "/ini", {"backup.conf"});

        // The next start opens what is there and saves again.
        LedgerData reopened;
        reopened.workFolder = work;
        ASSERT_TRUE(LoadYearFile(reopened, year).loaded);
        EXPECT_EQ(reopened.dataLines.Count(), isNew ? oldCount + 1 : oldCount);
        ctx.now = base.addSecs(11 + 2 * k);
        backups = list;
        const SaveResult again = SaveYearFile(reopened, year, backups, ctx);
        EXPECT_TRUE(again.notices.empty());
        EXPECT_EQ(read(year), YearFileBytes(reopened, year));
        EXPECT_TRUE(SameList(backUpListLoad(work), backups));
        copyBytes[backups.slot[1].path] = read(year);
        ld = std::move(reopened);
    }
    std::printf("killed saves: %u in %u attempts (seed %u, save span %lld us): year file old %d, new %d; "
                "backup list new %d; leftover temporaries %d\n",
                killed, attempts, seed, static_cast<long long>(span.count()), yearOld, yearNew, listNew,
                static_cast<int>(leftovers.size()));
    for (const QString& name : leftovers)
        std::printf("  leftover %s\n", qPrintable(QFileInfo(name).fileName()));
    EXPECT_EQ(killed, kills) << "too many saves ended before their kill";
    RecordProperty("killed", static_cast<int>(killed));
    RecordProperty("year_old", yearOld);
    RecordProperty("year_new", yearNew);
}

// The history is written before the year: after any kill the year is the old one or the new one,
// the history's chain holds, and the year is always one its history names (records a killed save
// never applied are dropped by the next open, which then records its own change after them).
TEST_F(KilledSave, HistoryAndYearAgreeAfterEveryKill)
{
    const unsigned kills = EnvNumber("ZENICHO_KILLS", 6);
    const unsigned seed = EnvNumber("ZENICHO_KILL_SEED", 14);
    std::mt19937 rng(seed);
    YearShape shape;
    shape.entries = 20000;
    GenerateYearLines(shape).SaveToFile(year);
    const HistoryAuthor author{base, QStringLiteral("keiri"), QStringLiteral("pc1")};

    // Opens the year and its history as a session does, with one new first entry recorded.
    const auto session = [&](LedgerData& ld, int k) {
        EXPECT_TRUE(LoadYearFile(ld, year).loaded);
        auto writer = std::make_unique<HistoryWriter>(ReadHistory(HistoryPath(year)), HistoryPath(year), YearLines(ld),
                                                      read(year));
        const QString first = ld.dataLines[0];
        ld.dataLines.Insert(0, first.section(u',', 0, 2) + QStringLiteral(",雑費,kill %1,0,%2,,").arg(k).arg(k + 1)
                                   + first.section(u',', 8));
        writer->record(HistoryOp::Input, YearLines(ld), author);
        return writer;
    };
    const auto saveInChild = [&](LedgerData& ld, HistoryWriter& writer) {
        return StartInChild([&] {
            WriteYearWithHistory(ld, year, writer, author);
            return true;
        });
    };

    // Two undisturbed saves: the first writes the year as found into the history, the second, timed,
    // appends one record as every later save does.
    Clock::time_point start;
    for (int run : {-2, -1}) {
        LedgerData ld;
        auto writer = session(ld, run);
        start = Clock::now();
        const pid_t pid = saveInChild(ld, *writer);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    const auto span = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
    // A loaded machine saves slower or faster than the timed save: the kills aim at its first three
    // quarters and a save may end unkilled now and then.
    std::uniform_int_distribution<long long> delay(0, span.count() * 3 / 4);

    unsigned killed = 0;
    int yearOld = 0, yearNew = 0;
    for (unsigned k = 0; killed < kills && k < 4 * kills; ++k) {
        SCOPED_TRACE("kill " + std::to_string(k) + ", seed " + std::to_string(seed));
        const QByteArray oldBytes = read(year);
        // The records the year on disk stands on; any after them the next session drops.
        const size_t oldRecords = static_cast<size_t>(CheckHistory(ReadHistory(HistoryPath(year)), oldBytes).applied + 1);
        LedgerData ld;
        auto writer = session(ld, static_cast<int>(k));
        const QByteArray newBytes = YearFileBytes(ld, year);
        killed += KillAfter(saveInChild(ld, *writer), std::chrono::microseconds(delay(rng)));

        const QByteArray now = read(year);
        const bool isNew = now == newBytes;
        ASSERT_TRUE(isNew || now == oldBytes);
        (isNew ? yearNew : yearOld)++;
        const HistoryFile h = ReadHistory(HistoryPath(year));
        ASSERT_TRUE(h.chainHolds()) << h.problem.toStdString();
        const HistoryCheck check = CheckHistory(h, now);
        ASSERT_FALSE(check.externalChange);
        if (isNew) {
            EXPECT_EQ(check.notApplied, 0);
            EXPECT_EQ(h.records.size(), oldRecords + 1);
        } else {
            EXPECT_EQ(static_cast<size_t>(check.applied + 1), oldRecords);
        }
        checkLeftovers(t.dir.path(), {"year.exv", "year.exv.history"});
    }
    // The last state opens without a note of a change made elsewhere, and its chain checks.
    LedgerData last;
    ASSERT_TRUE(LoadYearFile(last, year).loaded);
    HistoryWriter reopened(ReadHistory(HistoryPath(year)), HistoryPath(year), YearLines(last), read(year));
    for (const QString& note : reopened.notes())
        EXPECT_TRUE(note.startsWith(QStringLiteral("保存されなかった"))) << note.toStdString();
    std::printf("killed history saves: %u (seed %u, span %lld us): year old %d, new %d\n", killed, seed,
                static_cast<long long>(span.count()), yearOld, yearNew);
    EXPECT_EQ(killed, kills);
}

} // namespace
