// Bad settings, masters, holiday, backup-list, style, print, code-table, hand-off and layout files:
// the key/value readers skip what they do not know, the lists keep every line, the style reader
// names the file, line and field it cannot read, and nothing crashes.
#include "app/LayoutFiles.h"
#include "app/StartupSettings.h"
#include "badfiles/BadInputs.h"
#include "common/ConfFile.h"
#include "common/Errors.h"
#include "common/Fields.h"
#include "common/WorkPaths.h"
#include "ledger/Backups.h"
#include "print/logic/FieldCursor.h"
#include "print/logic/PrintSettings.h"
#include "print/logic/StyleElement.h"
#include "print/logic/StyleFile.h"
#include "summary/logic/CodeTable.h"
#include "support/TempDir.h"
#include "tallycoin/logic/CalcFolder.h"
#include "views/logic/CalendarModel.h"
#include "views/logic/Masters.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

using namespace bad;

// The text a file of UTF-8 bytes reads as, since these readers take every file as code page 932.
QString AsCp932(const QString& text)
{
    // The UTF-8 bytes are taken as if they were code page 932, which gives the garbled text that
    // the "UTF-8" rows must expect. ASCII bytes read the same either way, so in a path like
    // /home/u/帳簿/2024.exv only the Japanese part can change.
    return DecodeCp932(text.toUtf8());
}

// An empty list becomes "-", so a row that finds no days still prints a visible "days -; red -"
// instead of a gap.
QString Join(const QStringList& items, const QString& empty = QStringLiteral("-"))
{
    return items.isEmpty() ? empty : items.join(u' ');
}

// The length is given because the constructor would otherwise stop at the first NUL and make an
// empty array, and the NUL rows would then insert nothing.
const QByteArray Nul("\0\0", 2);
// One byte per character, so the same array serves as file content and, turned into a QString, as
// the expected company name.
const QByteArray TenMegabytes(10'000'000, 'A');

// Writes one good settings file, damages it one way per row and compares the fields as one line of
// text. Printing every field in every row shows that a damaged line costs its own field and leaves
// its neighbours alone.
TEST(BadOtherFiles, SettingsFile)
{
    TempDir t;
    const QString text = QStringLiteral("[FILE_DIR]=/home/u/帳簿/2024.exv\r\n[COMPANY_NAME]=山田商店\r\n"
                                        "[OPTION2]=TRUE\r\n[Start_Opt_1]=2\r\n");
    const QByteArray good = Cp932(text);
    // What an unread file gives. The good file sets red and start to other values (1 and 2), so
    // each row shows whether those lines were read or the defaults stayed.
    const QString none = QStringLiteral("file=; company=; red=0; start=1");
    const QString all = QStringLiteral("file=/home/u/帳簿/2024.exv; company=山田商店; red=1; start=2");
    // A key counts only at the start of its line: two NULs in front of [COMPANY_NAME] lose the
    // company and nothing else. "TR" is not "TRUE", so the cut leaves red at 0, and the start line
    // behind it is gone, which gives 1. Half a character at the end of the file reads as 〓. The
    // value is all that follows the key's own "=", so the 999 further "=" signs stay in the
    // company name.
    RunTable("zenicho.conf", t.path("zenicho.conf"),
             {
                 {{"good", good}, all},
                 {{"empty", {}}, none},
                 {{"binary noise", Noise()}, none},
                 {{"NUL bytes before line 2", InsertAtLine(good, 2, Nul)},
                  "file=/home/u/帳簿/2024.exv; company=; red=1; start=2"},
                 {{"10 MB line", Replace(good, Cp932("山田商店"), TenMegabytes)},
                  "file=/home/u/帳簿/2024.exv; company=" + Show(QString(TenMegabytes)) + "; red=1; start=2"},
                 {{"cut in a line", CutAfter(good, "[OPTION2]=TR")},
                  "file=/home/u/帳簿/2024.exv; company=山田商店; red=0; start=1"},
                 {{"cut in a character", CutInCharAfter(good, Cp932("[COMPANY_NAME]=山田"))},
                  "file=/home/u/帳簿/2024.exv; company=山田〓; red=0; start=1"},
                 {{"UTF-8", Utf8(text)},
                  "file=" + Show(AsCp932("/home/u/帳簿/2024.exv")) + "; company=" + Show(AsCp932("山田商店"))
                      + "; red=1; start=2"},
                 // The one file besides backup.conf that may be written in UTF-8, after its mark.
                 {{"UTF-8 with BOM", Utf8Bom(text)}, all},
                 {{"UTF-16", Utf16(text)}, none},
                 {{"1,000 fields", Replace(good, Cp932("山田商店"), QByteArray("a=").repeated(999))},
                  "file=/home/u/帳簿/2024.exv; company=" + Show(QString("a=").repeated(999)) + "; red=1; start=2"},
                 // Flags count only as whole lines.
                 {{"１２３", Replace(good, "[Start_Opt_1]=2", Cp932("[Start_Opt_1]=２"))},
                  "file=/home/u/帳簿/2024.exv; company=山田商店; red=1; start=1"},
             },
             [](const QString& path) {
                 // A fresh object per row, so a field that is not read shows its default and not
                 // the value of the row before.
                 StartupSettings s;
                 ReadStartupSettings(path, s);
                 // Both texts go into one arg call, which fills %1 and %2 in a single pass. With
                 // two calls, a "%2" inside the file name would be taken for the company's place.
                 return QStringLiteral("file=%1; company=%2; red=%3; start=%4")
                     .arg(Show(s.fixedFile), Show(s.companyName))
                     .arg(int(s.negativeRed))
                     .arg(s.startOption);
             });
}

