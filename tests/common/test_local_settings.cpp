#include "common/ConfFile.h"
#include "common/LightStringList.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

LightStringList List(std::initializer_list<QString> items)
{
    LightStringList l;
    for (const QString& s : items)
        l.Add(s);
    return l;
}

QStringList Items(const LightStringList& l)
{
    QStringList out;
    l.CopyTo(out);
    return out;
}

TEST(LocalSettings, TextCodePage932CannotHoldIsWrittenAsUtf8WithAMarkAndReadsBackExactly)
{
    TempDir t;
    const LightStringList cafe = List({"[FILE_DIR]=/home/u/Caf\u00e9/y.exv", "[COMPANY_NAME]=森"});
    cafe.SaveToLocalFile(t.path("a.conf"));
    // é is C3 A9, 森 (U+68EE) E6 A3 AE; the whole file is UTF-8 once one character needs it.
    EXPECT_EQ(t.read("a.conf"), QByteArray("\xEF\xBB\xBF[FILE_DIR]=/home/u/Caf\xC3\xA9/y.exv\r\n"
                                           "[COMPANY_NAME]=\xE6\xA3\xAE\r\n"));

    const QString names[] = {
        QString::fromUtf16(u"/home/u/Caf\u00e9/y.exv"),
        QString::fromUtf16(u"/home/\u301c/y.exv"),             // wave dash: code page 932 has only U+FF5E
        QString::fromUtf16(u"/home/\uae40\ubbfc\uc9c0/2024.exv"), // a Hangul user name
        QString::fromUtf16(u"/home/u/\U0001F600=x/\u68ee.exv"),   // a surrogate pair, an "=" in the value
    };
    for (const QString& name : names) {
        const LightStringList lines = List({"[BACK_NAME_1]=---", "[BACK_FILE_1]=" + name, "", "[Last_Filename]=" + name});
        lines.SaveToLocalFile(t.path("b.conf"));
        EXPECT_TRUE(t.read("b.conf").startsWith("\xEF\xBB\xBF")) << name.toStdString();
        LightStringList back;
        back.LoadFromLocalFile(t.path("b.conf"));
        EXPECT_EQ(Items(back), Items(lines)) << name.toStdString();

        QString last;
        ASSERT_TRUE(ReadLocalConfFile(t.path("b.conf"), [&](QStringView k, QStringView v) {
            if (k == u"[Last_Filename]")
                last = v.toString();
        }));
        EXPECT_EQ(last, name);
    }
}

TEST(LocalSettings, TextThatFitsCodePage932IsWrittenAsBeforeAndOldFilesStillRead)
{
    TempDir t;
    const LightStringList lines = List({"[FILE_DIR]=/data/2013.exv", "[COMPANY_NAME]=森商店"});
    lines.SaveToLocalFile(t.path("a.conf"));
    // 森商店 in code page 932 is 90 58 8F A4 93 58; no byte-order mark.
    const QByteArray cp932("[FILE_DIR]=/data/2013.exv\r\n[COMPANY_NAME]=\x90\x58\x8f\xa4\x93\x58\r\n");
    EXPECT_EQ(t.read("a.conf"), cp932);
    EXPECT_EQ(lines.ToLocalFileBytes(), lines.ToFileBytes());

    // An old file, with the line rules of every data file: LF alone, a stray CR, Ctrl-Z at the end.
    t.write("old.conf", "[FILE_DIR]=/a\n[COMPANY_NAME]=\x90\x58\r\x8f\xa4\r\n\x1a[X]=1\r\n");
    LightStringList old;
    old.LoadFromLocalFile(t.path("old.conf"));
    EXPECT_EQ(Items(old), QStringList({"[FILE_DIR]=/a", "[COMPANY_NAME]=森商"}));

    // The same rules hold behind the mark.
    t.write("new.conf", "\xEF\xBB\xBF[FILE_DIR]=/Caf\xC3\xA9\n[A]=\xE6\xA3\xAE\r\xE6\xA3\xAE\r\n\x1a[X]=1\r\n");
    LightStringList utf8;
    utf8.LoadFromLocalFile(t.path("new.conf"));
    EXPECT_EQ(Items(utf8), QStringList({QString::fromUtf16(u"[FILE_DIR]=/Caf\u00e9"), "[A]=森森"}));
}

TEST(LocalSettings, UpdateConfValueSwitchesTheEncodingByWhatTheFileHolds)
{
    TempDir t;
    const QString conf = t.write("zenicho.conf", "[FILE_DIR]=/a.exv\r\n[COMPANY_NAME]=\x90\x58\r\n[Start_Opt_1]=1\r\n");
    const QString cafe = QString::fromUtf16(u"/home/u/Caf\u00e9/2024.exv");
    UpdateConfValue("[FILE_DIR]", cafe, conf);
    EXPECT_EQ(t.read("zenicho.conf"),
              QByteArray("\xEF\xBB\xBF[FILE_DIR]=/home/u/Caf\xC3\xA9/2024.exv\r\n[COMPANY_NAME]=\xE6\xA3\xAE\r\n[Start_Opt_1]=1\r\n"));

    // The same value again changes nothing; a file of a UTF-8 run is read, not turned back.
    UpdateConfValue("[FILE_DIR]", cafe, conf);
    EXPECT_TRUE(t.read("zenicho.conf").startsWith("\xEF\xBB\xBF[FILE_DIR]=/home/u/Caf\xC3\xA9"));

    // Once everything fits again the file is code page 932 as it was.
    UpdateConfValue("[FILE_DIR]", "/a.exv", conf);
    EXPECT_EQ(t.read("zenicho.conf"), QByteArray("[FILE_DIR]=/a.exv\r\n[COMPANY_NAME]=\x90\x58\r\n[Start_Opt_1]=1\r\n"));
}

} // namespace
