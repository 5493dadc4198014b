/*
 * Turns typed entries into comma-separated ledger lines, places them by date in `dataLines`, and
 * edits, moves and deletes such lines. Single and batch stores share one step that checks the
 * input and builds the line without touching the year. The list is changed next and the balances
 * are tested on the result, so a refusal has to put the lines back before `modified` is set. A
 * stored line is read back by inverting the rule that chose its partner book. Stores leave
 * recalculation to the caller, while a delete or a move recalculates the given book itself.
 */
#include "ledger/Entries.h"

#include "common/Cp932.h"
#include "common/Dates.h"
#include "common/Fields.h"
#include "ledger/BookBalances.h"
#include "ledger/Books.h"
#include "ledger/LineFields.h"
#include "ledger/Recalc.h"

namespace {

Notice Refusal(const QString& text) { return {CheckHeading, text}; }

// The date of a line as the placement reads it when the parse could not: the second comma field.
QDate LineDate(const QString& line)
{
    // Works on a copy, since popping consumes the text. The first pop yields the month tag, and
    // the second overwrites `field` with the date.
    QString rest = line, field;
    PopCsvField(rest, field);
    PopCsvField(rest, field);
    QDate d;
    TryParseShortDate(field, d);
    return d;
}

} // namespace

int PeriodMonthOf(const LedgerData& ld, const QDate& date)
{
    // Both ends of a period count as inside. The loop does not stop at a match, so with
    // overlapping periods the later month number wins: a date in periods 3 and 4 gives 4. The
    // result 0 is no month and must be ruled out before it indexes a month array.
    int month = 0;
    for (int m = 1; m <= 12; ++m) {
        const QDate start = ld.periodStart[static_cast<size_t>(m)];
        const QDate end = ld.periodEnd[static_cast<size_t>(m)];
        if (start.isValid() && end.isValid() && start <= date && date <= end)
            month = m;
    }
    return month;
}

QStringList PartnerChoices(const LedgerData& ld, const QString& ownKind, const QString& ownName, EntryPage page)
{
    if (page == EntryPage::Category)
        return {};
    // The kind offered follows the page, not the own book, so a petty-cash book can be given a
    // bank book as partner and the other way round.
    const QString& kind = page == EntryPage::Petty ? BookKind::Petty : BookKind::Bank;
    QStringList names;
    if (ownKind == kind)
        names << ld.bookTitle;
    // The own name is left out within its own kind alone; a book of the other kind that bears the
    // same name stays in the list.
    for (const BookEntry& b : BooksOfKind(ld, kind))
        if (ownKind != kind || b.name != ownName)
            names << b.name;
    return names;
}

namespace {

// What goes into the line's category, partner kind and partner name fields.
struct Partner {
    QString kind, name, category;
};

// The partner book and the category stored, by the own kind and the page.
Partner PartnerFor(const LedgerData& ld, const EntryInput& in, const QString& item)
{
    const bool ownMain = in.ownKind.isEmpty() || in.ownKind == BookKind::Main;
    switch (in.page) {
    case EntryPage::Category:
        // On the category page a book is its own partner. PageForLine later recognises an ordinary
        // line by exactly this.
        if (ownMain)
            return {BookKind::Main, ld.bookTitle, item};
        return {in.ownKind, in.ownName, item};
    case EntryPage::Petty:
        // `item` is a book name here, and the category becomes a fixed text. The main book's title
        // means the main book only when the own book is another one: from a petty-cash book it
        // gives kind Main, while from the main book the same text is taken as the name of a
        // petty-cash book.
        return {!ownMain && item == ld.bookTitle ? BookKind::Main : BookKind::Petty, item, QStringLiteral("小口現金")};
    case EntryPage::Bank:
        return {!ownMain && item == ld.bookTitle ? BookKind::Main : BookKind::Bank, item, BookKind::Bank};
    }
    return {};
}

} // namespace

