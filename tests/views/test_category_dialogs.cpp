// The category dialog in master and search mode and its one-field edit dialog, driven through their
// controls: double-clicks on the grid, keys typed into the edit, button clicks.
#include "views/widgets/CategoryDialogs.h"

#include "components/ColumnGrid.h"
#include "support/ScriptedMessages.h"
#include "support/FileSizeLimit.h"
#include "support/TempDir.h"
#include "support/WidgetInput.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Code page 932 bytes of the texts the tests write by hand.
const QByteArray Shokuhi = QByteArrayLiteral("\x90\x48\x94\xEF");     // 食費
const QByteArray Koutsuuhi = QByteArrayLiteral("\x8C\xF0\x92\xCA\x94\xEF"); // 交通費
const QByteArray Yachin = QByteArrayLiteral("\x89\xC6\x92\xC0");       // 家賃

QByteArray EmptyLines(int n)
{
    return QByteArray("\r\n").repeated(n);
}


void doubleClick(ColumnGrid* grid, int col, int row)
{
    const QRect r = grid->CellRect(col, row);
    ASSERT_FALSE(r.isNull()) << col << "," << row;
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
}

QPushButton* button(QWidget* w, const char* name)
{
    return w->findChild<QPushButton*>(name);
}

struct CategoryDialogTest : ::testing::Test {
    ScriptedMessages msgs;
    TempDir t;
    QByteArray master = Shokuhi + "\r\n\r\n" + Koutsuuhi + "\r\n";
    QString path;

    void SetUp() override
    {
        QDir().mkpath(t.path("cldata"));
        path = t.write("cldata/kamoku1.dat", master);
    }

    // Runs `step` on the edit dialog the next double-click opens.
    void onEditDialog(CategoryDialog& dlg, std::function<void(CategoryEditDialog*)> step)
    {
        QTimer::singleShot(0, &dlg, [&dlg, step] {
            auto* edit = dlg.findChild<CategoryEditDialog*>();
            ASSERT_NE(edit, nullptr);
            ASSERT_TRUE(edit->isVisible());
            step(edit);
            if (edit->isVisible()) // a failed check above must not leave the test in the nested loop
                edit->reject();
        });
    }
    // Types `text` over the cell's old text and presses "実　行".
    void typeInto(CategoryDialog& dlg, const QString& text, QString* shown = nullptr)
    {
        onEditDialog(dlg, [text, shown](CategoryEditDialog* edit) {
            if (shown)
                *shown = edit->edit()->text();
            edit->edit()->selectAll();
            typeText(edit->edit(), text);
            button(edit, "Button1")->click();
        });
    }
};

} // namespace

TEST_F(CategoryDialogTest, ShowsTheMasterWithTheControlsOfEachMode)
{
    for (const CategoryDialogMode mode : {CategoryDialogMode::Master, CategoryDialogMode::Search}) {
        const bool master = mode == CategoryDialogMode::Master;
        CategoryDialog dlg(mode, path, "現金出納帳");
        dlg.show();
        EXPECT_EQ(dlg.size(), QSize(640, 512));
        EXPECT_EQ(dlg.windowTitle(), ApplicationTitle());
        EXPECT_EQ(dlg.findChild<QLabel*>("title")->text(), master ? "科目設定" : "科目検索");
        EXPECT_EQ(button(&dlg, "Button1")->text(), "更　新");
        EXPECT_EQ(button(&dlg, "Button1")->isVisible(), master);
        EXPECT_EQ(button(&dlg, "Button2")->text(), "キャンセル");
        QStatusBar* status = dlg.findChild<QStatusBar*>("StatusBar1");
        EXPECT_EQ(status->findChild<QLabel*>("StatusBar1Panel0")->text(), master ? "登録" : "");
        EXPECT_EQ(status->findChild<QLabel*>("StatusBar1Panel1")->text(), master ? "現金出納帳" : "");
        EXPECT_EQ(status->findChild<QLabel*>("StatusBar1Panel2")->text(), path);

        ColumnGrid* g = dlg.grid();
        EXPECT_EQ(g, dlg.findChild<ColumnGrid*>("StrColGrid2"));
        EXPECT_EQ(g->ColCount(), 5);
        EXPECT_EQ(g->RowCount(), 16);
        EXPECT_EQ(g->FixedCols(), 1);
        EXPECT_EQ(g->FixedRows(), 1);
        EXPECT_EQ(QList<int>({g->ColWidths(0), g->ColWidths(1), g->ColWidths(2), g->ColWidths(3), g->ColWidths(4)}),
                  QList<int>({50, 140, 140, 140, 140}));
        // Every data cell is on screen without scrolling.
        EXPECT_FALSE(g->CellRect(4, 15).isNull());

        // Three lines fill data column 1 from the top; a blank line is an empty cell.
        EXPECT_EQ(g->Cells(1, 1), "食費");
        EXPECT_EQ(g->Cells(1, 2), "");
        EXPECT_EQ(g->Cells(1, 3), "交通費");
        EXPECT_EQ(g->Cells(1, 4), "");
        EXPECT_EQ(g->Cells(2, 1), "");
        EXPECT_NE(dlg.focusWidget(), g); // no cell shows as chosen
    }
}

