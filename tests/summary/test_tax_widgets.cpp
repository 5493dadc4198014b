// "決算書の科目対応" and "決算書集計" as a user meets them: the choices, the warnings, a refused table,
// the typed-in stock, the book choice and the drill-down from a figure to its categories and entries.
#include "summary/widgets/TaxMappingDialog.h"
#include "summary/widgets/TaxStatementDialog.h"
#include "summary/widgets/MonthlyPage.h"

#include "components/NumberEdit.h"
#include "support/LedgerFixture.h"
#include "support/ScriptedMessages.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Category comes before the amounts here, unlike in Entry. The empty partner arguments make Entry
// use the entry's own book as its partner.
QString At(const QString& date, const QString& category, const QString& income, const QString& expense,
           const QString& kind = BookKind::Main, const QString& name = CashBookTitle)
{
    return Entry(date, income, expense, kind, name, {}, {}, category);
}

// Saves a picture of the widget when ZENICHO_GRAB names a folder, to be looked at by a person.
void Grab(QWidget* w, const QString& name)
{
    if (!qEnvironmentVariableIsEmpty("ZENICHO_GRAB"))
        w->grab().save(qEnvironmentVariable("ZENICHO_GRAB") + u'/' + name);
}

// The message layer is declared before the dialog, so it is installed before the dialog is built
// and removed only after the dialog is gone.
struct TaxMappingDialogTest : ::testing::Test {
    ScriptedMessages messages;
    TaxMappingDialog dialog;
    void SetUp() override
    {
        // Only three categories are given a side. The others can be sent to any line without a
        // wrong-side warning, so the side checks below use 雑収入 and 通信費.
        dialog.setCategories({"売上", "雑収入", "通信費", "事務用品費", "会議費", "交通費", "", "事業主貸"},
                             {{"売上", TaxSide::Income}, {"雑収入", TaxSide::Income}, {"通信費", TaxSide::Expense}});
        dialog.setMapping(DefaultTaxMapping());
        dialog.resize(620, 640);
        dialog.show();
    }
    // Looks the row up by its text each time, so tests do not depend on the table's order. A
    // missing category yields "(no row)", which fails an expectation with readable text.
    QString choiceOf(const QString& category) const
    {
        const auto items = dialog.table()->findItems(category, Qt::MatchExactly);
        return items.isEmpty() ? QStringLiteral("(no row)") : dialog.lineChoice(items.first()->row())->currentText();
    }
    // The category must have a row. A line name the combo box does not offer gives index -1, which
    // clears the choice instead of selecting something.
    void choose(const QString& category, const QString& line)
    {
        QComboBox* c = dialog.lineChoice(dialog.table()->findItems(category, Qt::MatchExactly).first()->row());
        c->setCurrentIndex(c->findText(line));
    }
};

TEST_F(TaxMappingDialogTest, ShowsTheShippedLinesAndWarnsOfAWrongSide)
{
    // Eight cells went in, one of them empty, which leaves seven rows.
    EXPECT_EQ(dialog.table()->rowCount(), 7); // the blank master cell is no category
    EXPECT_EQ(choiceOf("売上"), TaxLineName::Sales);
    EXPECT_EQ(choiceOf("通信費"), "通信費");
    // A category need not share its line's name: 事務用品費 is counted under 消耗品費.
    EXPECT_EQ(choiceOf("事務用品費"), "消耗品費");
    EXPECT_EQ(choiceOf("会議費"), "会議費");
    EXPECT_EQ(choiceOf("事業主貸"), TaxLineName::NotCounted);
    EXPECT_EQ(choiceOf("交通費"), UnmappedChoice);
    EXPECT_EQ(dialog.warningOf("交通費"), "集計されません");
    EXPECT_EQ(dialog.freeLineEdit(0)->text(), "車両費");
    EXPECT_EQ(dialog.warningOf("雑収入"), "");
    Grab(&dialog, "tax_mapping.png");

    // Puts an income category on an expense line, then an expense category on an income line,
    // since the two directions have different texts.
    choose("雑収入", "消耗品費");
    EXPECT_EQ(dialog.warningOf("雑収入"), "収入の科目「雑収入」が支出の行「消耗品費」に対応しています。");
    choose("通信費", TaxLineName::Sales);
    EXPECT_EQ(dialog.warningOf("通信費"), "支出の科目「通信費」が収入の行「売上(収入)金額」に対応しています。");
    // NotCounted belongs to neither side, so choosing it clears the wrong-side warning.
    choose("通信費", TaxLineName::NotCounted);
    EXPECT_EQ(dialog.warningOf("通信費"), "");
}

