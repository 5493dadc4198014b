// The year's figures laid out as the blue tax return's income statement asks for them (青色申告決算書,
// 一般用): its lines, the mapping of the categories onto them, and the pure build from the ledger.
#pragma once

#include "common/Currency.h"
#include "common/LightStringList.h"
#include "ledger/LedgerData.h"
#include "summary/logic/MonthlySummary.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace TaxLineName {
inline const QString Sales = QStringLiteral("売上(収入)金額");
inline const QString StockStart = QStringLiteral("期首商品(製品)棚卸高");
inline const QString Purchases = QStringLiteral("仕入金額");
inline const QString Subtotal = QStringLiteral("小計");
inline const QString StockEnd = QStringLiteral("期末商品(製品)棚卸高");
inline const QString CostOfSales = QStringLiteral("差引原価");
inline const QString GrossProfit = QStringLiteral("差引金額");
inline const QString Miscellaneous = QStringLiteral("雑費");
inline const QString ExpenseTotal = QStringLiteral("計");
inline const QString Profit = QStringLiteral("差引金額");
inline const QString HomeUse = QStringLiteral("家事消費等");
inline const QString OtherIncome = QStringLiteral("雑収入");
// Not a line: the category is kept off the statement on purpose (the owner's drawings, loans).
inline const QString NotCounted = QStringLiteral("対象外");
// The cli's and the page's name for a category that has no line.
inline const QString Unmapped = QStringLiteral("未対応");
}

// The fixed expense lines of page 1 between 差引金額 and the free lines, in the form's order.
const QStringList& TaxFixedExpenseLines();
inline constexpr int MaxFreeLines = 6;

// Which side of the year a line takes its figure from.
enum class TaxSide { Income, Expense };

// Where a category goes. A category that names a line goes to that line unless the table says
// otherwise; one with neither is unmapped.
struct TaxMapping {
    QStringList freeLines;          // the user-named expense lines, at most MaxFreeLines, in form order
    QHash<QString, QString> lineOf; // category -> line name, TaxLineName::NotCounted, or empty: no line

    // The line of `category`, or empty when it has none.
    QString targetOf(const QString& category) const;
    // Every name a category may be sent to, in the form's order, 対象外 last.
    QStringList targets() const;
    bool isTarget(const QString& line) const { return targets().contains(line); }
};

// The shipped table: the master's other categories on the lines a tax adviser would use.
TaxMapping DefaultTaxMapping();
// The side a line counts: 売上(収入)金額 and 雑収入 income, every other line expense.
TaxSide SideOfLine(const QString& line);

// The mapping file of the work folder (WorkPaths::TaxMappingFile), code page 932, one "[KEY]<TAB>..." line each:
// "[FREE_LINE]<TAB>name" in form order, then "[LINE]<TAB>category<TAB>line". A missing file gives the
// shipped table. A line that cannot be read throws IoError naming the file and the line.
TaxMapping ReadTaxMapping(const QString& path);
// Refuses (throws IoError) a table the reader would refuse; writes the whole file or nothing.
void WriteTaxMapping(const QString& path, const TaxMapping& mapping);
// What is wrong with a table the user made, or empty: too many free lines, an empty or doubled free line
// name, a free line named like a fixed line, a category sent to a line that does not exist, a name or
// category the file cannot hold (a control character, a character code page 932 lacks).
QString TaxMappingProblem(const TaxMapping& mapping);

// The figures typed in by the user for one year, kept in the work folder (WorkPaths::TaxInputsFile).
struct TaxInputs {
    Currency stockStart;
    Currency stockEnd;
    Currency homeUse; // 家事消費等
    bool operator==(const TaxInputs&) const = default;
};
// A missing file gives zeros. Each figure is read on its own: one that is no amount stays zero and is
// named (file and key) in `problems`, the others are kept.
TaxInputs ReadTaxInputs(const QString& path, QStringList& problems);
void WriteTaxInputs(const QString& path, const TaxInputs& inputs);

