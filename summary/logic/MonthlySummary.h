// The month-by-category table of a year: one pure build that the grid, the cli and the printing share.
#pragma once

#include "ledger/LedgerData.h"

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

inline const QString IncomeHeading = QStringLiteral("■収入の部");
inline const QString ExpenseHeading = QStringLiteral("■支出の部");
inline const QString TotalLabel = QStringLiteral("　[合　計]");
inline const QString NetLabel = QStringLiteral("【収　支　計】");
inline const QString YearTotalCaption = QStringLiteral("科目年間計");
inline const QString PreviewOnlyTab = QStringLiteral("プレビュー");
inline const QString SummaryMessageHeading = QStringLiteral("確認");
inline const QString BackWhilePrinting = QStringLiteral("現在印刷プレビュー中です");
inline const QString BackAtCategories = QStringLiteral("現在は科目一覧表示中です、これ以上は戻れません");

// Which lines the table takes and what its rows are: categories (level 0) or the descriptions of one
// category (level 1). The all-books choice has kind and name "全帳簿".
struct SummaryOptions {
    QString kindSel = BookKind::All;
    QString nameSel = BookKind::All;
    int level = 0;
    QString detailCategory;
    bool allBooks() const { return kindSel == BookKind::All; }
};

// The grid cells: row 0 is the header, columns 0 (marker) to 14 (year total). Rows run to the net row
// (level 0) or to the last total row (level 1); an empty ledger gives the header alone.
struct SummaryTable {
    static constexpr int Columns = 15;
    using Row = std::array<QString, Columns>;
    std::vector<Row> rows;
    int incomeTotalRow = -1; // -1: no income section
    int expenseTotalRow = -1;
    bool hasLines = false;   // false: the ledger had no entry lines, the graph keeps its figures
    QString title;
};

// One entry of the book selector: the shown name and the hidden kind.
struct SummaryBook {
    QString name;
    QString kind;
};

// "全帳簿", the main book, the petty-cash books, then the bank books.
std::vector<SummaryBook> SummaryBooks(const LedgerData& ld);
// "月別科目一覧表", or the category followed by "明細表".
QString SummaryTitle(int level, const QString& detailCategory);
// Index = calendar month 1..12, value = its fiscal ordinal.
std::array<int, 13> MonthColumns(int startMonth);
// Columns 0..14 of the header row: the listing's month tab captions followed by "度".
SummaryTable::Row SummaryHeader(int startMonth);
SummaryTable BuildMonthlySummary(const LedgerData& ld, const SummaryOptions& options);
// The category a double-click on `row` drills into, or empty when the row is refused.
QString DrillDownLabel(const SummaryTable& table, int row);
