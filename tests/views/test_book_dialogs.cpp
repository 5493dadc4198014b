/*
 * Drives the dialog that lists, adds, renames and deletes the books of one kind, together with its
 * name and balance dialog and the grid of book balances. The list dialog works directly on a
 * LedgerData, so the tests compare the raw book and data lines after each action. Its callbacks
 * write to a log of strings, which fixes both what is reported and in which order. The details
 * dialog is modal, so its answer must be queued before the action that opens it; questions and
 * refusals go to ScriptedMessages, whose answers are also set beforehand.
 */
#include "components/NumberEdit.h"
#include "support/ScriptedMessages.h"
#include "views/widgets/BookGrids.h"
#include "views/widgets/BookDialogs.h"

#include "support/LedgerFixture.h"
#include "support/WidgetInput.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {


// The ledger is declared before the dialog built on it, so it exists first and is destroyed after
// it.
struct BookDialogsTest : ::testing::Test {
    ScriptedMessages msgs;
    LedgerData ld;
    BookListDialog dlg{ld};
    QStringList calls;

    void SetUp() override
    {
        SetFiscalYear(ld, 2013, 4);
        ld.pettyBooks.Add("z,小口,予備,15000,");
        ld.pettyBooks.Add("z,小口,別口,0,");
        ld.bankBooks.Add("z,預金,普通,50000,");
        ld.dataLines.Add(Entry("2013/04/01", "3000", "0"));
        // The book 予備 is the partner in this transfer out of the main book and the line's own book
        // in the next entry. Rename and delete have to catch both places.
        ld.dataLines.Add(Entry("2013/04/02", "0", "5000", BookKind::Main, CashBookTitle, BookKind::Petty, "予備"));
        ld.dataLines.Add(Entry("2013/04/02", "0", "700", BookKind::Petty, "予備"));
        ld.dataLines.Add(Entry("2013/04/04", "0", "900", BookKind::Petty, "別口"));
        dlg.setKind(BookKind::Petty, "小口現金帳簿選択");
        dlg.onBooksChanged = [this] { calls << "changed"; };
        dlg.onBookLinesDeleted = [this](const QString& k, const QString& n) {
            // The counts are read inside the callback, so the log shows the state of the ledger at
            // the moment of the call, not after the whole delete.
            calls << "deleted:" + k + ":" + n + ":" + QString::number(ld.dataLines.Count()) + ":"
                         + QString::number(ld.pettyBooks.Count());
        };
        dlg.onBookRenamed = [this](const QString& k, const QString& o, const QString& n) {
            calls << "renamed:" + k + ":" + o + ":" + n;
        };
        dlg.show();
    }
    // Answers the next showing of the name/balance dialog.
    void answerData(const QString& name, qint64 yen, bool run = true)
    {
        // A zero timer fires in the event loop that the modal dialog runs, so this must be called
        // before the action that opens it. The callback fills both fields and then presses Button1
        // to accept or, with run false, Button2 to cancel; without that press the dialog would
        // stay open and the test would hang.
        QTimer::singleShot(0, dlg.dataDialog(), [this, name, yen, run] {
            BookDetailsDialog* d = dlg.dataDialog();
            d->nameEdit()->setText(name);
            d->balanceEdit()->SetAsInt64(yen);
            d->findChild<QPushButton*>(run ? "Button1" : "Button2")->click();
        });
    }
    // Column 1 is the visible name; the hidden column 0 holds the whole record, such as
    // "予備;\15,000;".
    QString shownName(int row) const { return dlg.grid()->item(row, 1)->text(); }
};

TEST_F(BookDialogsTest, ShowListsTheBooksOfTheKindAndPreselectsTheFirst)
{
    EXPECT_EQ(dlg.size(), QSize(371, 442));
    EXPECT_EQ(dlg.windowTitle(), ApplicationTitle());
    EXPECT_EQ(dlg.findChild<QLabel*>("title")->text(), "小口現金帳簿選択");
    EXPECT_EQ(dlg.kind(), BookKind::Petty);
    EXPECT_TRUE(dlg.findChild<QStatusBar*>("StatusBar1")->findChild<QLabel*>()->text() == BookKind::Petty);

    QTableWidget* g = dlg.grid();
    EXPECT_EQ(g, dlg.findChild<QTableWidget*>("NOTESGRID"));
    ASSERT_EQ(g->rowCount(), 2);
    EXPECT_EQ(g->item(0, 0)->text(), "予備;\\15,000;");
    EXPECT_EQ(g->item(1, 0)->text(), "別口;\\0;");
    EXPECT_EQ(shownName(0), "予備");
    EXPECT_EQ(g->item(0, 2)->text(), "\u00A515,000"); // Linux fonts draw the backslash as a backslash
    EXPECT_TRUE(g->isColumnHidden(0));
    EXPECT_EQ(g->columnWidth(1), 212);
    EXPECT_EQ(g->columnWidth(2), 103);
    EXPECT_EQ(g->model()->headerData(1, Qt::Horizontal).toString(), "帳簿名");
    EXPECT_EQ(g->model()->headerData(2, Qt::Horizontal).toString(), "前年度残");
    EXPECT_EQ(g->verticalHeader()->defaultSectionSize(), 20);
    EXPECT_EQ(dlg.choice(), 0);

    // The bank list when shown again for the other kind.
    dlg.hide();
    dlg.setKind(BookKind::Bank, "預金帳簿選択");
    dlg.show();
    ASSERT_EQ(g->rowCount(), 1);
    EXPECT_EQ(shownName(0), "普通");
}

