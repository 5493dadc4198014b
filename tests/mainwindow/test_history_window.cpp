// Undo and redo in the main window, and the history its save writes beside the year.
#include "app/MainWindow.h"
#include "app/WorkFolder.h"
#include "common/Sha256.h"
#include "ledger/History.h"
#include "print/logic/PrintSession.h"
#include "print/widgets/PrintPages.h"
#include "support/MainWindowFixture.h"
#include "views/widgets/CalendarWidget.h"
#include "components/NumberEdit.h"
#include "views/widgets/EntryDialog.h"
#include "views/widgets/HistoryDialog.h"

#include <QCheckBox>
#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableView>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

struct HistoryWindowTest : MainWindowFixture {
    // Stores one expense of `yen` on the listed day through the entry dialog, as a user does.
    void storeExpense(MainWindow& win, const QString& description, const QString& yen)
    {
        QTimer::singleShot(0, [&win, description, yen] {
            EntryDialog* dlg = win.entryDialog();
            QListWidget* list = dlg->categoryList();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(3)).center());
            dlg->descriptionEdit()->setText(description);
            QTest::keyClicks(dlg->expenseEdit(), yen);
            QTest::keyClick(dlg->expenseEdit(), Qt::Key_Return);
            dlg->reject();
        });
        win.action("datainput")->trigger();
    }
    QStringList descriptions(MainWindow& win)
    {
        QStringList out;
        for (int i = 0; i < win.ld.dataLines.Count(); ++i)
            out << win.ld.dataLines[i].section(u',', 4, 4);
        return out;
    }
};

} // namespace

TEST_F(HistoryWindowTest, UndoAndRedoFollowEveryChangeAndTheSaveWritesTheirRecords)
{
    SeedWorkFolder(work, QStringLiteral(ZENICHO_PROGRAM_DATA));
    MainWindow& win = startWithYear();
    QAction* undo = win.action("undoChange");
    QAction* redo = win.action("redoChange");
    EXPECT_EQ(undo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(redo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Y));
    EXPECT_FALSE(undo->isEnabled());
    const QStringList opened = descriptions(win);

    storeExpense(win, QStringLiteral("コピー用紙"), QStringLiteral("800"));
    storeExpense(win, QStringLiteral("切手"), QStringLiteral("84"));
    ASSERT_EQ(win.ld.dataLines.Count(), 5);
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());

    undo->trigger();
    undo->trigger();
    EXPECT_EQ(descriptions(win), opened);
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_EQ(win.ld.modified, 1);
    // The listing follows: the day's rows no longer show the stamp.
    for (const ListingRow& row : win.listing().rows)
        EXPECT_NE(row.cells[2], QStringLiteral("切手"));
    redo->trigger();
    ASSERT_EQ(win.ld.dataLines.Count(), 4);
    EXPECT_TRUE(descriptions(win).contains(QStringLiteral("コピー用紙")));
    EXPECT_TRUE(redo->isEnabled());
    // A new change leaves nothing to redo.
    storeExpense(win, QStringLiteral("封筒"), QStringLiteral("120"));
    EXPECT_FALSE(redo->isEnabled());
    EXPECT_TRUE(drain().isEmpty());

    const QString path = win.ld.currentFile;
    win.action("filesave")->trigger();
    drain();
    const HistoryFile h = ReadHistory(HistoryPath(path));
    ASSERT_TRUE(h.chainHolds()) << h.problem.toStdString();
    QStringList ops;
    for (const HistoryRecord& r : h.records)
        ops << r.operation;
    EXPECT_EQ(ops, QStringList({"記録開始", "入力", "入力", "取消", "取消", "やり直し", "入力"}));
    QFile year(path);
    ASSERT_TRUE(year.open(QIODevice::ReadOnly));
    EXPECT_EQ(h.records.back().yearHash, Sha256Hex(year.readAll()));
    // Each record carries the window's clock when the change was made (the first, the year as opened,
    // that of the first change).
    EXPECT_EQ(h.records[0].time, h.records[1].time);
    for (size_t i = 2; i < h.records.size(); ++i)
        EXPECT_LT(h.records[i - 1].time, h.records[i].time) << i;

    // The history page lists them newest first, the chain checked, a record's lines side by side.
    storeExpense(win, QStringLiteral("のり"), QStringLiteral("150")); // not saved yet
    bool looked = false;
    QTimer::singleShot(0, [&] {
        auto* page = win.findChild<HistoryDialog*>();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->chainLabel()->text(), QStringLiteral("改ざんは検出されていません"));
        // The seal names the last saved record, as zenicho5-cli history --seal prints it.
        EXPECT_TRUE(page->sealText()->text().startsWith(Sha256Hex(h.records.back().line) + QStringLiteral(" 記録 7 番 ")))
            << page->sealText()->text().toStdString();
        const QAbstractItemModel* m = page->view()->model();
        ASSERT_EQ(m->rowCount(), 8);
        EXPECT_EQ(m->data(m->index(0, HistoryModel::Number)).toString(), QStringLiteral("未保存"));
        EXPECT_EQ(m->data(m->index(1, HistoryModel::Operation)).toString(), QStringLiteral("入力"));
        EXPECT_EQ(m->data(m->index(7, HistoryModel::Operation)).toString(), QStringLiteral("記録開始"));
        page->view()->selectRow(4); // the first undo: it took the stamp back out
        EXPECT_EQ(page->beforeText()->toPlainText(), QStringLiteral("2024/05/10 現金出納帳 消耗品費 切手 支出 84"));
        EXPECT_TRUE(page->afterText()->toPlainText().isEmpty());
        page->storedLinesBox()->setChecked(true); // the year lines as stored
        EXPECT_TRUE(page->beforeText()->toPlainText().contains(QStringLiteral(",切手,")));
        page->storedLinesBox()->setChecked(false);
        page->operationBox()->setCurrentIndex(page->operationBox()->findData(HistoryOp::Undo));
        page->applyFilter();
        EXPECT_EQ(m->rowCount(), 2);
        if (qEnvironmentVariableIsSet("ZENICHO_GRAB")) {
            page->operationBox()->setCurrentIndex(0);
            page->applyFilter();
            page->view()->selectRow(2);
            page->grab().save(qEnvironmentVariable("ZENICHO_GRAB"));
            page->operationBox()->setCurrentIndex(page->operationBox()->findData(HistoryOp::Undo));
            page->applyFilter();
        }
        looked = true;
        page->findChild<QPushButton*>("print")->click();
    });
    win.action("historyView")->trigger();
    EXPECT_TRUE(looked);
    EXPECT_EQ(drain(), QStringList());

    // "印刷" prints the rows listed, under the filter and the chain's state, through the shipped template.
    PrintSession* s = win.printSession();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->kind(), HistoryReport);
    EXPECT_EQ(QFileInfo(s->stylePath()).fileName(), QStringLiteral("変更履歴.sle"));
    const RunPlan plan = s->runPlan();
    ASSERT_EQ(plan.pages.size(), 1u);
    const QString printed = s->composeRunPage(plan.pages[0]).lines.join(u'\n');
    EXPECT_TRUE(printed.contains(QStringLiteral(";操作 取消　改ざんは検出されていません;"))) << printed.toStdString();
    EXPECT_EQ(printed.count(QStringLiteral(";取消;")), 2);
    EXPECT_FALSE(printed.contains(QStringLiteral("#h")));
    if (qEnvironmentVariableIsSet("ZENICHO_GRAB"))
        win.printPreview()->grab().save(qEnvironmentVariable("ZENICHO_GRAB").replace(".png", "-print.png"));
}

