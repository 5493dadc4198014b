// The main window driven as a user would, with a scripted message layer and a temporary work folder.
#include "app/MainWindow.h"
#include "common/ConfFile.h"
#include "components/NumberEdit.h"
#include "components/ColumnGrid.h"
#include "ledger/Books.h"
#include "ledger/YearFile.h"
#include "support/LedgerFixture.h"
#include "support/MainWindowFixture.h"
#include "support/ScriptedMessages.h"
#include "support/TempDir.h"
#include "views/widgets/BookGrids.h"
#include "views/widgets/CalendarWidget.h"
#include "views/widgets/CategoryDialogs.h"
#include "views/widgets/EntryDialog.h"
#include "views/widgets/ListingGrid.h"
#include "views/widgets/BookDialogs.h"

#include <QAction>
#include <algorithm>
#include <QApplication>
#include <QMouseEvent>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QMenu>
#include <QTabBar>
#include <QTimer>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QString Saved = QStringLiteral("を保存しました。");

using MainWindowTest = MainWindowFixture;

TEST_F(MainWindowTest, FirstStartSetsUpTheWorkFolderAndANewYear)
{
    MainWindow& win = start();
    for (const char* sub : {"", "/cldata", "/style", "/config", "/ini"})
        EXPECT_TRUE(QFileInfo(work + QString::fromLatin1(sub)).isDir()) << sub;
    EXPECT_TRUE(QFileInfo::exists(work + "/cldata/kamoku1.dat"));
    EXPECT_EQ(win.pos(), QPoint(10, 10));
    EXPECT_GE(win.width(), 1279);
    EXPECT_GE(win.height(), 749);
    EXPECT_EQ(drain(), QStringList{QStringLiteral("task:確認|環境設定にて開始月と締日を設定して下さい")});

    EXPECT_EQ(win.panel(StatusPanel::BookKind), QStringLiteral("現金"));
    EXPECT_EQ(win.panel(StatusPanel::BookName), QStringLiteral("現金出納帳"));
    EXPECT_TRUE(win.panel(StatusPanel::SaveTarget).isEmpty());
    EXPECT_EQ(win.titleText(), QStringLiteral("現金出納帳   "));
    EXPECT_EQ(win.rangeText(), QStringLiteral("2024年05月01日(水)～2024年05月31日(金)"));
    EXPECT_EQ(tabs().first(), QStringLiteral("ALL"));
    EXPECT_EQ(tabs().at(5), QStringLiteral("5月"));
    EXPECT_EQ(win.monthTabs()->currentIndex(), 5);
    EXPECT_EQ(win.panel(StatusPanel::Year), QStringLiteral("2024"));
    EXPECT_EQ(win.panel(StatusPanel::SelectedMonth), QStringLiteral("5"));
    EXPECT_GT(win.categoryList()->count(), 0);
    // An empty month: carry-forward, total and next-month carry.
    ASSERT_EQ(win.listing().rows.size(), 3u);
    EXPECT_EQ(win.listing().rows[0].cells[2], QStringLiteral("■前月繰越"));
}

TEST_F(MainWindowTest, StartOpensTheLastFileAndListsTodaysMonth)
{
    const QString path = yearFile();
    QDir().mkpath(work + "/ini");
    BackupList list;
    backUpListSave(work, list, path);

    MainWindow& win = start();
    EXPECT_TRUE(drain().isEmpty());
    EXPECT_EQ(win.panel(StatusPanel::SaveTarget), path);
    EXPECT_EQ(tabs().at(1), QStringLiteral("4月"));
    EXPECT_EQ(tabs().at(12), QStringLiteral("3月"));
    EXPECT_EQ(win.monthTabs()->currentIndex(), 2); // May
    EXPECT_EQ(win.ld.currentMonth, 5);
    // 前月繰越 100000 − 30000; the May expense; total; next-month carry.
    ASSERT_EQ(win.listing().rows.size(), 4u);
    EXPECT_EQ(win.listing().rows[0].cells[5], QStringLiteral("70,000"));
    EXPECT_EQ(win.listing().rows[1].cells[4], QStringLiteral("1,200"));
    EXPECT_EQ(win.listing().rows[3].cells[5], QStringLiteral("68,800"));
    // The balance grid: main book, petty-cash, bank, each at the end of May.
    EXPECT_EQ(win.bookBalanceGrid()->cellText(1), QStringLiteral("現金;現金出納帳;68,800;"));
    EXPECT_EQ(win.bookBalanceGrid()->cellText(2), QStringLiteral("小口;予備;4,200;"));
    EXPECT_EQ(win.bookBalanceGrid()->cellText(3), QStringLiteral("預金;B1;230,000;"));
}

TEST_F(MainWindowTest, FixedStartFileThatIsGoneGivesANewYear)
{
    QDir().mkpath(work);
    LightStringList conf;
    conf.Add(QStringLiteral("[Start_Opt_1]=2"));
    conf.Add(QStringLiteral("[FILE_DIR]=") + tmp.path("deleted.exv"));
    conf.Add(QStringLiteral("[COMPANY_NAME]=A=B"));
    conf.SaveToFile(work + "/zenicho.conf");

    MainWindow& win = start();
    EXPECT_EQ(drain(), QStringList{QStringLiteral("task:確認|環境設定にて開始月と締日を設定して下さい")});
    EXPECT_TRUE(win.panel(StatusPanel::SaveTarget).isEmpty());
    EXPECT_EQ(win.panel(StatusPanel::Company), QStringLiteral("A=B"));
    EXPECT_EQ(win.ld.dataLines.Count(), 0);
}