TEST_F(BookDialogsTest, ClickChoosesCancelClearsDoubleClickCloses)
{
    // This emits the grid's signal directly and moves no current cell, so the choice has to follow
    // the row in the signal. Cancel then resets it to -1, even though a row had been chosen.
    dlg.grid()->cellClicked(1, 1);
    EXPECT_EQ(dlg.choice(), 1);
    dlg.findChild<QPushButton*>("Button2")->click();
    EXPECT_EQ(dlg.choice(), -1);
    EXPECT_EQ(dlg.result(), QDialog::Rejected);

    dlg.show();
    dlg.grid()->cellDoubleClicked(1, 1);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.choice(), 1);

    dlg.show();
    dlg.grid()->cellClicked(1, 2);
    dlg.findChild<QPushButton*>("Button1")->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.choice(), 1);
}

// The highlighted row is the one "選　択" takes, however it was reached.
TEST_F(BookDialogsTest, RowReachedWithTheKeyboardIsTheChoice)
{
    QTableWidget* g = dlg.grid();
    g->setFocus();
    QTest::keyClick(g, Qt::Key_Down);
    ASSERT_EQ(g->currentRow(), 1);
    EXPECT_EQ(dlg.choice(), 1);
    dlg.findChild<QPushButton*>("Button1")->click();
    EXPECT_EQ(dlg.choice(), 1);

    dlg.show();
    QTest::keyClick(g, Qt::Key_Down);
    // With two rows, Down and then Up ends on row 0 whether the reopened list started on row 0 or
    // stayed on row 1.
    QTest::keyClick(g, Qt::Key_Up);
    EXPECT_EQ(dlg.choice(), 0);
}

TEST_F(BookDialogsTest, AddRefusesEmptyAndTakenNamesWordForWord)
{
    const QStringList books = Lines(ld.pettyBooks);
    answerData("", 100);
    dlg.findChild<QPushButton*>("Button3")->click();
    answerData("予備", 100);
    dlg.addBook();
    ASSERT_EQ(msgs.shown.size(), 2u);
    for (const ShownMessage& m : msgs.shown) {
        EXPECT_EQ(m.title, ApplicationTitle());
        EXPECT_EQ(m.main, "確認してください。");
    }
    EXPECT_EQ(msgs.shown[0].detail, "帳簿名を入力してください。");
    EXPECT_EQ(msgs.shown[1].detail, "同じ名前の帳簿が存在します。");

    answerData("旅費", 100, false); // キャンセル
    dlg.addBook();
    EXPECT_EQ(Lines(ld.pettyBooks), books);
    EXPECT_EQ(ld.modified, 0);
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(BookDialogsTest, AddAppendsTheBookAndRelists)
{
    answerData("旅費", 15000);
    dlg.addBook();
    EXPECT_TRUE(msgs.shown.empty());
    EXPECT_EQ(ld.pettyBooks[2], "z,小口,旅費,15000,");
    EXPECT_EQ(ld.modified, 1);
    ASSERT_EQ(dlg.grid()->rowCount(), 3);
    EXPECT_EQ(dlg.grid()->item(2, 0)->text(), "旅費;\\15,000;");
    EXPECT_EQ(calls, QStringList{"changed"});
}

TEST_F(BookDialogsTest, ChangeRenamesTheBookEverywhereAndTellsTheMainWindow)
{
    dlg.grid()->setCurrentCell(0, 1);
    // Zero timers fire in the order they were started. This check must be queued before
    // answerData, whose callback overwrites both fields and closes the dialog.
    QTimer::singleShot(0, dlg.dataDialog(), [this] {
        // The dialog opens with the book's own values.
        EXPECT_EQ(dlg.dataDialog()->name(), "予備");
        EXPECT_EQ(dlg.dataDialog()->balance(), Currency::fromYen(15000));
    });
    answerData("旅費", 2000);
    dlg.changeBook();
    EXPECT_EQ(ld.pettyBooks[0], "z,小口,旅費,2000,");
    EXPECT_EQ(Field(ld.dataLines[1], F_PartnerName), "旅費");
    EXPECT_EQ(Field(ld.dataLines[2], F_BookName), "旅費");
    EXPECT_EQ(shownName(0), "旅費");
    EXPECT_EQ(calls, (QStringList{"renamed:小口:予備:旅費", "changed"}));

    // Another book's name is refused; its own name with a new balance is not.
    calls.clear();
    dlg.grid()->setCurrentCell(1, 1);
    answerData("旅費", 0);
    dlg.changeBook();
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.shown[0].detail, "同じ名前の帳簿が存在します。");
    answerData("別口", 300);
    // The book's own name does not count as taken. Since the name stays, the log below has
    // "changed" but no "renamed".
    dlg.changeBook();
    EXPECT_EQ(ld.pettyBooks[1], "z,小口,別口,300,");
    EXPECT_EQ(calls, QStringList{"changed"});
}

