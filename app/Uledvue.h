// The main window Tfledvue: owns the open year, the view state and the settings for the life of the
// process, composes the pages of the views and forwards every command to the code that does it.
#pragma once

#include "app/LayoutFiles.h"
#include "app/StartupSettings.h"
#include "ledger/Backups.h"
#include "ledger/LedgerData.h"
#include "views/logic/CalendarModel.h"
#include "views/logic/Listing.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QMainWindow>
#include <QPixmap>
#include <array>
#include <functional>

class BookBalanceGrid;
class CalendarWidget;
class ListingGrid;
class QAction;
class QCheckBox;
class QLabel;
class QListWidget;
class QMenu;
class QSplitter;
class QStackedWidget;
class QTabBar;
class QTabWidget;
class TGradPan;
class Tfnotes_select;
class AppError;

// Where the window finds its folders and the time; tests give their own.
struct AppEnvironment {
    QString workFolder;
    QString programFolder;
    std::function<QDate()> today = [] { return QDate::currentDate(); };
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
};

class Tfledvue : public QMainWindow {
    Q_OBJECT
public:
    explicit Tfledvue(AppEnvironment env, QWidget* parent = nullptr);
    ~Tfledvue() override;

    LedgerData ld;
    ViewState vs;
    BackupList backups;
    HolidayList sdayLIST;
    StartupSettings settings;
    DisplayLayout display;
    MonthlyLayout monthlyLayout;

    const AppEnvironment& env() const { return m_env; }
    QString settingsFile() const;
    QString holidayFile() const;

    // A command by its name ("fileopen", "back_3" …).
    QAction* action(const QString& name) const;
    // Status-bar field texts, panel 0..7.
    QString panel(int index) const;
    void setPanel(int index, const QString& text);

    // The first showing: settings, start file or a new year, layout, holidays, the listing. Runs once,
    // just after the window is first shown.
    void FormShow();
    // Start-up reading; `first` only at the first showing, which may open the start file.
    void StartupReading(bool first);

    // The listing and the view.
    void datadisp3();
    void monthread(int mr);
    void notes_change(int rd);
    void clview(const QDate& date);
    // Selects month tab k (0 = "ALL") as a click on it does.
    void selectMonthTab(int fiscalOrdinal);
    // The tab (1..12) of a calendar month, -1 when none.
    int MonthTabOf(int calendarMonth) const;
    void RebuildMonthTabs();
    void LoadCategoryLists();
    // Search reset of kind 0..4.
    void ResetSearch(int kind);

    // Files and years.
    enum class SaveOutcome { Saved, Cancelled, Failed };
    SaveOutcome SaveCurrent();
    bool SaveTo(const QString& path);
    bool LoadFile(const QString& path);
    void StartNewYear(int bookMode);

    // Commands (the actions call these).
    void fileopenExecute();
    void filesaveExecute();
    void fileAsSaveExecute();
    void backExecute(int slot);
    void new1dataExecute();
    void new2DataExecute();
    void makeNextDataExecute();
    void kingakuAgainExecute();
    void dateAgainExecute();
    void mdisplay_writeExecute();
    void releaseVersionExecute();
    void target_NotesExecute();
    void searchItemExecute();
    void searchIncomeExecute();
    void searchOutcomeExecute();
    void searchPreviewExecute();
    void calcExecExecute();
    void cashcalcExecExecute();

    // The widgets, for the views and for tests.
    ListingGrid* listingGrid() const { return m_grid; }
    QTabBar* monthTabs() const { return m_monthTabs; }
    CalendarWidget* calendar() const { return m_calendar; }
    BookBalanceGrid* notesGrid() const { return m_notesGrid; }
    Tfnotes_select* notesSelect() const { return m_notesSelect; }
    QListWidget* categoryList() const { return m_categories; }
    QTabWidget* menuPages() const { return m_menuPages; }
    QCheckBox* dateFilterBox() const { return m_checkBox3; }
    QCheckBox* allBooksBox() const { return m_checkBox4; }
    QMenu* editMenu() const { return m_editMenu; }
    QSplitter* splitter() const { return m_splitter; }
    const Listing& listing() const { return m_listing; }
    QString titleText() const;
    QString rangeText() const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildWindow();
    void BuildCommands();
    void BuildMenus();
    QWidget* BuildCommandPages();
    void BuildStatusBar();
    void ApplyDisplayLayout();
    void CollectDisplayLayout();
    void UpdateBackupMenu();
    void ShowError(const AppError& error);
    void ShowNotices(const std::vector<struct Notice>& notices);
    void ShowLedgerPages();
    void SetBookPanels(const QString& kind, const QString& name);
    void SetTitleBarPicture(int n);
    void OnMonthTab(int index);
    // Marks the tab of a calendar month without listing it again.
    void ShowMonthTab(int calendarMonth);
    void OnDayClicked(const QDate& date, bool shift);
    void OnTodayClicked();
    void WriteOnClose();
    bool AskDiscard(const QString& main);
    // The save question before the open year is replaced; false when the command stops there.
    bool OfferSave();
    // Runs a save, then shows where it went and its messages; false (error shown) when it failed.
    bool RunSave(const QString& path, const std::function<struct SaveResult(const struct SaveContext&)>& save);
    // A search key asked with an input box; true when it was given (the listing is rebuilt).
    bool AskSearchKey(const QString& prompt, QString& key);

    AppEnvironment m_env;
    bool m_shown = false;
    bool m_formShown = false;
    Listing m_listing;
    QHash<QString, QAction*> m_actions;
    std::array<QLabel*, 8> m_panels{};
    QTabWidget* m_menuPages = nullptr;
    QSplitter* m_splitter = nullptr;
    QStackedWidget* m_leftPages = nullptr;  // PageControl2
    QTabWidget* m_leftTabs = nullptr;       // 科目別集計 / 各帳簿別残高
    QStackedWidget* m_mainPages = nullptr;  // PageControl1
    QTabBar* m_monthTabs = nullptr;         // TabControl1
    TGradPan* m_titleBar = nullptr;
    QLabel* m_panel8 = nullptr;
    QLabel* m_searchrange = nullptr;
    ListingGrid* m_grid = nullptr;
    CalendarWidget* m_calendar = nullptr;
    BookBalanceGrid* m_notesGrid = nullptr;
    QListWidget* m_categories = nullptr;
    QCheckBox* m_checkBox3 = nullptr;
    QCheckBox* m_checkBox4 = nullptr;
    QMenu* m_editMenu = nullptr;
    QMenu* m_backupMenu = nullptr;
    Tfnotes_select* m_notesSelect = nullptr;
    std::array<QPixmap, 3> m_barPictures; // bar1..bar3, read on first use
};
