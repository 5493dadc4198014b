#include "app/WorkFolder.h"

#include "support/TempDir.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// A program folder with a few masters, some things that must not be copied, and style files.
struct ProgramFolderFixture : ::testing::Test {
    TempDir tmp;
    QString program;
    QString work;
    // 売上 / blank / 仕入 in code page 932.
    const QByteArray kamoku1 = QByteArray("\x94\x84\x8f\xe3\r\n\r\n\x8e\x64\x93\xfc\r\n");
    const QByteArray tekiya3 = QByteArray("\x93\x64\x8e\xd4\x91\xe3\r\n\r\n\r\n");

    void SetUp() override
    {
        program = tmp.path("prog");
        work = tmp.path("share/harbora/zenicho_xe5");
        QDir().mkpath(program + "/cldata");
        QDir().mkpath(program + "/style/old");
        tmp.write("prog/cldata/kamoku1.dat", kamoku1);
        tmp.write("prog/cldata/tekiya3.dat", tekiya3);
        tmp.write("prog/cldata/tekiyb20.dat", "a\nb"); // LF only, no final break
        tmp.write("prog/cldata/tekiya21.dat", "beyond the twenty\r\n");
        tmp.write("prog/cldata/cash_note.dat", "not a master\r\n");
        tmp.write("prog/style/note1.sle", QByteArray("line;\r\n\x1a tail"));
        tmp.write("prog/style/.hidden.slf", "h\r\n");
        tmp.write("prog/style/old/skip.sle", "sub folder\r\n");
    }
};

TEST_F(ProgramFolderFixture, FirstStartCreatesTheFolderAndSeedsIt)
{
    ASSERT_TRUE(PrepareWorkFolder(work, program));

    for (const char* sub : {"cldata", "style", "config", "ini"})
        EXPECT_TRUE(QFileInfo(work + '/' + sub).isDir()) << sub;
    EXPECT_EQ(tmp.read(work + "/cldata/kamoku1.dat"), kamoku1);
    EXPECT_EQ(tmp.read(work + "/cldata/tekiya3.dat"), tekiya3);
    // The list writes every master back in the program's own form.
    EXPECT_EQ(tmp.read(work + "/cldata/tekiyb20.dat"), QByteArray("a\r\nb\r\n"));
    for (const char* absent : {"kamoku2.dat", "tekiya21.dat", "cash_note.dat", "tekiya1.dat"})
        EXPECT_FALSE(QFileInfo::exists(work + "/cldata/" + absent)) << absent;

    // Style files travel byte for byte (a Ctrl-Z stays), sub-folders do not.
    EXPECT_EQ(tmp.read(work + "/style/note1.sle"), QByteArray("line;\r\n\x1a tail"));
    EXPECT_EQ(tmp.read(work + "/style/.hidden.slf"), QByteArray("h\r\n"));
    EXPECT_FALSE(QFileInfo::exists(work + "/style/old"));
}

TEST_F(ProgramFolderFixture, AnExistingFolderKeepsItsFilesAndGetsOnlyNewTemplates)
{
    QDir().mkpath(work);
    EXPECT_FALSE(PrepareWorkFolder(work, program));
    EXPECT_TRUE(QDir(work).isEmpty()); // no style folder: nothing is made

    ASSERT_TRUE(PrepareWorkFolder(work + "2", program));
    QFile::remove(work + "2/cldata/kamoku1.dat");
    tmp.write("share/harbora/zenicho_xe52/style/note1.sle", "edited by the user\r\n");
    tmp.write("prog/style/new.sle", "shipped later\r\n");
    EXPECT_FALSE(PrepareWorkFolder(work + "2", program));
    EXPECT_FALSE(QFileInfo::exists(work + "2/cldata/kamoku1.dat"));
    EXPECT_EQ(tmp.read(work + "2/style/note1.sle"), QByteArray("edited by the user\r\n"));
    EXPECT_EQ(tmp.read(work + "2/style/new.sle"), QByteArray("shipped later\r\n"));
}

TEST_F(ProgramFolderFixture, AFailedCopyIsSilentAndTheOthersStillHappen)
{
    // A master that cannot be read (a folder in its place); a lone lead byte reads as 〓 and is copied so.
    QDir().mkpath(program + "/cldata/kamoku2.dat");
    tmp.write("prog/cldata/tekiya1.dat", "\x81");
    // The style target cannot be written: a file sits where the style folder goes.
    QDir().mkpath(work);
    tmp.write("share/harbora/zenicho_xe5/style", "in the way");

    EXPECT_NO_THROW(SeedWorkFolder(work, program));
    EXPECT_FALSE(QFileInfo::exists(work + "/cldata/kamoku2.dat"));
    EXPECT_EQ(tmp.read(work + "/cldata/tekiya1.dat"), QByteArray("\x81\xac\r\n"));
    EXPECT_EQ(tmp.read(work + "/cldata/kamoku1.dat"), kamoku1);
    EXPECT_EQ(tmp.read(work + "/cldata/tekiya3.dat"), tekiya3);
    EXPECT_TRUE(QFileInfo(work + "/ini").isDir());
}

TEST(WorkFolder, AProgramFolderWithoutDataGivesEmptySubfolders)
{
    TempDir tmp;
    const QString work = tmp.path("w");
    ASSERT_TRUE(PrepareWorkFolder(work, tmp.path("nowhere")));
    for (const char* sub : {"cldata", "style", "config", "ini"}) {
        EXPECT_TRUE(QFileInfo(work + '/' + sub).isDir()) << sub;
        EXPECT_TRUE(QDir(work + '/' + sub).isEmpty()) << sub;
    }
}

} // namespace