// A file passed by the file manager wins over the settings' start file; a missing one is named.
TEST_F(MainWindowTest, FileOnTheCommandLineOpensInsteadOfTheStartFile)
{
    const QString named = yearFile(QStringLiteral("named.exv"));
    const QString last = yearFile(QStringLiteral("last.exv"));
    QDir().mkpath(work + "/ini");
    backUpListSave(work, BackupList{}, last);

    MainWindow& win = start(named);
    EXPECT_TRUE(drain().isEmpty());
    EXPECT_EQ(win.panel(StatusPanel::SaveTarget), named);
    w.reset();

    MainWindow& again = start(tmp.path("gone.exv"));
    EXPECT_EQ(drain(), (QStringList{QStringLiteral("task:確認|ファイルが見つかりません。\r\n") + tmp.path("gone.exv"),
                                    QStringLiteral("task:確認|環境設定にて開始月と締日を設定して下さい")}));
    EXPECT_TRUE(again.panel(StatusPanel::SaveTarget).isEmpty());
}

TEST_F(MainWindowTest, CloseQuestionCancelKeepsRunningButWritesTheState)
{
    MainWindow& win = start();
    drain();
    win.ld.modified = 1;
    msgs.answers = {mrCancel};
    EXPECT_FALSE(win.close());
    EXPECT_EQ(drain(), QStringList{QStringLiteral("three:データが変更されています。現在の状態を保存しますか？")});
    EXPECT_TRUE(win.isVisible());
    for (const char* f : {"/ini/zenicho5.ini", "/ini/backup.conf", "/ini/display2.dat"})
        EXPECT_TRUE(QFileInfo::exists(work + QString::fromLatin1(f))) << f;
    EXPECT_EQ(LoadWindowPos(work, "zenicho5").height, win.height());

    // Yes without a file name asks for one; cancelling it still closes, without saving.
    msgs.answers = {mrYes};
    EXPECT_TRUE(win.close());
    EXPECT_EQ(drain(), (QStringList{QStringLiteral("three:データが変更されています。現在の状態を保存しますか？"),
                                    QStringLiteral("save:Morivel5-Zenicho-ファイル (*.exv)")}));
}

TEST_F(MainWindowTest, CloseStaysOpenWhenTheSaveFails)
{
    MainWindow& win = start();
    drain();
    win.ld.modified = 1;
    win.saveTarget = tmp.path("missing-folder/year.exv");
    msgs.answers = {mrYes};
    EXPECT_FALSE(win.close());
    const QStringList shown = drain();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[1].startsWith(QStringLiteral("task:エラー|"))) << shown[1].toStdString();
    EXPECT_EQ(win.ld.modified, 1);
}

TEST_F(MainWindowTest, SaveAsksForANameThenSavesWithABackup)
{
    MainWindow& win = start();
    drain();
    const QString path = tmp.path("new.exv");
    msgs.texts = {path};
    win.action("filesave")->trigger();
    EXPECT_EQ(drain(), (QStringList{QStringLiteral("save:Morivel5-Zenicho-ファイル (*.exv)"),
                                    QStringLiteral("task:確認|") + path + Saved}));
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(win.panel(StatusPanel::SaveTarget), path);
    EXPECT_EQ(msgs.fileChoices.back().defaultSuffix, QStringLiteral("exv"));
    EXPECT_TRUE(win.action("back_1")->isEnabled());
    EXPECT_EQ(win.action("back_1")->text(), QStringLiteral("new.exv(2024/05/10 09:00:01)"));
    EXPECT_EQ(win.action("back_2")->text(), QStringLiteral("---"));

    // A second plain save goes to the same file without asking.
    win.action("filesave")->trigger();
    EXPECT_EQ(drain(), QStringList{QStringLiteral("task:確認|") + path + Saved});
    EXPECT_EQ(win.action("back_2")->text(), QStringLiteral("new.exv(2024/05/10 09:00:01)"));
}

TEST_F(MainWindowTest, OpenAsksToSaveAndGoesOnAfterACancelledSaveDialog)
{
    const QString path = yearFile();
    MainWindow& win = start();
    drain();
    win.ld.modified = 1;
    msgs.answers = {mrYes};
    msgs.texts = {QString(), path}; // the save dialog is cancelled, the open dialog picks the file
    win.action("fileopen")->trigger();
    EXPECT_EQ(drain(), (QStringList{QStringLiteral("three:データが変更されています。現在の状態を保存しますか？"),
                                    QStringLiteral("save:Morivel5-Zenicho-ファイル (*.exv)"),
                                    QStringLiteral("open:Morivel4、5-Zenicho-ファイル(*.exv);;Morivel(1～3)ファイル(*.clv)")}));
    EXPECT_EQ(win.panel(StatusPanel::SaveTarget), path);
    EXPECT_EQ(win.ld.modified, 0);
    EXPECT_EQ(win.ld.startMonth, 4);

    // Cancel in the question ends the command.
    win.ld.modified = 1;
    msgs.answers = {mrCancel};
    win.action("fileopen")->trigger();
    EXPECT_EQ(drain().size(), 1);
}

TEST_F(MainWindowTest, BackupItemLoadsTheCopyAsUnsavedData)
{
    const QString path = yearFile();
    QDir().mkpath(work + "/ini");
    backUpListSave(work, BackupList{}, path);
    MainWindow& win = start();
    win.action("filesave")->trigger();
    drain();
    const int lines = win.ld.dataLines.Count();
    win.ld.dataLines.Delete(0);
    win.ld.modified = 1;

    msgs.answers = {mrNo};
    win.action("back_1")->trigger();
    EXPECT_EQ(drain(), QStringList{QStringLiteral("task:バックアップファイルを読み込みますか？|編集中のデ－タは破棄されます。")});
    EXPECT_EQ(win.ld.dataLines.Count(), lines - 1);

    msgs.answers = {mrYes};
    win.action("back_1")->trigger();
    drain();
    EXPECT_EQ(win.ld.dataLines.Count(), lines);
    EXPECT_TRUE(win.panel(StatusPanel::SaveTarget).isEmpty());
    EXPECT_EQ(win.ld.modified, 1);
    EXPECT_EQ(win.ld.currentFile, path);

    // A copy that is gone: the message, and the open year stays as it is.
    QFile::remove(win.backups.slot[1].path);
    win.saveTarget = path;
    msgs.answers = {mrYes};
    win.action("back_1")->trigger();
    const QStringList shown = drain();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[1], QStringLiteral("task:確認|現在のインストールフォルダー\r\n") + QStringLiteral(ZENICHO_PROGRAM_DATA));
    EXPECT_EQ(win.saveTarget, path);
}

