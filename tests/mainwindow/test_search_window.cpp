// The detailed search through the main window: opened by its action, a found entry edited from its own
// book only, the result printed through its template.
#include "app/MainWindow.h"
#include "app/WorkFolder.h"
#include "print/logic/PrintSession.h"
#include "print/widgets/PrintPages.h"
#include "support/MainWindowFixture.h"
#include "views/widgets/EntryDialog.h"
#include "views/widgets/SearchDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using SearchWindowTest = MainWindowFixture;

QString Cell(SearchDialog* d, int row, int column)
{
    const QAbstractItemModel* m = d->resultView()->model();
    return m->data(m->index(row, column)).toString();
}

void DoubleClick(SearchDialog* d, int row)
{
    QTableView* view = d->resultView();
    emit view->doubleClicked(view->model()->index(row, SearchResultModel::Description));
}

} // namespace

TEST_F(SearchWindowTest, FoundEntriesAreEditedFromTheirOwnBookAndTheResultPrints)
{
    SeedWorkFolder(work, QStringLiteral(ZENICHO_PROGRAM_DATA));
    MainWindow& win = startWithYear();
    QAction* search = win.action(QStringLiteral("detailSearch"));
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));

    bool checked = false;
    QTimer::singleShot(0, [&] {
        SearchDialog* d = win.searchDialog();
        ASSERT_TRUE(d->isVisible());
        d->findChild<QPushButton*>("run")->click();
        // All books: the transfer to B1 in both books, then the two entries of May.
        ASSERT_EQ(d->resultView()->model()->rowCount(), 5);
        EXPECT_EQ(Cell(d, 1, SearchResultModel::Book), QStringLiteral("預金 B1"));

        // B1 sees the transfer; it is changed from the main book.
        DoubleClick(d, 1);
        EXPECT_EQ(drain(), QStringList{QStringLiteral("task:確認してください。|転記データです。元帳簿で修正してください。")});

        QTimer::singleShot(0, [&] {
            EntryDialog* e = win.entryDialog();
            EXPECT_TRUE(e->editMode());
            EXPECT_EQ(e->categoryEdit()->text(), QStringLiteral("消耗品費"));
            e->descriptionEdit()->setText(QStringLiteral("コピー用紙"));
            e->findChild<QPushButton*>("Button1")->click(); // 登　録
            e->reject();
        });
        DoubleClick(d, 2);
        // The list follows the change at once.
        EXPECT_EQ(Cell(d, 2, SearchResultModel::Description), QStringLiteral("コピー用紙"));
        EXPECT_EQ(win.ld.modified, 1);

        d->textEdit()->setText(QStringLiteral("ｺﾋﾟｰ"));
        d->findChild<QPushButton*>("run")->click();
        ASSERT_EQ(d->resultView()->model()->rowCount(), 2);
        checked = true;
        d->printButton()->click();
    });
    search->trigger();
    ASSERT_TRUE(checked);
    EXPECT_TRUE(drain().isEmpty());

    // The print page shows the result through its template.
    PrintSession* s = win.printSession();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->kind(), SearchReport);
    EXPECT_TRUE(s->drawable());
    EXPECT_TRUE(win.printPagesShown());
    EXPECT_TRUE(QFileInfo(s->stylePath()).fileName() == QStringLiteral("詳細検索結果.sle"));
    win.printer()->setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = tmp.path("search.pdf");
    msgs.texts.push_back(pdf);
    win.printSettings()->runButton()->click();
    EXPECT_EQ(drain(), QStringList{QStringLiteral("save:PDFファイル (*.pdf)")});
    EXPECT_GT(QFileInfo(pdf).size(), 0);
}

// The search button and the undo and redo buttons joined the 現金出納帳 command page: its check boxes
// still show their whole captions at the window's first size.
TEST_F(SearchWindowTest, TheCommandPageStillShowsEveryCaptionWhole)
{
    MainWindow& win = startWithYear();
    QCoreApplication::processEvents();
    auto* button = win.findChild<QWidget*>(QStringLiteral("btn_detailSearch"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->toolTip(), QStringLiteral("詳細検索 (%1)").arg(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F).toString(QKeySequence::NativeText)));
    for (const char* name : {"CheckBox3", "CheckBox4"}) {
        auto* check = win.findChild<QCheckBox*>(QString::fromLatin1(name));
        ASSERT_NE(check, nullptr) << name;
        EXPECT_GE(check->width(), check->sizeHint().width()) << name << " at a window " << win.width() << " wide";
    }
}