TEST_F(CategoryDialogTest, MasterEditsACellAndUpdateWritesSixtyLines)
{
    CategoryDialog dlg(CategoryDialogMode::Master, path, "現金出納帳");
    QFont listing = dlg.font();
    listing.setPointSize(14);
    dlg.setGridLook(listing, 24);
    dlg.show();
    EXPECT_EQ(dlg.grid()->DefaultRowHeight(), 24);
    EXPECT_EQ(dlg.grid()->font().pointSize(), 14);

    // The edit dialog starts from the cell's text, at the grid's font size.
    QString shown;
    int editFontSize = 0;
    QString label;
    onEditDialog(dlg, [&](CategoryEditDialog* edit) {
        shown = edit->edit()->text();
        editFontSize = edit->edit()->font().pointSize();
        label = edit->findChild<QLabel*>("Label1")->text();
        EXPECT_EQ(edit->windowTitle(), ApplicationTitle());
        EXPECT_EQ(button(edit, "Button1")->text(), "実　行");
        EXPECT_EQ(button(edit, "Button2")->text(), "キャンセル");
        edit->edit()->selectAll();
        typeText(edit->edit(), "食料費");
        button(edit, "Button1")->click();
    });
    doubleClick(dlg.grid(), 1, 1);
    EXPECT_EQ(shown, "食費");
    EXPECT_EQ(editFontSize, 14);
    EXPECT_EQ(label, "科目登録(全角8文字以内)");
    EXPECT_EQ(dlg.grid()->Cells(1, 1), "食料費");

    // Data column 2, row 1 is line 16 of the file.
    typeInto(dlg, "家賃");
    doubleClick(dlg.grid(), 2, 1);
    EXPECT_EQ(dlg.grid()->Cells(2, 1), "家賃");
    // "キャンセル" in the edit dialog leaves the cell alone.
    onEditDialog(dlg, [](CategoryEditDialog* edit) {
        typeText(edit->edit(), "x");
        button(edit, "Button2")->click();
    });
    doubleClick(dlg.grid(), 1, 3);
    EXPECT_EQ(dlg.grid()->Cells(1, 3), "交通費");
    // Nothing is written before "更　新".
    EXPECT_EQ(t.read(path), master);

    button(&dlg, "Button1")->click();
    const QByteArray shokuryouhi = QByteArrayLiteral("\x90\x48\x97\xBF\x94\xEF"); // 食料費
    EXPECT_EQ(t.read(path), shokuryouhi + "\r\n\r\n" + Koutsuuhi + "\r\n" + EmptyLines(12) + Yachin + "\r\n"
                                + EmptyLines(44));
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.shown[0].main, "科目設定を更新しました。");
    EXPECT_EQ(msgs.shown[0].icon, IconInformation);
    EXPECT_EQ(msgs.shown[0].buttons, BtnOk);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_TRUE(dlg.updated());
}