TEST_F(MainWindowTest, NewYearCommands)
{
    MainWindow& win = start();
    drain();
    win.action("new2Data")->trigger();
    EXPECT_EQ(drain(), QStringList{QStringLiteral("task:確認|環境設定にて開始月と締日を設定して下さい")});
    EXPECT_EQ(win.ld.bookTitle, QStringLiteral("おこづかい帳"));
    EXPECT_EQ(win.panel(StatusPanel::BookName), QStringLiteral("おこづかい帳"));

    win.ld.modified = 1;
    msgs.answers = {mrNo};
    win.action("new1data")->trigger();
    EXPECT_EQ(drain(), QStringList{QStringLiteral("task:") + ZenichoTitle + QStringLiteral("|編集中のデ－タは破棄されます。")});
    EXPECT_EQ(win.ld.bookMode, 2);
}

TEST_F(MainWindowTest, NextYearIsSavedAndOpened)
{
    MainWindow& win = startWithYear();

    msgs.texts = {QString()};
    win.action("makeNextData")->trigger();
    EXPECT_EQ(win.ld.fiscalYear, 2024);
    EXPECT_EQ(win.ld.dataLines.Count(), 3);
    drain();

    const QString next = tmp.path("next.exv");
    msgs.texts = {next};
    win.action("makeNextData")->trigger();
    EXPECT_EQ(drain(), (QStringList{QStringLiteral("save:現金出納帳-Zenicho5-ファイル (*.exv)"),
                                    QStringLiteral("task:確認|") + next + Saved}));
    EXPECT_EQ(win.ld.fiscalYear, 2025);
    EXPECT_EQ(win.ld.dataLines.Count(), 0);
    EXPECT_EQ(win.panel(StatusPanel::SaveTarget), next);
    EXPECT_EQ(win.bookBalanceGrid()->cellText(2), QStringLiteral("小口;予備;4,200;"));
    // May of the new year is listed, with the calendar and the year field in 2025.
    EXPECT_EQ(win.ld.currentMonth, 5);
    EXPECT_EQ(win.vs.calendarDate, QDate(2025, 5, 1));
    EXPECT_EQ(win.panel(StatusPanel::Year), QStringLiteral("2025"));
    EXPECT_EQ(win.rangeText(), QStringLiteral("2025年05月01日(木)～2025年05月31日(土)"));
}

// Making the next year replaces the open year: its unsaved entries are offered for saving first.
TEST_F(MainWindowTest, NextYearAsksToSaveUnsavedChanges)
{
    const QString question = QStringLiteral("three:データが変更されています。現在の状態を保存しますか？");
    MainWindow& win = startWithYear();
    const QString path = win.panel(StatusPanel::SaveTarget);
    win.ld.dataLines.Delete(1);
    win.ld.modified = 1;

    msgs.answers = {mrCancel};
    win.action("makeNextData")->trigger();
    EXPECT_EQ(drain(), QStringList{question});
    EXPECT_EQ(win.ld.fiscalYear, 2024);
    EXPECT_EQ(win.ld.modified, 1);

    const QString next = tmp.path("next.exv");
    msgs.answers = {mrYes};
    msgs.texts = {next};
    win.action("makeNextData")->trigger();
    EXPECT_EQ(drain(), (QStringList{question, QStringLiteral("task:確認|") + path + Saved,
                                    QStringLiteral("save:現金出納帳-Zenicho5-ファイル (*.exv)"),
                                    QStringLiteral("task:確認|") + next + Saved}));
    EXPECT_EQ(win.ld.fiscalYear, 2025);
    LedgerData old;
    LoadYearFile(old, path);
    EXPECT_EQ(old.dataLines.Count(), 2);
}

TEST_F(MainWindowTest, AllMonthsTabWithoutCategorySearchIsRefused)
{
    MainWindow& win = startWithYear();
    win.monthTabs()->setCurrentIndex(0);
    EXPECT_EQ(drain(), QStringList{QStringLiteral("task:確認|全月表示は科目検索時のみ使用できます。")});
    EXPECT_EQ(win.monthTabs()->currentIndex(), 2);
    EXPECT_EQ(win.ld.currentMonth, 5);
    // Also after the calendar was paged on and a save emptied the month field.
    win.calendar()->nextButton()->click();
    win.view.clearStatusMonth();
    win.monthTabs()->setCurrentIndex(0);
    drain();
    EXPECT_EQ(win.monthTabs()->currentIndex(), 2);
    EXPECT_EQ(win.ld.currentMonth, 5);

    // With a category from the list, all months are listed with a running net.
    win.view.setSearchKey(SearchKey::Category, QStringLiteral("消耗品費"));
    win.monthTabs()->setCurrentIndex(0);
    EXPECT_TRUE(drain().isEmpty());
    EXPECT_EQ(win.rangeText(), QStringLiteral("全期間検索"));

    // Esc clears the search and returns to the month last listed.
    win.action("searchClear")->trigger();
    EXPECT_TRUE(win.vs.categoryKey.isEmpty());
    EXPECT_EQ(win.ld.currentMonth, 5);
}

