// A report's pages: composing any page of it from a fresh copy of its style, and the pages a print
// run sends with the side each is drawn on.
#pragma once

#include "print/logic/PageCompose.h"
#include "print/logic/PrintSettings.h"
#include "print/logic/StyleFile.h"

#include <functional>
#include <map>
#include <vector>

// What the pages are composed from. Asked again whenever a page is composed, so that a change of the
// ledger reaches the next page shown; a book report asks for the listing of one month.
class ReportSource {
public:
    virtual ~ReportSource() = default;
    virtual BookPageData bookPages(int month, const PrintSettings& settings) = 0;
    virtual MonthlyListData monthlyPages(const PrintSettings& settings) = 0;
    virtual FiguresPageData figuresPages() = 0;
    virtual BalancePageData balancePages() = 0;
    // The rows of a table report (the search, the history); only a source that holds one has rows.
    virtual TablePageData tablePages(int kind) { (void)kind; return {}; }
};

// One composed page, ready for the renderer.
struct ReportPage {
    StyleLines lines;
    StyleHeader header;
    ComposedPage composed;
    int pageNumber = 1;
    QString problem; // the style cannot make this page (its header unreadable, a list without rows)
    QString problemHeading; // "確認" for a notice; empty for an error
    bool missingStyle = false;
};

// Composes page `pageNumber` of `kind` from a copy of `style` (as loaded from `stylePath`) with the
// data taken from the source (a book report's for one month).
ReportPage ComposeReportPage(int kind, const StyleLines& style, const QString& stylePath, int pageNumber,
                             const BookPageData* book, const MonthlyListData* monthly, const FiguresPageData* figures,
                             const BalancePageData* balance, const TablePageData* table = nullptr);

// A page the run sends.
struct RunPage {
    int month = 0; // calendar month of a book report's listing; 0 for the others
    int page = 1;
    int side = 0;  // 0 odd, 1 even
};

// The side a page takes when composed: the first page of a month by the start choice, then turn about.
int NextPageSide(int pageNumber, int previousSide, bool evenFirst);

struct RunPlan {
    std::vector<RunPage> pages; // the wanted pages, in the order they are printed
    int composed = 0;           // every page the counting pass composed
    bool evenPagesMissing = false; // one month of one page with even pages only: nothing to print
};
// The pages of a by-month run (kinds 2, 3, 7, 8, 9): `months` are the ticked calendar months, or
// {AllMonthsReport} for the all-months listing; `pagesOf` counts a month's pages.
inline constexpr int AllMonthsReport = 13;
RunPlan PlanByMonthRun(const std::vector<int>& months, PagesChoice choice, bool evenFirst,
                       const std::function<int(int month)>& pagesOf);
// The pages of an all-pages run (kinds 5, 6, 10, 30): 1 … count, sides turning about.
RunPlan PlanAllPagesRun(int count, bool evenFirst, int month = 0);

// What a report is called in its job's title and its PDF's name: a book report by its listing's title
// (blanks that centre it on screen aside), any other by ReportTitle.
QString ReportName(int kind, const QString& listingTitle);

// The title a run's job carries in the print queue and in a PDF's properties, saying what was
// printed: "zenicho5 現金出納帳 2026年4月", a range of months ("2026年4月～2026年6月") or the fiscal year
// ("2026年度") for the all-months listing and the reports of the whole year. `fiscalYear` is the
// calendar year of the fiscal year's first month, `startMonth`.
QString PrintJobTitle(const QString& reportName, int kind, const RunPlan& plan, int fiscalYear, int startMonth);

// The most pages one report composes; a style whose pages never end stops here.
inline constexpr int MaxReportPages = 100000;

// The pages of one report over a source: each month's data is taken once and every page is composed
// from a fresh copy of the style.
class ReportPages {
public:
    ReportPages(int kind, QString stylePath, PrintSettings settings, ReportSource& source);

    // Page `pageNumber` of `month` (the month matters to book reports only).
    ReportPage page(int month, int pageNumber);
    // How many pages `month` has: composed until the last.
    int count(int month);
    // The pages the print run sends: by month for kinds 2, 3, 7, 8 and 9 (`months` ticked, or
    // {AllMonthsReport}), all pages of `listedMonth` for 5, 6, 10 and 30, the one page of 20 and 40.
    RunPlan plan(const std::vector<int>& months, int listedMonth);
    // Forgets the data and the style taken, so that the next page shows the ledger and the file as
    // they are now.
    void refresh()
    {
        m_books.clear();
        m_haveOther = false;
        m_styleLoaded = false;
    }
    const QString& stylePath() const { return m_stylePath; }
    int kind() const { return m_kind; }
    const PrintSettings& settings() const { return m_settings; }

private:
    int m_kind;
    QString m_stylePath;
    PrintSettings m_settings;
    ReportSource& m_source;
    bool m_styleLoaded = false;
    bool m_styleExists = false;
    StyleLines m_style;
    QString m_styleProblem;
    std::map<int, BookPageData> m_books; // by month: the counting and the printing pass list each once
    bool m_haveOther = false;
    MonthlyListData m_monthly;
    FiguresPageData m_figures;
    BalancePageData m_balance;
    TablePageData m_table;
};