// A next year can carry a balance past the nine digits the edit holds; a new name alone keeps it.
TEST_F(BookDialogsTest, RenameKeepsABalanceTooLargeForTheEdit)
{
    ld.bankBooks.Add("z,預金,大口,1234567890,");
    dlg.setKind(BookKind::Bank, "預金帳簿選択");
    // The dialog is already shown, so the list is refreshed by hand to bring in the added book,
    // which lands on row 1 after 普通.
    dlg.relist();
    dlg.grid()->setCurrentCell(1, 1);
    // answerData would also set the balance, which counts as typing a new one. Here the name alone
    // changes, so the ten-digit 1234567890 must come from the book line and not from the
    // nine-digit edit.
    QTimer::singleShot(0, dlg.dataDialog(), [this] {
        dlg.dataDialog()->nameEdit()->setText("定期");
        dlg.dataDialog()->findChild<QPushButton*>("Button1")->click();
    });
    dlg.changeBook();
    EXPECT_EQ(ld.bankBooks[1], "z,預金,定期,1234567890,");

    // A balance typed anew is taken as typed.
    answerData("定期", 5000);
    dlg.changeBook();
    EXPECT_EQ(ld.bankBooks[1], "z,預金,定期,5000,");
}

TEST_F(BookDialogsTest, DeleteAsksAndOnYesRemovesLinesThenTheBook)
{
    dlg.grid()->setCurrentCell(0, 1);
    msgs.answers = {mrNo};
    dlg.deleteBook();
    ASSERT_EQ(msgs.shown.size(), 1u);
    const ShownMessage& q = msgs.shown[0];
    EXPECT_EQ(q.title, ApplicationTitle());
    EXPECT_EQ(q.main, ApplicationTitle());
    EXPECT_EQ(q.detail, "予備を削除していいですか？");
    EXPECT_EQ(q.icon, IconQuestion);
    EXPECT_EQ(q.buttons, BtnYes | BtnNo);
    EXPECT_EQ(ld.dataLines.Count(), 4);
    EXPECT_EQ(ld.pettyBooks.Count(), 2);
    EXPECT_EQ(ld.modified, 0);
    EXPECT_TRUE(calls.isEmpty());

    msgs.answers = {mrYes};
    // Of the four data lines two belong to 予備, which leaves 2, while both books still count: hence
    // "2:2" in the log.
    dlg.deleteBook();
    // Lines were gone and the book line still there when the main window was told.
    EXPECT_EQ(calls, (QStringList{"deleted:小口:予備:2:2", "changed"}));
    // The 5000 transfer is gone from the main book as well, because its partner was the deleted
    // book. The unrelated 3000 and the line of 別口 stay.
    EXPECT_EQ(Lines(ld.dataLines), (QStringList{Entry("2013/04/01", "3000", "0"),
                                                Entry("2013/04/04", "0", "900", BookKind::Petty, "別口")}));
    EXPECT_EQ(Lines(ld.pettyBooks), QStringList{"z,小口,別口,0,"});
    EXPECT_EQ(ld.modified, 1);
    ASSERT_EQ(dlg.grid()->rowCount(), 1);
    EXPECT_EQ(shownName(0), "別口");
}

TEST_F(BookDialogsTest, NothingSelectedMeansNoQuestionAndNoChange)
{
    ld.pettyBooks.Clear();
    dlg.relist();
    dlg.deleteBook();
    // No answer is queued for the details dialog, so opening it here would block the test; with no
    // row selected the call must return at once.
    dlg.changeBook();
    EXPECT_TRUE(msgs.shown.empty());
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(dlg.choice(), -1);
}