// Works on a real work folder, because the loader is given the folder and finds the list in it by
// itself. Slots that hold nothing are left out of the result, so a row names only the slots that
// matter.
TEST(BadOtherFiles, BackupList)
{
    TempDir t;
    const QString work = t.path("work");
    // Writing a file does not create its folders, so the folder has to be there before the first
    // row.
    QDir().mkpath(WorkPaths::IniFolder(work));
    QString text = QStringLiteral("[BACK_NAME_1]=2024.exv(2024/03/05 14:22:33)\r\n[BACK_FILE_1]=/w/20240305142233.dat\r\n"
                                  "[BACK_NAME_2]=2024.exv(2024/03/04 09:00:00)\r\n[BACK_FILE_2]=/w/20240304090000.dat\r\n");
    // Slots 3 to 10 hold the placeholder "---" and an empty path, which the result below skips.
    // The list therefore has ten slots in the file but shows two.
    for (int i = 3; i <= 10; ++i)
        text += QStringLiteral("[BACK_NAME_%1]=---\r\n[BACK_FILE_%1]=\r\n").arg(i);
    // The last file name stands at the end, so a file cut anywhere earlier shows an empty "last ".
    text += QStringLiteral("[Last_Filename]=/home/u/帳簿/2024.exv\r\n");
    const QByteArray good = Cp932(text);
    // Each slot text ends in "; ", so the expected results can be joined from the slots that
    // survive.
    const QString slot1 = QStringLiteral("1 2024.exv(2024/03/05 14:22:33)|/w/20240305142233.dat; ");
    const QString slot2 = QStringLiteral("2 2024.exv(2024/03/04 09:00:00)|/w/20240304090000.dat; ");
    const QString last = QStringLiteral("last /home/u/帳簿/2024.exv");
    RunTable("backup.conf", WorkPaths::BackupList(work),
             {
                 {{"good", good}, slot1 + slot2 + last},
                 {{"empty", {}}, "last "},
                 {{"binary noise", Noise()}, "last "},
                 {{"NUL bytes before line 2", InsertAtLine(good, 2, Nul)},
                  "1 2024.exv(2024/03/05 14:22:33)|; " + slot2 + last},
                 {{"cut in a line", CutAfter(good, "[BACK_FILE_2]=/w/2024")},
                  slot1 + "2 2024.exv(2024/03/04 09:00:00)|/w/2024; last "},
                 {{"cut in a character", CutInCharAfter(good, "[Last_Filename]=/home/u/")},
                  slot1 + slot2 + "last /home/u/〓"},
                 {{"UTF-8", Utf8(text)}, slot1 + slot2 + "last " + Show(AsCp932("/home/u/帳簿/2024.exv"), 60)},
                 {{"UTF-8 with BOM", Utf8Bom(text)}, slot1 + slot2 + last},
                 {{"UTF-16", Utf16(text)}, "last "},
                 {{"1,000 fields", Replace(good, "2024.exv(2024/03/05 14:22:33)", QByteArray("a=").repeated(999))},
                  "1 " + Show(QString("a=").repeated(999), 60) + "|/w/20240305142233.dat; " + slot2 + last},
                 // A caption is text: its date is shown, never read.
                 {{"2024/02/30", Replace(good, "2024/03/04 09:00:00", "2024/02/30 99:99:99")},
                  slot1 + "2 2024.exv(2024/02/30 99:99:99)|/w/20240304090000.dat; " + last},
             },
             [&work](const QString&) {
                 // The row's path is ignored: the loader works it out from the folder, so the
                 // table above must write to WorkPaths::BackupList of the same folder.
                 const BackupList list = backUpListLoad(work);
                 QString out;
                 // Slots are numbered from 1 as in the file's keys, so the loop includes
                 // SlotCount. A slot is printed when either half differs from the placeholder,
                 // which keeps a caption without a path visible. The limit of 60 given to Show
                 // must match the one in the expected texts.
                 for (int i = 1; i <= BackupList::SlotCount; ++i)
                     if (list.slot[i].caption != u"---" || !list.slot[i].path.isEmpty())
                         out += QStringLiteral("%1 %2|%3; ").arg(i).arg(Show(list.slot[i].caption, 60),
                                                                       Show(list.slot[i].path, 60));
                 return out + "last " + Show(list.lastFilename, 60);
             });
}