namespace {

// What a store checks and builds before its line takes a place: the refusal, a declined blank line
// (neither refused nor ready), or the line with its month and texts. `serial` is the line's number.
struct PreparedEntry {
    StoreResult r;
    QString line;
    // Decided once during the checks, so that StoreEntry replaces a line under the same condition
    // the lock test used.
    bool editing = false;
    bool ready = false;
};

// The year is const here, so a return at any point needs no undo. The order of the checks decides
// which notice appears when several would apply.
PreparedEntry PrepareEntry(const LedgerData& ld, const EntryInput& in, const EntryTarget& target, int serial,
                           const std::function<bool(const QString& question)>& askBlankLine)
{
    PreparedEntry prepared;
    StoreResult& r = prepared.r;
    const Currency zero;
    if (in.income > zero && in.expense > zero) {
        r.refusal = Refusal(QStringLiteral("収入・支出に金額が入力されています。どちらか一方のみ入力して下さい"));
        return prepared;
    }
    const bool noAmount = in.income == zero && in.expense == zero;
    const bool noItem = TrimWide(in.item).isEmpty();
    const bool noDescription = TrimWide(in.description).isEmpty();
    bool blankLine = false;
    // An entry with nothing in it is the one case that may pass without amount, item and
    // description, and only after a Yes. With no `askBlankLine`, or a No, it returns with neither
    // a refusal nor `ready`, which callers must tell apart.
    if (noAmount && noItem && noDescription) {
        if (!askBlankLine || !askBlankLine(BlankLineQuestion))
            return prepared;
        blankLine = true;
    }
    if (noAmount && !blankLine) {
        r.refusal = Refusal(QStringLiteral("収入・支出がどちらも入力されていません。どちらか一方には必ず入力して下さい"));
        return prepared;
    }
    if (!blankLine && noItem) {
        r.refusal = Refusal(QStringLiteral("科目が入力されていません"));
        return prepared;
    }
    if (!blankLine && noDescription) {
        r.refusal = Refusal(QStringLiteral("摘要が入力されていません"));
        return prepared;
    }
    // A start month outside 1..12 falls back to January's period. When that start is not a valid
    // date the lower limit is not tested, but an invalid entry date is still refused here.
    const QDate first = ld.periodStart[static_cast<size_t>(ld.startMonth >= 1 && ld.startMonth <= 12 ? ld.startMonth : 1)];
    if (!in.date.isValid() || (first.isValid() && in.date < first.addDays(-1))) {
        r.refusal = Refusal(QStringLiteral("開始日以前の日付は入力できません\r\n記録開始日は") + DateToShort(first)
                            + QStringLiteral("です"));
        return prepared;
    }
    const int month = PeriodMonthOf(ld, in.date);
    // Has to come before the lock test, which uses the month as an index.
    if (month == 0) {
        r.refusal = Refusal(QStringLiteral("指定された日付はどの月切にも該当しません。環境設定の期間設定を確認して下さい。"));
        return prepared;
    }
    if (ld.monthLock[static_cast<size_t>(month)] == 1) {
        r.refusal = Refusal(QStringLiteral("この月のデ－タはロックされていますので入力はできません。"));
        return prepared;
    }
    // The line being changed may stand in a locked month even when its new date does not.
    const bool editing = target.index >= 0 && target.index < ld.dataLines.Count();
    // An index outside `dataLines` is treated as a new entry, not as an error.
    prepared.editing = editing;
    if (editing && MonthLocked(ld, target.storedDate)) {
        r.refusal = Refusal(LockedNoChange);
        return prepared;
    }

    // A blank line holds no text, not the blanks that made it one.
    r.item = blankLine ? QString() : CleanRecordText(in.item);
    r.description = blankLine ? QString() : CleanRecordText(in.description);
    // A character the code page cannot hold would make every later save of the year fail, and a line
    // longer than the readers take would make the year unreadable.
    for (const QString* text : {&r.item, &r.description}) {
        // The cleaned texts are tested, because those are what the line will hold.
        const QString notice = StorableTextNotice(*text);
        if (!notice.isEmpty()) {
            r.refusal = Refusal(notice);
            return prepared;
        }
    }

    // Takes the cleaned item, so the comparison with the main book's title and the partner name
    // stored both use the text without its removed characters.
    const Partner partner = PartnerFor(ld, in, r.item);
    // The double comma after the expense leaves field 7, the running balance, empty until a
    // recalculation fills it. The own kind is written as given, even when empty. LineFields reads
    // these positions back, so the order of the parts is fixed.
    prepared.line = MonthTag(month) + u',' + DateToShort(in.date) + u',' + QString::number(serial) + u','
                       + partner.category + u',' + r.description + u',' + AmountToText(in.income) + u','
                       + AmountToText(in.expense) + QStringLiteral(",,") + in.ownKind + u',' + in.ownName + u','
                       + partner.kind + u',' + partner.name + u',';

    r.month = month;
    prepared.ready = true;
    return prepared;
}

// Where a new line of day `day` goes among `count` lines whose days `dayOf` gives: after the last line
// of its day or before, at the start when every line is later.
template <class DayOf>
int PlaceOfDay(int count, qint64 day, DayOf&& dayOf)
{
    // The empty list must be tested first, or `dayOf(-1)` would be asked. Appending is the quick
    // case: a day equal to the last one goes after it.
    if (count == 0 || day >= dayOf(count - 1))
        return count;
    if (day < dayOf(0))
        return 0;
    // Searching from the back puts the new line behind others of its day. Among days 5, 10, 10, 20
    // a new 10 passes over 20, stops at index 2 and returns 3.
    for (int i = count - 1; i >= 0; --i)
        if (dayOf(i) <= day)
            return i + 1;
    return 0;
}

} // namespace