TEST(BookDetailsDialogTest, NameIsCutToTwentyBytesWhileTyping)
{
    ScriptedMessages msgs;
    BookDetailsDialog d;
    d.show();
    QLineEdit* edit = d.findChild<QLineEdit*>("noteName");
    ASSERT_EQ(edit, d.nameEdit());
    EXPECT_EQ(d.windowTitle(), ApplicationTitle());

    // A kana takes two bytes in the Japanese code page, so ten of the eleven typed fill the twenty
    // bytes and the last is dropped.
    typeText(edit, "あいうえおかきくけこさ");
    EXPECT_EQ(edit->text(), "あいうえおかきくけこ");
    EXPECT_EQ(edit->cursorPosition(), 10);

    edit->clear();
    typeText(edit, "aあいうえおかきくけこ"); // こ would straddle byte 20
    EXPECT_EQ(edit->text(), "aあいうえおかきくけ");

    edit->clear();
    typeText(edit, "abcdefghijklmnopqrs");
    EXPECT_EQ(edit->text(), "abcdefghijklmnop"); // 16 characters

    edit->clear();
    typeText(edit, "予😀備");
    // The emoji is two UTF-16 units but is refused as one character: the text around it stays and
    // there is a single beep.
    EXPECT_EQ(edit->text(), "予備");
    EXPECT_EQ(msgs.texts_shown().count("beep:"), 1);
}

TEST(BookDetailsDialogTest, BalanceIsWholeYenUpToNineDigits)
{
    BookDetailsDialog d;
    NumberEdit* z = d.findChild<NumberEdit*>("zandaka");
    ASSERT_EQ(z, d.balanceEdit());
    d.show();
    z->setFocus();
    z->selectAll();
    QTest::keyClicks(z, "1234567890");
    EXPECT_EQ(z->text(), "123456789");
    EXPECT_EQ(d.balance(), Currency::fromYen(123456789));
    z->selectAll();
    // The decimals are cut, not rounded and not run together: 12.75 gives 12, neither 13 nor 1275.
    QTest::keyClicks(z, "12.75");
    EXPECT_EQ(d.balance(), Currency::fromYen(12));
    d.setValues("x", Currency::fromYen(-300));
    EXPECT_EQ(d.balance(), Currency::fromYen(-300));

    QTimer::singleShot(0, &d, [&d] { d.findChild<QPushButton*>("Button2")->click(); });
    EXPECT_EQ(d.exec(), mrNo);
    QTimer::singleShot(0, &d, [&d] { d.findChild<QPushButton*>("Button1")->click(); });
    EXPECT_EQ(d.exec(), mrYes);
}

TEST(BookBalanceGridTest, ShowsEveryBookWithItsRecordAndClears)
{
    LedgerData ld;
    SetFiscalYear(ld, 2013, 4);
    ld.currentMonth = 4;
    ld.pettyBooks.Add("z,小口,予備,1000,");
    ld.bankBooks.Add("z,預金,普通,50000,");
    ld.dataLines.Add(Entry("2013/04/02", "0", "5000", BookKind::Main, CashBookTitle, BookKind::Petty, "予備"));
    BookBalanceGrid grid;
    grid.resize(240, 200);
    RecalculateBooks(ld, BookKind::Main, CashBookTitle);
    grid.setRows(BookBalanceRows(ld));
    ASSERT_EQ(grid.rowCount(), 3); // under the header: main book, petty-cash book, bank book
    // The transfer shows on both sides: the main book falls from 0 to -5,000 and the petty-cash
    // book rises from 1,000 to 6,000. The bank book has no entries and keeps its 50,000.
    EXPECT_EQ(grid.cellText(1), "現金;現金出納帳;-5,000;");
    EXPECT_EQ(grid.cellText(2), "小口;予備;6,000;");
    EXPECT_EQ(grid.cellText(3), "預金;普通;50,000;");
    EXPECT_EQ(grid.cellText(4), "");
    // item() counts rows from 0 without the header, while cellText() starts its books at 1, so row
    // 1 here is the same book as cellText(2).
    EXPECT_EQ(grid.item(1, 1)->text(), "小口|予備");
    EXPECT_EQ(grid.item(1, 2)->text(), "6,000");
    EXPECT_EQ(grid.columnWidthAt(0), 0);
    EXPECT_EQ(grid.columnWidthAt(1), 118);
    grid.setColumnWidthAt(2, 80);
    EXPECT_EQ(grid.columnWidthAt(2), 80);

    grid.show();
    const QImage img = grid.grab().toImage();
    // 100 pixels in is still inside column 1, which is 118 wide after the zero-width column 0.
    EXPECT_EQ(img.pixelColor(grid.horizontalHeader()->geometry().topLeft() + QPoint(100, 3)), BookGridFixedColor);

    grid.clearRows();
    // Clearing empties the texts but keeps the rows.
    EXPECT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(grid.cellText(1), "");
}

} // namespace