// Four numbers, one per line, with no default but 0: a line that is missing and a number that
// cannot be read come out alike.
TEST(BadOtherFiles, WindowPosition)
{
    TempDir t;
    const QString work = t.path("work");
    QDir().mkpath(WorkPaths::IniFolder(work));
    // The top comes before the left in the file, while the result prints the left first. The four
    // values differ, so two fields that were swapped would show.
    const QString text = QStringLiteral("[Screen_Top]=120\r\n[Screen_Left]=80\r\n[Screen_Width]=1024\r\n[Screen_Height]=700\r\n");
    const QByteArray good = Cp932(text);
    const QString zero = QStringLiteral("left 0 top 0 width 0 height 0");
    // The result for an unreadable width: that field alone falls to 0 and the lines before and
    // after it keep their values.
    const QString noWidth = QStringLiteral("left 80 top 120 width 0 height 700");
    // The cut leaves "[Screen_Width]=10", which is still a number, so the width is 10 and the
    // missing height 0. The mark of a UTF-8 file is not taken off here, unlike in the two readers
    // above: it sits in front of [Screen_Top], so that key is not recognised and the top is 0.
    // Without the mark UTF-8 reads well, since the file is all ASCII.
    RunTable("window position", WorkPaths::WindowPos(work, "zenicho5"),
             {
                 {{"good", good}, "left 80 top 120 width 1024 height 700"},
                 {{"empty", {}}, zero},
                 {{"binary noise", Noise()}, zero},
                 {{"NUL bytes before line 2", InsertAtLine(good, 2, Nul)}, "left 0 top 120 width 1024 height 700"},
                 {{"cut in a line", CutAfter(good, "[Screen_Width]=10")}, "left 80 top 120 width 10 height 0"},
                 {{"UTF-8", Utf8(text)}, "left 80 top 120 width 1024 height 700"},
                 {{"UTF-8 with BOM", Utf8Bom(text)}, "left 80 top 0 width 1024 height 700"},
                 {{"UTF-16", Utf16(text)}, zero},
                 {{"1e400", Replace(good, "1024", "1e400")}, noWidth},
                 {{"--5", Replace(good, "1024", "--5")}, noWidth},
                 {{"１２３", Replace(good, "1024", Cp932("１２３"))}, noWidth},
                 {{"25 digits", Replace(good, "1024", "1234567890123456789012345")}, noWidth},
             },
             [&work](const QString&) {
                 // The name must be the one used for the table's path above, or the loader would
                 // look for a different file and each row would read as empty.
                 const WindowPos p = LoadWindowPos(work, "zenicho5");
                 return QStringLiteral("left %1 top %2 width %3 height %4").arg(p.left).arg(p.top).arg(p.width).arg(p.height);
             });
}

// Reads each damaged file through both readers of the category master, the full list and the fixed
// row of cells, and requires them to agree.
TEST(BadOtherFiles, CategoryMaster)
{
    TempDir t;
    // The third line is blank on purpose: it has to stay as an empty item, because dropping it
    // would move 消耗品費 from the fourth place to the third.
    const QString text = QStringLiteral("売上\r\n仕入\r\n\r\n消耗品費\r\n");
    const QByteArray good = Cp932(text);
    // No content is refused here; damage only changes the text of an item. Of the three mark bytes
    // EF BB BF, the first two form no known character and are shown as {EFBB}, and BF alone is the
    // half-width ｿ. The thousand "a," pairs come out as a thousand letters, since the commas are
    // removed.
    RunTable("category master", t.path("kamoku1.dat"),
             {
                 {{"good", good}, "4 items: 売上|仕入||消耗品費"},
                 {{"empty", {}}, "0 items: "},
                 {{"binary noise", Noise()}, "1 items: {U+F8F3}*"},
                 // Read as a store keeps a text: control characters at either end dropped, commas removed.
                 {{"NUL bytes before line 2", InsertAtLine(good, 2, Nul)}, "4 items: 売上|仕入||消耗品費"},
                 {{"cut in a line", CutAfter(good, Cp932("\r\n\r\n消耗"))}, "4 items: 売上|仕入||消耗"},
                 {{"cut in a character", CutInCharAfter(good, Cp932("\r\n\r\n消"))}, "4 items: 売上|仕入||消〓"},
                 {{"UTF-8", Utf8(text)},
                  "4 items: " + Show(CleanRecordText(AsCp932("売上"))) + '|' + Show(CleanRecordText(AsCp932("仕入"))) + "||"
                      + Show(CleanRecordText(AsCp932("消耗品費")))},
                 {{"UTF-8 with BOM", Utf8Bom(text)}, "4 items: {EFBB}ｿ" + Show(AsCp932("売上")) + "|*"},
                 // Every 0A byte ends a line (上 is U+4E0A), and the last line is a lone NUL.
                 {{"UTF-16", Utf16(text)}, "6 items: *|"},
                 {{"1,000 fields", Replace(good, Cp932("仕入"), QByteArray("a,").repeated(1000))},
                  "4 items: 売上|" + Show(QString("a").repeated(1000)) + "||消耗品費"},
             },
             [](const QString& path) {
                 const QStringList items = LoadCategoryItems(path);
                 const CategoryCells cells = ReadCategoryCells(path);
                 // value(i) gives an empty string past the end of the list, so a file with fewer
                 // lines than cells must leave the remaining cells empty. Lines beyond
                 // CategoryCellCount are not compared.
                 for (qsizetype i = 0; i < qsizetype(CategoryCellCount); ++i)
                     EXPECT_EQ(cells[size_t(i)], items.value(i)) << "cell " << i;
                 QStringList shown;
                 for (const QString& item : items)
                     shown << Show(item);
                 // The number of items is printed as well, because an empty file and a file with
                 // one blank line would otherwise look the same.
                 return QStringLiteral("%1 items: %2").arg(items.size()).arg(shown.join(u'|'));
             });
}