StoreResult StoreEntry(LedgerData& ld, const EntryInput& in, const EntryTarget& target,
                       const std::function<bool(const QString& question)>& askBlankLine)
{
    // The line count serves as the serial number, for an edited line as well as for a new one.
    PreparedEntry prepared = PrepareEntry(ld, in, target, ld.dataLines.Count(), askBlankLine);
    StoreResult r = std::move(prepared.r);
    if (!prepared.ready)
        return r;
    const bool editing = prepared.editing;
    const QString& line = prepared.line;
    LightStringList& lines = ld.dataLines;
    // Kept before the list changes, since a refusal of the balances has to restore it.
    const QString replaced = editing ? lines[target.index] : QString();
    // With the date unchanged the line keeps its place among the others of its day; searching anew
    // would send it behind them.
    if (editing && target.storedDate == in.date) {
        lines.Put(target.index, line);
        r.lineIndex = target.index;
    } else {
        // The old line leaves first, so the place is counted without it. With days 1, 5, 9, moving
        // the first to day 6 searches 5, 9 and gives index 1; left in, it would give 2.
        if (editing)
            lines.Delete(target.index);
        // The scan reads the dates the recalculation parsed already; a line it could not read is read here.
        ld.parsed.sync(lines);
        // An invalid QDate has the lowest possible Julian day, so a line whose date stays
        // unreadable ranks before all dated ones.
        r.lineIndex = PlaceOfDay(lines.Count(), in.date.toJulianDay(), [&](int i) {
            const ParsedLine& p = ld.parsed[i];
            return p.dateOk ? p.day : LineDate(lines[i]).toJulianDay();
        });
        lines.Insert(r.lineIndex, line);
    }
    // Tested after placement because running balances depend on the order of the lines as well as
    // on the amounts.
    if (std::optional<Notice> refusal = BalanceRangeRefusal(ld)) {
        if (editing && target.storedDate == in.date) {
            lines.Put(target.index, replaced);
        } else {
            // Undone in reverse order: the new line goes first, since `target.index` counts in the
            // list without it.
            lines.Delete(r.lineIndex);
            if (editing)
                lines.Insert(target.index, replaced);
        }
        r.lineIndex = -1;
        r.refusal = std::move(refusal);
        return r;
    }
    ld.modified = 1;
    r.stored = true;
    return r;
}

