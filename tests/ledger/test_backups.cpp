/*
 * Saves small years in a temporary folder and checks what reaches the disk: the year file, its
 * timed copy in the work folder, and the list of backups. The fixture holds the ledger, the slots
 * and a fixed clock, and successive saves in a test push the slots along, slot 1 being the newest.
 * Later tests cover which old copies may be deleted and what must stay unchanged when a save or
 * its copy fails. The last one loads a list that does not exist.
 */
#include "common/Errors.h"
#include "ledger/Backups.h"
#include "ledger/YearFile.h"
#include "support/LedgerFixture.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

struct SaveTest : ::testing::Test {
    TempDir t;
    LedgerData ld;
    BackupList backups;
    // A copy is named after the second of its save, so a fixed time makes the names known: this
    // one gives 20240305142233.dat.
    QDateTime when = QDateTime(QDate(2024, 3, 5), QTime(14, 22, 33));
    void SetUp() override
    {
        ld.workFolder = t.path("work");
        QDir().mkpath(ld.workFolder + "/ini");
        SetFiscalYear(ld, 2024, 1);
        ld.dataLines.Add(Entry("2024/01/10", "5", "0"));
        ld.pettyBooks.Add("z,小口,A,0,");
        // Marks the ledger as changed, so that a 0 after saving shows that the save cleared it.
        ld.modified = 1;
    }
    // Returns the message alone; a test that needs the notices calls SaveYearFile itself.
    QString save(const QString& name, int secondsLater = 0)
    {
        SaveContext ctx;
        ctx.now = when.addSecs(secondsLater);
        return SaveYearFile(ld, t.path(name), backups, ctx).message;
    }
};

TEST_F(SaveTest, WritesYearFileBackupCopyAndList)
{
    EXPECT_EQ(save("year.exv"), t.path("year.exv") + "を保存しました。");
    EXPECT_EQ(ld.modified, 0);
    EXPECT_EQ(ld.currentFile, t.path("year.exv"));
    EXPECT_EQ(ld.dataLines.Count(), 1);
    const QString copy = ld.workFolder + "/20240305142233.dat";
    EXPECT_EQ(backups.slot[1].path, copy);
    EXPECT_EQ(backups.slot[1].caption, u"year.exv(2024/03/05 14:22:33)");
    EXPECT_EQ(backups.slot[2].caption, u"---");
    EXPECT_EQ(t.read(copy), t.read("year.exv"));
    EXPECT_TRUE(t.read("year.exv").startsWith("d01=,2024/01/10,0,"));
    // The petty-cash book from SetUp, with its name in CP932: two characters, four bytes.
    EXPECT_TRUE(t.read("year.exv").contains("\r\nz,\x8f\xac\x8c\xfb,A,0,\r\nf,2024/01/01,2024/01/31,0\r\n"));

    const QByteArray list = t.read(ld.workFolder + "/ini/backup.conf");
    QList<QByteArray> lines = list.split('\n');
    // Ten slots with a name and a file line each, then the last file name. Splitting at the final
    // break adds an empty item, and splitting at \n leaves the \r on every line.
    ASSERT_EQ(lines.size(), 22); // 21 lines and the final break
    EXPECT_EQ(lines[0], "[BACK_NAME_1]=year.exv(2024/03/05 14:22:33)\r");
    EXPECT_EQ(lines[1], ("[BACK_FILE_1]=" + copy + "\r").toUtf8());
    EXPECT_EQ(lines[2], "[BACK_NAME_2]=---\r");
    EXPECT_EQ(lines[3], "[BACK_FILE_2]=\r");
    EXPECT_EQ(lines[20], ("[Last_Filename]=" + t.path("year.exv") + "\r").toUtf8());

    const BackupList back = backUpListLoad(ld.workFolder);
    EXPECT_EQ(back.slot[1].caption, backups.slot[1].caption);
    EXPECT_EQ(back.slot[1].path, copy);
    EXPECT_EQ(back.slot[10].caption, u"---");
    EXPECT_EQ(back.lastFilename, t.path("year.exv"));
}

TEST_F(SaveTest, EleventhSaveDeletesTheFirstCopy)
{
    // The copies run from second 33 to 43. Ten slots hold 34 to 43, so the copy of second 33 falls
    // out and is deleted.
    for (int i = 0; i < 11; ++i)
        save("year.exv", i);
    EXPECT_FALSE(QFileInfo::exists(ld.workFolder + "/20240305142233.dat"));
    EXPECT_TRUE(QFileInfo::exists(ld.workFolder + "/20240305142234.dat"));
    EXPECT_EQ(backups.slot[10].path, ld.workFolder + "/20240305142234.dat");
    EXPECT_EQ(backups.slot[1].path, ld.workFolder + "/20240305142243.dat");
}

TEST_F(SaveTest, TwoSavesInOneSecondShareTheCopy)
{
    save("year.exv");
    save("year.exv");
    EXPECT_EQ(backups.slot[1].path, backups.slot[2].path);
    EXPECT_TRUE(QFileInfo::exists(backups.slot[1].path));
}

TEST_F(SaveTest, CopySharedByTwoSlotsStaysWhileOneStillNamesIt)
{
    save("year.exv");
    save("year.exv"); // the same second: slots 1 and 2 name one copy
    const QString shared = backups.slot[1].path;
    // Eight more saves push the two shared names from slots 1 and 2 to slots 9 and 10.
    for (int i = 1; i <= 8; ++i)
        save("year.exv", i);
    ASSERT_EQ(backups.slot[10].path, shared);
    ASSERT_EQ(backups.slot[9].path, shared);
    save("year.exv", 9); // slot 10 falls out, but slot 10 now holds the other name of the same copy
    EXPECT_EQ(backups.slot[10].path, shared);
    EXPECT_TRUE(QFileInfo::exists(shared));
    // Pushes out the last slot that names the shared copy, so now the file may go.
    save("year.exv", 10);
    EXPECT_FALSE(QFileInfo::exists(shared));
}

