// "決算書集計" through the main window: its command page and menu, the mapping kept in the work folder,
// the typed-in stock kept per year, the CSV export.
#include "app/MainWindow.h"
#include "print/widgets/PrintPages.h"
#include "print/logic/PrintSession.h"
#include "app/WorkFolder.h"
#include "common/LightStringList.h"
#include "common/WorkPaths.h"
#include "components/NumberEdit.h"
#include "summary/widgets/TaxMappingDialog.h"
#include "summary/widgets/TaxStatementDialog.h"
#include "support/MainWindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QFileInfo>
#include <QPrinter>
#include <gtest/gtest.h>

namespace {

using TaxWindowTest = MainWindowFixture;

// Looks a line up by the text shown in its name cell and returns the amount as displayed, with
// thousands separators ("1,200", not 1200). A line that isn't in the table gives "(none)", which
// keeps it apart from a line that is there and shows "0".
QString AmountOf(TaxStatementDialog* d, const QString& line)
{
    QTableWidget* t = d->lineTable();
    for (int row = 0; row < t->rowCount(); ++row)
        if (t->item(row, TaxStatementDialog::NameColumn)->text() == line)
            return t->item(row, TaxStatementDialog::AmountColumn)->text();
    return QStringLiteral("(none)");
}

} // namespace

