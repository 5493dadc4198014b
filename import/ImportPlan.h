// A statement's rows planned as entries of one book: the category and description each gets, the rows
// left out (already in the book, outside the year, in a locked month, no amount), and the balance
// check against the statement's own balance column; then stored as the entry dialog stores.
#pragma once

#include "common/Currency.h"
#include "common/Messages.h"
#include "import/ImportRules.h"
#include "import/StatementColumns.h"
#include "import/StatementCsv.h"
#include "ledger/LedgerData.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

// One row of the statement as read.
struct StatementRow {
    int line = 0;          // of the file, 1-based
    QDate date;
    QString text;          // the statement's description
    Currency amount;       // deposits positive, withdrawals negative
    std::optional<Currency> balance;
};

// The rows of `table` below its header (or, without one, from the first record whose date reads),
// in the statement's date order made ascending (some banks list the newest first). A record without a
// date (a total line, "合計") is passed over. False, naming line and column, for a date or an amount
// that cannot be read, or columns that give no date or no amount.
bool ReadStatementRows(const StatementTable& table, const ColumnMap& map, std::vector<StatementRow>& rows,
                       StatementProblem& problem);

enum class RowMark { Store, Duplicate, OutsideYear, LockedMonth, NoAmount, BadText, TooLong };
// "" for a row that is stored, "重複", "対象外", "ロック中", "金額なし", "使えない文字", "長すぎる文字列".
QString RowMarkText(RowMark mark);

struct PlannedRow {
    StatementRow source;
    QString category;
    QString description;   // as it is stored: the rule's description or the statement's, cleaned
    int rule = -1;         // the rule that gave category and description
    Currency income, expense;
    RowMark mark = RowMark::Store;
    std::optional<Currency> bookBalance; // the book's running balance after the row, for rows stored
};

struct BalanceMismatch {
    int row = -1;          // index in ImportPlan::rows
    QDate date;
    Currency book, statement;
};

// The description of a row whose statement gives none (an interest line).
inline const QString NoDescription = QStringLiteral("（摘要なし）");

struct ImportOptions {
    QString bookKind, bookName;
    QString defaultCategory = DefaultImportCategory;
    // The category picked for row i in the preview; an empty one (or none) leaves the rule's or the default.
    std::vector<QString> pickedCategory;
};

struct ImportPlan {
    QString bookKind, bookName;
    std::vector<PlannedRow> rows;
    std::optional<BalanceMismatch> mismatch;
    // A row the entry dialog would refuse (a description with no text, a character code page 932 cannot
    // hold, a balance out of range): nothing can be stored.
    std::optional<StatementProblem> refusal;

    int count(RowMark mark) const;
    int leftOut() const;  // outside the year or in a locked month
    int excluded() const; // without an amount, or with text that cannot be stored
    // "取込 N件 重複 M件 対象外 K件", and " 除外 J件（金額なし 1件、使えない文字 1件）" when rows were
    // excluded: every row is counted once.
    QString summary() const;
    // "残高不一致 yyyy/mm/dd 帳簿 X 明細 Y", empty when the balances agree or were not given.
    QString mismatchText() const;
};

// The plan for book (options.bookKind, options.bookName) of `ld`, which is left as it is. A row whose
// date, amount and description (as it would be stored) equal a line of the book is a duplicate; each
// line of the book stands for one row only, so that two equal rows of one statement are both stored.
ImportPlan PlanImport(const LedgerData& ld, const std::vector<StatementRow>& rows,
                      const std::vector<ImportRule>& rules, const ImportOptions& options);

// The book (kind, name) whose running balances agree with every balance of the statement, when the
// book the plan is for does not: a statement of another bank picked by mistake. Nothing when the
// statement gives no balance or no other book agrees.
struct BookChoice {
    QString kind, name;
    // "預金: みずほ銀行", as the import's book list shows it.
    QString shown() const;
};
std::optional<BookChoice> BookWhoseBalancesAgree(const LedgerData& ld, const std::vector<StatementRow>& rows,
                                                 const std::vector<ImportRule>& rules, const ImportOptions& options);
// "残高が合いません。このまま取り込みますか？": the question a store of a plan with a mismatch asks, and
// its detail (the first day that differs, and a book whose balances agree).
inline const QString MismatchQuestion = QStringLiteral("残高が合いません。このまま取り込みますか？");
QString MismatchDetail(const ImportPlan& plan, const std::optional<BookChoice>& agreeing);

// Stores the rows marked Store through StoreEntry, in plan order, as one change. A refused row puts the
// year back as it was and returns the refusal, naming the statement's line.
std::optional<Notice> StoreImportPlan(LedgerData& ld, const ImportPlan& plan);
