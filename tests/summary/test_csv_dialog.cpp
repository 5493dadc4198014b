// The CSV option dialog driven through its controls: the check boxes, the code table with its
// pop-up menu, and the table file written on every close.
#include "summary/widgets/CsvOptionsDialog.h"

#include "common/Messages.h"
#include "support/ScriptedMessages.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// 交通費=601, 雑費=9 in code page 932.
const QByteArray TableBytes("\x8c\xf0\x92\xca\x94\xef=601\r\n\x8e\x47\x94\xef=9\r\n");

template <class T>
T* child(const QWidget& w, const char* name)
{
    T* c = w.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

QStringList tableRows(const QTableWidget* grid)
{
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r)
        out << grid->item(r, 0)->text() + '=' + grid->item(r, 1)->text();
    return out;
}

QAction* menuAction(const CsvOptionsDialog& d, const QString& prefix)
{
    for (QAction* a : d.popupMenu()->actions())
        if (a->text().startsWith(prefix))
            return a;
    ADD_FAILURE() << prefix.toStdString();
    return nullptr;
}

void clickCell(QTableWidget* grid, int row, int column)
{
    const QRect cell = grid->visualItemRect(grid->item(row, column));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

// Typing over a cell: the first key opens its editor, the rest goes to the editor.
void typeIntoCell(QTableWidget* grid, const QString& text)
{
    QTest::keyClicks(grid, text.left(1));
    QWidget* editor = grid->indexWidget(grid->currentIndex());
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, text.mid(1));
}

} // namespace

TEST(CsvOptionsDialog, StartsWithEveryColumnAndTheTitleLineAndLooksAsDesigned)
{
    SetApplicationTitle(QStringLiteral("Morivel5-Zenicho Version5"));
    CsvOptionsDialog d;
    EXPECT_EQ(d.size(), QSize(460, 389));
    const char* const captions[] = {"種   別", "帳簿名", "相手種別", "相手帳簿名", "日　付",
                                    "科　目", "摘　要", "収　入", "支　出", "残　高"};
    for (int c = 1; c <= 10; ++c) {
        auto* box = child<QCheckBox>(d, QStringLiteral("cb%1").arg(c).toLatin1().constData());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), QString::fromUtf8(captions[c - 1]));
        EXPECT_TRUE(box->isChecked());
    }
    EXPECT_FALSE(child<QCheckBox>(d, "CheckBox3")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(d, "CheckBox1")->isChecked());
    EXPECT_EQ(child<QLabel>(d, "title")->text(), "CSV出力設定");
    const CsvOptions o = d.options();
    EXPECT_TRUE(o.titleRow);
    EXPECT_FALSE(o.codes);

    TempDir t;
    d.setWorkFolder(t.dir.path());
    d.setMasterList({"売上", "交通費", "雑費", "消耗品費"});
    t.write("in_code.dat", TableBytes);
    d.show();
    EXPECT_EQ(d.windowTitle(), "Morivel5-Zenicho Version5");
    // The code column is current, yet the category column is shown whole from its first character.
    auto* grid = child<QTableWidget>(d, "ValueListEditor1");
    QApplication::processEvents();
    EXPECT_EQ(grid->currentColumn(), 1);
    EXPECT_EQ(grid->horizontalScrollBar()->value(), 0);
    EXPECT_GE(grid->visualRect(grid->model()->index(0, 0)).left(), 0);
    EXPECT_LE(grid->visualRect(grid->model()->index(0, 1)).right(), grid->viewport()->width());
    if (qEnvironmentVariableIsSet("ZENICHO_GRAB"))
        d.grab().save(qEnvironmentVariable("ZENICHO_GRAB"));
    d.close();
}

