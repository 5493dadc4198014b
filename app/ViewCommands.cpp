// The view commands of the main window: months, books, the calendar and the searches. Each gathers
// its input, hands it to the view controller and shows the outcome.
#include "app/MainWindow.h"

#include "common/Errors.h"
#include "common/Messages.h"
#include "common/WorkPaths.h"
#include "ledger/Books.h"
#include "ledger/LineFields.h"
#include "views/widgets/CalendarWidget.h"
#include "views/widgets/ListingGrid.h"
#include "views/widgets/BookDialogs.h"

#include <QCheckBox>
#include <QListWidget>
#include <QTabBar>

void MainWindow::ConnectViews()
{
    connect(m_monthTabs, &QTabBar::currentChanged, this, &MainWindow::selectMonthTab);
    // A click, or the arrow keys moving the selection, filters by the category. Focus alone (Tab into
    // the list) makes the first item current without selecting it: that is no search.
    connect(m_categories, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (item && item->isSelected())
            OnCategoryChosen(item->text());
    });
    connect(m_categories, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (item->text() != vs.categoryKey)
            OnCategoryChosen(item->text());
    });
    connect(m_calendar, &CalendarWidget::dayClicked, this, &MainWindow::OnDayClicked);
    connect(m_calendar, &CalendarWidget::todayClicked, this, &MainWindow::OnTodayClicked);
    connect(m_calendar, &CalendarWidget::monthChanged, this, [this](const QDate& shown) {
        view.calendarPaged(shown);
        showViewState();
    });
    // The boxes are read at the next listing.
    connect(m_dateFilterCheck, &QCheckBox::toggled, this, [this](bool on) { view.setDateFilter(on); });
    connect(m_allBooksCheck, &QCheckBox::toggled, this, [this](bool on) { view.setAllBooks(on); });
}

void MainWindow::OnCategoryChosen(const QString& category)
{
    RunCommand([&] {
        view.setSearchKey(SearchKey::Category, category);
        rebuildListing();
    });
}

void MainWindow::selectMonthTab(int tab)
{
    if (tab < 0)
        return;
    RunCommand([&] { ShowStep(view.selectTab(tab)); });
    m_grid->scrollToTop();
}

void MainWindow::chooseBook(BookSwitch which)
{
    if (which == BookSwitch::Petty || which == BookSwitch::Bank) {
        const QString kind = which == BookSwitch::Petty ? BookKind::Petty : BookKind::Bank;
        m_bookListDialog->setKind(kind, which == BookSwitch::Petty ? QStringLiteral("小口現金帳簿選択")
                                                                 : QStringLiteral("預金帳簿選択"));
        m_bookListDialog->exec();
        const int choice = m_bookListDialog->choice();
        const std::vector<BookEntry> books = BooksOfKind(ld, kind);
        // No choice changes nothing; changes of the book list were shown as they were made.
        if (choice < 0 || choice >= static_cast<int>(books.size()))
            return;
        view.switchBook(which, books[static_cast<size_t>(choice)].name);
    } else {
        view.switchBook(which);
    }
    rebuildListing();
    ShowLedgerPages();
}

void MainWindow::OnDayClicked(const QDate& date, bool shift)
{
    RunCommand([&] {
        if (shift) {
            try {
                sdateset(sdayLIST, QString::number(m_calendar->shownDate().month()), QString::number(date.day()),
                         WorkPaths::Holidays(m_env.workFolder));
            } catch (const AppError& e) {
                ShowError(e);
            }
        }
        const ViewStep step = view.clickDay(date);
        // The calendar redraws the day, which also shows a holiday just set.
        m_calendar->showDate(vs.calendarShown);
        ShowStep(step);
    });
}

void MainWindow::OnTodayClicked()
{
    RunCommand([&] {
        view.clickToday(m_env.today());
        rebuildListing();
    });
}

void MainWindow::ResetSearch(SearchReset kind)
{
    view.resetSearch(kind);
    rebuildListing();
}

void MainWindow::applyAllBooksChoice()
{
    view.applyAllBooks();
    rebuildListing();
    if (vs.allBooks)
        ShowLedgerPages();
}

void MainWindow::searchDescription()
{
    // The selected entry's description is offered, and kept even when the question is cancelled.
    const int line = m_grid->selectedLineIndex();
    if (line >= 0 && line < ld.dataLines.Count()) {
        LineFields f;
        SplitLine(ld.dataLines[line], f);
        view.setSearchKey(SearchKey::Description, f[F_Description].toString());
    }
    AskSearchKey(SearchKey::Description, QStringLiteral("摘要を入力してください。"), vs.descriptionKey);
}

bool MainWindow::AskSearchKey(SearchKey key, const QString& prompt, const QString& initial)
{
    QString text = initial;
    if (!InputBox(windowTitle(), prompt, text))
        return false;
    view.setSearchKey(key, text);
    rebuildListing();
    return true;
}

void MainWindow::searchIncome()
{
    AskSearchKey(SearchKey::Income, QStringLiteral("収入金額を入力してください。"), vs.incomeKey);
}

void MainWindow::searchExpense()
{
    AskSearchKey(SearchKey::Expense, QStringLiteral("支出金額を入力してください。"), vs.expenseKey);
}

void MainWindow::showSearchConditions()
{
    const QString br = QStringLiteral("\r\n");
    InfoMessage(QStringLiteral("確認"), QStringLiteral("現在の検索条件は下記です。") + br + QString(52, u'-') + br
                                          + QStringLiteral("科  目:") + vs.categoryKey + br
                                          + QStringLiteral("摘  要:") + vs.descriptionKey + br
                                          + QStringLiteral("収入金額:") + vs.incomeKey + br
                                          + QStringLiteral("支出金額:") + vs.expenseKey);
}