TEST_F(CategoryDialogTest, MasterCancelLeavesTheFileUnchanged)
{
    CategoryDialog dlg(CategoryDialogMode::Master, path, "現金出納帳");
    dlg.show();
    typeInto(dlg, "雑費");
    doubleClick(dlg.grid(), 1, 2);
    ASSERT_EQ(dlg.grid()->Cells(1, 2), "雑費");
    button(&dlg, "Button2")->click();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_TRUE(dlg.cancelled());
    EXPECT_FALSE(dlg.updated());
    EXPECT_EQ(t.read(path), master);
    EXPECT_TRUE(msgs.shown.empty());
}

TEST_F(CategoryDialogTest, MissingMasterShowsAnEmptyGridAndUpdateCreatesIt)
{
    const QString missing = t.path("fresh/cldata/kamoku2.dat");
    CategoryDialog dlg(CategoryDialogMode::Master, missing, "おこづかい帳");
    dlg.show();
    for (int c = 1; c <= 4; ++c)
        for (int r = 1; r <= 15; ++r)
            EXPECT_TRUE(dlg.grid()->Cells(c, r).isEmpty());
    typeInto(dlg, "last");
    doubleClick(dlg.grid(), 4, 15);
    button(&dlg, "Button1")->click();
    EXPECT_EQ(t.read(missing), EmptyLines(59) + "last\r\n");
}

// The write fails (the disk is full): the error names the file, the old file stays, the dialog stays
// open with the edit, and a second try is possible.
TEST_F(CategoryDialogTest, UpdateThatCannotWriteReportsItAndKeepsTheEdit)
{
    const QString unwritable = t.write("cldata/kamoku.dat", master);
    CategoryDialog dlg(CategoryDialogMode::Master, unwritable, "現金出納帳");
    dlg.show();
    typeInto(dlg, "家賃");
    doubleClick(dlg.grid(), 2, 1);
    {
        const FileSizeLimit full(16);
        button(&dlg, "Button1")->click();
    }

    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.shown[0].icon, IconStop);
    EXPECT_TRUE(msgs.shown[0].detail.contains(unwritable)) << msgs.shown[0].detail.toStdString();
    EXPECT_EQ(t.read(unwritable), master);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_FALSE(dlg.updated());
    EXPECT_EQ(dlg.grid()->Cells(2, 1), "家賃");
    EXPECT_TRUE(button(&dlg, "Button1")->isEnabled());
}

TEST_F(CategoryDialogTest, SearchDoubleClickChoosesTheCellTextAndCancelIsReported)
{
    struct Case {
        int col, row;
        QString key;
    };
    // An empty cell gives an empty key: no category search.
    for (const Case& c : {Case{1, 3, "交通費"}, Case{3, 5, ""}}) {
        CategoryDialog dlg(CategoryDialogMode::Search, path, QString());
        dlg.show();
        doubleClick(dlg.grid(), c.col, c.row);
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_TRUE(dlg.keyChosen());
        EXPECT_EQ(dlg.chosenKey(), c.key);
        EXPECT_FALSE(dlg.cancelled());
    }

    // The window unticks its date filter when told the search was cancelled.
    CategoryDialog dlg(CategoryDialogMode::Search, path, QString());
    dlg.show();
    button(&dlg, "Button2")->click();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_TRUE(dlg.cancelled());
    EXPECT_FALSE(dlg.keyChosen());
    EXPECT_TRUE(msgs.shown.empty());
}

// Keys alone: the arrows move the cursor, Enter or Space chooses the cell under it as a double-click.
TEST_F(CategoryDialogTest, SearchEnterOrSpaceChoosesTheCellUnderTheCursor)
{
    for (const Qt::Key choose : {Qt::Key_Return, Qt::Key_Space}) {
        CategoryDialog dlg(CategoryDialogMode::Search, path, QString());
        dlg.show();
        dlg.grid()->setFocus(Qt::TabFocusReason);
        dlg.grid()->SetSelection({1, 1, 1, 1});
        QTest::keyClick(dlg.grid(), Qt::Key_Down);
        QTest::keyClick(dlg.grid(), Qt::Key_Down);
        QTest::keyClick(dlg.grid(), choose);
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_TRUE(dlg.keyChosen());
        EXPECT_EQ(dlg.chosenKey(), QStringLiteral("交通費")) << choose;
    }
}