// Follows each list from file to calendar. "items" counts the lines kept, "days" the lines that
// give a month and a day, and "red" the days that the calendar pages colour. A line can pass one
// stage and fail the next.
TEST(BadOtherFiles, HolidayList)
{
    TempDir t;
    // The third line carries a further field, 振替, which must not stop it from being read as 5/3.
    const QString text = QStringLiteral("01,01,\r\n02,11,\r\n05,03,振替,\r\n");
    const QByteArray good = Cp932(text);
    const QString all = QStringLiteral("3 items; days 1/1 2/11 5/3; red 1/1 2/11 5/3");
    // A line that is no date is still an item: with NULs before 02,11 the count stays 3 and only
    // the day is lost. The cut "05,0" gives 5/0, a day by its numbers, but no calendar cell has
    // it. The mark of a UTF-8 file spoils the first line in the same way as the NULs spoil the
    // second. In UTF-16 each of the three line ends holds one 0A byte, and the NUL after the last
    // one makes the fourth item. Fields after the second are ignored, so the long line is simply
    // 12/24.
    RunTable("holiday list", t.path("SDAYLIST.DAT"),
             {
                 {{"good", good}, all},
                 {{"empty", {}}, "0 items; days -; red -"},
                 {{"binary noise", Noise()}, "1 items; days -; red -"},
                 {{"NUL bytes before line 2", InsertAtLine(good, 2, Nul)}, "3 items; days 1/1 5/3; red 1/1 5/3"},
                 {{"cut in a line", CutAfter(good, "05,0")}, "3 items; days 1/1 2/11 5/0; red 1/1 2/11"},
                 {{"cut in a character", CutInCharAfter(good, "05,03,")}, all},
                 {{"UTF-8", Utf8(text)}, all},
                 {{"UTF-8 with BOM", Utf8Bom(text)}, "3 items; days 2/11 5/3; red 2/11 5/3"},
                 {{"UTF-16", Utf16(text)}, "4 items; days -; red -"},
                 {{"1,000 fields", good + QByteArray("12,24,") + QByteArray("x,").repeated(998) + "\r\n"},
                  "4 items; days 1/1 2/11 5/3 12/24; red 1/1 2/11 5/3 12/24"},
                 // Month and day without a year: a day no month has marks nothing.
                 {{"02/30", good + "02,30,\r\n"}, "4 items; days 1/1 2/11 5/3 2/30; red 1/1 2/11 5/3"},
                 {{"99/99", good + "99,99,\r\n"}, "4 items; days 1/1 2/11 5/3 99/99; red 1/1 2/11 5/3"},
                 {{"--5", good + "--5,01,\r\n"}, "4 items; days 1/1 2/11 5/3; red 1/1 2/11 5/3"},
                 {{"１２３", good + Cp932("１２,２５,\r\n")}, "4 items; days 1/1 2/11 5/3; red 1/1 2/11 5/3"},
                 {{"25 digits", good + "1234567890123456789012345,01,\r\n"},
                  "4 items; days 1/1 2/11 5/3; red 1/1 2/11 5/3"},
             },
             [](const QString& path) {
                 HolidayList list;
                 list.Load(path);
                 QStringList days, red;
                 // Goes by item index, so the days appear in file order. An item without a
                 // readable date adds nothing here but stays in the count.
                 for (int i = 0; i < list.items().Count(); ++i) {
                     int m = 0, d = 0;
                     if (list.ItemDay(i, m, d))
                         days << QStringLiteral("%1/%2").arg(m).arg(d);
                 }
                 // Builds all twelve pages of 2024, a leap year, so every possible month and day
                 // has a cell and 2/30 still has none.
                 for (int m = 1; m <= 12; ++m) {
                     const CalendarPage page = BuildCalendarPage(QDate(2024, m, 1), list);
                     // The tag is the day of the month, and cells with tag 0 are passed over.
                     // Comparing with the holiday colour leaves out the other days: for an empty
                     // list nothing is red, Sundays included.
                     for (const CalendarCell& c : page.cells)
                         if (c.tag != 0 && c.text == CalendarColor::Holiday)
                             red << QStringLiteral("%1/%2").arg(m).arg(c.tag);
                 }
                 return QStringLiteral("%1 items; days %2; red %3").arg(list.items().Count()).arg(Join(days), Join(red));
             });
}

