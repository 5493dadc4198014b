#include "app/StartupSettings.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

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

} // namespace
