// The main window: owns the open year, the view state and the settings for the life of the
// process, composes the pages of the views and forwards every command to the code that does it.
// The view's rules live in the ViewController; the window gathers input, calls it and shows the state.
#pragma once

#include "app/LayoutFiles.h"
#include "app/StartupSettings.h"
#include "common/WriterGuard.h"
#include "ledger/Backups.h"
#include "ledger/LedgerData.h"
#include "views/logic/CalendarModel.h"
#include "views/logic/Listing.h"
#include "views/logic/ViewController.h"
#include "views/logic/ViewState.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QMainWindow>
#include <QPixmap>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class BookBalanceGrid;
class LedgerReportSource;
struct TablePageData;
class PrintPreviewPage;
class PrintSession;
class PrintSettingsPage;
class QPrinter;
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
class GradientPanel;
class EntryDialog;
class SearchDialog;
class TaxStatementDialog;
struct TaxMapping;
struct TaxStatement;
class HistoryWriter;
struct YearChange;
struct SearchRow;
struct CsvOptions;
class BookListDialog;
struct SaveContext;
struct SaveResult;

// Where the window finds its folders and the time; tests give their own.
struct AppEnvironment {
    QString workFolder;
    QString programFolder;
    // Where the programs are (the calculator beside us): in an installed tree not the program folder.
    QString executableFolder;
    QString startFile; // a year file named on the command line: opened instead of the settings' start file
    std::function<QDate()> today = [] { return QDate::currentDate(); };
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };

    // The denomination calculator's executable, or empty while it is not installed beside us.
    QString calculatorProgram() const;
};

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(AppEnvironment env, QWidget* parent = nullptr);
    ~MainWindow() override;

    LedgerData ld;
    ViewState vs;
    ViewController view{ld, vs};
    BackupList backups;
    HolidayList sdayLIST;
    StartupSettings settings;
    DisplayLayout display;
    MonthlyLayout monthlyLayout;
    // Where a plain save writes (the status bar shows it); empty until the year has a file.
    QString saveTarget;

    const AppEnvironment& env() const { return m_env; }

    // A command by its name ("fileopen", "back_3" …).
    QAction* action(const QString& name) const;
    // The text a status-bar field shows.
    QString panel(StatusPanel p) const;

    // The first showing: settings, start file or a new year, layout, holidays, the listing. Runs once,
    // just after the window is first shown.
    void startUp();
    // Start-up reading; `first` only at the first showing, which may open the start file.
    void readStartupFiles(bool first);

    // The one rebuild after every change: recalculation, listing, book balances, and the view state
    // shown on the calendar, the tabs, the check boxes and the status bar.
    void rebuildListing();
    // Selects month tab k (0 = "ALL") as a click on it does.
    void selectMonthTab(int tab);
    // chooseBook: the book switch; Petty and Bank ask for the book in the book list dialog.
    void chooseBook(BookSwitch which);
    void ResetSearch(SearchReset kind);

    // Files and years.
    enum class SaveOutcome { Saved, Cancelled, Failed };
    SaveOutcome SaveCurrent();
    bool SaveTo(const QString& path);
    // Opens a year file; with `claim` the window takes the file's lock first (or, when another writer
    // holds it and the user agrees, opens it read-only). A backup copy is read without a claim.
    bool LoadFile(const QString& path, bool claim = true);
    // True when the open year came from a file another writer holds: it saves only under another name.
    bool readOnly() const { return !m_readOnlyFile.isEmpty(); }
    void StartNewYear(BookMode bookMode);

    // Commands (the actions call these through RunCommand).
    void openYearFile();
    void saveYearFile();
    void saveYearFileAs();
    void openBackupCopy(int slot);
    void newCashBookYear();
    void newAllowanceBookYear();
    void makeNextYear();
    void recalculateAmounts();
    void recalculateDates();
    void saveScreenLayout();
    void showReleaseVersion();
    void applyAllBooksChoice();
    void searchDescription();
    void searchIncome();
    void searchExpense();
    void showSearchConditions();
    void startSystemCalculator();
    void startDenominationCalculator();
    // Entries (EntryCommands.cpp).
    void openEntryDialog();
    void editSelectedEntry();
    void selectFirstRow();
    void selectLastRow();
    // "一行下へ移動する" of the listing's pop-up menu.
    void moveOneRowDown();
    void editCategoryMaster();
    void searchCategoryFromDialog();
    // The monthly summary and the graph (SummaryCommands.cpp).
    void showMonthlySum();
    void backOneSummaryLevel();
    void showGraph();
    void showMonthlyList();
    // CSV export (CsvCommands.cpp).
    void exportCsv();
    // The change history and undo (HistoryCommands.cpp): "元に戻す" takes back the session's last change
    // to the year, "やり直し" makes a taken-back change again; each is recorded like any change.
    void undoChange();
    void redoChange();
    // "変更履歴": the history page.
    void showHistory();
    HistoryWriter* history() const { return m_history.get(); }
    // "明細の取込": a statement CSV previewed and stored into a book (ImportCommands.cpp).
    void importStatement();
    // The detailed search ("詳細検索", SearchCommands.cpp).
    void openSearchDialog();
    SearchDialog* searchDialog() const { return m_searchDialog; }
    // The tax return's statement "決算書集計" and its mapping "決算書の科目対応" (TaxCommands.cpp);
    // editTaxMapping is true when a new table was saved.
    void openTaxStatement();
    bool editTaxMapping();
    TaxStatementDialog* taxStatementDialog() const { return m_taxStatement; }
    // Settings and the help commands (ConfigCommands.cpp).
    void openSettings();
    void openOnlineHelp();
    void openOfflineManual();
    // Printing (PrintCommands.cpp): the five print actions open a report on the print pages.
    void printBook();
    void printMonthlyList();
    void printIncomeSummary();
    void printBookBalances();
    void printGraph();
    void OpenReport(int kind);
    void leavePrintPreview();
    // "印刷実行" and "プリンター設定".
    void RunPrint();
    void SavePrintSettings();
    PrintSession* printSession() const { return m_print.get(); }
    PrintPreviewPage* printPreview() const { return m_printPreview; }
    PrintSettingsPage* printSettings() const { return m_printSettings; }
    QPrinter* printer() const { return m_printer.get(); }
    bool printPagesShown() const;

    // The widgets, for the views and for tests.
    ListingGrid* listingGrid() const { return m_grid; }
    QTabBar* monthTabs() const { return m_monthTabs; }
    CalendarWidget* calendar() const { return m_calendar; }
    BookBalanceGrid* bookBalanceGrid() const { return m_bookBalanceGrid; }
    BookListDialog* bookListDialog() const { return m_bookListDialog; }
    EntryDialog* entryDialog() const { return m_entryDialog; }
    QListWidget* categoryList() const { return m_categories; }
    QTabWidget* leftTabs() const { return m_leftTabs; }
    QTabWidget* menuPages() const { return m_menuPages; }
    QCheckBox* dateFilterBox() const { return m_dateFilterCheck; }
    QCheckBox* allBooksBox() const { return m_allBooksCheck; }
    QMenu* editMenu() const { return m_editMenu; }
    QSplitter* splitter() const { return m_splitter; }
    const Listing& listing() const { return m_listing; }
    QString titleText() const;
    QString rangeText() const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The history of the year opened from `yearPath` (empty for a new year), its notes shown.
    void startHistory(const QString& yearPath);
    // Records what changed in the year since the last record as `operation`; nothing for no change.
    void recordChange(const QString& operation);
    // Replaces the open year with `lines`, read as a year file is; false, with the year unchanged, when
    // they cannot be read.
    bool replaceYear(const QStringList& lines);
    void updateUndoActions();
    // The CSV option dialog, then the file: `lines` makes the file's lines from the chosen options and
    // the code table; `fileName` is the name offered.
    void exportCsvLines(const QString& fileName,
                        const std::function<LightStringList(const CsvOptions&, const QHash<QString, QString>&)>& lines);
    void editFoundEntry(const SearchRow& row);
    // `unreadable`, when given, tells that the file was there but could not be read.
    TaxMapping readTaxMapping(bool* unreadable = nullptr);
    void exportTaxStatementCsv(const TaxStatement& statement);
    // Layout (WindowLayout.cpp).
    void BuildWindow();
    void BuildStatusBar();
    void ApplyDisplayLayout();
    void CollectDisplayLayout();
    // Commands, menus and command pages (MainCommands.cpp).
    void BuildCommands();
    void BuildMenus();
    QWidget* BuildCommandPages();
    void UpdateBackupMenu();
    // Runs a user's command: an error it does not handle ends it with the general error display
    // instead of travelling through the event loop.
    void RunCommand(const std::function<void()>& command);

    // What the listing's widgets do when used (ViewCommands.cpp).
    void ConnectViews();
    // The entry dialog and the listing's pop-up menu (EntryCommands.cpp).
    void ConnectEntries();
    // The summary and graph pages (SummaryCommands.cpp): created and wired at construction.
    void ConnectSummary();
    void OnCategoryChosen(const QString& category);
    // The print pages (PrintCommands.cpp): created with the window's areas, wired at construction.
    void ConnectPrint();
    // Shows what a step of the print session came to: the page, the style question or the problem.
    void ShowPrintOutcome(int outcome);
    void SelectPrintMonth(int month);
    void ApplyPrinterSetup();
    void ShowPrintPage();
    void RestoreAfterRun(int reportMonth, int shownMonth);
    // The view state onto the widgets (no listing).
    void showViewState();
    // Tells the user what a view transition said, then relists.
    void ShowStep(const ViewStep& step);
    void ShowError(const class AppError& error);
    void ShowLedgerPages();
    void ShowTitleBarPicture(int n);
    void RebuildMonthTabs();
    void LoadCategoryLists();
    void OnDayClicked(const QDate& date, bool shift);
    void OnTodayClicked();
    void WriteOnClose();
    bool AskDiscard(const QString& main);
    // The save question before the open year is replaced; false when the command stops there.
    bool OfferSave();
    // Runs a save, then shows where it went and its messages; false (error shown) when it failed.
    bool RunSave(const QString& path, const std::function<SaveResult(const SaveContext&)>& save);
    // A save that no other writer's changes are lost to: the file's lock taken, a file opened read-only
    // refused, and a file changed on disk since it was read only written over when the user says so
    // (or saved under another name, which `save` is then given).
    bool WriteYear(QString path, const std::function<SaveResult(const QString& path, const SaveContext&)>& save);
    // Before a file is opened: its lock in `lock`, or `readOnly` set; false when the user cancelled.
    bool ClaimYearFile(const QString& path, std::unique_ptr<WriterLock>& lock, bool& readOnly);
    bool HoldsLockOf(const QString& path) const;
    // The file the open year now belongs to, as it stands on disk.
    void RememberYearFile(const QString& path, std::unique_ptr<WriterLock> lock, bool readOnly);
    // A search key asked with an input box; true when it was given (the listing is rebuilt).
    bool AskSearchKey(SearchKey key, const QString& prompt, const QString& initial);
    // The state after a year was opened or started.
    void ShowOpenedYear();
    // Where the file dialogs start: the folder of the open year's file, else the documents folder.
    QString DialogFolder() const;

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
    GradientPanel* m_titleBar = nullptr;
    int m_titlePicture = 0;                 // the bar picture shown (1..3), 0 none yet
    QLabel* m_titleLabel = nullptr;
    QLabel* m_rangeLabel = nullptr;
    ListingGrid* m_grid = nullptr;
    CalendarWidget* m_calendar = nullptr;
    BookBalanceGrid* m_bookBalanceGrid = nullptr;
    QListWidget* m_categories = nullptr;
    QCheckBox* m_dateFilterCheck = nullptr;
    QCheckBox* m_allBooksCheck = nullptr;
    QMenu* m_editMenu = nullptr;
    QMenu* m_backupMenu = nullptr;
    BookListDialog* m_bookListDialog = nullptr;
    EntryDialog* m_entryDialog = nullptr;
    SearchDialog* m_searchDialog = nullptr;
    TaxStatementDialog* m_taxStatement = nullptr; // while it is open
    std::unique_ptr<HistoryWriter> m_history;
    std::vector<YearChange> m_undoChanges; // the session's changes that "元に戻す" can take back
    std::vector<YearChange> m_redoChanges; // and those it took back, for "やり直し"
    class MonthlyPage* m_monthly = nullptr;   // page "月別一覧表" of PageControl1
    class GraphPage* m_graph = nullptr;       // page "入出金グラフ" of PageControl1
    std::array<QPixmap, 3> m_barPictures; // bar1..bar3, read on first use
    // Printing. Shared pointers, so that the types stay incomplete here.
    std::shared_ptr<PrintSession> m_print;
    std::shared_ptr<LedgerReportSource> m_printSource;
    // The history rows the history page asked to print, handed to the next report source.
    std::shared_ptr<const TablePageData> m_historyToPrint;
    std::shared_ptr<const TablePageData> m_taxStatementToPrint;
    std::shared_ptr<QPrinter> m_printer;
    PrintPreviewPage* m_printPreview = nullptr; // TabSheet3, page "印刷プレビュー" of PageControl1
    PrintSettingsPage* m_printSettings = nullptr; // TabSheet5, page "印刷" of PageControl2
    bool m_printComposing = false; // the print pages relist the ledger themselves
    // What the window showed when the print preview opened, for "帳簿に戻る".
    struct PagesBeforePreview {
        int main = 0, left = 0;
        bool leftVisible = true, editMenu = true;
    } m_beforePreview;
    // The open year's claim on its file (FileCommands.cpp): the lock held while it may be saved there,
    // the file opened read-only because another writer holds it, and the file as last read or written.
    std::unique_ptr<WriterLock> m_yearLock;
    QString m_readOnlyFile;
    QString m_diskFile;
    FileFingerprint m_diskFingerprint;
};