// A history of more records than the page reads at once opens on the newest ones and reads the
// older ones with さらに古い記録, the chain state saying what it covers.
TEST_F(HistoryWindowTest, ALongHistoryOpensOnItsNewestRecordsAndReadsOlderOnRequest)
{
    const QString path = yearFile();
    {
        LedgerData ld;
        ASSERT_TRUE(LoadYearFile(ld, path).loaded);
        HistoryWriter writer(ReadHistory(HistoryPath(path)), HistoryPath(path), YearLines(ld), tmp.read(path));
        const QString first = ld.dataLines[0];
        for (int i = 0; i < 1100; ++i) {
            ld.dataLines.Put(0, i % 2 ? first : QString(first).replace(QStringLiteral(",0,30000,"), QStringLiteral(",0,30001,")));
            writer.record(HistoryOp::Edit, YearLines(ld), HistoryAuthor::now());
        }
        WriteYearWithHistory(ld, path, writer, HistoryAuthor::now()); // 1,101 records
    }
    QDir().mkpath(work + "/ini");
    backUpListSave(work, BackupList{}, path);
    MainWindow& win = start();
    drain();
    bool looked = false;
    QTimer::singleShot(0, [&] {
        auto* page = win.findChild<HistoryDialog*>();
        ASSERT_NE(page, nullptr);
        const QAbstractItemModel* m = page->view()->model();
        EXPECT_EQ(m->rowCount(), 1000);
        EXPECT_EQ(page->chainLabel()->text(), QStringLiteral("読み込んだ 1000 件に改ざんは検出されていません"));
        ASSERT_FALSE(page->olderButton()->isHidden());
        if (qEnvironmentVariableIsSet("ZENICHO_GRAB"))
            page->grab().save(qEnvironmentVariable("ZENICHO_GRAB").replace(".png", "-long.png"));
        page->olderButton()->click();
        EXPECT_EQ(m->rowCount(), 1101);
        EXPECT_EQ(m->data(m->index(1100, HistoryModel::Operation)).toString(), QStringLiteral("記録開始"));
        EXPECT_EQ(page->chainLabel()->text(), QStringLiteral("改ざんは検出されていません"));
        EXPECT_TRUE(page->olderButton()->isHidden());
        looked = true;
        page->reject();
    });
    win.action("historyView")->trigger();
    EXPECT_TRUE(looked);
}