TEST_F(SaveTest, RotationDeletesOnlyBackupCopiesOfTheWorkFolder)
{
    const QString precious = t.write("precious.exv", "x");
    const QString lookalike = t.write("20200101000000.dat", "y"); // right name, wrong folder
    // Planted in the last slot, so the next save pushes it out and has to decide whether to delete
    // it.
    backups.slot[10].path = precious;
    save("year.exv");
    EXPECT_TRUE(QFileInfo::exists(precious));
    backups.slot[10].path = lookalike;
    save("year.exv", 1);
    EXPECT_TRUE(QFileInfo::exists(lookalike));
}

TEST_F(SaveTest, FailedSaveLeavesEverythingAsItWas)
{
    save("year.exv");
    const BackupList before = backups;
    const QByteArray file = t.read("year.exv");
    // The emoji has no form in CP932, so the year's text cannot be encoded and the save throws.
    ld.dataLines.Add(Entry("2024/01/11", "1", "0").replace("摘要", QString::fromUtf16(u"\U0001F600")));
    ld.modified = 1;
    // Five seconds later, so a copy made by mistake would have a new name and show up in slot 1.
    EXPECT_THROW(save("year.exv", 5), IoError);
    EXPECT_EQ(ld.dataLines.Count(), 2);
    EXPECT_EQ(ld.modified, 1);
    EXPECT_EQ(t.read("year.exv"), file);
    EXPECT_EQ(backups.slot[1].path, before.slot[1].path);
    EXPECT_EQ(backups.slot[2].path, before.slot[2].path);
}

TEST_F(SaveTest, BackupCopyThatCannotBeWrittenIsANoticeAndLosesNoBackup)
{
    // Fills every slot, so a rotation would push out a real copy; the test can then see that the
    // oldest file is still there.
    for (int i = 0; i < 10; ++i)
        save("year.exv", i);
    const BackupList before = backups;
    QDir().mkpath(ld.workFolder + "/20240305142300.dat"); // a folder where the next copy should go
    ld.modified = 1;
    SaveContext ctx;
    // 14:22:33 plus 27 seconds is 14:23:00, the name the folder above has taken.
    ctx.now = when.addSecs(27);
    const SaveResult r = SaveYearFile(ld, t.path("year.exv"), backups, ctx);
    EXPECT_EQ(r.message, t.path("year.exv") + "を保存しました。");
    // Stops the test here if the count is wrong, because the next line reads the first notice.
    ASSERT_EQ(r.notices.size(), 1u);
    EXPECT_TRUE(r.notices[0].text.startsWith(u"バックアップファイルを作成できません。")) << r.notices[0].text.toStdString();
    EXPECT_EQ(ld.modified, 0);
    EXPECT_TRUE(QFileInfo::exists(before.slot[10].path));
    for (int i = 1; i <= BackupList::SlotCount; ++i)
        EXPECT_EQ(backups.slot[i].path, before.slot[i].path) << i;
}

TEST_F(SaveTest, YearFilePathOutsideCp932StillSaves)
{
    // A work folder under "Café" and a year file under a Hangul user name.
    ld.workFolder = t.path(QString::fromUtf16(u"Caf\u00e9/work"));
    QDir().mkpath(ld.workFolder + "/ini");
    QDir().mkpath(t.path(QString::fromUtf16(u"\uae40\ubbfc\uc9c0")));
    const QString year = t.path(QString::fromUtf16(u"\uae40\ubbfc\uc9c0/y.exv"));
    const SaveResult r = SaveYearFile(ld, year, backups, {});
    EXPECT_TRUE(QFileInfo::exists(year));
    EXPECT_EQ(ld.modified, 0);
    EXPECT_TRUE(r.notices.empty()) << r.notices[0].text.toStdString();
    EXPECT_TRUE(QFileInfo::exists(backups.slot[1].path));

    const QByteArray list = t.read(ld.workFolder + "/ini/backup.conf");
    // This list starts with a UTF-8 byte order mark, unlike the one in the first test, whose first
    // line starts at the bracket. The load below has to cope with the mark and give back the same
    // paths.
    EXPECT_TRUE(list.startsWith("\xEF\xBB\xBF[BACK_NAME_1]=y.exv(")) << list.constData();
    EXPECT_TRUE(list.endsWith(("\r\n[Last_Filename]=" + year + "\r\n").toUtf8()));
    const BackupList back = backUpListLoad(ld.workFolder);
    EXPECT_EQ(back.lastFilename, year);
    EXPECT_EQ(back.slot[1].path, backups.slot[1].path);
    EXPECT_EQ(back.slot[1].caption, backups.slot[1].caption);
    EXPECT_EQ(back.slot[2].caption, u"---");
}

TEST(BackupList, MissingListGivesDefaults)
{
    TempDir t;
    // The folder is empty, without even an ini folder; loading must give the defaults and not
    // throw.
    const BackupList l = backUpListLoad(t.dir.path());
    for (int i = 1; i <= BackupList::SlotCount; ++i) {
        EXPECT_EQ(l.slot[i].caption, u"---");
        EXPECT_TRUE(l.slot[i].path.isEmpty());
    }
    EXPECT_TRUE(l.lastFilename.isEmpty());
}

} // namespace
