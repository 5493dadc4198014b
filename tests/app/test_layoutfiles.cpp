/*
 * Checks how the widths of DisplayLayout and MonthlyLayout are kept in text files of "[key]=value"
 * lines, using real files in a temporary folder. The write tests compare the exact bytes first and
 * then read the file back, so a mistake shared by writer and reader still shows. The read tests
 * start from known widths, because a key missing from the file must leave its field alone while an
 * unusable value must replace it. On a failed write one writer throws and the other returns false.
 */
#include "app/LayoutFiles.h"

#include "common/Errors.h"
#include "support/TempDir.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Covers each field that SomeLayout fills; a field left out here would slip through the round-trip
// and nothing-changed checks.
bool operator==(const DisplayLayout& a, const DisplayLayout& b)
{
    return a.leftPanelWidth == b.leftPanelWidth && a.listColWidths == b.listColWidths
        && a.bookGridColumn1 == b.bookGridColumn1 && a.bookGridColumn2 == b.bookGridColumn2 && a.leftPagesWidth == b.leftPagesWidth;
}

// Apart from two zeros the widths all differ, so swapped keys show up. None equals a fallback of
// 50, 100 or 255, so a test can tell a kept width from a replaced one.
DisplayLayout SomeLayout()
{
    DisplayLayout l;
    l.leftPanelWidth = 7;
    l.listColWidths = {31, 116, 300, 170, 0, 107, 124, 0};
    l.bookGridColumn1 = 119;
    l.bookGridColumn2 = 98;
    l.leftPagesWidth = 260;
    return l;
}

TEST(DisplayLayout, WritesTheFileLineForLineAndReadsItBack)
{
    TempDir tmp;
    const QString path = tmp.path("w/config/display.dat"); // the sub-folder does not exist yet
    WriteDisplayLayout(path, SomeLayout());

    // leftPagesWidth goes out twice under one key. Repeats apply in turn and both lines say 260,
    // so reading back is unaffected.
    EXPECT_EQ(tmp.read(path), QByteArray("[Version]=1.00\r\n"
                                         "[left_panel_width]=7\r\n"
                                         "[list_colwidths[0]]=31\r\n"
                                         "[list_colwidths[1]]=116\r\n"
                                         "[list_colwidths[2]]=300\r\n"
                                         "[list_colwidths[3]]=170\r\n"
                                         "[list_colwidths[4]]=0\r\n"
                                         "[list_colwidths[5]]=107\r\n"
                                         "[list_colwidths[6]]=124\r\n"
                                         "[list_colwidths[7]]=0\r\n"
                                         "[NOTESGRID[1]]=119\r\n"
                                         "[NOTESGRID[2]]=98\r\n"
                                         "[PageControl2]=260\r\n"
                                         "[PageControl2]=260\r\n"));
    DisplayLayout read;
    ASSERT_TRUE(ReadDisplayLayout(path, read));
    EXPECT_TRUE(read == SomeLayout());
}

TEST(DisplayLayout, AMissingFileChangesNothing)
{
    TempDir tmp;
    DisplayLayout layout = SomeLayout();
    EXPECT_FALSE(ReadDisplayLayout(tmp.path("display.dat"), layout));
    EXPECT_TRUE(layout == SomeLayout());
}

TEST(DisplayLayout, AValueThatIsNoWidthGivesTheFilesDefault)
{
    TempDir tmp;
    // Text, nothing, a fraction, a negative number and a number with a unit all count as unusable.
    // Each key has its own fallback, which replaces the width already there: leftPanelWidth goes
    // from 7 to 100, listColWidths[5] from 107 to 50.
    const QString path = tmp.write("display.dat", "[PageControl2]=abc\r\n"
                                                  "[left_panel_width]=\r\n"
                                                  "[list_colwidths[3]]=1.5\r\n"
                                                  "[list_colwidths[5]]=-20\r\n"
                                                  "[NOTESGRID[1]]=12px\r\n"
                                                  "[NOTESGRID[2]]=x\r\n");
    DisplayLayout layout = SomeLayout();
    ReadDisplayLayout(path, layout);
    EXPECT_EQ(layout.leftPagesWidth, 255);
    EXPECT_EQ(layout.leftPanelWidth, 100);
    EXPECT_EQ(layout.listColWidths[3], 50);
    EXPECT_EQ(layout.listColWidths[5], 50);
    EXPECT_EQ(layout.bookGridColumn1, 100);
    EXPECT_EQ(layout.bookGridColumn2, 50);
    EXPECT_EQ(layout.listColWidths[2], 300); // not in the file
}