TEST(CsvOptionsDialog, TheTableMergesTheMasterAndIsSavedOnCancelWithItsMovesAndEdits)
{
    TempDir t;
    t.write("in_code.dat", TableBytes);
    CsvOptionsDialog d;
    d.setWorkFolder(t.dir.path());
    d.setMasterList({"売上", "交通費", "", "雑費", "消耗品費"});
    d.show();
    QTableWidget* grid = child<QTableWidget>(d, "ValueListEditor1");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(tableRows(grid), (QStringList{"売上=", "消耗品費=", "交通費=601", "雑費=9"}));
    EXPECT_FALSE(grid->item(0, 0)->flags() & Qt::ItemIsEditable); // the category is fixed

    clickCell(grid, 1, 1);
    typeIntoCell(grid, "501");

    clickCell(grid, 2, 1);
    menuAction(d, "上へ移動")->trigger(); // 交通費 goes above 消耗品費
    EXPECT_EQ(grid->currentRow(), 1);
    clickCell(grid, 0, 1);
    menuAction(d, "上へ移動")->trigger(); // nothing above the first row
    clickCell(grid, 3, 1);
    menuAction(d, "下へ移動")->trigger(); // nothing below the last row
    clickCell(grid, 0, 1);
    menuAction(d, "削　除")->trigger();
    EXPECT_EQ(tableRows(grid), (QStringList{"交通費=601", "消耗品費=501", "雑費=9"}));

    // A code still open in its editor when the dialog closes counts.
    clickCell(grid, 2, 1);
    typeIntoCell(grid, "77");
    child<QPushButton>(d, "Button2")->click();
    EXPECT_EQ(d.tag(), 0);
    EXPECT_EQ(d.result(), 0);
    // 交通費=601, 消耗品費=501, 雑費=77
    EXPECT_EQ(t.read("in_code.dat"),
              QByteArray("\x8c\xf0\x92\xca\x94\xef=601\r\n\x8f\xc1\x96\xd5\x95\x69\x94\xef=501\r\n"
                         "\x8e\x47\x94\xef=77\r\n"));

    // Deleted, 売上 is still in the master list and comes back without code.
    d.show();
    EXPECT_EQ(tableRows(grid), (QStringList{"売上=", "交通費=601", "消耗品費=501", "雑費=77"}));
    d.close(); // the close box saves as well
    EXPECT_EQ(d.tag(), 0);
    EXPECT_TRUE(t.read("in_code.dat").startsWith("\x94\x84\x8f\xe3=\r\n"));
}

TEST(CsvOptionsDialog, RunGivesTheTickedColumnsAndOptions)
{
    TempDir t;
    CsvOptionsDialog d;
    d.setWorkFolder(t.dir.path());
    d.show();
    EXPECT_TRUE(QFile::exists(t.path("in_code.dat"))); // created empty on the first show
    for (const char* name : {"cb1", "cb2", "cb3", "cb4", "cb10", "CheckBox1", "CheckBox3"})
        QTest::mouseClick(child<QCheckBox>(d, name), Qt::LeftButton);
    child<QPushButton>(d, "Button1")->click();
    EXPECT_EQ(d.tag(), 1);
    EXPECT_EQ(d.result(), 1);
    const CsvOptions o = d.options();
    for (int c = 0; c < CsvColumnCount; ++c)
        EXPECT_EQ(o.columns[static_cast<size_t>(c)], c >= CsvDate && c <= CsvExpense) << c;
    EXPECT_FALSE(o.titleRow);
    EXPECT_TRUE(o.codes);

    // Shown again, the result starts over.
    d.show();
    EXPECT_EQ(d.tag(), 0);
    d.close();
}

TEST(CsvOptionsDialog, ATableFileThatCannotBeReadIsReportedOnceAndNotWrittenOver)
{
    ScriptedMessages messages;
    TempDir t;
    ASSERT_TRUE(QDir(t.dir.path()).mkdir("in_code.dat")); // there, but no file to read
    CsvOptionsDialog d;
    d.setWorkFolder(t.dir.path());
    d.setMasterList({"売上"});
    d.show();
    EXPECT_EQ(messages.shown.size(), 1u);
    child<QPushButton>(d, "Button2")->click();
    EXPECT_EQ(messages.shown.size(), 1u); // no attempt to write the table made from the master alone
    EXPECT_TRUE(QFileInfo(t.path("in_code.dat")).isDir());
}

// The export writes codes unquoted: a comma or double quote would move every later column.
TEST(CsvOptionsDialog, ACodeWithACommaOrQuoteIsRefusedAndTheOldCodeKept)
{
    ScriptedMessages messages;
    TempDir t;
    t.write("in_code.dat", TableBytes);
    CsvOptionsDialog d;
    d.setWorkFolder(t.dir.path());
    d.setMasterList({});
    d.show();
    QTableWidget* grid = child<QTableWidget>(d, "ValueListEditor1");
    ASSERT_NE(grid, nullptr);
    for (const QString& code : {QStringLiteral("6,01"), QStringLiteral("\"601\"")}) {
        clickCell(grid, 0, 1);
        typeIntoCell(grid, code);
        clickCell(grid, 1, 1); // leaving the cell commits the code
        ASSERT_FALSE(messages.shown.empty()) << code.toStdString();
        EXPECT_TRUE(messages.texts_shown().last().endsWith(QStringLiteral("コードに「,」や「\"」は使えません: ") + code));
        EXPECT_EQ(grid->item(0, 1)->text(), "601");
    }
    child<QPushButton>(d, "Button2")->click();
    EXPECT_TRUE(t.read("in_code.dat").startsWith(QByteArray("\x8c\xf0\x92\xca\x94\xef=601\r\n")));
}
