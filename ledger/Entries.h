// Typing, changing, moving and deleting entry lines: the checks, the line built for each book and
// page, and the placement in date order. Plain code over LedgerData: the entry dialog, the editing
// commands of the window and zenicho5-cli gather their inputs and call these.
#pragma once

#include "common/Currency.h"
#include "common/Messages.h"
#include "ledger/LedgerData.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

// The page of the entry dialog the category field was filled from.
enum class EntryPage { Category = 0, Petty = 1, Bank = 2 };

// What the entry dialog holds when "登　録" is pressed.
struct EntryInput {
    QDate date;                   // s_year / s_Month / s_day
    QString ownKind;              // dialog status panel 0 (empty counts as the main book)
    QString ownName;              // dialog status panel 1
    EntryPage page = EntryPage::Category;
    QString item;                 // dkamoku: the category, or the partner book's name on the book pages
    QString description;          // dtekiyou
    Currency income, expense;     // dkingaku, gkingaku
};

// Where the input goes: a new line, or the line `index` being edited, whose stored date was `storedDate`.
struct EntryTarget {
    int index = -1;               // -1: a new entry
    QDate storedDate;             // edit mode: the date the line had when the dialog opened
};

inline const QString CheckHeading = QStringLiteral("確認してください。");
inline const QString BlankLineQuestion = QStringLiteral("空白行として登録しますか？");
inline const QString LockedNoChange = QStringLiteral("この月のデ－タはロックされていますので入力・修正はできません。");

struct StoreResult {
    bool stored = false;
    // A refusal (heading CheckHeading); empty when stored, or when the blank-line question was answered No.
    std::optional<Notice> refusal;
    int month = 0;                // the period month of the date (currentMonth after a store)
    int lineIndex = -1;           // where the line now stands in dataLines
    QString item, description;    // the texts as stored (commas and double quotes removed)
};

// New entries stored as StoreEntry stores them one after the other (the same checks, the same line,
// the same place after the last line of its day), with the range of the balances checked once for all,
// and the list rebuilt once: a statement of many rows costs about one store. A refused entry leaves the
// year as it was; a refusal of the range names no entry.
struct BatchStoreResult {
    std::vector<int> lineIndex;      // where each entry now stands
    std::vector<int> months;         // the period month of each entry's date
    std::optional<size_t> refusedAt; // the entry refused, when one was
    std::optional<Notice> refusal;
    bool stored() const { return !refusal; }
};
BatchStoreResult StoreNewEntries(LedgerData& ld, const std::vector<EntryInput>& inputs);

// The partner books the entry dialog offers on the petty-cash or bank page of the own book (kind,
// name): the books of that page's kind in list order, the own book left out, and the main book's title
// first when the own book is of that kind. Empty for the category page.
QStringList PartnerChoices(const LedgerData& ld, const QString& ownKind, const QString& ownName, EntryPage page);

// The period month that holds `date`: the last of January..December whose period contains it; 0 for none.
int PeriodMonthOf(const LedgerData& ld, const QDate& date);

// Store ("登　録"): the checks in their order, each refusal with its notice and nothing changed;
// `askBlankLine` is asked the blank-line question and answers Yes with true. On success the line is
// built, placed in date order (or replaces the edited line when its date is unchanged), the current
// book (ownKind, ownName) is not recalculated here (the caller relists), and `modified` is set.
// A category or description holding a character code page 932 cannot hold is refused, naming it; so is
// an entry after which a balance would leave the range of an amount (nothing is changed then).
StoreResult StoreEntry(LedgerData& ld, const EntryInput& input, const EntryTarget& target,
                       const std::function<bool(const QString& question)>& askBlankLine);

// The page the dialog opens on for an edited line, and its category field (the partner book's name on
// the book pages): own kind K / name N, partner kind P / name Q of the line.
struct EditPage {
    EntryPage page = EntryPage::Category;
    QString item;
};
EditPage PageForLine(const QString& ownKind, const QString& ownName, const QString& partnerKind,
                     const QString& partnerName, const QString& category);

// The values the dialog shows for line `index` (edit mode).
struct LineValues {
    QDate date;
    QString category, description;
    QString bookKind, bookName, partnerKind, partnerName;
    Currency income, expense;
};
// False when the line's date or amounts cannot be read (the index is assumed valid).
bool ReadLineValues(const LedgerData& ld, int index, LineValues& out);
// The entry dialog's fields in edit mode before any change: the line's values on the page it opens on.
EntryInput EditInputOf(const LineValues& values);

// The delete question's heading: "yyyy/mm/dd:category description".
QString DeleteHeading(const LineValues& values);
inline const QString DeleteQuestion = QStringLiteral("削除していいですか？");
// Removes line `index`, recalculates the book (kind, name) and sets `modified`; refused, with nothing
// changed, when a balance would leave the range of an amount without the line.
std::optional<Notice> DeleteEntry(LedgerData& ld, int index, const QString& kind, const QString& name);

// Move one row down, after the listing rows' checks: line A moves below the first line after it (up to
// and including B) whose partner book is that of B, by exchanging neighbours; the book (kind, name)
// is recalculated from A on, and `modified` is set (the order a save writes has changed). Refused like
// a delete when a balance along the way would leave the range.
std::optional<Notice> MoveLineDown(LedgerData& ld, int a, int b, const QString& kind, const QString& name);

// True when `date` lies in a locked month: no line of that month may be changed, moved or deleted.
bool MonthLocked(const LedgerData& ld, const QDate& date);

// The refusal of a change after which a book would leave the range of an amount ("N 行目で差引残高が
// 扱える金額の範囲を超えました。"): the year could never be loaded again. The change is taken back.
std::optional<Notice> BalanceRangeRefusal(LedgerData& ld);
// Makes `change` and keeps it only when BalanceRangeRefusal has nothing to say; otherwise the year is put
// back as it was and the refusal returned. For the rare changes of many lines (books, settings).
std::optional<Notice> ChangeWithinRange(LedgerData& ld, const std::function<void(LedgerData&)>& change);