BatchStoreResult StoreNewEntries(LedgerData& ld, const std::vector<EntryInput>& inputs)
{
    BatchStoreResult out;
    LightStringList& lines = ld.dataLines;
    const int oldCount = lines.Count();
    ld.parsed.sync(lines);
    // The days of the lines as each store finds them, and which line stands at each place: an old line
    // (its index) or a new one (-1 - its input), so that the list is built once at the end.
    std::vector<qint64> days(static_cast<size_t>(oldCount));
    // `days` and `placed` run in parallel and must get their insertions at the same position.
    std::vector<int> placed(static_cast<size_t>(oldCount));
    for (int i = 0; i < oldCount; ++i) {
        const ParsedLine& p = ld.parsed[i];
        days[static_cast<size_t>(i)] = p.dateOk ? p.day : LineDate(lines[i]).toJulianDay();
        placed[static_cast<size_t>(i)] = i;
    }
    std::vector<QString> newLines;
    newLines.reserve(inputs.size());
    for (size_t k = 0; k < inputs.size(); ++k) {
        // The default target makes this a new entry, and the serial is the count a store would
        // find after k earlier ones. No question can be asked here, so an empty row is not
        // accepted.
        PreparedEntry prepared = PrepareEntry(ld, inputs[k], EntryTarget{}, oldCount + static_cast<int>(k), {});
        if (!prepared.ready) {
            out.refusedAt = k;
            // A declined blank line carries no refusal of its own. Without this substitute
            // `stored()` would report success for a batch that stored nothing.
            out.refusal = prepared.r.refusal ? prepared.r.refusal : Refusal(QStringLiteral("収入・支出がどちらも入力されていません。どちらか一方には必ず入力して下さい"));
            return out;
        }
        const qint64 day = inputs[k].date.toJulianDay();
        // Searches the days with the earlier inputs already inserted, so rows of one day keep
        // their input order. Old days 10, 20 with inputs 15, 20 give `placed` 0, -1, 1, -2 and
        // line indexes 1 and 3.
        const int at = PlaceOfDay(static_cast<int>(days.size()), day, [&](int i) { return days[static_cast<size_t>(i)]; });
        days.insert(days.begin() + at, day);
        // Index 0 is a valid old line, so inputs are coded from -1 down: input 2 becomes -3, and
        // -1 - (-3) gives 2 again.
        placed.insert(placed.begin() + at, -1 - static_cast<int>(k));
        newLines.push_back(std::move(prepared.line));
        out.months.push_back(prepared.r.month);
    }
    // An empty batch counts as stored but leaves `modified` as it was.
    if (newLines.empty())
        return out;

    // Serves both as the source of the old lines while building and as the state to return to on a
    // refusal.
    LightStringList before = lines;
    LightStringList built;
    built.SetCapacity(static_cast<int>(placed.size()));
    out.lineIndex.assign(inputs.size(), -1);
    for (size_t at = 0; at < placed.size(); ++at) {
        const int from = placed[at];
        if (from >= 0) {
            built.Add(before[from]);
        } else {
            out.lineIndex[static_cast<size_t>(-1 - from)] = static_cast<int>(at);
            built.Add(newLines[static_cast<size_t>(-1 - from)]);
        }
    }
    lines = std::move(built);
    if (std::optional<Notice> refusal = BalanceRangeRefusal(ld)) {
        lines = std::move(before);
        out.lineIndex.clear();
        out.months.clear();
        out.refusal = std::move(refusal);
        return out;
    }
    ld.modified = 1;
    return out;
}

EntryInput EditInputOf(const LineValues& v)
{
    EntryInput in;
    in.date = v.date;
    in.ownKind = v.bookKind;
    in.ownName = v.bookName;
    // The page decides what `item` means: the category on the category page, the partner book's
    // name on the other two. Storing the result unchanged therefore derives the same kind of
    // partner again.
    const EditPage page = PageForLine(v.bookKind, v.bookName, v.partnerKind, v.partnerName, v.category);
    in.page = page.page;
    in.item = page.item;
    in.description = v.description;
    in.income = v.income;
    in.expense = v.expense;
    return in;
}

EditPage PageForLine(const QString& k, const QString& n, const QString& p, const QString& q, const QString& category)
{
    const QString& main = BookKind::Main;
    const QString& petty = BookKind::Petty;
    const QString& bank = BookKind::Bank;
    // Own and partner book are the same. The main book is compared by kind alone, while petty-cash
    // and bank books must match by name too, since a transfer between two books of one kind
    // differs just there.
    const bool ordinary = (k == main && p == main) || (k == petty && p == petty && n == q)
                       || (k == bank && p == bank && n == q);
    if (ordinary)
        return {EntryPage::Category, category};
    // A petty-cash line whose partner is the main book opens here, and a bank line with that
    // partner on the bank page, because PartnerChoices offers the main book's title on the page of
    // the own kind.
    if ((p == petty && k != p) || (k == petty && p == petty) || (k == petty && p == main) || (k == bank && p == petty))
        return {EntryPage::Petty, q};
    if ((p == bank && k != p) || (k == bank && p == bank) || (k == bank && p == main))
        return {EntryPage::Bank, q};
    // Reached by combinations the tests above do not name, such as an empty own kind with the main
    // book as partner.
    return {EntryPage::Category, category};
}

