// The view commands of the main window: the listing, months, books, the calendar and the searches.
#include "app/Uledvue.h"

#include "common/Errors.h"
#include "common/Messages.h"
#include "components/Gradpan.h"
#include "ledger/Books.h"
#include "ledger/LineFields.h"
#include "ledger/Recalc.h"
#include "views/widgets/BookGrids.h"
#include "views/widgets/CalendarWidget.h"
#include "views/widgets/ListingGrid.h"
#include "views/widgets/NotesDialogs.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QSignalBlocker>
#include <QTabBar>

void Tfledvue::datadisp3()
{
    try {
        m_listing = ::datadisp3(ld, vs);
    } catch (const AppError& e) {
        ShowError(e);
        return;
    }
    m_notesGrid->setRows(m_listing.books);
    m_editMenu->setEnabled(true);
    setPanel(4, QString());
    m_panel8->setText(m_listing.title);
    m_searchrange->setText(m_listing.range);
    // The tab names the month listed, not the period of the selected day: that day may be one paged
    // to on the calendar or lie past its month's closing day, and the listed month's tab could then
    // not be clicked to list it.
    if (ld.currentMonth != 13)
        ShowMonthTab(ld.currentMonth);
    m_grid->setListing(m_listing);
}

void Tfledvue::RebuildMonthTabs()
{
    ld.RebuildMonthOrder();
    const QSignalBlocker block(m_monthTabs);
    while (m_monthTabs->count() > 0)
        m_monthTabs->removeTab(0);
    m_monthTabs->addTab(QStringLiteral("ALL"));
    int todayTab = 1;
    const int todayMonth = m_env.today().month();
    for (int k = 1; k <= 12; ++k) {
        const int m = ld.monthOrder[static_cast<size_t>(k)];
        m_monthTabs->addTab(QStringLiteral("%1月").arg(m));
        if (m == todayMonth)
            todayTab = k;
    }
    m_monthTabs->setCurrentIndex(todayTab);
}

void Tfledvue::selectMonthTab(int fiscalOrdinal)
{
    if (fiscalOrdinal < 0)
        return;
    if (m_monthTabs->currentIndex() == fiscalOrdinal)
        OnMonthTab(fiscalOrdinal);
    else
        m_monthTabs->setCurrentIndex(fiscalOrdinal);
}

int Tfledvue::MonthTabOf(int calendarMonth) const
{
    for (int k = 1; k <= 12; ++k)
        if (ld.monthOrder[static_cast<size_t>(k)] == calendarMonth)
            return k;
    return -1;
}

void Tfledvue::ShowMonthTab(int calendarMonth)
{
    const int k = MonthTabOf(calendarMonth);
    if (k < 0)
        return;
    const QSignalBlocker block(m_monthTabs);
    m_monthTabs->setCurrentIndex(k);
}

void Tfledvue::OnMonthTab(int index)
{
    if (index < 0)
        return;
    if (index == 0) {
        monthread(13);
        return;
    }
    const int m = ld.monthOrder[static_cast<size_t>(index)];
    clview(ld.periodStart[static_cast<size_t>(m)]);
    monthread(m);
}

void Tfledvue::monthread(int mr)
{
    if (mr == 0)
        mr = 13;
    if (mr == 13 && vs.kamokuKey.isEmpty()) {
        InfoMessage(QStringLiteral("確認"), QStringLiteral("全月表示は科目検索時のみ使用できます。"));
        // The month listed before stays: the status field may name a month paged to on the calendar,
        // or nothing after a save.
        mr = vs.lastMonth >= 1 && vs.lastMonth <= 12 ? vs.lastMonth : 1;
        ShowMonthTab(mr);
    }
    if (mr == 13)
        m_panel8->setText(ld.bookMode == 1 ? QStringLiteral("出納帳:") : QStringLiteral("おこづかい帳:"));
    ld.currentMonth = mr;
    setPanel(2, QString::number(mr));
    datadisp3();
    if (mr != 13 && !vs.dateFilter) {
        const QDate start = ld.periodStart[static_cast<size_t>(mr)];
        clview(start);
        const int year = mr < ld.startMonth ? ld.fiscalYear + 1 : ld.fiscalYear;
        vs.calendarDate = QDate(year, start.isValid() ? start.month() : mr, 1);
        // The drawing names the period's first month; the field keeps the month listed.
        setPanel(2, QString::number(mr));
    }
    m_grid->scrollToTop();
    setPanel(6, QString::number(mr < ld.startMonth ? ld.fiscalYear + 1 : ld.fiscalYear));
    setPanel(7, QString::number(mr));
}

void Tfledvue::SetBookPanels(const QString& kind, const QString& name)
{
    vs.noteKind = kind;
    vs.noteName = name;
    setPanel(0, kind);
    setPanel(1, name);
}

void Tfledvue::SetTitleBarPicture(int n)
{
    QPixmap& picture = m_barPictures[static_cast<size_t>(n - 1)];
    if (picture.isNull())
        picture.load(m_env.programFolder + QStringLiteral("/images/bar%1.bmp").arg(n));
    if (picture.isNull()) {
        m_titleBar->SetBackGroundEffect(bdRight);
        return;
    }
    m_titleBar->SetBitmap(picture);
    m_titleBar->SetBackGroundEffect(bdStretchImage);
}