TEST_F(MainWindowTest, MonthTabsMoveTheCalendarAndTheStatusBar)
{
    MainWindow& win = startWithYear();
    win.monthTabs()->setCurrentIndex(11); // February 2025
    EXPECT_EQ(win.ld.currentMonth, 2);
    EXPECT_EQ(win.vs.calendarDate, QDate(2025, 2, 1));
    EXPECT_EQ(win.calendar()->shownDate(), QDate(2025, 2, 1));
    EXPECT_EQ(win.panel(StatusPanel::Year), QStringLiteral("2025"));
    EXPECT_EQ(win.panel(StatusPanel::SelectedMonth), QStringLiteral("2"));
    EXPECT_EQ(win.listing().rows[0].cells[2], QStringLiteral("■前月繰越"));
    win.monthTabs()->setCurrentIndex(1);
    EXPECT_EQ(win.listing().rows[0].cells[2], QStringLiteral("■前年度繰越"));
}

// The tab marks the month listed, so that clicking another month's tab always lists it.
TEST_F(MainWindowTest, MonthTabStaysOnTheMonthListed)
{
    MainWindow& win = startWithYear();
    // Paging the calendar to July, then a rebuild of May.
    win.calendar()->nextButton()->click();
    win.calendar()->nextButton()->click();
    win.action("searchClear")->trigger();
    EXPECT_EQ(win.ld.currentMonth, 5);
    EXPECT_EQ(win.monthTabs()->currentIndex(), 2);
    win.monthTabs()->setCurrentIndex(4);
    EXPECT_EQ(win.ld.currentMonth, 7);

    // April closes on the 20th: the 25th lies in May's period but April is listed.
    win.ld.periodEnd[4] = QDate(2024, 4, 20);
    win.ld.periodStart[5] = QDate(2024, 4, 21);
    emit win.calendar()->dayClicked(QDate(2024, 4, 25), false);
    EXPECT_EQ(win.ld.currentMonth, 4);
    EXPECT_EQ(win.monthTabs()->currentIndex(), 1);
    win.monthTabs()->setCurrentIndex(2);
    EXPECT_EQ(win.ld.currentMonth, 5);
}

TEST_F(MainWindowTest, CalendarClickBeforeTheYearIsPulledBack)
{
    MainWindow& win = startWithYear();
    emit win.calendar()->dayClicked(QDate(2024, 3, 15), false);
    EXPECT_EQ(drain(), (QStringList{QStringLiteral("beep:"),
                                    QStringLiteral("task:確認|年度の開始月より以前の日付は指定できません。\r\n1ファイルで1年分となります。\r\n現在の設定値:2024/04/01～2025/03/31")}));
    EXPECT_EQ(win.vs.calendarDate, QDate(2024, 4, 1));
    EXPECT_EQ(win.ld.currentMonth, 4);

    // With the date filter a day inside the year lists only that day.
    win.dateFilterBox()->setChecked(true);
    emit win.calendar()->dayClicked(QDate(2024, 5, 7), false);
    EXPECT_TRUE(drain().isEmpty());
    EXPECT_EQ(win.rangeText(), QStringLiteral("2024年05月07日(火)"));
    ASSERT_GE(win.listing().rows.size(), 1u);
    EXPECT_EQ(win.listing().rows[0].cells[1], QStringLiteral("消耗品費"));
}

TEST_F(MainWindowTest, BookSwitchAndDeletingTheCurrentBook)
{
    MainWindow& win = startWithYear();

    // Cancelling the book list leaves the current book.
    QTimer::singleShot(0, [&] { win.bookListDialog()->reject(); });
    win.chooseBook(BookSwitch::Bank);
    EXPECT_EQ(win.panel(StatusPanel::BookKind), QStringLiteral("現金"));

    QTimer::singleShot(0, [&] { win.bookListDialog()->accept(); });
    win.chooseBook(BookSwitch::Bank);
    EXPECT_EQ(win.panel(StatusPanel::BookKind), QStringLiteral("預金"));
    EXPECT_EQ(win.panel(StatusPanel::BookName), QStringLiteral("B1"));

    // A renamed current book stays the one listed, under its new name.
    ASSERT_EQ(ChangeBook(win.ld, BookKind::Bank, 0, QStringLiteral("普通預金"), TextToAmount(QStringLiteral("200000"))),
              BookEdit::Done);
    win.bookListDialog()->onBookRenamed(BookKind::Bank, QStringLiteral("B1"), QStringLiteral("普通預金"));
    EXPECT_EQ(win.panel(StatusPanel::BookName), QStringLiteral("普通預金"));
    EXPECT_EQ(win.vs.savedBookName, QStringLiteral("普通預金"));
    win.rebuildListing();
    EXPECT_EQ(win.listing().rows.back().cells[5], QStringLiteral("230,000"));

    // The lines of the deleted book go, and the view returns to the main book.
    DeleteBookLines(win.ld, BookKind::Bank, QStringLiteral("普通預金"));
    win.bookListDialog()->onBookLinesDeleted(BookKind::Bank, QStringLiteral("普通預金"));
    EXPECT_EQ(win.panel(StatusPanel::BookKind), QStringLiteral("現金"));
    EXPECT_EQ(win.ld.dataLines.Count(), 2);

    // A book deleted while all books are listed is not the one a search reset comes back to.
    QTimer::singleShot(0, [&] { win.bookListDialog()->accept(); });
    win.chooseBook(BookSwitch::Petty);
    win.chooseBook(BookSwitch::AllBooks);
    DeleteBookLines(win.ld, BookKind::Petty, QStringLiteral("予備"));
    win.bookListDialog()->onBookLinesDeleted(BookKind::Petty, QStringLiteral("予備"));
    EXPECT_EQ(win.panel(StatusPanel::BookKind), QStringLiteral("全帳簿"));
    win.action("searchClear")->trigger();
    EXPECT_EQ(win.panel(StatusPanel::BookKind), QStringLiteral("現金"));
    EXPECT_EQ(win.panel(StatusPanel::BookName), QStringLiteral("現金出納帳"));
}

