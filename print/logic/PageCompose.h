// Filling a freshly loaded style with one printed page: book pages and monthly lists from their table
// exports, the summary, the balance list and the graph from the figures the window shows.
#pragma once

#include "print/logic/StyleFile.h"
#include "summary/logic/GraphFigures.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

// Rows per page named by the first "#maxline=N" text after the header (0 when none); the text is
// cleared from its line.
int TakeMaxline(StyleLines& lines);

// The values a page takes besides its rows.
struct PageCommon {
    QDate today;
    QString companyName; // [COMPANY_NAME]
    bool negativeRed = false;
};

// A book report page (kinds 2, 3, 7, 8, 9, 10).
struct BookPageData {
    PageCommon common;
    QStringList exportLines; // the book export, one row per line
    QString bookKind;        // 現金, 小口, 預金
    QString bookName;
    QString bookTitle;       // the main book's title in a cash-book file
    bool allowance = false;  // an allowance-book file
    bool allBooks = false;   // the all-books search
    QString categoryKey;       // the category search, empty without one
    bool allMonths = false;  // the all-months listing
    int fiscalYear = 0;
    int listedYear = 0;      // calendar year and month of the listed month
    int listedMonth = 0;
    int paperChoice = 0;     // 0 plain paper, 1 and 2 ledger paper
    int kokuyoOpt = 1;       // ledger paper: 0 drops the minus of a balance
};

// A monthly list page (kinds 5, 6).
struct MonthlyListData {
    PageCommon common;
    QStringList exportLines;      // the monthly export: the header row, then the table rows
    QDate periodFirst, periodLast; // of the fiscal year
    QString title;                // the summary's title
    int paperChoice = 0;          // 0 A4, 1 B4
};

// The income/expense summary (20) and graph (40) pages.
struct FiguresPageData {
    PageCommon common;
    QString title;    // the summary's title
    QString range;    // the graph page's date range
    QString bookName; // the summary's book choice, or 全帳簿
    std::array<GraphMonth, 12> months;
    Currency graphMax;
    QDate periodFirst, periodLast;
};

// The balance list (30).
struct BalancePageData {
    PageCommon common;
    QString title;       // the summary's title
    QString listTitle;   // the title above the listing
    QString range;       // the period, "yyyy年MM月dd日～yyyy年MM月dd日"
    std::vector<QString> bookCells; // kind;name;balance; of each book, in grid order
    QString totalIncome, totalExpense, totalNet;
};

// The detailed search's result (50).
// A report that is one table (the detailed search, the change history): a heading line, then rows
// of plain cells, each column a placeholder followed by the row's two digits on the page.
struct TablePageData {
    PageCommon common;
    QString heading; // "#cond": what was searched or filtered
    QStringList columns;
    std::vector<QStringList> rows;
    int rowsPerPage = 1;
    bool totals = false; // "#totalcaption", "#income", "#expense" on the last page
    QString totalIncome, totalExpense;
};
// The search's columns: date, book, category, description, income, expense.
inline const QStringList SearchColumns{QStringLiteral("#sd"), QStringLiteral("#sb"), QStringLiteral("#sk"),
                                       QStringLiteral("#st"), QStringLiteral("#si"), QStringLiteral("#se")};
inline constexpr int SearchRowsPerPage = 32;
// The history's columns: number, time, operation, user, late mark, lines before, lines after.
inline const QStringList HistoryColumns{QStringLiteral("#hn"), QStringLiteral("#ht"), QStringLiteral("#ho"),
                                        QStringLiteral("#hu"), QStringLiteral("#hl"), QStringLiteral("#hb"),
                                        QStringLiteral("#ha")};
inline constexpr int HistoryRowsPerPage = 24;
// The characters the shipped history template's 変更前 and 変更後 columns (#hb, #ha) print.
inline constexpr qsizetype HistoryCellWidth = 35;
// The tax return's statement: the form's number, the line (or month), its amount (or the month's sales),
// the month's purchases, and captions over those two amount columns.
inline const QStringList TaxColumns{QStringLiteral("#xn"), QStringLiteral("#xl"), QStringLiteral("#xa"),
                                    QStringLiteral("#xb"), QStringLiteral("#xc"), QStringLiteral("#xd")};
inline constexpr int TaxRowsPerPage = 54;

// What composing a page found out.
struct ComposedPage {
    bool last = true;              // the export (or the book list) was read to its end
    int maxline = 0;
    bool missingMaxline = false;   // a monthly list style without "#maxline="
};

inline const QString ContinuedRow = QStringLiteral(";;   次頁へ続く;;;0");
inline const QString NoMaxlineMessage = QStringLiteral("このスタイルには最大行数が指定されていません");
inline constexpr int BalanceRowsPerPage = 56;
// Rows per page a list template may ask for: below 2 no page ever ends (each holds only its marker
// row), and above the height of the tallest sheet in millimetres (A3, 420 mm) no row can be read.
inline constexpr int FewestRowsPerPage = 2;
inline constexpr int MostRowsPerPage = 420;

// The refusal, naming file and line, of a "#maxline=" number outside those bounds; empty otherwise.
QString MaxlineProblem(const StyleLines& lines, const QString& stylePath);

ComposedPage ComposeBookPage(StyleLines& lines, const BookPageData& data, int pageNumber);
ComposedPage ComposeMonthlyListPage(StyleLines& lines, const MonthlyListData& data, int pageNumber);
ComposedPage ComposeSummaryPage(StyleLines& lines, const FiguresPageData& data, int pageNumber);
ComposedPage ComposeBalancePage(StyleLines& lines, const BalancePageData& data, int pageNumber);
ComposedPage ComposeGraphPage(StyleLines& lines, const FiguresPageData& data, int pageNumber);
// Rows 01..32 of the page; the totals on the last page, "次頁へ続く" in their place before it.
ComposedPage ComposeTablePage(StyleLines& lines, const TablePageData& data, int pageNumber);

// The row conversions of book pages.
QString StripWeekday(const QString& date);
QString MonthDayDigits(const QString& rowLine);
QString DayDigits(const QString& date);
// "#tl": the title behind the blanks that centre it on the shipped forms.
QString PaddedTitle(const QString& title);
// The bar of one month: the top of a bar standing on 155 mm, full scale 125 mm.
QString BarTop(const QString& figure, Currency graphMax);
