// "明細の取込": the preview of a statement, its column choice, a category picked and kept as a rule,
// the balance check shown, and the plan handed to the window.
#include "views/widgets/ImportDialog.h"

#include "ledger/Books.h"
#include "support/LedgerFixture.h"
#include "support/ScriptedMessages.h"
#include "support/TempDir.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Opened without the Text flag so that the bytes, their encoding and their line ends reach the
// dialog as they are in the file. A function that returns a value cannot use ASSERT_TRUE, so a
// missing fixture is recorded as a failure and an empty array comes back.
QByteArray Statement(const char* name)
{
    QFile f(QStringLiteral(ZENICHO_IMPORT_FIXTURES "/") + QString::fromUtf8(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// The year has one bank book and no entries, so the book balance in a preview starts from the
// opening amount and moves only with the statement's rows.
LedgerData BankYear(qint64 opening)
{
    LedgerData ld;
    SetFiscalYear(ld, 2026, 4);
    ld.bankBooks.Add(BookLine(BookKind::Bank, QStringLiteral("普通預金"), Currency::fromYen(opening)));
    return ld;
}

} // namespace

TEST(ImportDialog, PreviewsPicksACategoryKeepsItAsARuleAndHandsThePlanOver)
{
    // Refusals are read back from msgs.shown further down. It is declared ahead of the dialog and
    // so outlives it.
    ScriptedMessages msgs;
    // Rules are read and written below this folder, so nothing carries over from another test.
    TempDir work;
    // 10,000 short of the statement: its first row differs.
    const LedgerData ld = BankYear(190000);
    ImportDialog dialog(ld, work.dir.path());
    // Attached before the statement is loaded and kept to the end, so the model's resets, edits
    // and row changes are checked as they happen; Fatal ends the run at the first breach of the
    // model rules.
    QAbstractItemModelTester tester(dialog.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    dialog.selectBook(BookKind::Bank, QStringLiteral("普通預金"));
    dialog.setStatement(Statement("bank_cp932.csv"), QStringLiteral("bank_cp932.csv"));

    ImportPreviewModel* model = dialog.model();
    ASSERT_EQ(model->rowCount(), 3);
    // The dialog has not been shown, so isVisible() would be false for each of its children.
    // isVisibleTo asks whether the table would show once the dialog does.
    EXPECT_FALSE(dialog.sampleTable()->isVisibleTo(&dialog)); // the header names the columns
    EXPECT_EQ(dialog.columnBox(ColumnRole::Date)->currentText(), QStringLiteral("1列目 お取引日"));
    EXPECT_EQ(dialog.columnBox(ColumnRole::Amount)->currentText(), QStringLiteral("なし"));
    EXPECT_EQ(model->index(0, ImportPreviewModel::Expense).data().toString(), QStringLiteral("8,640"));
    EXPECT_EQ(model->index(1, ImportPreviewModel::Income).data().toString(), QStringLiteral("250,000"));
    EXPECT_EQ(model->index(0, ImportPreviewModel::Category).data().toString(), QStringLiteral("未分類"));
    // The opening 190,000 less the first row's expense of 8,640 gives 181,360. The statement says
    // 191,360, hence the mark on this row and the two figures in the problem text.
    EXPECT_EQ(model->index(0, ImportPreviewModel::BookBalance).data().toString(), QStringLiteral("181,360"));
    EXPECT_EQ(model->index(0, ImportPreviewModel::Mark).data().toString(), QStringLiteral("残高不一致"));
    EXPECT_EQ(dialog.summaryLabel()->text(), QStringLiteral("取込 3件 重複 0件 対象外 0件"));
    EXPECT_TRUE(dialog.problemLabel()->text().startsWith(QStringLiteral("残高不一致 2026/04/01 帳簿 181,360 明細 191,360")));
    // The check does not stop the user.
    EXPECT_TRUE(dialog.storeButton()->isEnabled());

    // The first row's category picked from the master in its cell, then kept as a rule: the rule gives
    // it from now on.
    dialog.setCategories({QStringLiteral("売上"), QStringLiteral("水道光熱費"), QStringLiteral("雑費")});
    const QModelIndex cell = model->index(0, ImportPreviewModel::Category);
    // The editor is made and driven through the delegate by hand: createEditor, setEditorData, a
    // choice, then setModelData. This is the sequence a view goes through when a cell is edited,
    // without needing a window or key events.
    QAbstractItemDelegate* choice = dialog.view()->itemDelegateForColumn(ImportPreviewModel::Category);
    ASSERT_NE(choice, nullptr);
    // The viewport is the editor's parent, yet the unique_ptr may own it: it is destroyed before
    // the dialog, and a deleted child takes itself off its parent's list.
    std::unique_ptr<QWidget> editor(choice->createEditor(dialog.view()->viewport(), {}, cell));
    auto* box = qobject_cast<QComboBox*>(editor.get());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->count(), 3);
    choice->setEditorData(box, cell);
    // 未分類 is not among the three categories handed in, but the box has to show what the cell
    // holds. Index 1 below is then 水道光熱費, the second of the list.
    EXPECT_EQ(box->currentText(), QStringLiteral("未分類"));
    box->setCurrentIndex(1);
    choice->setModelData(box, model, cell);
    EXPECT_EQ(model->index(0, ImportPreviewModel::Category).data().toString(), QStringLiteral("水道光熱費"));
    // The rule is asked for, proposed from the row: its statement text and the category picked.
    dialog.view()->selectRow(0);
    std::vector<ImportRule> proposed;
    // The hook stands in for running the dialog modally. It gets the filled dialog, acts as the
    // user and returns whether the rule was accepted. It stays in place until another is assigned.
    dialog.runRuleDialog = [&](ImportRuleDialog& asked) {
        proposed.push_back(asked.rule());
        asked.okButton()->click();
        return asked.result() == QDialog::Accepted;
    };
    // The click runs the hook before it returns, so proposed and the rules file can be read
    // straight after.
    dialog.ruleButton()->click();
    ASSERT_EQ(proposed.size(), 1u);
    // The proposed text keeps the half-width kana of the statement.
    EXPECT_EQ(proposed[0].contains, QStringLiteral("ﾃﾞﾝｷ ﾄｳｷﾖｳ"));
    EXPECT_EQ(proposed[0].category, QStringLiteral("水道光熱費"));
    // Read from the file and not from the dialog, which shows that the rule was written as soon as
    // it was accepted.
    std::vector<ImportRule> rules = ReadImportRules(ImportRulesPath(work.dir.path()));
    ASSERT_EQ(rules.size(), 1u);
    EXPECT_EQ(rules[0].contains, QStringLiteral("ﾃﾞﾝｷ ﾄｳｷﾖｳ"));
    EXPECT_EQ(rules[0].category, QStringLiteral("水道光熱費"));

    // A row still 未分類 proposes no category, and OK without one is refused with the reason; a
    // rule for a text that has one replaces it rather than adding a second that would never win.
    dialog.view()->selectRow(2);
    // One pass through the dialog tries OK three times: with no category, with 未分類, and at last
    // with 雑費 for the text that already has a rule. A refusal leaves the dialog usable, so the
    // fields can be changed and OK clicked again.
    dialog.runRuleDialog = [&](ImportRuleDialog& asked) {
        EXPECT_EQ(asked.categoryBox()->currentText(), QString());
        asked.okButton()->click();
        // Rejected is also the result a QDialog starts with, so this shows that the refused click
        // did not accept; the message checked next gives the reason.
        EXPECT_EQ(asked.result(), QDialog::Rejected);
        EXPECT_EQ(msgs.shown.back().detail, QStringLiteral("科目を選んでください。"));
        asked.categoryBox()->setCurrentText(QStringLiteral("未分類"));
        asked.okButton()->click();
        EXPECT_EQ(msgs.shown.back().detail, QStringLiteral("「未分類」は規則のない行の科目です。ほかの科目を選んでください。"));
        asked.containsEdit()->setText(QStringLiteral("ﾃﾞﾝｷ ﾄｳｷﾖｳ"));
        asked.categoryBox()->setCurrentText(QStringLiteral("雑費"));
        asked.okButton()->click();
        return asked.result() == QDialog::Accepted;
    };
    dialog.ruleButton()->click();
    // The rule for the same text now says 雑費 and there is still one rule. Row 0 keeps 水道光熱費 all
    // the same, because a category picked by hand goes before what a rule gives.
    rules = ReadImportRules(ImportRulesPath(work.dir.path()));
    ASSERT_EQ(rules.size(), 1u);
    EXPECT_EQ(rules[0].category, QStringLiteral("雑費"));
    EXPECT_EQ(model->index(0, ImportPreviewModel::Category).data().toString(), QStringLiteral("水道光熱費")); // picked
    // Typing a category keeps the row selected.
    model->setData(model->index(2, ImportPreviewModel::Category), QStringLiteral("雑費"), Qt::EditRole);
    // A model reset would clear the view's selection. The edit must therefore be announced as a
    // change of data, or the rule button would lose the row the user is working on.
    ASSERT_EQ(dialog.view()->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(dialog.view()->selectionModel()->selectedRows().first().row(), 2);

    // The table: another rule added, moved to the top, the first edited and deleted.
    dialog.runRuleDialog = [&](ImportRuleDialog& asked) {
        // Both proposed fields are overwritten, so the row selected in the preview has no bearing
        // on this rule.
        asked.containsEdit()->setText(QStringLiteral("ATM"));
        asked.categoryBox()->setCurrentText(QStringLiteral("引出"));
        asked.okButton()->click();
        return true;
    };
    dialog.ruleButton()->click();
    // The hook for the whole table works like the one for a single rule: it edits the dialog it is
    // given, and returning true has the result written, as the empty file afterwards shows.
    dialog.runRulesDialog = [&](ImportRulesDialog& table) {
        EXPECT_EQ(table.table()->rowCount(), 2);
        // The ATM rule was added last and so stands in row 1. Moving it up changes the order of
        // the rules, which decides the one that wins when several match.
        table.table()->selectRow(1);
        table.upButton()->click();
        EXPECT_EQ(table.rules()[0].contains, QStringLiteral("ATM"));
        // The table has a hook of its own for editing a rule, separate from the one on the import
        // dialog.
        table.runRuleDialog = [](ImportRuleDialog& asked) {
            asked.containsEdit()->setText(QStringLiteral("ﾃﾞﾝｷ ﾄｳｷﾖｳ")); // the other rule's text: it gives way
            asked.okButton()->click();
            return true;
        };
        table.editButton()->click();
        // The edit reached the ATM rule, since 引出 is the category left; the selection had moved up
        // along with it. Giving it the other rule's text removed that other rule, so two became
        // one.
        EXPECT_EQ(table.rules().size(), 1u);
        EXPECT_EQ(table.rules()[0].category, QStringLiteral("引出"));
        // Nothing is selected anew here: the edited rule has to remain the selected one for the
        // deletion to reach it.
        table.deleteButton()->click();
        EXPECT_TRUE(table.rules().empty());
        return true;
    };
    dialog.rulesButton()->click();
    EXPECT_TRUE(ReadImportRules(ImportRulesPath(work.dir.path())).empty());
    // Back to the rule the rest of this test relies on.
    WriteImportRules(ImportRulesPath(work.dir.path()), {{QStringLiteral("ﾃﾞﾝｷ ﾄｳｷﾖｳ"), QStringLiteral("水道光熱費"), {}}});
    // In the first dialog the category of row 0 was picked by hand. A new dialog knows nothing of
    // that, so 水道光熱費 can only come from the rules file.
    ImportDialog again(ld, work.dir.path());
    again.selectBook(BookKind::Bank, QStringLiteral("普通預金"));
    again.setStatement(Statement("bank_cp932.csv"), QStringLiteral("bank_cp932.csv"));
    EXPECT_EQ(again.model()->index(0, ImportPreviewModel::Category).data().toString(), QStringLiteral("水道光熱費"));

    // Taken only when the variable names a file; the checks do not depend on it.
    if (qEnvironmentVariableIsSet("ZENICHO_GRAB")) {
        dialog.show();
        dialog.view()->resizeColumnsToContents();
        dialog.grab().save(qEnvironmentVariable("ZENICHO_GRAB"));
    }

    // The plan arrives by reference and is copied, so it can be examined after the callback has
    // returned. The dialog only hands it over: the ledger here is const.
    ImportPlan handed;
    dialog.onStoreRequested = [&](const ImportPlan& plan) { handed = plan; };
    dialog.storeButton()->click();
    // The first row is part of the plan in spite of its balance mark.
    ASSERT_EQ(handed.rows.size(), 3u);
    EXPECT_EQ(handed.bookName, QStringLiteral("普通預金"));
    EXPECT_EQ(handed.rows[0].category, QStringLiteral("水道光熱費"));
}

// How a card statement's preview and the rule question look, for people to see.
TEST(ImportDialog, CardStatementPreviewAndRuleDialogForTheEye)
{
    // This test only makes pictures and checks nothing, so it is skipped when no file is named.
    if (!qEnvironmentVariableIsSet("ZENICHO_GRAB"))
        GTEST_SKIP() << "ZENICHO_GRAB names the picture";
    ScriptedMessages msgs;
    TempDir work;
    LedgerData ld = BankYear(200000);
    ImportDialog dialog(ld, work.dir.path());
    dialog.setCategories({QStringLiteral("消耗品費"), QStringLiteral("雑費")});
    dialog.selectBook(BookKind::Main, ld.bookTitle);
    dialog.setStatement(Statement("card_use_and_payment.csv"), QStringLiteral("card_use_and_payment.csv"));
    dialog.show();
    dialog.view()->resizeColumnsToContents();
    // The name should contain ".png": "out.png" gives "out-card.png", "out-rule.png" and so on.
    // Without it the replacement finds nothing and each picture overwrites the one before.
    // QString(path) makes a copy because replace changes the string in place.
    const QString path = qEnvironmentVariable("ZENICHO_GRAB");
    dialog.grab().save(QString(path).replace(QStringLiteral(".png"), QStringLiteral("-card.png")));
    // The rule dialog is proposed from the selected row, so the selection has to come first.
    dialog.view()->selectRow(0);
    dialog.runRuleDialog = [&](ImportRuleDialog& asked) {
        asked.show();
        asked.grab().save(QString(path).replace(QStringLiteral(".png"), QStringLiteral("-rule.png")));
        // Returning false counts as cancelled: the dialog is only photographed and no rule is
        // kept.
        return false;
    };
    dialog.ruleButton()->click();
    ImportRulesDialog table({{QStringLiteral("ＡＭＡＺＯＮ"), QStringLiteral("消耗品費"), {}},
                             {QStringLiteral("セブン"), QStringLiteral("雑費"), QStringLiteral("コンビニ")}},
                            {QStringLiteral("消耗品費"), QStringLiteral("雑費")});
    table.show();
    table.grab().save(QString(path).replace(QStringLiteral(".png"), QStringLiteral("-rules.png")));
    // This statement's captions are not recognised, so the picture shows the sample table with
    // numbered columns.
    ImportDialog numbered(ld, work.dir.path());
    numbered.setStatement(QByteArray("Date,Memo,Amount\n2026/4/3,Shop,-540\n2026/4/4,Refund,100\n"), QStringLiteral("card.csv"));
    numbered.show();
    numbered.grab().save(QString(path).replace(QStringLiteral(".png"), QStringLiteral("-numbers.png")));
}

TEST(ImportDialog, ColumnsMappedByHandAndSavedAsAProfile)
{
    ScriptedMessages msgs;
    TempDir work;
    const LedgerData ld = BankYear(200000);
    ImportDialog dialog(ld, work.dir.path());
    // None of the three captions is taken for a date column, so the preview stays empty and
    // storing is disabled until the columns are chosen.
    dialog.setStatement(QByteArray("Date,Memo,Amount\n2026/4/3,Shop,-540\n2026/4/4,Refund,100\n"), QStringLiteral("card.csv"));
    EXPECT_EQ(dialog.model()->rowCount(), 0);
    EXPECT_FALSE(dialog.storeButton()->isEnabled());
    EXPECT_TRUE(dialog.problemLabel()->text().startsWith(QStringLiteral("日付の列が見つかりません。")));
    // No header names the columns: the first records show under their numbers.
    QTableWidget* sample = dialog.sampleTable();
    EXPECT_TRUE(sample->isVisibleTo(&dialog));
    ASSERT_EQ(sample->columnCount(), 3);
    EXPECT_EQ(sample->horizontalHeaderItem(2)->text(), QStringLiteral("3列目"));
    // The sample includes the caption line as its row 0. The first booking is therefore row 1 of
    // the table, labelled 2行目.
    EXPECT_EQ(sample->item(1, 2)->text(), QStringLiteral("-540"));
    EXPECT_EQ(sample->verticalHeaderItem(1)->text(), QStringLiteral("2行目"));

    // Entry 0 of a column box stands for no column, so entry n means the nth column of the file.
    dialog.columnBox(ColumnRole::Date)->setCurrentIndex(1);
    dialog.columnBox(ColumnRole::Text)->setCurrentIndex(2);
    dialog.columnBox(ColumnRole::Amount)->setCurrentIndex(3);
    // Two rows out of three lines: the caption line is not previewed as a booking.
    ASSERT_EQ(dialog.model()->rowCount(), 2);
    // With a single amount column the sign decides the side: -540 becomes an expense of 540, and
    // 100 an income of 100.
    EXPECT_EQ(dialog.model()->index(0, ImportPreviewModel::Expense).data().toString(), QStringLiteral("540"));
    EXPECT_EQ(dialog.model()->index(1, ImportPreviewModel::Income).data().toString(), QStringLiteral("100"));
    EXPECT_EQ(dialog.model()->index(0, ImportPreviewModel::Description).data().toString(), QStringLiteral("Shop"));
    EXPECT_TRUE(dialog.storeButton()->isEnabled());

    // A name that would leave the profiles folder is refused; a plain one is saved and offered.
    msgs.texts = {QStringLiteral("../card"), QStringLiteral("カード")};
    dialog.saveProfileButton()->click();
    EXPECT_EQ(msgs.shown.back().detail, QStringLiteral("列の設定の名前に使えない文字があります: ../card"));
    dialog.saveProfileButton()->click();
    // The list holds カード alone, so the refused name left no profile behind.
    EXPECT_EQ(ProfileNames(work.dir.path()), QStringList{QStringLiteral("カード")});
    EXPECT_EQ(dialog.profileBox()->currentText(), QStringLiteral("カード"));
    const ColumnProfile saved = ReadProfile(work.dir.path(), QStringLiteral("カード"));
    // A profile counts columns from 0, unlike the boxes: entry 3 was chosen above and 2 is saved.
    EXPECT_EQ(saved[ColumnRole::Amount].number, 2);

    ImportDialog unreadable(ld, work.dir.path());
    // The length is given because the data begins with a zero byte; without it QByteArray would
    // stop there and be empty.
    unreadable.setStatement(QByteArray("\0\1\2", 3), QStringLiteral("x.csv"));
    EXPECT_EQ(unreadable.problemLabel()->text(), QStringLiteral("CSV ファイルではありません (文字でないバイトがあります)。"));
    EXPECT_FALSE(unreadable.storeButton()->isEnabled());
}