// Reads the header and then the elements as a print would. A bad header refuses the whole file,
// while a bad element keeps the header and whatever was read before it, so the two cases have
// different results.
TEST(BadOtherFiles, StyleFile)
{
    TempDir t;
    // The header's numbers are mostly different from each other (1.5, -2, 9, 1, 0.5, 7), so a
    // value taken from the wrong place would change the expected text.
    const QString text = QStringLiteral("header;Ver1.1;1.5;-2;9;1;0;100;0;0.5;0;7;-1;;\r\n"
                                        "0;0;0;0;line;10;10;50;10;1;実線;0;0;\r\n"
                                        "0;0;0;0;rect;10;20;100;60;2;破線;255;0;\r\n");
    const QByteArray good = Cp932(text);
    const QString header = QStringLiteral("header 1.5/-2 0.5/0 paper 9 orient 1 source 7");
    const QString all = "3 lines; " + header + "; 2 elements";
    // The start shared by all header refusals. The header is the first line of the file, so the
    // line number in them is always 1.
    const QString line1 = QStringLiteral("refused: スタイルファイル「bad.sle」の 1 行目が読めません。");
    const QString rest = QStringLiteral(" / この行から後は描かれません。");
    RunTable("style file", t.path("bad.sle"),
             {
                 {{"good", good}, all},
                 {{"empty", {}}, "0 lines; " + line1 + "3 番目の項目「」は数値ではありません。" + rest},
                 // As the format's own blank style reads.
                 {{"header only", "header;Ver1.1;0;0;0;0;401;100;\r\n"}, "1 lines; header 0/0 0/0 paper 0 orient 0 source 0; 0 elements"},
                 {{"binary noise", Noise()}, "1 lines; " + line1 + "* 番目の項目「*」は*ではありません。" + rest},
                 {{"NUL bytes before line 2", InsertAtLine(good, 2, Nul)}, all},
                 // A line without its last ";" repeats its last piece for every further field.
                 {{"cut in a line", CutAfter(good, "rect;10;20;10")}, all},
                 {{"cut in a character", CutInCharAfter(good, "rect;10;20;100;60;2;")},
                  "3 lines; " + header + "; 1 elements; stops: スタイルファイル「bad.sle」の 3 行目が読めません。"
                      "13 番目の項目「〓」は整数ではありません。" + rest},
                 // Unknown line-style words draw solid lines.
                 {{"UTF-8", Utf8(text)}, all},
                 {{"UTF-8 with BOM", Utf8Bom(text)}, all},
                 {{"UTF-16", Utf16(text)},
                  "4 lines; " + line1 + "3 番目の項目「\\x001\\x00.\\x005\\x00」は数値ではありません。" + rest},
                 {{"1,000 fields", Replace(good, "0;0;\r\n0;0;0;0;rect", "0;0;" + QByteArray("x;").repeated(987) + "\r\n0;0;0;0;rect")},
                  all},
                 {{"1e400", Replace(good, "Ver1.1;1.5;", "Ver1.1;1e400;")},
                  "3 lines; " + line1 + "3 番目の項目「1e400」は数値ではありません。" + rest},
                 {{"--5", Replace(good, ";50;10;1;", ";50;10;--5;")},
                  "3 lines; " + header + "; 0 elements; stops: スタイルファイル「bad.sle」の 2 行目が読めません。"
                      "10 番目の項目「--5」は整数ではありません。" + rest},
                 {{"１２３", Replace(good, ";-2;9;", ";-2;" + Cp932("１２３") + ";")},
                  "3 lines; " + line1 + "5 番目の項目「１２３」は整数ではありません。" + rest},
                 {{"25 digits", Replace(good, ";-2;", ";1234567890123456789012345;")},
                  "3 lines; " + line1 + "4 番目の項目「1234567890123456789012345」は数値ではありません。" + rest},
             },
             [](const QString& path) {
                 StyleLines lines = LoadStyle(path);
                 // Taken before the conversion below, so it tells the number of lines as loaded,
                 // also when the header is refused.
                 const QString count = QStringLiteral("%1 lines; ").arg(lines.size());
                 StyleHeader h;
                 try {
                     h = ConvertAndReadHeader(lines);
                 } catch (const StyleFieldError& e) {
                     // The index passed is 0 for the line that the message calls 1. The line break
                     // inside the message becomes " / " so that the result stays on one line.
                     return count + "refused: " + Show(StyleLineProblem(path, 0, e.message()).replace("\r\n", " / "), 200);
                 }
                 QString out = count
                     + QStringLiteral("header %1/%2 %3/%4 paper %5 orient %6 source %7")
                           .arg(AmountToText(h.oddX), AmountToText(h.oddY), AmountToText(h.evenX), AmountToText(h.evenY))
                           .arg(h.paperSize)
                           .arg(h.orientation)
                           .arg(h.paperSource);
                 // As the renderer walks them: up to the first empty line, stopping at a line it cannot read.
                 int drawn = 0;
                 for (int i = 1; i < lines.size() && !lines[i].isEmpty(); ++i) {
                     try {
                         // An unknown kind adds 0 and the walk goes on. Only a field that cannot
                         // be read throws, and it does so before the count changes.
                         drawn += ParseStyleElement(lines[i]).kind != ElementKind::Unknown;
                     } catch (const StyleFieldError& e) {
                         // Returning here is what stops the walk: later lines are not tried, and
                         // the count tells how many elements came before the bad line.
                         return out + QStringLiteral("; %1 elements; stops: ").arg(drawn)
                              + Show(StyleLineProblem(path, i, e.message()).replace("\r\n", " / "), 200);
                     }
                 }
                 return out + QStringLiteral("; %1 elements").arg(drawn);
             });
}