TEST(DisplayLayout, LinesInAnyOrderExactKeysAndRepeatsApplyInTurn)
{
    TempDir tmp;
    // The value starts after the first "=", so the NOTESGRID line yields "4=5" and column 1 goes
    // from 119 to its fallback 100. A different version number does not stop the reading, and of
    // the two left_panel_width lines the later one, 90, wins.
    const QString path = tmp.write("display.dat", "[list_colwidths[2]]=400\r\n"
                                                  "[Version]=9.99\r\n"
                                                  "[pagecontrol2]=1\r\n"       // letter case matters
                                                  " [PageControl2]=2\r\n"      // so do blanks
                                                  "[list_colwidths[8]]=3\r\n"  // no such column
                                                  "[NOTESGRID[1]]=4=5\r\n"     // no number
                                                  "PageControl2=6\r\n"
                                                  "[left_panel_width]=80\r\n"
                                                  "[left_panel_width]=90\r\n");
    DisplayLayout layout = SomeLayout();
    ASSERT_TRUE(ReadDisplayLayout(path, layout));

    DisplayLayout expected = SomeLayout();
    expected.listColWidths[2] = 400;
    expected.bookGridColumn1 = 100;
    expected.leftPanelWidth = 90;
    EXPECT_TRUE(layout == expected);
}

TEST(DisplayLayout, AFileThatCannotBeWrittenIsAnIoError)
{
    TempDir tmp;
    // With a plain file named config in place, the folder of that name cannot be created, so the
    // write has to fail.
    tmp.write("config", "a file where the folder should be");
    EXPECT_THROW(WriteDisplayLayout(tmp.path("config/display.dat"), SomeLayout()), IoError);
}

TEST(MonthlyLayout, WritesSixteenColumnsAndReadsBackFifteen)
{
    TempDir tmp;
    MonthlyLayout layout;
    for (size_t c = 0; c < layout.colWidths.size(); ++c)
        layout.colWidths[c] = int(10 + c);
    layout.defaultWidth = 64;
    const QString path = tmp.path("w/ini/display2.dat");
    ASSERT_TRUE(WriteMonthlyLayout(path, layout));

    QByteArray expected("[Version]=1.00\r\n");
    for (int c = 0; c < 15; ++c)
        expected += QStringLiteral("[list_colwidths[%1]]=%2\r\n").arg(c).arg(10 + c).toLatin1();
    // The sixteenth line carries defaultWidth, not an element of colWidths.
    expected += "[list_colwidths[15]]=64\r\n";
    EXPECT_EQ(tmp.read(path), expected);

    MonthlyLayout read;
    ASSERT_TRUE(ReadMonthlyLayout(path, read));
    EXPECT_EQ(read.colWidths, layout.colWidths);
}

TEST(MonthlyLayout, ColumnFifteenIsNotReadAndBadWidthsGiveFifty)
{
    TempDir tmp;
    const QString path = tmp.write("display2.dat", "[list_colwidths[0]]=31\r\n"
                                                   "[list_colwidths[14]]=140\r\n"
                                                   "[list_colwidths[15]]=999\r\n"
                                                   "[list_colwidths[7]]=wide\r\n");
    // Three outcomes meet here: column 7 has an unusable value and gets 50, column 1 has no line
    // and keeps its initial 100, and the 999 of column 15 is dropped, so defaultWidth stays 64.
    MonthlyLayout layout;
    layout.defaultWidth = 64;
    ASSERT_TRUE(ReadMonthlyLayout(path, layout));
    EXPECT_EQ(layout.colWidths[0], 31);
    EXPECT_EQ(layout.colWidths[14], 140);
    EXPECT_EQ(layout.colWidths[7], 50);
    EXPECT_EQ(layout.colWidths[1], 100);
    EXPECT_EQ(layout.defaultWidth, 64);

    MonthlyLayout untouched;
    EXPECT_FALSE(ReadMonthlyLayout(tmp.path("missing.dat"), untouched));
    EXPECT_EQ(untouched.colWidths, MonthlyLayout().colWidths);
}

TEST(MonthlyLayout, AWriteErrorIsSwallowed)
{
    TempDir tmp;
    tmp.write("ini", "a file where the folder should be");
    // Starts as true so that the false checked below can only come from the call.
    bool ok = true;
    EXPECT_NO_THROW(ok = WriteMonthlyLayout(tmp.path("ini/display2.dat"), MonthlyLayout()));
    EXPECT_FALSE(ok);
}

} // namespace