void Tfledvue::notes_change(int rd)
{
    if (rd == 1) {
        SetBookPanels(BookKind::Main, ld.bookTitle);
        vs.savedNoteKind = vs.noteKind;
        vs.savedNoteName = vs.noteName;
        SetTitleBarPicture(1);
    } else if (rd == 2 || rd == 3) {
        const QString kind = rd == 2 ? BookKind::Petty : BookKind::Bank;
        m_notesSelect->setKind(kind, rd == 2 ? QStringLiteral("小口現金帳簿選択") : QStringLiteral("預金帳簿選択"));
        m_notesSelect->exec();
        const int choice = m_notesSelect->choice();
        const std::vector<BookEntry> books = BooksOfKind(ld, kind);
        if (choice < 0 || choice >= static_cast<int>(books.size())) {
            // The dialog may have changed the book list: the balances follow, the book does not.
            datadisp3();
            return;
        }
        SetBookPanels(kind, books[static_cast<size_t>(choice)].name);
        vs.savedNoteKind = vs.noteKind;
        vs.savedNoteName = vs.noteName;
        SetTitleBarPicture(rd);
    } else {
        const QSignalBlocker block(m_checkBox4);
        m_checkBox4->setChecked(true);
        vs.allBooks = true;
        SetBookPanels(BookKind::All, BookKind::All);
        SetTitleBarPicture(1);
    }
    try {
        TOTALCHECK(ld, 0, vs.noteKind, vs.noteName);
    } catch (const AppError& e) {
        ShowError(e);
    }
    datadisp3();
    ShowLedgerPages();
}

void Tfledvue::clview(const QDate& date)
{
    m_calendar->showDate(date);
    vs.calendarDate = date;
    setPanel(2, QString::number(date.month()));
}

void Tfledvue::OnDayClicked(const QDate& date, bool shift)
{
    if (shift) {
        try {
            sdateset(sdayLIST, QString::number(m_calendar->shownDate().month()), QString::number(date.day()),
                     holidayFile());
        } catch (const AppError& e) {
            ShowError(e);
        }
    }
    clview(date);
    const DayClick check = CheckFiscalDay(ld, vs.calendarDate);
    vs.calendarDate = check.calendarDate;
    if (check.refused) {
        Beep();
        InfoMessage(QStringLiteral("確認"), check.notice);
    }
    ld.currentMonth = vs.calendarDate.month();
    datadisp3();
}

void Tfledvue::OnTodayClicked()
{
    const QDate today = m_env.today();
    clview(today);
    ld.currentMonth = today.month();
    datadisp3();
}

void Tfledvue::ResetSearch(int kind)
{
    switch (kind) {
    case 1: vs.tekiyouKey.clear(); break;
    case 3: vs.incomeKey.clear(); break;
    case 4: vs.expenseKey.clear(); break;
    case 2: break;
    default:
        vs.tekiyouKey.clear();
        vs.incomeKey.clear();
        vs.expenseKey.clear();
        break;
    }
    // Every cancel also ends the category search.
    vs.kamokuKey.clear();
    m_categories->clearSelection();
    m_categories->setCurrentRow(-1);
    {
        const QSignalBlocker b3(m_checkBox3);
        const QSignalBlocker b4(m_checkBox4);
        m_checkBox3->setChecked(false);
        m_checkBox4->setChecked(false);
    }
    vs.dateFilter = false;
    vs.allBooks = false;
    SetBookPanels(vs.savedNoteKind, vs.savedNoteName);
    ld.currentMonth = vs.lastMonth;
    ShowMonthTab(vs.lastMonth);
    datadisp3();
}

void Tfledvue::target_NotesExecute()
{
    if (m_checkBox4->isChecked()) {
        notes_change(0);
        return;
    }
    vs.allBooks = false;
    SetBookPanels(vs.savedNoteKind, vs.savedNoteName);
    try {
        TOTALCHECK(ld, 0, vs.noteKind, vs.noteName);
    } catch (const AppError& e) {
        ShowError(e);
    }
    datadisp3();
}

void Tfledvue::searchItemExecute()
{
    const int line = m_grid->selectedLineIndex();
    if (line >= 0 && line < ld.dataLines.Count()) {
        LineFields f;
        SplitLine(ld.dataLines[line], f);
        vs.tekiyouKey = f[F_Tekiyou].toString();
    }
    AskSearchKey(QStringLiteral("摘要を入力してください。"), vs.tekiyouKey);
}

bool Tfledvue::AskSearchKey(const QString& prompt, QString& key)
{
    QString text = key;
    if (!InputBox(windowTitle(), prompt, text))
        return false;
    key = text;
    datadisp3();
    return true;
}

void Tfledvue::searchIncomeExecute() { AskSearchKey(QStringLiteral("収入金額を入力してください。"), vs.incomeKey); }

void Tfledvue::searchOutcomeExecute() { AskSearchKey(QStringLiteral("支出金額を入力してください。"), vs.expenseKey); }

void Tfledvue::searchPreviewExecute()
{
    const QString br = QStringLiteral("\r\n");
    InfoMessage(QStringLiteral("確認"), QStringLiteral("現在の検索条件は下記です。") + br + QString(52, u'-') + br
                                          + QStringLiteral("科  目:") + vs.kamokuKey + br
                                          + QStringLiteral("摘  要:") + vs.tekiyouKey + br
                                          + QStringLiteral("収入金額:") + vs.incomeKey + br
                                          + QStringLiteral("支出金額:") + vs.expenseKey);
}