// Two small key/value files with different rules for a missing value: the print settings partly
// keep what the caller had, and the printer file answers -1 for whatever it cannot read.
TEST(BadOtherFiles, PrintSettingsAndPrinterFile)
{
    TempDir t;
    const QString text = QStringLiteral("[Paper_Sel]=1\r\n[Font_Sel]=0\r\n[Kamoku_Sel]=0\r\n[Color_Sel]=2\r\n[TrackBar1]=150\r\n");
    const QByteArray good = Cp932(text);
    // What the last report left: ledger paper, 明朝, no category column, WHITE, 120 %.
    const QString missing = QStringLiteral("paper 0 font 1 column 1 colour 0 zoom 120");
    // A zoom that is there but cannot be read becomes 50, while a missing zoom line leaves the
    // caller's 120.
    const QString badZoom = QStringLiteral("paper 1 font 0 column 0 colour 2 zoom 50");
    // Font, column and zoom stay as they were when their line is missing: NULs before [Font_Sel]
    // leave the font at 1. Paper and colour do not stay: they go in as 2 and 3 and come out as 0.
    // The UTF-8 mark hides the first key, so the paper is 0 there too. The cut "[TrackBar1]=1" is
    // a readable number and gives 1, so 50 is no lower limit.
    RunTable("print settings", t.path("note1.conf"),
             {
                 {{"good", good}, "paper 1 font 0 column 0 colour 2 zoom 150"},
                 {{"empty", {}}, missing},
                 {{"binary noise", Noise()}, missing},
                 {{"NUL bytes before line 2", InsertAtLine(good, 2, Nul)}, "paper 1 font 1 column 0 colour 2 zoom 150"},
                 {{"cut in a line", CutAfter(good, "[TrackBar1]=1")}, "paper 1 font 0 column 0 colour 2 zoom 1"},
                 {{"UTF-8 with BOM", Utf8Bom(text)}, "paper 0 font 0 column 0 colour 2 zoom 150"},
                 {{"UTF-16", Utf16(text)}, missing},
                 {{"1e400", Replace(good, "=150", "=1e400")}, badZoom},
                 {{"--5", Replace(good, "=150", "=--5")}, badZoom},
                 {{"１２３", Replace(good, "=150", Cp932("=１２３"))}, badZoom},
                 {{"25 digits", Replace(good, "=150", "=1234567890123456789012345")}, badZoom},
             },
             [](const QString& path) {
                 // Set to values other than those in the good file, so the result shows for each
                 // field whether it was read, kept or reset.
                 PrintSettings s;
                 s.paper = 2;
                 s.font = 1;
                 s.column = 1;
                 s.colour = 3;
                 s.zoom = 120;
                 ReadPrintSettings(path, s);
                 return QStringLiteral("paper %1 font %2 column %3 colour %4 zoom %5")
                     .arg(s.paper).arg(s.font).arg(s.column).arg(s.colour).arg(s.zoom);
             });

    const QByteArray printer = "[PrinterIndex]=3\r\n";
    // With a single key there is nothing else to fall back on: a mark in front of it, an empty
    // value and a number that cannot be read all give -1, which no good file here gives.
    RunTable("printer file", t.path("2-1.conf"),
             {
                 {{"good", printer}, "index 3"},
                 {{"empty", {}}, "index -1"},
                 {{"binary noise", Noise()}, "index -1"},
                 {{"cut in a line", CutAfter(printer, "[PrinterIndex]=")}, "index -1"},
                 {{"UTF-8 with BOM", Utf8Bom(QString(printer))}, "index -1"},
                 {{"UTF-16", Utf16(QString(printer))}, "index -1"},
                 {{"1e400", Replace(printer, "=3", "=1e400")}, "index -1"},
                 {{"--5", Replace(printer, "=3", "=--5")}, "index -1"},
                 {{"１２３", Replace(printer, "=3", Cp932("=１２３"))}, "index -1"},
                 {{"25 digits", Replace(printer, "=3", "=1234567890123456789012345")}, "index -1"},
             },
             [](const QString& path) { return QStringLiteral("index %1").arg(ReadPrinterIndex(path)); });
}

