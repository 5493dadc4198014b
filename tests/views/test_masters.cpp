// The category master and the description list files: which cell each line fills, what is written
// back, and that a write that fails leaves the old file as it was.
#include "views/logic/Masters.h"

#include "common/Errors.h"
#include "support/FileSizeLimit.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// "食費" in code page 932.
const QByteArray Shokuhi = QByteArrayLiteral("\x90\x48\x94\xEF");

QByteArray EmptyLines(int n)
{
    return QByteArray("\r\n").repeated(n);
}

} // namespace

TEST(CategoryMaster, ShortFileFillsTheFirstColumnAndIsWrittenBackAsSixtyLines)
{
    TempDir t;
    const QString path = t.write("kamoku1.dat", Shokuhi + "\r\n\r\nfuel\r\n");

    EXPECT_EQ(LoadCategoryItems(path), QStringList({"食費", "", "fuel"}));
    CategoryCells cells = ReadCategoryCells(path);
    EXPECT_EQ(cells[0], "食費");
    EXPECT_EQ(cells[1], "");
    EXPECT_EQ(cells[2], "fuel");
    for (size_t k = 3; k < cells.size(); ++k)
        EXPECT_TRUE(cells[k].isEmpty()) << k;

    // Data column 2, row 1 is line 16; column 4, row 15 is line 60.
    cells[15] = "rent";
    cells[59] = "last";
    WriteCategoryCells(path, cells);
    EXPECT_EQ(t.read(path), Shokuhi + "\r\n\r\nfuel\r\n" + EmptyLines(12) + "rent\r\n" + EmptyLines(43) + "last\r\n");
    EXPECT_EQ(LoadCategoryItems(path).size(), 60);

    // A 3-line master written back unchanged: 60 lines, the last 57 empty.
    const QString three = t.write("kamoku2.dat", "a\r\nb\r\nc\r\n");
    WriteCategoryCells(three, ReadCategoryCells(three));
    EXPECT_EQ(t.read(three), "a\r\nb\r\nc\r\n" + EmptyLines(57));
}

TEST(CategoryMaster, MissingFileIsEmptyAndLinesPastSixtyAreIgnored)
{
    TempDir t;
    EXPECT_TRUE(LoadCategoryItems(t.path("none.dat")).isEmpty());
    for (const QString& cell : ReadCategoryCells(t.path("none.dat")))
        EXPECT_TRUE(cell.isEmpty());

    QByteArray bytes;
    for (int line = 1; line <= 62; ++line)
        bytes += QByteArray::number(line) + "\r\n";
    const QString path = t.write("long.dat", bytes);
    const CategoryCells cells = ReadCategoryCells(path);
    EXPECT_EQ(cells[0], "1");
    EXPECT_EQ(cells[59], "60");
    // The lists show every line of the file.
    EXPECT_EQ(LoadCategoryItems(path).size(), 62);
}

TEST(DescriptionFiles, NamedByPageBookModeAndCategoryNumber)
{
    const QString w = "/w";
    EXPECT_EQ(DescriptionFile(w, EntryPage::Category, true, 3), "/w/cldata/tekiya3.dat");
    EXPECT_EQ(DescriptionFile(w, EntryPage::Category, false, 12), "/w/cldata/tekiyb12.dat");
    EXPECT_EQ(DescriptionFile(w, EntryPage::Petty, true, 3), "/w/cldata/cash_note.dat");
    EXPECT_EQ(DescriptionFile(w, EntryPage::Bank, false, 1), "/w/cldata/bank_note.dat");
}

TEST(DescriptionFiles, ThirtyEightLinesWithTheHiddenCellsKept)
{
    TempDir t;
    // 40 lines: 37 and 38 are the hidden cells, 39 and 40 are dropped.
    QByteArray bytes;
    for (int line = 1; line <= 40; ++line)
        bytes += (line == 13 ? Shokuhi : QByteArray::number(line)) + "\r\n";
    const QString path = t.write("tekiya1.dat", bytes);
    DescriptionCells cells = ReadDescriptionCells(path);
    EXPECT_EQ(cells[12], "食費"); // second column, first row
    EXPECT_EQ(cells[36], "37");
    EXPECT_EQ(cells[37], "38");

    cells[35] = "";
    WriteDescriptionCells(path, cells);
    QByteArray expected;
    for (int line = 1; line <= 38; ++line)
        expected += (line == 13 ? Shokuhi : line == 36 ? QByteArray() : QByteArray::number(line)) + "\r\n";
    EXPECT_EQ(t.read(path), expected);

    // A short file fills from the top of the first column; missing ones are empty.
    const QString shortFile = t.write("cash_note.dat", "x\r\ny\r\n");
    cells = ReadDescriptionCells(shortFile);
    EXPECT_EQ(cells[0], "x");
    EXPECT_EQ(cells[1], "y");
    EXPECT_TRUE(cells[2].isEmpty());
    WriteDescriptionCells(shortFile, cells);
    EXPECT_EQ(t.read(shortFile), "x\r\ny\r\n" + EmptyLines(36));
    EXPECT_TRUE(ReadDescriptionCells(t.path("bank_note.dat"))[0].isEmpty());
}

// A pasted line break would move every later cell to another category number; a comma or quote would
// be stored into an entry's line. The cells are written as an entry stores its texts.
TEST(MasterWrites, LineBreaksCommasAndQuotesAreCleanedAsAStoreCleansThem)
{
    TempDir t;
    const QString path = t.write("kamoku1.dat", "");
    CategoryCells cells;
    cells[0] = "光熱\r\n水道";
    cells[1] = "\t交通,費\"";
    cells[2] = "通信費";
    WriteCategoryCells(path, cells);
    const CategoryCells back = ReadCategoryCells(path);
    EXPECT_EQ(back[0], "光熱 水道");
    EXPECT_EQ(back[1], "交通費");
    EXPECT_EQ(back[2], "通信費");
    EXPECT_TRUE(back[3].isEmpty());
}

// A write that cannot be done throws a message naming the file and leaves the old file as it was.
TEST(MasterWrites, FailedWriteNamesTheFileAndKeepsTheOldOne)
{
    TempDir t;
    const QByteArray old = "old\r\n";
    struct Case {
        const char* what;
        QString name;
        QString cell;
        QString named; // what the message must name besides the file
    };
    const Case cases[] = {
        {"no room to write", "tekiya0.dat", "new", "ファイルが大きすぎます"},
        {"emoji", "tekiya1.dat", "お茶😀", "😀"},
        {"accented letter", "tekiya2.dat", "café", "é"},
    };
    for (const Case& c : cases) {
        const QString path = t.write(c.name, old);
        DescriptionCells cells;
        cells[4] = c.cell;
        try {
            // The disk is full for the first case only.
            const std::optional<FileSizeLimit> full = c.named == u"ファイルが大きすぎます" ? std::optional<FileSizeLimit>(std::in_place, 16)
                                                                                             : std::nullopt;
            WriteDescriptionCells(path, cells);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const IoError& e) {
            EXPECT_TRUE(e.message().contains(path)) << c.what << ": " << e.what();
            EXPECT_TRUE(e.message().contains(c.named)) << c.what << ": " << e.what();
        }
        EXPECT_EQ(t.read(path), old) << c.what;
    }

    const QString master = t.write("kamoku1.dat", old);
    CategoryCells cells;
    cells[0] = "交通費😀";
    EXPECT_THROW(WriteCategoryCells(master, cells), IoError);
    EXPECT_EQ(t.read(master), old);
}