// The left pane's page, the grid's selection and its scroll stay where the user left them.
TEST_F(MainWindowTest, BookSwitchAndACancelledBookListKeepWhatTheUserChose)
{
    MainWindow& win = startWithYear();
    win.leftTabs()->setCurrentIndex(1); // 各帳簿別残高
    QTimer::singleShot(0, [&] { win.bookListDialog()->accept(); });
    win.chooseBook(BookSwitch::Petty);
    EXPECT_EQ(win.panel(StatusPanel::BookKind), BookKind::Petty);
    EXPECT_EQ(win.leftTabs()->currentIndex(), 1);
    win.chooseBook(BookSwitch::Main);
    EXPECT_EQ(win.leftTabs()->currentIndex(), 1);

    win.listingGrid()->selectRow(2);
    const int row = win.listingGrid()->currentGridRow();
    ASSERT_EQ(row, 3);
    QTimer::singleShot(0, [&] { win.bookListDialog()->reject(); });
    win.chooseBook(BookSwitch::Bank);
    EXPECT_EQ(win.listingGrid()->currentGridRow(), row);
    EXPECT_EQ(win.panel(StatusPanel::BookKind), BookKind::Main);
}

// At start the keys go to the listing.
TEST_F(MainWindowTest, TheListingHasTheFocusAtStart)
{
    MainWindow& win = startWithYear();
    EXPECT_EQ(win.focusWidget(), win.listingGrid());
}

// Moving through the category list with the keyboard filters as a click does.
TEST_F(MainWindowTest, ArrowKeysInTheCategoryListFilterTheListing)
{
    // The work folder exists already, so it is not seeded: the master comes from the program folder.
    QDir().mkpath(work + "/cldata");
    QFile::copy(QStringLiteral(ZENICHO_PROGRAM_DATA) + "/cldata/kamoku1.dat", work + "/cldata/kamoku1.dat");
    MainWindow& win = startWithYear();
    QListWidget* list = win.categoryList();
    ASSERT_GT(list->count(), 4);
    // Tabbing into the list searches nothing; the first arrow key does.
    QApplication::setActiveWindow(&win);
    list->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(win.vs.categoryKey.isEmpty());
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_FALSE(win.vs.categoryKey.isEmpty());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
    EXPECT_EQ(win.vs.categoryKey, list->item(2)->text());
    QTest::keyClick(list, Qt::Key_Down);
    ASSERT_EQ(list->currentRow(), 3);
    EXPECT_EQ(win.vs.categoryKey, QStringLiteral("消耗品費"));
    ASSERT_EQ(win.listing().rows.size(), 2u); // the May entry and the total
    EXPECT_EQ(win.listing().rows[0].cells[2], QStringLiteral("摘要"));
    EXPECT_EQ(win.listing().rows[1].cells[2], QStringLiteral("【合  計】"));

    // A reset deselects the list; a click on the same category searches again.
    win.action("searchClear")->trigger();
    EXPECT_TRUE(win.vs.categoryKey.isEmpty());
    EXPECT_EQ(list->currentRow(), -1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(3)).center());
    EXPECT_EQ(win.vs.categoryKey, QStringLiteral("消耗品費"));
}

TEST_F(MainWindowTest, DateRecalculationMarksRetaggedLinesAsChanged)
{
    MainWindow& win = startWithYear();
    win.action("kingakuAgain")->trigger();
    win.action("dateAgain")->trigger();
    EXPECT_EQ(win.ld.modified, 0);
    // May closes on the 8th: the entry of the 9th now belongs to June.
    win.ld.periodEnd[5] = QDate(2024, 5, 8);
    win.ld.periodStart[6] = QDate(2024, 5, 9);
    win.action("dateAgain")->trigger();
    EXPECT_EQ(win.ld.modified, 1);
    EXPECT_TRUE(win.ld.dataLines[2].startsWith(QStringLiteral("d06=")));
}

TEST_F(MainWindowTest, LayoutIsSavedOnRequestAndHidesTheIndexColumn)
{
    MainWindow& win = start();
    drain();
    win.listingGrid()->setColumnWidthAt(2, 300);
    win.action("mdisplay_write")->trigger();
    EXPECT_EQ(drain(), QStringList{QStringLiteral("task:確認|ディスプレイのレイアウトを保存しました。")});
    w.reset();

    LightStringList display;
    display.LoadFromFile(work + "/config/display.dat");
    const int i = display.IndexOf(QStringLiteral("[list_colwidths[7]]=0"));
    ASSERT_GE(i, 0);
    display.Put(i, QStringLiteral("[list_colwidths[7]]=80"));
    display.SaveToFile(work + "/config/display.dat");

    MainWindow& again = start();
    EXPECT_EQ(again.listingGrid()->columnWidthAt(2), 300);
    EXPECT_EQ(again.listingGrid()->columnWidthAt(7), 0);
}