// Unlike the key/value readers above, this one can refuse a file, and it names the line. The first
// part checks what is read, the second that saving gives back the same bytes.
TEST(BadOtherFiles, CodeTable)
{
    TempDir t;
    // The last line has no "=": it must stay as a category with an empty code and not be dropped.
    const QString text = QStringLiteral("売上=401\r\n仕入=501\r\n雑費\r\n");
    const QByteArray good = Cp932(text);
    const QString all = QStringLiteral("3 rows: 売上=401|仕入=501|雑費=");
    // A line is split at its first "=", so the 999 pairs of "1=" stay whole in the code of 売上.
    // NULs are kept as part of the category name here, where a key/value reader would lose the
    // line. A cut file loses the rows after the cut, and "仕入=50" is accepted because nothing marks
    // a code as incomplete.
    RunTable("in_code.dat", t.path("in_code.dat"),
             {
                 {{"good", good}, all},
                 {{"empty", {}}, "0 rows: "},
                 {{"binary noise", Noise()}, "refused: " + t.path("in_code.dat") + " の 1 行目: コードに*"},
                 {{"NUL bytes before line 2", InsertAtLine(good, 2, Nul)}, "3 rows: 売上=401|\\x00\\x00仕入=501|雑費="},
                 {{"cut in a line", CutAfter(good, "=50")}, "2 rows: 売上=401|仕入=50"},
                 {{"cut in a character", CutInCharAfter(good, "501\r\n")}, "3 rows: 売上=401|仕入=501|〓="},
                 {{"UTF-8", Utf8(text)},
                  "3 rows: " + Show(AsCp932("売上")) + "=401|" + Show(AsCp932("仕入")) + "=501|" + Show(AsCp932("雑費")) + '='},
                 // The table is kept in the encoding it was read in, which a byte-order mark names.
                 {{"UTF-8 with BOM", Utf8Bom(text)}, all},
                 {{"UTF-16", Utf16(text)}, all},
                 // The export writes codes unquoted: a comma would move every later column.
                 {{"comma in a code", Replace(good, "=501", "=5,01")},
                  "refused: " + t.path("in_code.dat") + " の 2 行目: コードに「,」や「\"」は使えません: 5,01"},
                 {{"1,000 fields", Replace(good, "=401", "=" + QByteArray("1=").repeated(999))},
                  "3 rows: 売上=" + Show(QString("1=").repeated(999)) + "|仕入=501|雑費="},
             },
             [](const QString& path) {
                 CodeTable table;
                 try {
                     table.Read(path);
                 } catch (const IoError& e) {
                     // Only IoError counts as a refusal. Its message holds the full path, which is
                     // why the expected texts are built with t.path.
                     return "refused: " + e.message();
                 }
                 QStringList rows;
                 for (const CodeRow& r : table.rows)
                     rows << Show(r.category) + u'=' + Show(r.code);
                 return QStringLiteral("%1 rows: %2").arg(table.rows.size()).arg(rows.join(u'|'));
             });

    // Written back in the encoding it was read in, mark included.
    // A first category that begins with U+FEFF keeps it.
    const QString saved = QStringLiteral("\uFEFF売上=401\r\n仕入=501\r\n雑費=\r\n");
    // Code page 932 has no U+FEFF, so the first file is made without it. The other two begin with
    // the mark and then the category's own U+FEFF: the reader must take off exactly one of them,
    // and Save must put exactly one back.
    for (const QByteArray& bytes : {Cp932(saved.mid(1)), Utf8Bom(saved), Utf16(saved)}) {
        CodeTable table;
        table.Read(t.write("in.dat", bytes));
        table.Save(t.path("out.dat"));
        // Compared as bytes and not as rows, since a changed encoding or a lost mark would not
        // show in the decoded text.
        EXPECT_EQ(t.read("out.dat"), bytes);
    }
}