TEST_F(CategoryDialogTest, DoubleClickOnAFixedCellBeepsAndPointsAtADataCell)
{
    struct Case {
        int col, row;    // the fixed cell double-clicked
        int toCol, toRow; // the data cell selected instead
    };
    for (const CategoryDialogMode mode : {CategoryDialogMode::Master, CategoryDialogMode::Search}) {
        CategoryDialog dlg(mode, path, "現金出納帳");
        dlg.show();
        for (const Case& c : {Case{3, 0, 3, 1}, Case{0, 4, 1, 4}, Case{0, 0, 1, 1}}) {
            msgs.shown.clear();
            doubleClick(dlg.grid(), c.col, c.row);
            ASSERT_EQ(msgs.texts_shown(), QStringList({"beep:"})) << c.col << "," << c.row;
            EXPECT_EQ(dlg.grid()->Selection(), (GridRect{c.toCol, c.toRow, c.toCol, c.toRow}));
            EXPECT_TRUE(dlg.isVisible());
            EXPECT_FALSE(dlg.keyChosen());
            EXPECT_EQ(dlg.findChild<CategoryEditDialog*>(), nullptr);
        }
        EXPECT_EQ(t.read(path), master);
    }
}

// ---------------------------------------------------------------------------------------------------

TEST(EditDialog, KeepsAtMostSixteenBytesWithoutSplittingACharacter)
{
    struct Case {
        const char* what;
        QString typed, kept;
    };
    const Case cases[] = {
        {"9 full-width characters keep 8", "一二三四五六七八九", "一二三四五六七八"},
        {"a double-byte character straddling the limit is dropped whole", "abcdefghijklmnoあ", "abcdefghijklmno"},
        {"16 single-byte characters stay", "abcdefghijklmnop", "abcdefghijklmnop"},
        {"half-width katakana are one byte each", "ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁ", "ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀ"},
    };
    for (const Case& c : cases) {
        CategoryEditDialog dlg;
        dlg.show();
        typeText(dlg.edit(), c.typed);
        EXPECT_EQ(dlg.text(), c.kept) << c.what;
        EXPECT_EQ(dlg.edit()->cursorPosition(), c.kept.size()) << c.what;
    }

    // A paste is cut the same way, and a line break in it is dropped.
    CategoryEditDialog dlg;
    dlg.show();
    dlg.edit()->insert("交通\n費一二三四五六七");
    EXPECT_EQ(dlg.text(), "交通費一二三四五");
}

// A character the master file cannot hold is refused when "実　行" is pressed, with a message naming it;
// the dialog stays open with that character selected so that it can be replaced.
TEST(EditDialog, RefusesACharacterTheFileCannotHoldNamingIt)
{
    ScriptedMessages msgs;
    struct Case {
        QString typed, named;
        int at;
    };
    for (const Case& c : {Case{"お茶😀", "😀", 2}, Case{"café", "é", 3}}) {
        msgs.shown.clear();
        CategoryEditDialog dlg;
        dlg.show();
        typeText(dlg.edit(), c.typed);
        button(&dlg, "Button1")->click();
        ASSERT_EQ(msgs.shown.size(), 1u);
        EXPECT_EQ(msgs.shown[0].main, "確認してください。");
        EXPECT_TRUE(msgs.shown[0].detail.contains("「" + c.named + "」")) << msgs.shown[0].detail.toStdString();
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(dlg.edit()->selectedText(), c.named);
        EXPECT_EQ(dlg.edit()->selectionStart(), c.at);
    }

    // Once replaced the text is taken.
    CategoryEditDialog dlg;
    dlg.show();
    typeText(dlg.edit(), "cafe");
    button(&dlg, "Button1")->click();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), mrYes);
}