// One run through the statement: each step builds on the figures the step before left behind, so
// the order matters. The stock and mapping stored by the first opening are what the CSV, the
// second opening and the printed page are checked against.
TEST_F(TaxWindowTest, TheStatementKeepsItsStockMappingAndExportsCsv)
{
    SeedWorkFolder(work, QStringLiteral(ZENICHO_PROGRAM_DATA));
    MainWindow& win = startWithYear();
    ASSERT_NE(win.findChild<QWidget*>(QStringLiteral("btn_taxStatement")), nullptr);
    ASSERT_NE(win.findChild<QWidget*>(QStringLiteral("btn_taxMapping")), nullptr);
    const QString csv = tmp.path("tax.csv");

    bool checked = false;
    // Queued before the action is triggered, because trigger() returns only once the dialog has
    // closed; the callback runs inside the dialog's own event loop. A failed ASSERT leaves just
    // the lambda, so `checked` is what tells the test body that the steps ran to the end.
    QTimer::singleShot(0, [&] {
        TaxStatementDialog* d = win.taxStatementDialog();
        ASSERT_NE(d, nullptr);
        // The transfer to B1 counts nowhere; the two expenses land on their lines.
        EXPECT_EQ(AmountOf(d, QStringLiteral("消耗品費")), QStringLiteral("1,200"));
        EXPECT_EQ(AmountOf(d, QStringLiteral("旅費交通費")), QStringLiteral("800"));

        d->stockStartEdit()->SetValue(4000);
        // SetValue is called from code and the focus never leaves the field, so the signal is
        // raised by hand. With only an opening stock of 4,000 typed in, the cost of sales is that
        // same 4,000.
        emit d->stockStartEdit()->OnExit();
        EXPECT_EQ(AmountOf(d, TaxLineName::CostOfSales), QStringLiteral("4,000"));

        // Sending 消耗品費 to 雑費 in the mapping dialog changes the statement at once.
        QTimer::singleShot(0, [&] {
            // By now two dialogs are open, one over the other; the active modal one is the mapping
            // dialog on top. This callback too has to be queued before the click that opens it.
            auto* m = qobject_cast<TaxMappingDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(m, nullptr);
            const int row = m->table()->findItems(QStringLiteral("消耗品費"), Qt::MatchExactly).first()->row();
            m->lineChoice(row)->setCurrentIndex(m->lineChoice(row)->findText(TaxLineName::Miscellaneous));
            m->findChild<QPushButton*>("saveButton")->click();
        });
        d->findChild<QPushButton*>("mappingButton")->click();
        // The emptied line stays in the table with 0 instead of disappearing, and its whole 1,200
        // moves to the other line.
        EXPECT_EQ(AmountOf(d, QStringLiteral("消耗品費")), QStringLiteral("0"));
        EXPECT_EQ(AmountOf(d, TaxLineName::Miscellaneous), QStringLiteral("1,200"));

        // The file name has to be waiting before the click, since the save question takes its
        // answer from this list.
        msgs.texts.push_back(csv);
        d->findChild<QPushButton*>("csvButton")->click();
        checked = true;
        // Rejecting only closes the dialog: the stock and the mapping were already stored, as the
        // reads from disk below show.
        d->reject();
    });
    win.action(QStringLiteral("taxStatement"))->trigger();
    ASSERT_TRUE(checked);
    // Exactly these two messages, in this order: saving the mapping earlier asked and reported
    // nothing.
    EXPECT_EQ(drain(), QStringList({QStringLiteral("save:CSVファイル (*.csv)"), QStringLiteral("task:確認|CSVファイルへ出力しました。")}));

    QStringList problems;
    EXPECT_EQ(ReadTaxInputs(WorkPaths::TaxInputsFile(work, 2024), problems).stockStart, Currency::fromYen(4000));
    EXPECT_EQ(ReadTaxMapping(WorkPaths::TaxMappingFile(work)).targetOf(QStringLiteral("消耗品費")), TaxLineName::Miscellaneous);
    LightStringList lines;
    lines.LoadFromFile(csv);
    EXPECT_EQ(lines[0], QStringLiteral("番号,行,金額,"));
    EXPECT_GE(lines.IndexOf(QStringLiteral("31,雑費,1200,")), 0);
    EXPECT_GE(lines.IndexOf(QStringLiteral("2,期首商品(製品)棚卸高,4000,")), 0);
    // No sales, less 4000 cost of sales, 1200 moved to 雑費 and 800 travel: 0 - 4000 - 1200 - 800 =
    // -6000. The CSV writes amounts without separators, unlike the table.
    EXPECT_GE(lines.IndexOf(QStringLiteral("33,差引金額,-6000,")), 0);

    // The stock typed for the year comes back the next time.
    QString shown;
    QTimer::singleShot(0, [&] {
        shown = win.taxStatementDialog()->stockStartEdit()->text();
        win.taxStatementDialog()->reject();
    });
    win.action(QStringLiteral("taxStatement"))->trigger();
    EXPECT_EQ(shown, QStringLiteral("4,000"));

    // "印刷" prints the statement through the shipped template, in the form's order.
    QTimer::singleShot(0, [&] { win.taxStatementDialog()->findChild<QPushButton*>("printButton")->click(); });
    // The callback does not reject the dialog; the print button itself ends it, which lets
    // trigger() return and leaves the print session to look at.
    win.action(QStringLiteral("taxStatement"))->trigger();
    PrintSession* s = win.printSession();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->kind(), TaxReport);
    EXPECT_EQ(QFileInfo(s->stylePath()).fileName(), QStringLiteral("決算書.sle"));
    const RunPlan plan = s->runPlan();
    ASSERT_FALSE(plan.pages.empty());
    const QString printed = s->composeRunPage(plan.pages[0]).lines.join(u'\n');
    EXPECT_LT(printed.indexOf(QStringLiteral(";売上(収入)金額;")), printed.indexOf(QStringLiteral(";雑費;")));
    EXPECT_TRUE(printed.contains(QStringLiteral(";1,200;"))) << printed.toStdString();
    EXPECT_FALSE(printed.contains(QStringLiteral("#x")));
    // Optional output for looking at by eye: the variable's value is the path of the PDF, and
    // nothing is checked about it.
    if (qEnvironmentVariableIsSet("ZENICHO_GRAB")) {
        win.printer()->setOutputFormat(QPrinter::PdfFormat);
        msgs.texts.push_back(qEnvironmentVariable("ZENICHO_GRAB"));
        win.printSettings()->runButton()->click();
    }
}