// The style file name is the one value the hand-off cannot do without. If it is missing the reader
// gives no result but a problem text; a missing title just stays empty.
TEST(BadOtherFiles, CalculatorHandOff)
{
    TempDir t;
    const QString text = QStringLiteral("[Version]=2.00\r\n[Application_Title]=金種計算電卓\r\n[DATA_Title]=金種計算印刷\r\n"
                                        "[STYLE_FILE]=/d/style/金種計算A4.sle\r\n[Icon_File]=/p/Application.ico\r\n"
                                        "[File_Mask]=wkd\r\n");
    const QByteArray good = Cp932(text);
    const QString all = QStringLiteral("style /d/style/金種計算A4.sle; title 金種計算電卓");
    // The expected problem says FILE where the message has the temporary path, which differs from
    // run to run.
    const QString noStyle = QStringLiteral("problem: 印刷の受け渡しファイル「FILE」に [STYLE_FILE] のスタイルファイル名がありません。");
    RunTable("Print.conf", t.path("Print.conf"),
             {
                 {{"good", good}, all},
                 {{"empty", {}}, noStyle},
                 {{"header only", "[Version]=2.00\r\n"}, noStyle},
                 {{"binary noise", Noise()}, noStyle},
                 {{"NUL bytes before line 2", InsertAtLine(good, 2, Nul)}, "style /d/style/金種計算A4.sle; title "},
                 {{"cut in a line", CutAfter(good, "[STYLE_FILE]=/d/sty")}, "style /d/sty; title 金種計算電卓"},
                 {{"cut in a character", CutInCharAfter(good, "[STYLE_FILE]=/d/style/")},
                  "style /d/style/〓; title 金種計算電卓"},
                 {{"UTF-8", Utf8(text)},
                  "style " + Show(AsCp932("/d/style/金種計算A4.sle"), 60) + "; title " + Show(AsCp932("金種計算電卓"), 60)},
                 // Written by the calculator in code page 932 and read so: no mark is recognised.
                 {{"UTF-8 with BOM", Utf8Bom(text)},
                  "style " + Show(AsCp932("/d/style/金種計算A4.sle"), 60) + "; title " + Show(AsCp932("金種計算電卓"), 60)},
                 {{"UTF-16", Utf16(text)}, noStyle},
             },
             [](const QString& path) {
                 QString problem;
                 const std::optional<PrintConf> conf = ReadPrintConf(path, problem);
                 // The problem text is used only when there is no result. It is copied first,
                 // because replace changes the string it is called on.
                 if (!conf)
                     return "problem: " + QString(problem).replace(path, QStringLiteral("FILE"));
                 return QStringLiteral("style %1; title %2").arg(Show(conf->styleFile, 60), Show(conf->applicationTitle, 60));
             });
}

// Widths have two fallbacks that must not be mixed up: a missing line keeps the designed width,
// and a number that cannot be read gives a fixed one.
TEST(BadOtherFiles, ScreenLayout)
{
    TempDir t;
    QString text = QStringLiteral("[Version]=1.00\r\n[left_panel_width]=200\r\n");
    // Gives the columns 31 to 38, a different width for each, so a value that landed in the wrong
    // column would show.
    for (int c = 0; c < 8; ++c)
        text += QStringLiteral("[list_colwidths[%1]]=%2\r\n").arg(c).arg(31 + c);
    text += QStringLiteral("[NOTESGRID[1]]=120\r\n[NOTESGRID[2]]=90\r\n[PageControl2]=250\r\n[PageControl2]=250\r\n");
    const QByteArray good = Cp932(text);
    // The widths a DisplayLayout has before anything is read; each one stays until its own line is
    // found.
    const QString designed = QStringLiteral("left 255; cols 30 115 254 169 121 106 123 133; notes 118 97; page 255");
    // An unreadable left width becomes 100, not the designed 255, and the other widths are read as
    // usual.
    const QString badLeft = QStringLiteral("left 100; cols 31 32 33 34 35 36 37 38; notes 120 90; page 250");
    // The cut turns 34 into 3, which is taken as it is without a minimum; columns 0 to 2 come from
    // the file, and everything after the cut keeps its designed width. The UTF-8 mark falls on the
    // [Version] line, whose loss changes no width, so that row equals the good one.
    RunTable("display.dat", t.path("display.dat"),
             {
                 {{"good", good}, "left 200; cols 31 32 33 34 35 36 37 38; notes 120 90; page 250"},
                 {{"empty", {}}, designed},
                 {{"header only", "[Version]=1.00\r\n"}, designed},
                 {{"binary noise", Noise()}, designed},
                 {{"NUL bytes before line 2", InsertAtLine(good, 2, Nul)},
                  "left 255; cols 31 32 33 34 35 36 37 38; notes 120 90; page 250"},
                 {{"cut in a line", CutAfter(good, "[list_colwidths[3]]=3")},
                  "left 200; cols 31 32 33 3 121 106 123 133; notes 118 97; page 255"},
                 {{"UTF-8 with BOM", Utf8Bom(text)}, "left 200; cols 31 32 33 34 35 36 37 38; notes 120 90; page 250"},
                 {{"UTF-16", Utf16(text)}, designed},
                 {{"1e400", Replace(good, "=200", "=1e400")}, badLeft},
                 {{"--5", Replace(good, "=200", "=--5")}, badLeft},
                 {{"１２３", Replace(good, "=200", Cp932("=１２３"))}, badLeft},
                 {{"25 digits", Replace(good, "=200", "=1234567890123456789012345")}, badLeft},
             },
             [](const QString& path) {
                 // A new layout for every row, since widths that are not read keep what the object
                 // held before.
                 DisplayLayout l;
                 ReadDisplayLayout(path, l);
                 QStringList cols;
                 for (int w : l.listColWidths)
                     cols << QString::number(w);
                 return QStringLiteral("left %1; cols %2; notes %3 %4; page %5")
                     .arg(l.leftPanelWidth)
                     .arg(cols.join(u' '))
                     .arg(l.bookGridColumn1)
                     .arg(l.bookGridColumn2)
                     .arg(l.leftPagesWidth);
             });
}

} // namespace