struct TaxOptions {
    QString kindSel = BookKind::All; // one book, or "全帳簿"
    QString nameSel = BookKind::All;
    TaxInputs inputs;
    bool allBooks() const { return kindSel == BookKind::All; }
};

using FiscalMonths = std::array<CheckedTotal, 12>; // index 0 = the first month of the fiscal year

// One category's year in the chosen book(s), transfers left out.
struct TaxCategory {
    QString name;
    QString line; // its target, empty when unmapped
    FiscalMonths income{};
    FiscalMonths expense{};
    // The side the category takes over the whole year in all books, whichever book is shown, so that
    // a book holding only its refunds does not turn it round; none when it nets to zero.
    std::optional<TaxSide> yearSide;
    CheckedTotal incomeTotal() const;
    CheckedTotal expenseTotal() const;
    // Income when more came in than went out.
    TaxSide side() const;
    // The month's figure counted on `side`: income less expense, or the other way round.
    CheckedTotal net(TaxSide side, int fiscalMonth) const;
    CheckedTotal netTotal(TaxSide side) const;
};

// Which lines are figures computed from other lines (never a target).
enum class TaxLineRole { Sales, StockStart, Purchases, Subtotal, StockEnd, CostOfSales, GrossProfit, Expense, ExpenseTotal, Profit };

struct TaxStatementLine {
    QString name;
    TaxLineRole role;
    CheckedTotal amount;
    int number = 0; // the form's number of the line: 1 for 売上(収入)金額 … 33 for the last 差引金額
};
// The form's way of writing a line's number: "①" … "㉝".
QString CircledNumber(int number);

// An income category on an expense line, or an expense category on an income line.
struct TaxWarning {
    QString category;
    QString line;
    QString text() const;
};

struct TaxStatement {
    std::vector<TaxStatementLine> lines;   // page 1 in form order, free lines only where named
    std::array<int, 12> calendarMonths{};  // the calendar month of each fiscal month
    FiscalMonths monthSales{};             // page 2, 売上(収入)金額 of each month
    FiscalMonths monthPurchases{};
    CheckedTotal salesOfMonths;            // the months' sum, without 家事消費等 and 雑収入
    CheckedTotal homeUse;
    CheckedTotal otherIncome;
    std::vector<TaxCategory> categories;   // every counted category, by name
    std::vector<const TaxCategory*> unmapped() const;
    std::vector<TaxWarning> warnings;
    // The categories on `line` (a page-1 line's name or 雑収入).
    std::vector<const TaxCategory*> categoriesOf(const QString& line) const;
    // The line's figure, or nullptr when the statement has no line of that name at `occurrence`
    // (差引金額 appears twice: 0 the gross profit, 1 the profit).
    const TaxStatementLine* line(const QString& name, int occurrence = 0) const;
};

// Every figure from the entry lines of the fiscal months (a line outside them counts nowhere). A transfer
// between books never counts, in all books as in one.
TaxStatement BuildTaxStatement(const LedgerData& ld, const TaxMapping& mapping, const TaxOptions& options);

// The drill-down of a line: a table of the monthly summary's shape whose rows are the line's categories
// (the figure each gives the line, month by month), a total row and no net row. Double-clicking a row
// then opens the monthly summary's description table of that category. 売上(収入)金額 also lists the
// 雑収入 categories and a 家事消費等 row (a year's figure, no months), so that its total is the line's.
SummaryTable TaxLineDetail(const TaxStatement& statement, const QString& line, int startMonth);

// The CSV of the statement for a tax program: "number,line,amount" for page 1, then the monthly table
// ",month,sales,purchases" and its last rows, and ",未対応,category,amount"; amounts in whole yen. The
// number tells apart the names the form uses twice (差引金額, 計).
LightStringList TaxStatementCsvLines(const TaxStatement& statement);