TEST_F(TaxWindowTest, AnUnreadableMappingIsReportedAndTheShippedOneUsed)
{
    SeedWorkFolder(work, QStringLiteral(ZENICHO_PROGRAM_DATA));
    MainWindow& win = startWithYear();
    QDir().mkpath(WorkPaths::ConfigFolder(work));
    // Written after the window has started, so the notice expected below shows that the mapping is
    // read when the statement opens, not only at startup.
    WriteFileAtomically(WorkPaths::TaxMappingFile(work), QByteArrayLiteral("[FREE_LINE]\r\n"));
    QString amount;
    QTimer::singleShot(0, [&] {
        amount = AmountOf(win.taxStatementDialog(), QStringLiteral("消耗品費"));
        win.taxStatementDialog()->reject();
    });
    win.action(QStringLiteral("taxStatement"))->trigger();
    // The same amount as under the shipped mapping in the test above, before anything was moved to
    // 雑費.
    EXPECT_EQ(amount, QStringLiteral("1,200"));
    const QStringList shown = drain();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("1 行目が読めません"))) << shown[0].toStdString();
    // Nothing was written over the user's file.
    EXPECT_EQ(ReadWholeFile(WorkPaths::TaxMappingFile(work)), QByteArrayLiteral("[FREE_LINE]\r\n"));

    // The mapping dialog starts from the shipped table; 更新 asks before it replaces the file, and No
    // leaves it as it was.
    const auto saveMapping = [&] {
        // Saves the mapping dialog's table unchanged. Every opening reads the file again, so as
        // long as it is unreadable the notice comes first and the question about replacing it
        // second.
        QTimer::singleShot(0, [] {
            auto* m = qobject_cast<TaxMappingDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(m, nullptr);
            m->findChild<QPushButton*>("saveButton")->click();
        });
        win.action(QStringLiteral("taxMapping"))->trigger();
    };
    // No answer is queued for this call, and the unchanged bytes below show that the question then
    // does not count as answered with Yes.
    saveMapping();
    QStringList asked = drain();
    ASSERT_EQ(asked.size(), 2) << asked.join('\n').toStdString();
    EXPECT_TRUE(asked[0].contains(QStringLiteral("1 行目が読めません")));
    EXPECT_EQ(asked[1], QStringLiteral("task:読めなかった科目対応のファイルを置き換えますか？|") + WorkPaths::TaxMappingFile(work)
                            + QStringLiteral("\r\nいいえを選ぶと、ファイルはそのまま残り、この対応は保存されません。"));
    EXPECT_EQ(ReadWholeFile(WorkPaths::TaxMappingFile(work)), QByteArrayLiteral("[FREE_LINE]\r\n"));

    // Answers are used up one per message, the notice included; with mrYes alone, it would go to
    // the notice and not to the question.
    msgs.answers = {mrOk, mrYes}; // the notice of the unreadable file, then the question
    saveMapping();
    EXPECT_EQ(drain().size(), 2);
    // The file can be read again and holds the shipped free lines, as nothing was changed in the
    // dialog before saving.
    EXPECT_EQ(ReadTaxMapping(WorkPaths::TaxMappingFile(work)).freeLines, DefaultTaxMapping().freeLines);

    // A readable file is replaced without a question.
    saveMapping();
    EXPECT_EQ(drain(), QStringList());
}

// One figure of the year's file that is no amount is named; the others are shown and kept, and the file
// is not written until a figure changes.
TEST_F(TaxWindowTest, ABadTypedFigureLosesOnlyItself)
{
    SeedWorkFolder(work, QStringLiteral(ZENICHO_PROGRAM_DATA));
    MainWindow& win = startWithYear();
    QDir().mkpath(WorkPaths::ConfigFolder(work));
    const QString file = WorkPaths::TaxInputsFile(work, 2024);
    // One bad value between the brackets' keys and two good ones, so the test can tell losing a
    // single figure from losing the whole file.
    const QByteArray bytes("[STOCK_START]=abc\r\n[STOCK_END]=120000\r\n[HOME_USE]=4500\r\n");
    WriteFileAtomically(file, bytes);
    QStringList shown;
    QTimer::singleShot(0, [&] {
        TaxStatementDialog* d = win.taxStatementDialog();
        shown << d->stockStartEdit()->text() << d->stockEndEdit()->text() << d->homeUseEdit()->text();
        // Leaving a field without changing it must not write: a rewrite here would replace the
        // user's "abc" with the 0 shown in its place.
        for (NumberEdit* edit : {d->stockStartEdit(), d->stockEndEdit(), d->homeUseEdit()})
            emit edit->OnExit();
        EXPECT_EQ(ReadWholeFile(file), bytes);
        d->stockEndEdit()->SetValue(130000);
        // The first real change, 120,000 to 130,000, does write the file, with all three figures
        // as the dialog holds them.
        emit d->stockEndEdit()->OnExit();
        d->reject();
    });
    win.action(QStringLiteral("taxStatement"))->trigger();
    EXPECT_EQ(shown, QStringList({QStringLiteral("0"), QStringLiteral("120,000"), QStringLiteral("4,500")}));
    EXPECT_EQ(drain(), QStringList{QStringLiteral("task:確認してください。|") + file
                                   + QStringLiteral("\r\n[STOCK_START] の値「abc」は金額ではありません。")});
    QStringList problems;
    // The unreadable opening stock is now stored as zero, the changed figure is new and the home
    // use of 4,500 is kept, so reading the file again reports no problem.
    EXPECT_EQ(ReadTaxInputs(file, problems), (TaxInputs{Currency(), Currency::fromYen(130000), Currency::fromYen(4500)}));
    EXPECT_TRUE(problems.isEmpty());
}
