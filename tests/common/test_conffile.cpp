/*
 * Pins down how settings files of key=value lines are read and rewritten, mostly by comparing
 * whole files byte for byte, so that line ends and repeated keys count too. Tests that touch the
 * disk work in a temporary folder of their own. Window positions are written and loaded back
 * through the same ini folder, and the data path is steered through an environment variable.
 */
#include "common/ConfFile.h"
#include "common/Formats.h"
#include "common/LightStringList.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

TEST(ConfFile, UpdateConfValueChangesOnlyExistingKeys)
{
    TempDir t;
    const QString path = t.write("zenicho.conf", "[OPTION2]=TRUE\r\n[FILE_DIR]=C:\\a.exv\r\n[X]=1\r\n[FILE_DIR]=b\r\n");
    // The key stands on two lines and both take the new value; the lines between keep their text
    // and order.
    UpdateConfValue("[FILE_DIR]", "/home/u/y.exv", path);
    EXPECT_EQ(t.read("zenicho.conf"),
              QByteArray("[OPTION2]=TRUE\r\n[FILE_DIR]=/home/u/y.exv\r\n[X]=1\r\n[FILE_DIR]=/home/u/y.exv\r\n"));

    // Without the key the file is left byte for byte, line ends included.
    const QString other = t.write("other.conf", "[OPTION2]=TRUE\n[A]=1");
    UpdateConfValue("[FILE_DIR]", "x", other);
    EXPECT_EQ(t.read("other.conf"), QByteArray("[OPTION2]=TRUE\n[A]=1"));

    // Updating a file that does not exist neither throws nor creates it.
    UpdateConfValue("[FILE_DIR]", "x", t.path("missing.conf"));
    EXPECT_FALSE(QFile::exists(t.path("missing.conf")));
}

TEST(ConfFile, SplitsAtTheFirstEquals)
{
    QStringView k, v;
    ASSERT_TRUE(SplitConfLine(u"[COMPANY_NAME]=A=B", k, v));
    EXPECT_EQ(k, u"[COMPANY_NAME]");
    EXPECT_EQ(v, u"A=B");
    EXPECT_FALSE(SplitConfLine(u"[NOVALUE]", k, v));
}

TEST(ConfFile, WindowPositionRoundTripAndDefaults)
{
    TempDir t;
    const QString work = t.dir.path();
    const WindowPos none = LoadWindowPos(work, "zenicho5");
    EXPECT_EQ(none.left + none.top + none.width + none.height, 0);

    // The arguments run top, left, width, height: 12 lands in Screen_Top and 34 in Screen_Left.
    SaveWindowPos(work, "zenicho5", 12, 34, 1280, 750);
    EXPECT_EQ(t.read("ini/zenicho5.ini"),
              QByteArray("[Screen_Top]=12\r\n[Screen_Left]=34\r\n[Screen_Width]=1280\r\n[Screen_Height]=750\r\n"));
    const WindowPos p = LoadWindowPos(work, "zenicho5");
    EXPECT_EQ(p.top, 12);
    EXPECT_EQ(p.left, 34);
    EXPECT_EQ(p.width, 1280);
    EXPECT_EQ(p.height, 750);

    // Values are matched by key, not by line order. A missing key and a width that is no number
    // both read as 0, without spoiling the height.
    t.write("ini/tallycoin.ini", "[Screen_Height]=700\r\n[Screen_Width]=wide\r\n");
    const WindowPos q = LoadWindowPos(work, "tallycoin");
    EXPECT_EQ(q.left, 0);
    EXPECT_EQ(q.top, 0);
    EXPECT_EQ(q.width, 0);
    EXPECT_EQ(q.height, 700);
}

TEST(CommonDataPath, FollowsTheDataFolderAndTurnsBackslashes)
{
    TempDir t;
    const QByteArray old = qgetenv("XDG_DATA_HOME");
    // The variable belongs to the whole process, so later tests would see this temporary folder if
    // it stayed set.
    qputenv("XDG_DATA_HOME", t.dir.path().toUtf8());
    EXPECT_EQ(CommonDataPath("\\harbora\\zenicho_xe5"), t.dir.path() + "/harbora/zenicho_xe5");
    EXPECT_EQ(DefaultWorkFolder(), t.dir.path() + "/harbora/zenicho_xe5");
    qputenv("XDG_DATA_HOME", old);
}