// The listing's row commands: refusals word for word, a move within a day, the first and last row.
TEST_F(MainWindowTest, RowCommandsOnTheListing)
{
    MainWindow& win = startWithYear();
    win.monthTabs()->setCurrentIndex(1); // April: carry, the transfer to B1 on the 2nd, total, carry
    drain();
    win.listingGrid()->selectGridRow(1);
    win.action("dataedit")->trigger();
    EXPECT_EQ(drain(), QStringList{QStringLiteral("task:確認してください。|修正するデータを選択してください。")});
    win.action("N38")->trigger();
    EXPECT_EQ(drain(), QStringList{QStringLiteral("task:確認してください。|このデ－タは下に移動する事はできません。")});
    win.action("MoveDown")->trigger();
    EXPECT_EQ(win.listingGrid()->currentGridRow(), 3); // the total row, above □次月繰越
    win.action("moveTop")->trigger();
    EXPECT_EQ(win.listingGrid()->currentGridRow(), 1);

    // In bank book B1 the transfer from the cash book is changed only where it was entered.
    QTimer::singleShot(0, [&] { win.bookListDialog()->accept(); });
    win.chooseBook(BookSwitch::Bank);
    win.listingGrid()->selectGridRow(2);
    win.action("N39")->trigger();
    EXPECT_EQ(drain(), QStringList{QStringLiteral("task:確認してください。|転記データです。元帳簿で修正してください。")});

    // No input in the all-books view.
    win.allBooksBox()->setChecked(true);
    win.action("datainput")->trigger();
    EXPECT_EQ(drain(), QStringList{QStringLiteral("task:確認|「全帳簿から検索」が指定されているため、入力・修正はできません。")});
}

// The all-books view shows a transfer with the balance of the book that posted it, whichever book was
// shown before; and a save writes the same bytes from every view.
TEST_F(MainWindowTest, TheAllBooksViewShowsEachLineWithItsOwnBooksBalanceAndEveryViewSavesTheSame)
{
    MainWindow& win = startWithYear();
    const QString path = tmp.path("year.exv");
    win.action("filesave")->trigger();
    drain();
    const QByteArray savedFromMainBook = tmp.read(path);

    QTimer::singleShot(0, [&] { win.bookListDialog()->accept(); });
    win.chooseBook(BookSwitch::Bank);
    win.allBooksBox()->setChecked(true);
    win.monthTabs()->setCurrentIndex(1); // April
    drain();
    // The cash book's transfer of 30,000 to B1 on 04/02: the cash book's 100,000 - 30,000, not B1's 230,000.
    const std::vector<ListingRow>& rows = win.listing().rows;
    const auto transfer = std::find_if(rows.begin(), rows.end(), [](const ListingRow& r) { return r.lineIndex == 0; });
    ASSERT_NE(transfer, rows.end());
    EXPECT_EQ(transfer->cells[5], QStringLiteral("70,000"));
    if (qEnvironmentVariableIsSet("ZENICHO_GRAB"))
        win.grab().save(qEnvironmentVariable("ZENICHO_GRAB"));

    win.action("filesave")->trigger();
    drain();
    EXPECT_EQ(tmp.read(path), savedFromMainBook);
}

TEST_F(MainWindowTest, MovingARowDownWithinItsDayIsSavedWithTheYear)
{
    MainWindow& win = startWithYear();
    win.ld.dataLines.Add(Entry("2024/05/09", "0", "50", BookKind::Main, CashBookTitle, {}, {}, "雑費"));
    win.ld.modified = 0;
    win.rebuildListing();
    // May: row 1 carry, 2 the 7th, 3 and 4 the 9th (the petty-cash line in between is not listed).
    ASSERT_EQ(win.listing().rows[2].cells[1], QStringLiteral("雑費"));
    win.listingGrid()->selectGridRow(2);
    win.action("N38")->trigger();
    EXPECT_EQ(drain(), QStringList{QStringLiteral("task:確認してください。|このデ－タは下に移動する事はできません。")});
    EXPECT_EQ(win.ld.modified, 0);

    win.ld.dataLines.Insert(1, Entry("2024/05/07", "0", "10", BookKind::Main, CashBookTitle, {}, {}, "通信費"));
    win.rebuildListing();
    win.listingGrid()->selectGridRow(2);
    win.action("N38")->trigger();
    EXPECT_TRUE(drain().isEmpty());
    EXPECT_EQ(win.listing().rows[1].cells[1], QStringLiteral("消耗品費"));
    EXPECT_EQ(win.listing().rows[1].cells[0], QStringLiteral("05月07日(火)"));
    EXPECT_EQ(win.listing().rows[2].cells[1], QStringLiteral("通信費"));
    EXPECT_EQ(win.ld.modified, 1);
    // The selection stays on the moved entry.
    EXPECT_EQ(win.listingGrid()->currentGridRow(), 3);
}

// A search in force is named beside the listing's title, and its category stays marked in the list,
// whichever command set it; a reset takes both away.
TEST_F(MainWindowTest, TheSearchKeysInForceAreShownBesideTheTitle)
{
    QDir().mkpath(work + "/cldata");
    QFile::copy(QStringLiteral(ZENICHO_PROGRAM_DATA) + "/cldata/kamoku1.dat", work + "/cldata/kamoku1.dat");
    MainWindow& win = startWithYear();
    ASSERT_GT(win.categoryList()->count(), 2);
    const QString category = win.categoryList()->item(2)->text();
    QLabel* title = win.findChild<QLabel*>(QStringLiteral("Panel8"));
    ASSERT_TRUE(title);
    EXPECT_FALSE(title->text().contains(QStringLiteral("検索中")));

    // As the category dialog's search does it: through the view, not the list.
    win.view.setSearchKey(SearchKey::Category, category);
    win.view.setSearchKey(SearchKey::Description, QStringLiteral("タクシー"));
    win.view.setSearchKey(SearchKey::Expense, QStringLiteral("1000"));
    win.rebuildListing();
    EXPECT_TRUE(title->text().endsWith(QStringLiteral("検索中: 科目=%1 摘要=タクシー 支出=1000").arg(category)))
        << title->text().toStdString();
    ASSERT_TRUE(win.categoryList()->currentItem());
    EXPECT_EQ(win.categoryList()->currentItem()->text(), category);
    EXPECT_TRUE(win.categoryList()->currentItem()->isSelected());

    win.view.resetSearch(SearchReset::Everything);
    win.rebuildListing();
    EXPECT_FALSE(title->text().contains(QStringLiteral("検索中")));
    EXPECT_EQ(win.categoryList()->currentItem(), nullptr);
}