TEST_F(TaxMappingDialogTest, FreeLinesAreNamedAndCategoriesSentAnywhere)
{
    // The index is zero-based, so 5 is the sixth free line.
    QLineEdit* sixth = dialog.freeLineEdit(5);
    sixth->setFocus();
    sixth->setText("ソフト利用料"); // a Japanese name comes through the input method, not key by key
    // setText alone does not make a QLineEdit emit editingFinished, but Return does. The new name
    // has to be taken before the next step, because choose can only pick a line the combo boxes
    // already offer.
    QTest::keyClick(sixth, Qt::Key_Return);
    choose("交通費", "ソフト利用料");
    choose("通信費", "雑費");
    const TaxMapping m = dialog.mapping();
    EXPECT_EQ(m.freeLines.size(), 6);
    EXPECT_EQ(m.freeLines.last(), "ソフト利用料");
    EXPECT_EQ(m.targetOf("交通費"), "ソフト利用料");
    EXPECT_EQ(m.targetOf("通信費"), "雑費");
    EXPECT_EQ(m.targetOf("事務用品費"), "消耗品費");

    // Renaming a free line takes its categories off it rather than leaving them on a line that is gone.
    sixth->setText("クラウド費");
    QTest::keyClick(sixth, Qt::Key_Return);
    EXPECT_EQ(choiceOf("交通費"), UnmappedChoice);
    // An unmapped category reads back as an empty target, the counterpart of UnmappedChoice on the
    // screen.
    EXPECT_EQ(dialog.mapping().targetOf("交通費"), "");

    // The defaults undo both kinds of edit: the sixth name is emptied and 通信費 goes back from 雑費 to
    // its own line.
    dialog.findChild<QPushButton*>("defaultsButton")->click();
    EXPECT_EQ(dialog.freeLineEdit(5)->text(), "");
    EXPECT_EQ(choiceOf("通信費"), "通信費");
}

// A table the file could not keep is refused while the edits are still on the screen.
TEST_F(TaxMappingDialogTest, ATableTheFileCannotKeepIsRefusedAndTheDialogStays)
{
    struct Case {
        QString freeLine, category; // the sixth free line's name; a category of the year sent to 雑費
        QString message;
    };
    // The cases are a name already used by a line of the statement, a character beyond the 16-bit
    // range, and a tab inside a category. The message spells the tab as \x09 so that it can be
    // seen.
    const Case cases[] = {
        {"通信費", {}, "「通信費」は決算書にある行の名前です。別の名前を付けてください。"},
        {"𠮷野家代", {}, "追加の行の名前「𠮷野家代」\r\n「𠮷」はファイルに保存できない文字です。別の文字に置き換えてください。"},
        {{}, "交通\t費", "科目「交通\\x09費」に使えない文字があります。"},
    };
    for (const Case& c : cases) {
        messages.shown.clear();
        // In the first two cases c.category is empty and so adds no row. Only the third has a row
        // for the tabbed name.
        dialog.setCategories({"通信費", "交通費", c.category}, {});
        dialog.setMapping(DefaultTaxMapping());
        // No Return follows, so saving has to take the text as it stands in the field.
        dialog.freeLineEdit(5)->setText(c.freeLine);
        if (!c.category.isEmpty())
            choose(c.category, TaxLineName::Miscellaneous);
        dialog.findChild<QPushButton*>("saveButton")->click();
        // Comparing the whole list also proves that one message appeared and no second one
        // followed. The free line's name is printed to tell which case failed.
        EXPECT_EQ(messages.texts_shown(), QStringList{"task:確認してください。|" + c.message}) << c.freeLine.toStdString();
        // A dialog that has not been closed also reports Rejected, so this line shows only that it
        // was not accepted. The visibility check below shows that it stayed open.
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.freeLineEdit(5)->text(), c.freeLine); // the edits are still there
    }

    // Drops the tabbed category and then the free name, so the same dialog can be saved after its
    // refusals.
    dialog.setCategories({"通信費", "交通費"}, {});
    dialog.freeLineEdit(5)->setText("");
    dialog.findChild<QPushButton*>("saveButton")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// The dialog is held by pointer because the ledger must be filled before it is built. It is
