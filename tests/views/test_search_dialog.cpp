// The detailed search dialog: its fields make the criteria, a bad field changes nothing, an edit is
// followed by a fresh search.
#include "views/widgets/SearchDialog.h"

#include "support/LedgerFixture.h"
#include "support/ScriptedMessages.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

// Four entries, at indexes 0 to 3 of dataLines, serve every test; index 1 is a transfer of 5,000
// from the main book to the petty book 予備, so it can turn up once in each book. dlg is declared
// last so that it is destroyed before ld, which it searches.
struct SearchDialogTest : ::testing::Test {
    ScriptedMessages msgs;
    LedgerData ld;
    std::unique_ptr<SearchDialog> dlg;

    void SetUp() override
    {
        SetFiscalYear(ld, 2013, 4);
        ld.pettyBooks.Add("z,小口,予備,15000,");
        ld.dataLines.Add(Entry("2013/04/01", "3000", "0"));
        ld.dataLines.Add(Entry("2013/04/02", "0", "5000", BookKind::Main, CashBookTitle, BookKind::Petty, "予備", "小口現金"));
        ld.dataLines.Add(Entry("2013/04/02", "0", "700", BookKind::Petty, "予備", {}, {}, "交通費"));
        ld.dataLines.Add(Entry("2013/05/10", "0", "900", BookKind::Main, CashBookTitle, {}, {}, "交通費"));
        dlg = std::make_unique<SearchDialog>(ld);
        dlg->show();
    }
    // The button is found by its object name, so renaming it makes findChild return null here.
    // click() runs the search before it returns, and the result can be checked on the next line.
    void run() { dlg->findChild<QPushButton*>("run")->click(); }
    QString cell(int row, int column) const
    {
        const QAbstractItemModel* m = dlg->resultView()->model();
        return m->data(m->index(row, column)).toString();
    }
    int rows() const { return dlg->resultView()->model()->rowCount(); }
};

} // namespace

TEST_F(SearchDialogTest, TheFieldsMakeTheCriteriaAndTheListEndsWithTheTotals)
{
    // One choice for all books, one for the main book and one for the single petty book added in
    // SetUp.
    QComboBox* books = dlg->bookBox();
    ASSERT_EQ(books->count(), 3);
    EXPECT_EQ(books->itemText(0), "全帳簿");
    EXPECT_EQ(books->itemText(1), CashBookTitle);
    EXPECT_EQ(books->itemText(2), "小口 予備");
    EXPECT_FALSE(dlg->printButton()->isEnabled()); // nothing found yet

    // Both limits are inclusive and a thousands comma is accepted: the entries of exactly 700 and
    // 5,000 are found along with the 900, and the 3,000 of income is left out. That makes three
    // rows plus the totals, 5,000 + 700 + 900 = 6,600.
    dlg->leastEdit()->setText("700");
    dlg->mostEdit()->setText("5,000");
    dlg->expenseButton()->setChecked(true);
    run();
    // The transfer's petty-cash side is income there, so only its main-book side is an expense.
    ASSERT_EQ(rows(), 4);
    EXPECT_EQ(cell(0, SearchResultModel::Book), CashBookTitle);
    EXPECT_EQ(cell(0, SearchResultModel::Description), "摘要　《予備》");
    EXPECT_EQ(cell(0, SearchResultModel::Expense), "5,000");
    EXPECT_EQ(cell(0, SearchResultModel::Income), "");
    EXPECT_EQ(cell(1, SearchResultModel::Book), "小口 予備");
    EXPECT_EQ(cell(2, SearchResultModel::Date), "2013/05/10");
    EXPECT_EQ(cell(3, SearchResultModel::Description), "【合  計】");
    EXPECT_EQ(cell(3, SearchResultModel::Expense), "6,600");
    EXPECT_EQ(cell(3, SearchResultModel::Income), "0");
    EXPECT_EQ(dlg->countLabel()->text(), "3 件");
    EXPECT_TRUE(dlg->printButton()->isEnabled());
    EXPECT_TRUE(msgs.shown.empty());

    books->setCurrentIndex(2);
    // Seen from 予備 the transfer is income, so the expense-only choice has to be lifted before it
    // can be found.
    dlg->bothButton()->setChecked(true);
    dlg->leastEdit()->clear();
    dlg->mostEdit()->clear();
    dlg->textEdit()->setText("出納帳"); // found in the mark of the transfer seen from 予備
    run();
    ASSERT_EQ(rows(), 2);
    EXPECT_EQ(cell(0, SearchResultModel::Category), "現金");
    EXPECT_EQ(cell(0, SearchResultModel::Income), "5,000");

    // Checks nothing: when the variable is set, a picture of the dialog is saved to the path it
    // holds.
    if (qEnvironmentVariableIsSet("ZENICHO_GRAB"))
        dlg->grab().save(qEnvironmentVariable("ZENICHO_GRAB"));
}

TEST_F(SearchDialogTest, AFieldThatCannotBeReadIsNamedAndTheListStays)
{
    run();
    ASSERT_EQ(rows(), 6); // all books: four lines, the transfer in both books, and the totals
    const struct {
        QLineEdit* edit;
        const char* text;
        const char* named;
    } cases[] = {
        {dlg->fromEdit(), "2013/13/01", "開始日"},
        {dlg->toEdit(), "あした", "終了日"},
        {dlg->leastEdit(), "-1", "金額の下限"},
        {dlg->mostEdit(), "5千", "金額の上限"},
    };
    // Each field is cleared again at the end of its round, so that only one field is bad at a time
    // and the single message must be about that one.
    for (const auto& c : cases) {
        c.edit->setText(QString::fromUtf8(c.text));
        msgs.shown.clear();
        run();
        ASSERT_EQ(msgs.shown.size(), 1u) << c.text;
        EXPECT_TRUE(msgs.shown[0].detail.contains(QString::fromUtf8(c.named))) << msgs.shown[0].detail.toStdString();
        EXPECT_EQ(rows(), 6);
        c.edit->clear();
    }
    // Each date can be read by itself, but the range runs backwards; this too gives one message
    // and keeps the six rows.
    dlg->fromEdit()->setText("2013/05/01");
    dlg->toEdit()->setText("2013/04/30");
    msgs.shown.clear();
    run();
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(rows(), 6);
}

TEST_F(SearchDialogTest, ADoubleClickedRowIsEditedAndTheListFollows)
{
    dlg->categoryBox()->setCurrentText("交通費");
    run();
    ASSERT_EQ(rows(), 3);
    std::vector<int> edited;
    // lineIndex is the position in dataLines, not the row of the list: row 1 here is the 900 entry
    // at index 3.
    dlg->onEditRequested = [&](const SearchRow& row) {
        edited.push_back(row.lineIndex);
        ld.dataLines.Delete(row.lineIndex); // as a change of the category would take it out
    };
    QTableView* view = dlg->resultView();
    // The signal is emitted directly, so no mouse position has to be worked out. The list must be
    // searched anew once the handler returns, which leaves the 700 entry and the totals.
    emit view->doubleClicked(view->model()->index(1, SearchResultModel::Description));
    EXPECT_EQ(edited, std::vector<int>{3});
    ASSERT_EQ(rows(), 2);
    EXPECT_EQ(cell(1, SearchResultModel::Expense), "700"); // the totals follow
    emit view->doubleClicked(view->model()->index(1, 0)); // the totals open nothing
    EXPECT_EQ(edited.size(), 1u);
}
