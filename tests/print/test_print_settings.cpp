// Print settings: the style name each choice builds, and the settings and printer files.
#include "print/logic/PrintSettings.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

// Runs each row through StyleFileName and compares the whole name. For the a4 books, column 0 or 1
// gives 月分1 or 月分2, font 0 or 1 gives ゴシック or 明朝, and colours 0 to 3 give g, b, p and no letter.
// So {7, 0, 1, 0, 0} builds a4経費明細帳, _月分1, _明朝, g and .sle.
TEST(PrintSettingsTest, StyleNameRule)
{
    struct Case { int kind; int paper; int font; int column; int colour; const char* name; };
    const Case cases[] = {
        {2, 0, 0, 0, 1, "a4現金出納帳_月分1_ゴシックb.sle"},
        {2, 0, 1, 1, 3, "a4現金出納帳_月分2_明朝.sle"},
        {3, 0, 0, 1, 2, "a4現金出納帳_科目指定_ゴシックp.sle"}, // a search ignores the column choice
        {7, 0, 1, 0, 0, "a4経費明細帳_月分1_明朝g.sle"},
        {8, 0, 0, 0, 0, "a4経費明細帳_科目指定_ゴシックg.sle"},
        {9, 0, 0, 1, 0, "a4銀行勘定帳_月分2_ゴシックg.sle"},
        {10, 0, 1, 0, 3, "a4銀行勘定帳_科目指定_明朝.sle"},
        {2, 1, 1, 1, 2, "コクヨ金銭出納帳_リ-101.sle"},   // ledger paper takes no further pieces
        {7, 1, 0, 0, 0, "コクヨ金銭出納帳_リ-101.sle"},
        {9, 1, 0, 0, 0, "コクヨ銀行勘定帳_リ-108.sle"},
        {10, 2, 0, 0, 0, "コクヨ経費明細帳_リ-113.sle"},
        {3, 2, 0, 0, 0, "コクヨ経費明細帳_リ-113.sle"},
        {5, 0, 0, 0, 0, "a4月別一覧表_科目_ゴシックg.slf"},
        {5, 1, 1, 1, 1, "b4月別一覧表_科目_明朝b.slf"},
        {6, 1, 0, 0, 3, "b4月別一覧表_摘要_ゴシック.slf"},
        {20, 0, 1, 1, 1, "入出金集計表.sle"},
        {30, 0, 0, 0, 0, "月別帳簿別残高一覧表.sle"},
        {40, 0, 0, 0, 0, "入出金集計グラフ.sle"},
    };
    // The settings are built afresh for each row, so no choice carries over from the row before.
    for (const Case& c : cases) {
        PrintSettings s;
        s.paper = c.paper;
        s.font = c.font;
        s.column = c.column;
        s.colour = c.colour;
        EXPECT_EQ(StyleFileName(c.kind, s), QString::fromUtf8(c.name)) << c.kind << "/" << c.paper;
    }
    // A choice's position is its paper value: for kind 9, entry 1 leads to the リ-108 name in the
    // table above and entry 2 to リ-113.
    EXPECT_EQ(PaperChoices(9), (QStringList{QStringLiteral("A4用紙"), QStringLiteral("コクヨ勘定帳"), QStringLiteral("コクヨ経費帳")}));
    EXPECT_EQ(PaperChoices(6), (QStringList{QStringLiteral("A4"), QStringLiteral("B4")}));
}

TEST(PrintSettingsTest, StyleFilesAreFoundWhateverTheirCase)
{
    TempDir dir;
    dir.write(QStringLiteral("A4現金出納帳_月分1_ゴシックB.sle"), "header;\r\n");
    // The stored name differs in its A and B. The result must carry the spelling on disk, because
    // the requested one would not open on a case-sensitive file system.
    EXPECT_EQ(FindStyleFile(dir.path(QString()), QStringLiteral("a4現金出納帳_月分1_ゴシックb.sle")),
              dir.path(QStringLiteral("A4現金出納帳_月分1_ゴシックB.sle")));
    // Without a match the requested name comes back joined to the folder, not an empty string.
    EXPECT_EQ(FindStyleFile(dir.path(QString()), QStringLiteral("none.sle")), dir.path(QStringLiteral("none.sle")));
}

TEST(PrintSettingsTest, SettingsAndPrinterFiles)
{
    TempDir dir;
    PrintSettings s;
    s.paper = 2;
    s.font = 1;
    s.column = 1;
    s.colour = 2;
    s.zoom = 150;
    const QString path = dir.path(QStringLiteral("note1.conf"));
    WritePrintSettings(path, s);
    // The comparison is byte for byte, so the order of the keys and the CRLF line ends are part of
    // the format.
    EXPECT_EQ(dir.read(path), QByteArray("[Paper_Sel]=2\r\n[Font_Sel]=1\r\n[Kamoku_Sel]=1\r\n[Color_Sel]=2\r\n[TrackBar1]=150\r\n"));
    PrintSettings back;
    ReadPrintSettings(path, back);
    EXPECT_EQ(back.paper, 2);
    EXPECT_EQ(back.font, 1);
    EXPECT_EQ(back.column, 1);
    EXPECT_EQ(back.colour, 2);
    EXPECT_EQ(back.zoom, 150);

    // A missing file: paper 0 and GRAY; the rest as the last report left them.
    PrintSettings left = back;
    ReadPrintSettings(dir.path(QStringLiteral("none.conf")), left);
    EXPECT_EQ(left.paper, 0);
    EXPECT_EQ(left.colour, 0);
    EXPECT_EQ(left.font, 1);
    EXPECT_EQ(left.zoom, 150);

    dir.write(QStringLiteral("bad.conf"), "[Paper_Sel]=x\r\n[Font_Sel]=?\r\n[TrackBar1]=big\r\n");
    // Starting from the values 2, 1 and 150 shows that an unreadable value is replaced: paper and
    // font fall to 0 and zoom to 50. A missing file, by contrast, leaves font and zoom alone.
    PrintSettings bad = back;
    ReadPrintSettings(dir.path(QStringLiteral("bad.conf")), bad);
    EXPECT_EQ(bad.paper, 0);
    EXPECT_EQ(bad.font, 0);
    EXPECT_EQ(bad.zoom, 50);

    EXPECT_EQ(PrinterFileName(2, 1), QStringLiteral("2-1.conf"));
    // -1 stands for a printer file that does not exist yet, which keeps it apart from index 0.
    EXPECT_EQ(ReadPrinterIndex(dir.path(QStringLiteral("2-1.conf"))), -1);
    WritePrinterIndex(dir.path(QStringLiteral("2-1.conf")), 3);
    EXPECT_EQ(dir.read(QStringLiteral("2-1.conf")), QByteArray("[PrinterIndex]=3\r\n"));
    EXPECT_EQ(ReadPrinterIndex(dir.path(QStringLiteral("2-1.conf"))), 3);
    // The number in the name is not the kind: kind 10 maps to note6 and kind 6 to table1.
    EXPECT_EQ(SettingsFileName(10), QStringLiteral("note6.conf"));
    EXPECT_EQ(SettingsFileName(6), QStringLiteral("table1.conf"));
}