bool ReadLineValues(const LedgerData& ld, int index, LineValues& out)
{
    LineFields s;
    SplitLine(ld.dataLines[index], s);
    out.category = s[F_Category].toString();
    out.description = s[F_Description].toString();
    out.bookKind = s[F_BookKind].toString();
    out.bookName = s[F_BookName].toString();
    out.partnerKind = s[F_PartnerKind].toString();
    out.partnerName = s[F_PartnerName].toString();
    // Reading stops at the first field that fails, leaving the amounts after it untouched. The
    // texts are already filled in by then, so a false result still leaves them usable.
    return TryParseShortDate(s[F_Date], out.date) && TryTextToAmount(s[F_Income], out.income)
        && TryTextToAmount(s[F_Expense], out.expense);
}

QString DeleteHeading(const LineValues& values)
{
    return DateToShort(values.date) + u':' + values.category + u' ' + values.description;
}

std::optional<Notice> DeleteEntry(LedgerData& ld, int index, const QString& kind, const QString& name)
{
    // Saved before the delete so that a refusal can put the line back at the same index.
    const QString removed = ld.dataLines[index];
    ld.dataLines.Delete(index);
    if (std::optional<Notice> refusal = BalanceRangeRefusal(ld)) {
        ld.dataLines.Insert(index, removed);
        return refusal;
    }
    ld.modified = 1;
    // Recalculates from the first line, but for the given book only; a partner book's balances are
    // not brought up to date here.
    RecalculateBook(ld, 0, kind, name);
    return std::nullopt;
}

std::optional<Notice> MoveLineDown(LedgerData& ld, int a, int b, const QString& kind, const QString& name)
{
    LightStringList& lines = ld.dataLines;
    LineFields s;
    SplitLine(lines[b], s);
    // Copied out because `s` is filled again by the splits in the loop.
    const QString partnerKind = s[F_PartnerKind].toString();
    const QString partnerName = s[F_PartnerName].toString();
    // Line B itself is the goal unless a nearer line shares its partner. The caller must pass `b`
    // greater than `a`; otherwise nothing is exchanged.
    int c = b;
    for (int i = a + 1; i < b; ++i) {
        SplitLine(lines[i], s);
        if (s[F_PartnerKind] == partnerKind && s[F_PartnerName] == partnerName) {
            c = i;
            break;
        }
    }
    // Carries line `c` up to `a`, so the lines from `a` to `c - 1` each move down one and keep
    // their order: A X C becomes A C X, then C A X.
    for (int j = c; j > a; --j)
        lines.Exchange(j - 1, j);
    // A balance along the way may leave the range in the new order.
    if (std::optional<Notice> refusal = BalanceRangeRefusal(ld)) {
        // The same exchanges in the opposite order: C A X becomes A C X, then A X C.
        for (int j = a; j < c; ++j)
            lines.Exchange(j, j + 1);
        return refusal;
    }
    // The order a save writes has changed: closing without a save must not lose it.
    ld.modified = 1;
    // Lines before `a` kept their places, so their balances still hold and the recalculation can
    // begin there.
    RecalculateBook(ld, a, kind, name);
    return std::nullopt;
}

bool MonthLocked(const LedgerData& ld, const QDate& date)
{
    const int month = PeriodMonthOf(ld, date);
    // A date in no period gives month 0 and counts as not locked.
    return month >= 1 && ld.monthLock[static_cast<size_t>(month)] == 1;
}

std::optional<Notice> BalanceRangeRefusal(LedgerData& ld)
{
    // A negative result means no line leaves the range. This function just reports; taking the
    // change back is up to each caller.
    const int line = FirstLineOutOfRange(ld);
    if (line < 0)
        return std::nullopt;
    return Refusal(BalanceOutOfRangeText(line));
}

std::optional<Notice> ChangeWithinRange(LedgerData& ld, const std::function<void(LedgerData&)>& change)
{
    // Copies the whole year, because `change` may touch books and settings as well as lines.
    // Restoring it also brings back the earlier `modified`; when the change is kept, setting that
    // flag is left to `change`.
    LedgerData before = ld;
    change(ld);
    std::optional<Notice> refusal = BalanceRangeRefusal(ld);
    if (refusal)
        ld = std::move(before);
    return refusal;
}
