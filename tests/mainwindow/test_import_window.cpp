// "明細の取込" from the window: the statement chosen, previewed and stored into the bank book, recorded
// as one change that one 元に戻す takes back whole.
#include "app/MainWindow.h"
#include "ledger/History.h"
#include "support/MainWindowFixture.h"
#include "views/widgets/ImportDialog.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A bank statement of the fixture's bank book B1 under the header its rows follow.
QString WriteStatement(const TempDir& tmp, const char* rows)
{
    const QString csv = tmp.path("meisai.csv");
    QFile file(csv);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("お取引日,お取引内容,お引出し,お預入れ,残高\r\n");
    file.write(rows);
    return csv;
}

} // namespace

TEST_F(MainWindowFixture, AnImportedStatementIsOneChangeThatOneUndoTakesBack)
{
    MainWindow& win = startWithYear();
    const int before = win.ld.dataLines.Count();
    const QString csv = WriteStatement(tmp, "2024/05/01,ﾃﾞﾝｷﾘｮｳｷﾝ,\"1,200\",,\"228,800\"\r\n"
                                            "2024/05/02,ﾌﾘｺﾐ ﾔﾏﾀﾞ,,\"50,000\",\"278,800\"\r\n"
                                            "2024/05/02,ﾃｽｳﾘｮｳ,110,,\"278,690\"\r\n");

    msgs.texts.push_back(csv);
    bool looked = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = win.findChild<ImportDialog*>();
        ASSERT_NE(dialog, nullptr);
        dialog->selectBook(BookKind::Bank, QStringLiteral("B1"));
        // 200,000 opening and the 30,000 moved in on 04/02: the statement's balances follow the book.
        EXPECT_EQ(dialog->summaryLabel()->text(), QStringLiteral("取込 3件 重複 0件 対象外 0件"));
        EXPECT_TRUE(dialog->problemLabel()->text().isEmpty()) << dialog->problemLabel()->text().toStdString();
        looked = true;
        if (qEnvironmentVariableIsSet("ZENICHO_GRAB"))
            dialog->grab().save(qEnvironmentVariable("ZENICHO_GRAB"));
        dialog->storeButton()->click();
    });
    win.action("importStatement")->trigger();
    ASSERT_TRUE(looked);
    EXPECT_EQ(win.ld.dataLines.Count(), before + 3);
    EXPECT_EQ(win.history()->pending().back().operation, HistoryOp::Import);
    EXPECT_EQ(win.history()->pending().back().change.after.size(), 3);
    drain();

    win.action("undoChange")->trigger();
    EXPECT_EQ(win.ld.dataLines.Count(), before);
    win.action("redoChange")->trigger();
    EXPECT_EQ(win.ld.dataLines.Count(), before + 3);

    // The same statement again stores nothing.
    msgs.texts.push_back(csv);
    QTimer::singleShot(0, [&] {
        auto* dialog = win.findChild<ImportDialog*>();
        ASSERT_NE(dialog, nullptr);
        dialog->selectBook(BookKind::Bank, QStringLiteral("B1"));
        EXPECT_EQ(dialog->summaryLabel()->text(), QStringLiteral("取込 0件 重複 3件 対象外 0件"));
        dialog->reject();
    });
    win.action("importStatement")->trigger();
    EXPECT_EQ(win.ld.dataLines.Count(), before + 3);
}

// A statement of the bank taken into another book: 取込 asks before storing, names the book whose
// balances agree, and a No stores nothing.
TEST_F(MainWindowFixture, AStatementWhoseBalancesDisagreeIsStoredOnlyAfterAQuestion)
{
    MainWindow& win = startWithYear();
    const int before = win.ld.dataLines.Count();
    const QString csv = WriteStatement(tmp, "2024/05/01,ﾃﾞﾝｷﾘｮｳｷﾝ,\"1,200\",,\"228,800\"\r\n");

    msgs.texts.push_back(csv);
    msgs.answers = {mrNo};
    QTimer::singleShot(0, [&] {
        auto* dialog = win.findChild<ImportDialog*>();
        ASSERT_NE(dialog, nullptr);
        dialog->selectBook(BookKind::Main, win.ld.bookTitle);
        EXPECT_TRUE(dialog->problemLabel()->text().contains(QStringLiteral("明細の残高は「預金: B1」と合います。")))
            << dialog->problemLabel()->text().toStdString();
        if (qEnvironmentVariableIsSet("ZENICHO_GRAB"))
            dialog->grab().save(qEnvironmentVariable("ZENICHO_GRAB").replace(QStringLiteral(".png"), QStringLiteral("-mismatch.png")));
        dialog->storeButton()->click();
        EXPECT_TRUE(dialog->isVisible());
        dialog->reject();
    });
    win.action("importStatement")->trigger();
    ASSERT_FALSE(msgs.shown.empty());
    const ShownMessage& asked = msgs.shown.back();
    EXPECT_EQ(asked.main, QStringLiteral("残高が合いません。このまま取り込みますか？"));
    EXPECT_TRUE(asked.detail.startsWith(QStringLiteral("残高不一致 2024/05/01 帳簿 ")));
    EXPECT_TRUE(asked.detail.endsWith(QStringLiteral("明細の残高は「預金: B1」と合います。取込先の帳簿を確かめてください。")));
    EXPECT_EQ(win.ld.dataLines.Count(), before);
}