// F5 stores an entry through the dialog: the listing, the month and the calendar follow it.
TEST_F(MainWindowTest, DataInputStoresAnEntryAndListsItsMonth)
{
    QDir().mkpath(work + "/cldata");
    QFile::copy(QStringLiteral(ZENICHO_PROGRAM_DATA) + "/cldata/kamoku1.dat", work + "/cldata/kamoku1.dat");
    MainWindow& win = startWithYear();
    win.view.setSearchKey(SearchKey::Description, QStringLiteral("x")); // F5 resets the searches first
    QTimer::singleShot(0, [&] {
        EntryDialog* dlg = win.entryDialog();
        QListWidget* list = dlg->categoryList();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(3)).center());
        // "<<" makes 1 April the entry date: before the first line of the year.
        QTest::mouseClick(dlg->calendar()->previousButton(), Qt::LeftButton);
        dlg->descriptionEdit()->setText(QStringLiteral("コピー用紙")); // as the input method commits it
        QTest::keyClicks(dlg->expenseEdit(), QStringLiteral("800"));
        QTest::keyClick(dlg->expenseEdit(), Qt::Key_Return);
        dlg->reject();
    });
    win.action("datainput")->trigger();
    EXPECT_TRUE(drain().isEmpty());
    ASSERT_EQ(win.ld.dataLines.Count(), 4);
    EXPECT_EQ(win.ld.dataLines[0], QStringLiteral("d04=,2024/04/01,3,消耗品費,コピー用紙,0,800,99200,現金,現金出納帳,現金,現金出納帳,"));
    EXPECT_EQ(win.ld.modified, 1);
    EXPECT_TRUE(win.vs.descriptionKey.isEmpty());
    // April is listed, the calendar on the entry's day.
    EXPECT_EQ(win.ld.currentMonth, 4);
    EXPECT_EQ(win.vs.calendarDate, QDate(2024, 4, 1));
    EXPECT_EQ(win.calendar()->shownDate(), QDate(2024, 4, 1));
    EXPECT_EQ(win.monthTabs()->currentIndex(), 1);
    ASSERT_GE(win.listing().rows.size(), 3u);
    EXPECT_EQ(win.listing().rows[1].cells[2], QStringLiteral("コピー用紙"));
    EXPECT_EQ(win.listing().rows[1].cells[5], QStringLiteral("99,200")); // 100,000 - 800
    EXPECT_EQ(win.listing().rows[2].cells[5], QStringLiteral("69,200")); // then the transfer of 30,000
}

// The category dialog in search mode picks the search key; cancelled, it unticks the date filter.
TEST_F(MainWindowTest, CategorySearchThroughTheCategoryDialog)
{
    QDir().mkpath(work + "/cldata");
    QFile::copy(QStringLiteral(ZENICHO_PROGRAM_DATA) + "/cldata/kamoku1.dat", work + "/cldata/kamoku1.dat");
    MainWindow& win = startWithYear();
    const auto onDialog = [](const std::function<void(CategoryDialog*)>& act) {
        QTimer::singleShot(0, [act] { act(qobject_cast<CategoryDialog*>(QApplication::activeModalWidget())); });
    };
    win.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&win));
    onDialog([](CategoryDialog* dlg) {
        ASSERT_NE(dlg, nullptr);
        const QRect cell = dlg->grid()->CellRect(1, 4); // data column 1, row 4: 消耗品費
        QTest::mouseDClick(dlg->grid()->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    });
    QTest::keyClick(&win, Qt::Key_R, Qt::ControlModifier); // "科目検索"
    EXPECT_EQ(win.vs.categoryKey, QStringLiteral("消耗品費"));
    EXPECT_EQ(win.listing().rows.size(), 2u); // the entry of 7 May and the total
    EXPECT_EQ(win.listing().rows[1].cells[2], QStringLiteral("【合  計】"));

    win.dateFilterBox()->setChecked(true);
    onDialog([](CategoryDialog* dlg) { dlg->reject(); });
    win.action("searchKamoku")->trigger();
    EXPECT_FALSE(win.dateFilterBox()->isChecked());
    EXPECT_EQ(win.vs.categoryKey, QStringLiteral("消耗品費"));
}

// The command page "月別一覧表" shows the summary of all books and rests the edit menu; the ledger's
// command page brings the listing and the menu back.
TEST_F(MainWindowTest, MonthlyCommandPageShowsTheSummaryAndTheGraph)
{
    MainWindow& win = startWithYear();
    win.menuPages()->setCurrentIndex(2);
    EXPECT_TRUE(drain().isEmpty());
    auto* pages = win.findChild<QStackedWidget*>(QStringLiteral("PageControl1"));
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->currentIndex(), 1);
    EXPECT_FALSE(win.editMenu()->isEnabled());
    EXPECT_FALSE(win.findChild<QStackedWidget*>(QStringLiteral("PageControl2"))->isVisible());
    win.action("graph")->trigger();
    EXPECT_EQ(pages->currentIndex(), 3);
    win.menuPages()->setCurrentIndex(1);
    EXPECT_EQ(pages->currentIndex(), 0);
    EXPECT_TRUE(win.editMenu()->isEnabled());
    // The left pane keeps its width: the graph's fixed drawing scrolls.
    EXPECT_GT(win.splitter()->sizes().value(0), 100);
}