// declared after the ledger, so it is destroyed first.
struct TaxStatementDialogTest : ::testing::Test {
    ScriptedMessages messages;
    LedgerData ld;
    std::unique_ptr<TaxStatementDialog> dialog;
    std::vector<TaxInputs> kept;
    void SetUp() override
    {
        SetFiscalYear(ld, 2024, 4);
        ld.bankBooks.Add(QStringLiteral("z,預金,普通,0,"));
        // Sales are 50,000 in cash and 30,000 in the bank book. 消耗品費 gets 800 + 1,200 = 2,000 from
        // two categories, and 交通費 has no line. March 2025 still belongs to fiscal 2024, which
        // starts in April.
        ld.dataLines.Add(At("2024/04/01", "売上", "50000", "0"));
        ld.dataLines.Add(At("2024/04/02", "仕入", "0", "20000"));
        ld.dataLines.Add(At("2024/05/02", "事務用品費", "0", "800"));
        ld.dataLines.Add(At("2024/06/02", "消耗品費", "0", "1200"));
        ld.dataLines.Add(At("2024/06/05", "売上", "30000", "0", BookKind::Bank, "普通"));
        ld.dataLines.Add(At("2025/03/10", "交通費", "0", "500"));
        dialog = std::make_unique<TaxStatementDialog>(ld);
        // Set before setInputs, so a report caused by merely loading the figures would show up in
        // kept.
        dialog->onInputsChanged = [this](const TaxInputs& in) { kept.push_back(in); };
        dialog->refillBooks();
        dialog->setMapping(DefaultTaxMapping());
        dialog->setInputs({});
        dialog->rebuild();
        dialog->show();
        dialog->activateWindow();
        // Focus changes reach the fields only in an active window, and the stock test depends on
        // them. A failed assertion here keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    }
    // Returns -1 when no row has exactly this name, so amountOf needs a line that is in the table.
    int rowOf(const QString& line) const
    {
        for (int row = 0; row < dialog->lineTable()->rowCount(); ++row)
            if (dialog->lineTable()->item(row, TaxStatementDialog::NameColumn)->text() == line)
                return row;
        return -1;
    }
    QString amountOf(const QString& line) const
    {
        return dialog->lineTable()->item(rowOf(line), TaxStatementDialog::AmountColumn)->text();
    }
    // An item view accepts a double click only on the cell that was pressed last, hence the press
    // and release first. Events go to the viewport because visualRect gives viewport coordinates.
    void doubleClick(QTableWidget* t, int row, int column)
    {
        const QPoint at = t->visualRect(t->model()->index(row, column)).center();
        QTest::mousePress(t->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(t->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, at);
    }
};

TEST_F(TaxStatementDialogTest, ShowsTheLinesTheMonthsAndWhatHasNoLine)
{
    EXPECT_EQ(amountOf(TaxLineName::Sales), "80,000");
    EXPECT_EQ(amountOf("消耗品費"), "2,000");
    EXPECT_EQ(dialog->lineTable()->item(0, TaxStatementDialog::NumberColumn)->text(), "①");
    EXPECT_EQ(dialog->lineTable()->item(rowOf(TaxLineName::Miscellaneous), TaxStatementDialog::NumberColumn)->text(), "㉛");
    QTableWidget* months = dialog->monthTable();
    EXPECT_EQ(months->item(0, 0)->text(), "4月");
    EXPECT_EQ(months->item(11, 0)->text(), "3月");
    // Rows follow the fiscal year, so row 2 is June, the month of the bank sale.
    EXPECT_EQ(months->item(2, TaxStatementDialog::SalesColumn)->text(), "30,000");
    EXPECT_EQ(months->item(0, TaxStatementDialog::PurchasesColumn)->text(), "20,000");
    EXPECT_TRUE(dialog->notes()->text().contains("交通費 500"));

    dialog->bookChoice()->setCurrentIndex(dialog->bookChoice()->findText("普通"));
    // Setting the index from code does not emit activated, which Qt sends only for a user's
    // choice, so the test emits it.
    emit dialog->bookChoice()->activated(dialog->bookChoice()->currentIndex());
    EXPECT_EQ(amountOf(TaxLineName::Sales), "30,000");
    EXPECT_EQ(amountOf("消耗品費"), "0");
    // The unmapped 交通費 entry is in the cash book, so the bank book alone leaves nothing to note.
    EXPECT_TRUE(dialog->notes()->text().isEmpty());
}

TEST_F(TaxStatementDialogTest, TypedStockIsKeptAndTheCostOfSalesFollows)
{
    // Passing through the fields keeps nothing: the file is written only when a figure changes.
    for (NumberEdit* edit : {dialog->stockStartEdit(), dialog->stockEndEdit(), dialog->homeUseEdit(), dialog->stockStartEdit()})
        edit->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(kept.empty());

    dialog->stockStartEdit()->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(dialog->stockStartEdit(), "9000");
    dialog->stockEndEdit()->setFocus(Qt::TabFocusReason); // leaving the field takes the figure
    // An assertion rather than an expectation, because back() on an empty vector is undefined.
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(kept.back().stockStart, Currency::fromYen(9000));
    QTest::keyClicks(dialog->stockEndEdit(), "12000");
    dialog->homeUseEdit()->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(kept.back().stockEnd, Currency::fromYen(12000));
    dialog->stockStartEdit()->setFocus(Qt::TabFocusReason);
    // Two changed figures give two reports. Leaving the untouched home-use field adds none.
    EXPECT_EQ(kept.size(), 2u);
    // 9,000 + 20,000 - 12,000: the stock grew by 3,000.
    EXPECT_EQ(amountOf(TaxLineName::CostOfSales), "17,000");
    // Opening stock plus purchases, before closing stock is taken off: 9,000 + 20,000.
    EXPECT_EQ(amountOf(TaxLineName::Subtotal), "29,000");
    Grab(dialog.get(), "tax_statement.png");
}

TEST_F(TaxStatementDialogTest, AFigureOpensOntoItsCategoriesAndTheirDescriptions)
{
    // Cost of sales is calculated and has no categories to open, so the double click only beeps.
    doubleClick(dialog->lineTable(), rowOf(TaxLineName::CostOfSales), TaxStatementDialog::AmountColumn);
    EXPECT_EQ(messages.texts_shown(), QStringList{"beep:"});

    QStringList seen;
    // Queued before the double click, because that call returns only after the detail window
    // closes. The timer fires inside the window's event loop, and closing the window there lets
    // the test go on.
    QTimer::singleShot(0, [&] {
        MonthlyPage* page = dialog->detailPage();
        ASSERT_NE(page, nullptr);
        seen << page->title() << page->grid()->cell(1, 1) << page->grid()->cell(1, 2) << page->grid()->cell(14, 3);
        Grab(page->window(), "tax_detail.png");
        // Opens the first category in the same page, so title and grid are read again. The second
        // cell then holds 摘要, the description Entry writes into each line.
        page->drillDown(1);
        seen << page->title() << page->grid()->cell(1, 2);
        page->window()->close();
    });
    doubleClick(dialog->lineTable(), rowOf("消耗品費"), TaxStatementDialog::AmountColumn);
    EXPECT_EQ(seen, QStringList({"消耗品費の内訳", "事務用品費", "消耗品費", "2,000", "事務用品費明細表", "摘要"}));

    // The monthly table's cells open their line too.
    EXPECT_EQ(dialog->lineAtMonthCell(2, TaxStatementDialog::SalesColumn), TaxLineName::Sales);
    EXPECT_EQ(dialog->lineAtMonthCell(0, TaxStatementDialog::PurchasesColumn), TaxLineName::Purchases);
    EXPECT_EQ(dialog->lineAtMonthCell(13, TaxStatementDialog::SalesColumn), TaxLineName::OtherIncome);
    // Row 12 has no line behind it, which is reported as an empty name, while row 13 leads to
    // other income.
    EXPECT_EQ(dialog->lineAtMonthCell(12, TaxStatementDialog::SalesColumn), "");
}

} // namespace
