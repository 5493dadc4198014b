/*
 * Feeds settings files to ReadStartupSettings and checks which fields of a prefilled
 * StartupSettings change. Most tests use hand-written bytes; the last follows one file name
 * through the whole chain. There WriteConfigFile makes the settings file, LoadYearFile records the
 * opened year file in it, and both readers must return that name, also after a second
 * WriteConfigFile. Each step works on the file the previous one left, so their order matters.
 */
#include "app/StartupSettings.h"

#include "app/ConfigLogic.h"
#include "common/WorkPaths.h"
#include "ledger/YearFile.h"
#include "support/LedgerFixture.h"
#include "support/TempDir.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// Reads the bytes over start, which is a copy, so one set of starting values can serve several
// files.
StartupSettings Read(const QByteArray& file, StartupSettings start = {})
{
    TempDir tmp;
    ReadStartupSettings(tmp.write("zenicho.conf", file), start);
    return start;
}

TEST(StartupSettings, ReadsTheFourValues)
{
    // [COMPANY_NAME]=森商店 in code page 932, with a value holding "=".
    const StartupSettings s = Read("[FILE_DIR]=/home/u/2013.exv\r\n"
                                   "[COMPANY_NAME]=\x90\x58\x8f\xa4\x93\x58=A\r\n"
                                   "[OPTION2]=TRUE\r\n"
                                   "[OPTION3]=1\r\n"
                                   "[FONT_SIZE]=10\r\n"
                                   "[Start_Opt_1]=2\r\n");
    EXPECT_EQ(s.fixedFile, QStringLiteral("/home/u/2013.exv"));
    EXPECT_EQ(s.companyName, QStringLiteral("森商店=A"));
    EXPECT_TRUE(s.negativeRed);
    EXPECT_EQ(s.startOption, 2);
}

TEST(StartupSettings, FlagsCountOnlyAsWholeLines)
{
    StartupSettings start;
    start.negativeRed = true;
    start.startOption = 2;
    struct Case {
        const char* file;
        bool negativeRed;
        int startOption;
    };
    // A flag line counts only if it matches exactly. A blank at the end, a wrong letter case, the
    // option 3 or an empty value leaves the starting true and 2 in place.
    const Case cases[] = {
        {"[OPTION2]=FALSE\r\n[Start_Opt_1]=1\r\n", false, 1},
        {"[OPTION2]=FALSE \r\n[Start_Opt_1]=1 \r\n", true, 2},
        {"[OPTION2]=true\r\n[Start_Opt_1]=3\r\n", true, 2},
        {"[option2]=FALSE\r\n[Start_Opt_1]=\r\n", true, 2},
        {"[OPTION2]=FALSE\r\n[OPTION2]=TRUE\r\n[Start_Opt_1]=1\r\n[Start_Opt_1]=2\r\n", true, 2},
    };
    for (const Case& c : cases) {
        const StartupSettings s = Read(c.file, start);
        EXPECT_EQ(s.negativeRed, c.negativeRed) << c.file;
        EXPECT_EQ(s.startOption, c.startOption) << c.file;
    }
}

TEST(StartupSettings, AMissingFileOrMissingKeysKeepWhatWasThere)
{
    StartupSettings start;
    start.fixedFile = QStringLiteral("/a.exv");
    start.companyName = QStringLiteral("X");
    // A key without "=" is no entry and keeps "/a.exv", while an empty value after "=" is one and
    // clears the name.
    const StartupSettings s = Read("[FILE_DIR]\r\n[COMPANY_NAME]=\r\n", start);
    EXPECT_EQ(s.fixedFile, QStringLiteral("/a.exv"));
    EXPECT_EQ(s.companyName, QString());

    TempDir tmp;
    StartupSettings untouched = start;
    ReadStartupSettings(tmp.path("none.conf"), untouched);
    EXPECT_EQ(untouched.fixedFile, start.fixedFile);
    EXPECT_EQ(untouched.companyName, start.companyName);
    EXPECT_EQ(untouched.startOption, 1);
}

TEST(StartupSettings, StartFileOutsideCodePage932IsRememberedAndOpens)
{
    TempDir tmp;
    const QString work = tmp.path(QString::fromUtf16(u"Caf\u00e9/work"));
    QDir().mkpath(work + "/ini");
    const QString conf = WorkPaths::SettingsFile(work);
    ConfigFile file;
    file.companyName = QStringLiteral("森商店");
    WriteConfigFile(conf, file);
    ASSERT_TRUE(tmp.read(conf).startsWith("[FILE_DIR]=\r\n")); // still code page 932

    LedgerData ld;
    ld.workFolder = work;
    SetFiscalYear(ld, 2024, 4);
    ld.dataLines.Add(Entry("2024/04/10", "5", "0"));
    QDir().mkpath(tmp.path(QString::fromUtf16(u"\uce74\ud398")));
    const QString year = tmp.path(QString::fromUtf16(u"\uce74\ud398/2024\u301c.exv"));
    BackupList backups;
    ASSERT_TRUE(SaveYearFile(ld, year, backups).notices.empty());

    // Opening it with the last-file option rewrites "[FILE_DIR]" and keeps the other lines.
    LoadContext ctx;
    ctx.settingsFile = conf;
    ctx.rememberFileDir = true;
    LedgerData opened;
    const LoadResult r = LoadYearFile(opened, year, ctx);
    ASSERT_TRUE(r.loaded);
    // The message is built only when the check fails, so notices[0] exists whenever it is read.
    EXPECT_TRUE(r.notices.empty()) << r.notices[0].text.toStdString();

    StartupSettings s;
    ReadStartupSettings(conf, s);
    EXPECT_EQ(s.fixedFile, year);
    EXPECT_EQ(s.companyName, QStringLiteral("森商店"));
    EXPECT_EQ(s.startOption, 1);
    EXPECT_EQ(backUpListLoad(work).lastFilename, year);
    LedgerData atStart;
    ASSERT_TRUE(LoadYearFile(atStart, s.fixedFile).loaded);
    EXPECT_EQ(atStart.dataLines.Count(), 1);
    EXPECT_EQ(Lines(atStart.dataLines), Lines(opened.dataLines));

    // The settings dialog reads the name back and writes it again.
    ConfigFile again = ReadConfigFile(conf);
    EXPECT_EQ(again.fileDir, year);
    again.startOption = 2;
    WriteConfigFile(conf, again);
    // The Korean folder name does not fit code page 932, so the file is now UTF-8 with a byte
    // order mark. Readers must skip the mark, or the first key would no longer match.
    EXPECT_TRUE(tmp.read(conf).startsWith("\xEF\xBB\xBF[FILE_DIR]="));
    StartupSettings fixed;
    ReadStartupSettings(conf, fixed);
    EXPECT_EQ(fixed.fixedFile, year);
    EXPECT_EQ(fixed.startOption, 2);
}

} // namespace