// "CSVファイルへ出力": the option dialog, the file, the message; the file holds the listed book's lines.
TEST_F(MainWindowTest, CsvExportWritesTheFileChosen)
{
    MainWindow& win = startWithYear();
    const QString out = tmp.path("out.csv");
    msgs.texts = {out};
    QTimer::singleShot(0, [] {
        QWidget* dlg = QApplication::activeModalWidget();
        ASSERT_NE(dlg, nullptr);
        dlg->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
    });
    win.action("csvfileOut")->trigger();
    EXPECT_EQ(drain().last(), QStringLiteral("task:確認|CSVファイルへ出力しました。"));
    LightStringList lines;
    lines.LoadFromFile(out);
    ASSERT_EQ(lines.Count(), 3); // the title line and the two lines of the main book
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("現金,現金出納帳,現金,現金出納帳,2024/05/07,消耗品費,")));
}

// "[left_panel_width]" belongs to a panel the window does not have: it goes back to the file as read,
// while "[PageControl2]" follows the left pane.
TEST_F(MainWindowTest, LeftPanelWidthAndPageControlWidthAreSeparateValues)
{
    QDir().mkpath(work + "/config");
    LightStringList file;
    file.Add(QStringLiteral("[left_panel_width]=123"));
    file.Add(QStringLiteral("[PageControl2]=300"));
    file.SaveToFile(work + "/config/display.dat");
    MainWindow& win = start();
    drain();
    EXPECT_EQ(win.splitter()->sizes().value(0), 300);
    win.action("mdisplay_write")->trigger();
    drain();
    DisplayLayout written;
    ASSERT_TRUE(ReadDisplayLayout(work + "/config/display.dat", written));
    EXPECT_EQ(written.leftPanelWidth, 123);
    EXPECT_EQ(written.leftPagesWidth, 300);
}

// Drags the divider between the left pane and the listing to `x` of the splitter.
void DragDivider(QSplitter* splitter, int x)
{
    QSplitterHandle* handle = splitter->handle(1);
    const QPoint from = handle->rect().center();
    const QPoint to = splitter->mapToGlobal(QPoint(x, handle->mapTo(splitter, from).y()));
    QTest::mousePress(handle, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(handle->mapFromGlobal(to)), QPointF(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(handle, &move);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, handle->mapFromGlobal(to));
}

// The left pane takes any width the user drags it to; dragged away it keeps one pixel to be dragged back by.
TEST_F(MainWindowTest, LeftPaneFollowsTheDividerDownToOnePixel)
{
    MainWindow& win = start();
    drain();
    DragDivider(win.splitter(), 100);
    EXPECT_NEAR(win.splitter()->sizes().value(0), 100, 2);
    DragDivider(win.splitter(), 0);
    EXPECT_EQ(win.splitter()->sizes().value(0), 1);
}

} // namespace

namespace {

TEST_F(MainWindowTest, SearchCommandsAskAndShowTheirKeys)
{
    MainWindow& win = startWithYear();
    win.action("searchPreview")->trigger();
    EXPECT_EQ(drain(), QStringList{QStringLiteral("task:確認|現在の検索条件は下記です。\r\n") + QString(52, u'-')
                                   + QStringLiteral("\r\n科  目:\r\n摘  要:\r\n収入金額:\r\n支出金額:")});

    // The selected entry offers its description; OK searches with what was typed.
    win.listingGrid()->selectRow(1);
    msgs.texts = {QStringLiteral("消耗")};
    win.action("searchItem")->trigger();
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.shown[0].main, QStringLiteral("摘要を入力してください。"));
    EXPECT_EQ(msgs.shown[0].detail, QStringLiteral("摘要"));
    EXPECT_EQ(win.vs.descriptionKey, QStringLiteral("消耗"));
    EXPECT_EQ(win.listing().rows.size(), 0u);
    EXPECT_TRUE(win.listing().endMarker);
    drain();

    msgs.texts = {QStringLiteral("1200")};
    win.action("searchOutcome")->trigger();
    EXPECT_EQ(win.vs.expenseKey, QStringLiteral("1200"));
    // Cancelling the description search ends it and the category search, and lists May again.
    win.action("cancelItem")->trigger();
    EXPECT_TRUE(win.vs.descriptionKey.isEmpty());
    EXPECT_EQ(win.vs.expenseKey, QStringLiteral("1200"));
    EXPECT_EQ(win.listing().rows.size(), 1u + 1u); // the 1,200 entry and the total row
    win.action("searchClear")->trigger();
    EXPECT_EQ(win.listing().rows.size(), 4u);
}

} // namespace

// Open and save dialogs start beside the open year's file, not in the program's working folder.
TEST_F(MainWindowTest, FileDialogsStartBesideTheOpenYear)
{
    MainWindow& win = startWithYear();
    const QString folder = QFileInfo(tmp.path("year.exv")).absolutePath();
    win.openYearFile();
    win.saveYearFileAs();
    ASSERT_EQ(msgs.fileChoices.size(), 2u);
    EXPECT_EQ(msgs.fileChoices[0].directory, folder);
    EXPECT_EQ(msgs.fileChoices[1].directory, folder);
}

// The calculator is looked for beside the running programs: in an installed tree the program folder
// (share/zenicho5) holds none.
TEST_F(MainWindowTest, TheCalculatorIsFoundBesideThePrograms)
{
    for (const bool installed : {true, false}) {
        AppEnvironment e = env();
        e.executableFolder = tmp.path(installed ? "bin" : "empty");
        QDir().mkpath(e.executableFolder);
        if (installed) {
            tmp.write("bin/tallycoin", "#!/bin/sh\n");
            QFile::setPermissions(tmp.path("bin/tallycoin"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        w = std::make_unique<MainWindow>(e);
        EXPECT_EQ(w->action(QStringLiteral("cashcalcExec"))->isEnabled(), installed);
        w.reset();
    }
}
