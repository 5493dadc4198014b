/*
 * Compares a ledger year held in memory with a separate model of what it should hold, and returns
 * the first mismatch as a Finding, or nothing when they agree. CheckOutcome judges one operation
 * by the state recorded before it, while CheckYear judges the whole year. CheckYear parses the
 * entry lines once and works out each book's balance after each line; saved files, listings,
 * summaries and CSV exports are then held against those two tables. Line numbers and book
 * positions index both tables, so the later checks depend on CheckEntries having matched lines to
 * model first. CheckSave also fills the reopened year that CheckListings needs.
 */
#include "Checks.h"

#include "common/Cp932.h"
#include "common/Errors.h"
#include "ledger/BookBalances.h"
#include "ledger/Books.h"
#include "ledger/LineFields.h"
#include "ledger/Recalc.h"
#include "ledger/YearFile.h"
#include "summary/logic/CsvExport.h"
#include "summary/logic/MonthlySummary.h"
#include "views/logic/EntrySearch.h"

#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <map>

namespace {

// Passed to the loader as today's date, so that a load gives the same result on whatever day the
// tests run.
const QDate LoadDay(2024, 6, 15);

// The check text is a fixed name for the broken rule; whatever varies from case to case goes into
// the detail.
std::optional<Finding> Broken(const QString& check, const QString& detail)
{
    return Finding{check, detail};
}

// Covers the C0 controls, DEL and the C1 range 0x80 to 0x9F.
bool IsControl(QChar c)
{
    return c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F);
}

// CheckCsv cuts exported lines at bare commas and does no unquoting, so a stored text with a comma
// or quote would shift the fields after it. An empty text passes.
bool CleanField(const QString& text)
{
    return std::none_of(text.begin(), text.end(), [](QChar c) { return c == u',' || c == u'"' || IsControl(c); });
}

// One entry line as the file holds it.
struct Line {
    ModelEntry entry;
    // True when the date and both amounts parsed. When false, the entry's date or amounts may not
    // have been filled in.
    bool readable = false;
    int fields = 0;
    // Kept as text, so that CheckEntries compares exactly what the line holds with the tag of the
    // month its date falls in.
    QString tag;
    QString balance;
};

// Gives one Line for each data line in the same order, unreadable ones included, so that an index
// into the result is also the ledger's own line index. Listing and search rows are looked up by
// that index.
std::vector<Line> ReadLines(const LedgerData& ld)
{
    std::vector<Line> out;
    // Refilled on each turn, which is why the texts are copied out with toString before the next
    // split.
    LineFields s;
    for (int i = 0; i < ld.dataLines.Count(); ++i) {
        SplitLine(ld.dataLines[i], s);
        Line l;
        l.fields = s.count;
        l.tag = s[F_MonthTag].toString();
        l.balance = s[F_Balance].toString();
        ModelEntry& e = l.entry;
        e.own = {s[F_BookKind].toString(), s[F_BookName].toString()};
        e.partner = {s[F_PartnerKind].toString(), s[F_PartnerName].toString()};
        e.category = s[F_Category].toString();
        e.description = s[F_Description].toString();
        // Stops at the first part that fails: after a bad date the amounts are not even tried.
        l.readable = TryParseShortDate(s[F_Date], e.date) && TryTextToAmount(s[F_Income], e.income)
                  && TryTextToAmount(s[F_Expense], e.expense);
        out.push_back(std::move(l));
    }
    return out;
}

// Sorting makes the comparison independent of order but keeps duplicates, so two identical entries
// need two identical lines.
QStringList Keys(const std::vector<ModelEntry>& entries)
{
    QStringList keys;
    for (const ModelEntry& e : entries)
        keys << e.key();
    keys.sort();
    return keys;
}

QStringList Keys(const std::vector<Line>& lines)
{
    QStringList keys;
    for (const Line& l : lines)
        keys << l.entry.key();
    keys.sort();
    return keys;
}

// The first key of `got` missing from `want` and the other way round: what a multiset comparison shows.
QString MultisetDifference(QStringList want, QStringList got)
{
    // Each match takes one key from both lists, so what remains had no partner. With A, A, B
    // wanted and A, B, B found, one A is missing and one B is extra. Going backwards keeps the
    // indexes still to be visited valid after a removal.
    for (qsizetype i = want.size() - 1; i >= 0; --i) {
        const qsizetype j = got.indexOf(want[i]);
        if (j >= 0) {
            got.removeAt(j);
            want.removeAt(i);
        }
    }
    return QStringLiteral("expected but missing: [%1]; present but not expected: [%2]")
        .arg(want.join(QStringLiteral("; ")), got.join(QStringLiteral("; ")));
}

// Each book's balance after every line of it, walking the ledger's order from its opening.
struct Running {
    std::vector<BookId> books;
    std::vector<std::vector<Wide>> after; // [book][line]; 0 for a line of other books

    Running(const YearModel& model, const std::vector<Line>& lines) : books(model.allBooks())
    {
        after.assign(books.size(), std::vector<Wide>(lines.size(), 0));
        for (size_t b = 0; b < books.size(); ++b) {
            Wide q = model.openingOf(books[b]);
            for (size_t i = 0; i < lines.size(); ++i) {
                // A transfer touches two books, so its line gets a balance in both of their rows;
                // deltaFor gives the change as that book sees it.
                if (lines[i].entry.touches(books[b])) {
                    q += lines[i].entry.deltaFor(books[b]);
                    after[b][i] = q;
                }
            }
        }
    }
    // Gives the position in the model's book order, or -1 for something that is not one of its
    // books.
    int indexOf(const BookId& b) const
    {
        const auto it = std::find(books.begin(), books.end(), b);
        return it == books.end() ? -1 : static_cast<int>(it - books.begin());
    }
    // The book whose balance a line's balance field holds after every book was recalculated in turn and
    // then `listed`: that one when it is one of the line's two books, else the later of them in the list.
    int writer(const ModelEntry& e, const BookId& listed) const
    {
        if (e.touches(listed))
            return indexOf(listed);
        // With books in the order main, petty, bank, a transfer from petty to bank seen while main
        // is listed gives bank. A side that is no book has index -1 and loses to the other; -1
        // comes back only when neither side is known.
        return std::max(indexOf(e.own), indexOf(e.partner));
    }
};

// The ledger's own settings must equal the model's, and the model's twelve periods must follow one
// another without a break.
std::optional<Finding> CheckSettings(const Session& s)
{
    const LedgerData& ld = s.ld;
    const YearModel& m = s.model;
    if (ld.fiscalYear != m.fiscalYear || ld.startMonth != m.startMonth || ld.bookMode != m.bookMode
        || ld.openingBalance != m.opening)
        return Broken(QStringLiteral("settings differ from those applied"),
                      QStringLiteral("year %1/%2 start %3/%4 mode %5/%6 opening %7/%8 (held/applied)")
                          .arg(ld.fiscalYear).arg(m.fiscalYear).arg(ld.startMonth).arg(m.startMonth).arg(ld.bookMode)
                          .arg(m.bookMode).arg(AmountToText(ld.openingBalance), AmountToText(m.opening)));
    for (int k = 1; k <= 12; ++k) {
        // k counts months from the start of the fiscal year, while the period and lock arrays are
        // indexed by the calendar month that c holds.
        const int c = m.calendarOf(k);
        if (ld.periodStart[c] != m.start[c] || ld.periodEnd[c] != m.end[c] || ld.monthLock[c] != m.lock[c])
            return Broken(QStringLiteral("settings differ from those applied"), QStringLiteral("month %1").arg(c));
        if (m.start[c] > m.end[c])
            return Broken(QStringLiteral("a period ends before it starts"),
                          QStringLiteral("month %1: %2～%3").arg(c).arg(DateToShort(m.start[c]), DateToShort(m.end[c])));
        if (k < 12) {
            const int next = m.calendarOf(k + 1);
            // A period ending on 4/30 needs the next to start on 5/1: a start on 4/30 would
            // overlap and one on 5/2 would leave a gap. The twelfth month has no successor, hence
            // the guard above.
            if (m.end[c].addDays(1) != m.start[next])
                return Broken(QStringLiteral("periods leave a gap or overlap"),
                              QStringLiteral("month %1 ends %2, month %3 starts %4")
                                  .arg(c).arg(DateToShort(m.end[c])).arg(next).arg(DateToShort(m.start[next])));
        }
    }
    return std::nullopt;
}

// Serves both the live year and the reopened one; the where text is put in front of the detail to
// tell them apart.
std::optional<Finding> CheckBooks(const LedgerData& ld, const YearModel& m, const QString& where)
{
    std::vector<BookId> held;
    std::vector<Currency> openings;
    for (const QString& kind : {BookKind::Petty, BookKind::Bank}) {
        // Declared inside the loop, so names must be unique within a kind only: a petty cash book
        // and a bank book may share one.
        QStringList names;
        for (const BookEntry& b : BooksOfKind(ld, kind)) {
            // A semicolon is refused here on top of what CleanField refuses, so this rule is
            // stricter than the one for descriptions and categories.
            if (b.name.isEmpty() || !CleanField(b.name) || b.name.contains(u';') || names.contains(b.name))
                return Broken(QStringLiteral("a book name is empty, unclean or taken twice"),
                              where + Visible(kind + u':' + b.name));
            names << b.name;
            held.push_back({kind, b.name});
            openings.push_back(b.opening);
        }
    }
    std::vector<BookId> want;
    std::vector<Currency> wantOpenings;
    for (const BookId& b : m.allBooks()) {
        // The main book is not in the ledger's lists of petty and bank books. Its opening balance
        // is compared in CheckSettings instead.
        if (b.kind == BookKind::Main)
            continue;
        want.push_back(b);
        wantOpenings.push_back(Currency::fromRaw(static_cast<int64_t>(m.openingOf(b))));
    }
    // Compares the vectors element by element, so the order of the books counts as well as their
    // names and openings.
    if (held != want || openings != wantOpenings) {
        QStringList h, w;
        for (size_t i = 0; i < held.size(); ++i)
            h << Visible(held[i].text()) + u' ' + AmountToText(openings[i]);
        for (size_t i = 0; i < want.size(); ++i)
            w << Visible(want[i].text()) + u' ' + AmountToText(wantOpenings[i]);
        return Broken(QStringLiteral("books differ from those made"),
                      where + QStringLiteral("held [%1], made [%2]").arg(h.join(u", "), w.join(u", ")));
    }
    return std::nullopt;
}

// The entry lines hold the model's entries, each whole, clean, in date order and tagged with its month.
std::optional<Finding> CheckEntries(const std::vector<Line>& lines, const YearModel& m, const QString& where)
{
    // Contents are compared first without regard to order. The loop below then looks at the order
    // and form of the lines, knowing that they hold the right entries.
    const QStringList want = Keys(m.entries), got = Keys(lines);
    if (want != got)
        return Broken(QStringLiteral("entries differ from those stored"), where + MultisetDifference(want, got));
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        const ModelEntry& e = l.entry;
        const QString at = where + QStringLiteral("line %1 %2: ").arg(i).arg(e.key());
        if (!l.readable || l.fields != EntryFieldCount)
            return Broken(QStringLiteral("an entry line is not whole"), at + QStringLiteral("%1 fields").arg(l.fields));
        for (const QString* text : {&e.category, &e.description, &e.own.name, &e.partner.name})
            if (!CleanField(*text))
                return Broken(QStringLiteral("a stored text holds a comma, quote or control character"), at);
        // Only a step back in time is an error; entries of the same day may stand in any order.
        if (i > 0 && lines[i - 1].entry.date > e.date)
            return Broken(QStringLiteral("entries are out of date order"), at);
        // monthOf gives 0 for a date outside the periods, which is reported in the same way as a
        // wrong tag.
        const int month = m.monthOf(e.date);
        if (month == 0 || l.tag != MonthTag(month))
            return Broken(QStringLiteral("an entry is tagged with another month"),
                          at + QStringLiteral("tag %1, period month %2").arg(l.tag).arg(month));
        // Only the entry's own book is looked up; a partner that is not among the model's books
        // does not fail here.
        bool known = false;
        for (const BookId& b : m.allBooks())
            known = known || b == e.own;
        if (!known)
            return Broken(QStringLiteral("an entry belongs to no book"), at);
    }
    return std::nullopt;
}

// Tests the balance after each line, not just the closing one, so a book that leaves the range on
// one line and comes back on the next is still reported.
std::optional<Finding> CheckRange(const Running& run, const std::vector<Line>& lines)
{
    for (size_t b = 0; b < run.books.size(); ++b)
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].entry.touches(run.books[b]) && !FitsAmount(run.after[b][i]))
                return Broken(QStringLiteral("a balance beyond the range of an amount was kept"),
                              QStringLiteral("%1 after line %2").arg(Visible(run.books[b].text())).arg(i));
    return std::nullopt;
}

QStringList FileLines(const QByteArray& bytes)
{
    QStringList lines = DecodeCp932(bytes).split(QStringLiteral("\r\n"));
    // A file ending in CRLF splits into one empty string too many: a, CRLF, b, CRLF gives three
    // parts for two lines. Just that one is dropped, so blank lines further up still count towards
    // the total in CheckSave.
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

// Every entry line's balance field holds the balance of the book that writes it.
std::optional<Finding> CheckBalanceFields(const QStringList& fileLines, const std::vector<Line>& lines, const Running& run,
                                          const BookId& listed, const QString& which)
{
    LineFields s;
    // Entry lines come first in the saved file, so file line i belongs to entry i; the lines after
    // them are not looked at. The second bound guards against a file with fewer lines than
    // entries.
    for (size_t i = 0; i < lines.size() && i < static_cast<size_t>(fileLines.size()); ++i) {
        SplitLine(fileLines[static_cast<qsizetype>(i)], s);
        const int w = run.writer(lines[i].entry, listed);
        Currency held;
        // The test for w below 0 must come first, because w is used as an index at the end of the
        // same condition.
        if (w < 0 || !TryTextToAmount(s[F_Balance], held) || held.raw() != run.after[static_cast<size_t>(w)][i])
            return Broken(QStringLiteral("a saved balance field is wrong"),
                          QStringLiteral("%1 line %2 %3: holds %4, the balance of %5 is %6")
                              .arg(which).arg(i).arg(lines[i].entry.key(), s[F_Balance].toString(),
                                                     w < 0 ? QStringLiteral("?") : Visible(run.books[static_cast<size_t>(w)].text()),
                                                     w < 0 ? QString() : FormatWide(run.after[static_cast<size_t>(w)][i])));
    }
    return std::nullopt;
}

// Returns text for a message and does not decide whether there is a fault. Callers have already
// compared the data, so it can end with the same lines when the difference does not show in the
// split lines, such as a missing final line end.
QString FirstDifference(const QStringList& a, const QStringList& b)
{
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        const QString x = i < a.size() ? a[i] : QStringLiteral("(none)");
        const QString y = i < b.size() ? b[i] : QStringLiteral("(none)");
        if (x != y)
            return QStringLiteral("line %1: %2 / %3").arg(i).arg(Visible(x), Visible(y));
    }
    return QStringLiteral("the same lines");
}

bool Load(LedgerData& into, const QString& path, QString& problem)
{
    LoadContext ctx;
    ctx.today = LoadDay;
    try {
        const LoadResult r = LoadYearFile(into, path, ctx);
        // A notice counts as a failure even when the year was loaded: a file the program has just
        // saved should give it nothing to remark on. The first notice becomes the reported
        // problem.
        if (!r.loaded || !r.notices.empty()) {
            problem = r.notices.empty() ? QStringLiteral("not loaded") : r.notices.front().text;
            return false;
        }
        return true;
    } catch (const AppError& e) {
        problem = e.message();
        return false;
    }
}

bool Write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // Truncating matters because CheckSave writes twice to the same path, and a shorter second
    // save must not keep the tail of the first. A partial write returns false.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// The year saves, reopens into the same entries and books, and saves again to the same bytes but for
// the balances a transfer's other book wrote; a reopened save is stable.
std::optional<Finding> CheckSave(Session& s, const std::vector<Line>& lines, const Running& run, LedgerData& reloaded)
{
    // Saves from a copy, so anything the save does to its ledger stays out of the session.
    LedgerData held = s.ld;
    const QByteArray first = SavedBytes(held);
    // SavedBytes reports a refusal inside the returned bytes, as a text starting with these words,
    // so this has to be tested before they are written out as a file.
    if (first.startsWith("cannot be saved"))
        return Broken(QStringLiteral("the year cannot be saved"), QString::fromUtf8(first));
    const QString path = s.folder + QStringLiteral("/check.exv");
    if (!Write(path, first))
        return Broken(QStringLiteral("the test cannot write its file"), path);
    QString problem;
    if (!Load(reloaded, path, problem))
        return Broken(QStringLiteral("a saved year does not open"), problem);
    // Three saves are compared: the first from memory, the second from the year reopened from it,
    // the third from the year reopened from the second. Second against third is judged first, so
    // an unstable save is named as such and not blamed on the view.
    const QByteArray second = SavedBytes(reloaded);
    LedgerData again;
    if (!Write(path, second) || !Load(again, path, problem))
        return Broken(QStringLiteral("a saved year does not open"), QStringLiteral("the second time: ") + problem);
    const QByteArray third = SavedBytes(again);
    if (third != second)
        return Broken(QStringLiteral("a reopened year saves other bytes each time"), FirstDifference(FileLines(second), FileLines(third)));

    const QStringList a = FileLines(first), b = FileLines(second);
    const int books = s.ld.pettyBooks.Count() + s.ld.bankBooks.Count();
    // One line for each entry, one for each petty or bank book, and 13 more whatever the content:
    // 5 entries and 2 books make 20 lines. A new fixed line in the format has to be added to this
    // number.
    if (a.size() != static_cast<qsizetype>(lines.size()) + books + 13)
        return Broken(QStringLiteral("a saved year has more lines than the year"),
                      QStringLiteral("%1 lines for %2 entries and %3 books").arg(a.size()).arg(lines.size()).arg(books));
    // A save writes the same bytes whichever book or view is shown: those of the reopened year, whose
    // balance fields are as an open leaves them (every book in list order, the main book again last).
    if (first != second)
        return Broken(QStringLiteral("a save's bytes depend on the book or view shown"),
                      QStringLiteral("saved in the view of %1: ").arg(Visible(s.vs.bookKind + u':' + s.vs.bookName))
                          + FirstDifference(a, b));
    // The main book is passed as the listed one because an open recalculates it last. A transfer
    // between main and a bank book therefore holds main's balance, and one between petty and bank
    // holds that of whichever stands later in the list.
    if (auto f = CheckBalanceFields(b, lines, run, s.model.mainBook(), QStringLiteral("reopened")))
        return f;
    // The reopened year has to pass the same tests as the one in memory, against the same model,
    // so nothing may get lost or reordered on the way through the file.
    if (auto f = CheckEntries(ReadLines(reloaded), s.model, QStringLiteral("reopened: ")))
        return f;
    return CheckBooks(reloaded, s.model, QStringLiteral("reopened: "));
}

// The income and expense columns leave a zero blank, while the balance column prints it. That is
// why balances are compared with FormatWide directly.
QString AmountCell(Wide raw)
{
    const QString text = FormatWide(raw);
    return text == u"0" ? QString() : text;
}

QString RowText(const ListingRow& r)
{
    return QString(r.marker) + u' ' + Visible(r.rowRecord());
}

// One month's listing of one book against the model: its carries, each row's amounts and running
// balance, the totals and the book balance grid. `seen` counts the lines listed.
std::optional<Finding> CheckListing(const Listing& l, const YearModel& m, const BookId& book, int k,
                                    const std::vector<Line>& lines, std::vector<int>& seen)
{
    const int month = m.calendarOf(k);
    const QString where = QStringLiteral("%1 month %2: ").arg(Visible(book.text())).arg(month);
    // Even a month without entries has three rows: the carry in, the month's total and the carry
    // out.
    if (l.rows.size() < 3)
        return Broken(QStringLiteral("a listing lacks its carry rows"), where);
    const ListingRow& carryIn = l.rows.front();
    // The carry in is the carry at the end of position k - 1, so the first month asks for position
    // 0, the state before any month.
    const Wide before = m.carry(book, k - 1), after = m.carry(book, k);
    if (carryIn.lineIndex >= 0 || carryIn.cells[5] != FormatWide(before))
        return Broken(QStringLiteral("a listing's carry is not the previous month's"),
                      where + RowText(carryIn) + QStringLiteral(" expected ") + FormatWide(before));
    Wide running = before, income = 0, expense = 0;
    bool totalsFit = true;
    // Skips the first row and the last two, which are not entries: with 5 rows, r takes 1 and 2.
    // Written as r + 2 so that the unsigned size is never subtracted from.
    for (size_t r = 1; r + 2 < l.rows.size(); ++r) {
        const ListingRow& row = l.rows[r];
        if (row.lineIndex < 0 || row.lineIndex >= static_cast<int>(lines.size()))
            return Broken(QStringLiteral("a listing row names no line"), where + RowText(row));
        const ModelEntry& e = lines[static_cast<size_t>(row.lineIndex)].entry;
        if (!e.touches(book) || m.monthOf(e.date) != month)
            return Broken(QStringLiteral("a listing shows an entry of another book or month"), where + e.key());
        // Only counted here; CheckListings judges the counts once the twelve months of the book
        // are through.
        ++seen[static_cast<size_t>(row.lineIndex)];
        const bool own = e.own == book;
        // The partner book sees a transfer mirrored: an expense of 500 in the entry's own book is
        // 500 coming in for the partner.
        const Wide in = own ? e.income.raw() : e.expense.raw();
        const Wide out = own ? e.expense.raw() : e.income.raw();
        running += in - out;
        income += in;
        expense += out;
        // Once a running total has left the range of an amount this stays false, and the total row
        // is not compared, even if later rows bring the sum back.
        totalsFit = totalsFit && FitsAmount(income) && FitsAmount(expense);
        if (row.cells[3] != AmountCell(in) || row.cells[4] != AmountCell(out) || row.cells[5] != FormatWide(running))
            return Broken(QStringLiteral("a listing row's amounts or balance are wrong"),
                          where + RowText(row) + QStringLiteral(" expected %1 / %2 / %3").arg(AmountCell(in), AmountCell(out), FormatWide(running)));
    }
    const ListingRow& total = l.rows[l.rows.size() - 2];
    if (totalsFit && (total.cells[3] != FormatWide(income) || total.cells[4] != FormatWide(expense)))
        return Broken(QStringLiteral("a listing's month totals are wrong"),
                      where + RowText(total) + QStringLiteral(" expected %1 / %2").arg(FormatWide(income), FormatWide(expense)));
    const ListingRow& carryOut = l.rows.back();
    // The rows and the model must arrive at the same figure by separate ways, the sum of what was
    // listed and the month's entries, and the last row must show it.
    if (running != after || carryOut.lineIndex >= 0 || carryOut.cells[5] != FormatWide(after))
        return Broken(QStringLiteral("a month's carry is not the previous carry plus its rows"),
                      where + RowText(carryOut) + QStringLiteral(" rows end at %1, the month's entries give %2")
                                                      .arg(FormatWide(running), FormatWide(after)));
    const std::vector<BookId> books = m.allBooks();
    // A difference in size keeps the loop from starting, so l.books is not read past its end. The
    // balances are those at the end of month k for each of the books, not just for the one listed.
    bool gridRight = l.books.size() == books.size();
    for (size_t i = 0; gridRight && i < books.size(); ++i)
        gridRight = l.books[i].kind == books[i].kind && l.books[i].name == books[i].name
                 && l.books[i].balance == FormatWide(m.carry(books[i], k));
    if (!gridRight) {
        QStringList shown, want;
        for (const BookBalanceRow& r : l.books)
            shown << Visible(r.cell());
        for (const BookId& b : books)
            want << Visible(b.kind + u';' + b.name + u';' + FormatWide(m.carry(b, k)) + u';');
        return Broken(QStringLiteral("the book balance grid is wrong"),
                      where + QStringLiteral("shows [%1], expected [%2]").arg(shown.join(u' '), want.join(u' ')));
    }
    return std::nullopt;
}

// Compares what the two listings show: markers, row texts, book grid, title, range and totals.
// Sets difference only when it returns false.
bool SameListing(const Listing& a, const Listing& b, QString& difference)
{
    if (a.rows.size() != b.rows.size()) {
        difference = QStringLiteral("%1 rows / %2 rows").arg(a.rows.size()).arg(b.rows.size());
        return false;
    }
    for (size_t i = 0; i < a.rows.size(); ++i) {
        if (a.rows[i].marker != b.rows[i].marker || a.rows[i].rowRecord() != b.rows[i].rowRecord()) {
            difference = RowText(a.rows[i]) + QStringLiteral(" / ") + RowText(b.rows[i]);
            return false;
        }
    }
    QStringList x, y;
    for (const BookBalanceRow& r : a.books)
        x << r.cell();
    for (const BookBalanceRow& r : b.books)
        y << r.cell();
    // The rows already agree at this point, so the message names the remaining parts together and
    // prints the grids.
    if (x != y || a.title != b.title || a.range != b.range || a.income != b.income || a.expense != b.expense) {
        difference = QStringLiteral("title, range, totals or book grid: %1 / %2").arg(Visible(x.join(u' ')), Visible(y.join(u' ')));
        return false;
    }
    return true;
}

// Every month of every book, listed from the year and from its reopened save.
std::optional<Finding> CheckListings(Session& s, const std::vector<Line>& lines, const LedgerData& reloaded)
{
    // Copies, because the views work on the ledgers and states they are given. They are declared
    // before the controllers that use them and so outlive them.
    LedgerData here = s.ld, there = reloaded;
    ViewState hereState, thereState;
    ViewController hereView(here, hereState), thereView(there, thereState);
    for (const BookId& book : s.model.allBooks()) {
        // Fresh for each book and shared by its twelve months, so an entry listed in two months
        // shows up as 2.
        std::vector<int> seen(lines.size(), 0);
        // Both views get the same switches in the same order, so that any difference between their
        // listings comes from the data.
        for (ViewController* v : {&hereView, &thereView}) {
            if (book.kind == BookKind::Main)
                v->switchBook(BookSwitch::Main);
            else
                v->switchBook(book.kind == BookKind::Petty ? BookSwitch::Petty : BookSwitch::Bank, book.name);
        }
        for (int k = 1; k <= 12; ++k) {
            Listing a, b;
            try {
                hereView.selectTab(k);
                a = hereView.relist();
                thereView.selectTab(k);
                b = thereView.relist();
            } catch (const AppError& e) {
                return Broken(QStringLiteral("a listing cannot be built"),
                              QStringLiteral("%1 month %2: %3").arg(Visible(book.text())).arg(s.model.calendarOf(k)).arg(e.message()));
            }
            QString difference;
            if (!SameListing(a, b, difference))
                return Broken(QStringLiteral("a reopened year lists differently"),
                              QStringLiteral("%1 month %2: %3").arg(Visible(book.text())).arg(s.model.calendarOf(k)).arg(difference));
            // Only the listing of the live year is held against the model; the reopened one has
            // just been found to show the same.
            if (auto f = CheckListing(a, s.model, book, k, lines, seen))
                return f;
        }
        for (size_t i = 0; i < lines.size(); ++i) {
            // A transfer is expected once in each of its two books, and 0 catches an entry that
            // strays into a book it does not touch.
            const int want = lines[i].entry.touches(book) ? 1 : 0;
            if (seen[i] != want)
                return Broken(QStringLiteral("an entry is not listed exactly once in its book"),
                              QStringLiteral("%1: line %2 %3 listed %4 times").arg(Visible(book.text())).arg(i)
                                  .arg(lines[i].entry.key()).arg(seen[i]));
        }
    }
    return std::nullopt;
}

// Tells a number from an error text: -1,234 matches, while an empty cell or a word does not.
bool LooksLikeAmount(const QString& cell)
{
    static const QRegularExpression number(QStringLiteral("^-?[0-9][0-9,]*$"));
    return number.match(cell).hasMatch();
}

// The monthly summary of each book: its net row, month by month and for the year, is the book's own
// change. A figure whose sums cannot be held may show as an error, never as another number.
std::optional<Finding> CheckSummary(const Session& s)
{
    // A year without entry lines passes without a summary being built.
    if (s.ld.dataLines.Count() == 0)
        return std::nullopt;
    const YearModel& m = s.model;
    for (const BookId& book : m.allBooks()) {
        SummaryOptions o;
        o.kindSel = book.kind;
        o.nameSel = book.name;
        const SummaryTable t = BuildMonthlySummary(s.ld, o);
        const auto net = std::find_if(t.rows.begin(), t.rows.end(), [](const SummaryTable::Row& r) { return r[1] == NetLabel; });
        if (net == t.rows.end())
            return Broken(QStringLiteral("a monthly summary has no net row"), Visible(book.text()));
        Wide yearNet = 0, yearSize = 0;
        // Twelve months and then the year as a thirteenth column. Its expected value is the sum of
        // the twelve nets collected on the way, so the months have to come first.
        for (int k = 1; k <= 13; ++k) {
            Wide size = 0;
            const Wide want = k <= 12 ? m.monthNet(book, k, &size) : yearNet;
            if (k <= 12) {
                yearNet += want;
                yearSize += size;
            } else {
                size = yearSize;
            }
            // Two cells stand before the months, so month 1 is cell 2, month 12 is cell 13 and the
            // year is cell 14.
            const QString& cell = (*net)[static_cast<size_t>(k + 1)];
            // The exact figure is right whatever its size. A text that is no number is accepted
            // only when the size does not fit an amount; a wrong number is refused even then.
            const bool right = cell == FormatWide(want) || (!FitsAmount(size) && !LooksLikeAmount(cell));
            if (!right)
                return Broken(k <= 12 ? QStringLiteral("a summary's month net is not the book's") :
                                        QStringLiteral("a summary's year net is not the book's closing less opening"),
                              QStringLiteral("%1 %2: shows %3, expected %4")
                                  .arg(Visible(book.text()), k <= 12 ? QStringLiteral("month %1").arg(m.calendarOf(k)) : QStringLiteral("year"),
                                       cell, FormatWide(want)));
        }
        // Tests the model against itself: if its months did not add up to closing less opening,
        // the comparisons above would prove nothing.
        if (yearNet != m.closing(book) - m.openingOf(book))
            return Broken(QStringLiteral("the model's months do not add up"), Visible(book.text()));
    }
    return std::nullopt;
}

// The CSV of all books: a title line and one line per entry, ten fields each, holding the entry.
std::optional<Finding> CheckCsv(Session& s, const std::vector<Line>& lines, const Running& run)
{
    // The view is switched on a copy with a view state of its own, so the session keeps the book
    // it was showing. The same state goes to CsvExportLines below, which is how the export knows
    // that it covers all books.
    LedgerData probe = s.ld;
    ViewState state;
    ViewController view(probe, state);
    view.setAllBooks(true);
    view.applyAllBooks();
    // Every month of the all-books view: each row with the balance of the book that posted its line.
    for (int k = 1; k <= 12; ++k) {
        Listing listing;
        try {
            view.selectTab(k);
            listing = view.relist();
        } catch (const AppError& e) {
            return Broken(QStringLiteral("the all-books view cannot be listed"), e.message());
        }
        for (const ListingRow& row : listing.rows) {
            // Carry and total rows name no line and have no entry to compare with.
            if (row.lineIndex < 0 || row.lineIndex >= static_cast<int>(lines.size()))
                continue;
            const ModelEntry& e = lines[static_cast<size_t>(row.lineIndex)].entry;
            const int own = run.indexOf(e.own);
            // A transfer appears with the balance of the book that posted it, not of its partner,
            // so the lookup goes by e.own.
            if (own < 0 || row.cells[5] != FormatWide(run.after[static_cast<size_t>(own)][static_cast<size_t>(row.lineIndex)]))
                return Broken(QStringLiteral("an all-books listing balance is not its own book's"),
                              QStringLiteral("month %1: %2").arg(s.model.calendarOf(k)).arg(RowText(row)));
        }
    }
    const QString path = s.folder + QStringLiteral("/all.csv");
    try {
        WriteCsvFile(path, CsvExportLines(probe, state, CsvOptions{}));
    } catch (const AppError& e) {
        return Broken(QStringLiteral("the CSV of all books cannot be written"), e.message());
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return Broken(QStringLiteral("the test cannot read its file"), path);
    const QByteArray bytes = f.readAll();
    QList<QByteArray> raw = bytes.split('\n');
    if (!raw.isEmpty() && raw.back().isEmpty())
        raw.removeLast();
    // The extra line is the title row, which the default options leave on.
    if (raw.size() != static_cast<qsizetype>(lines.size()) + 1)
        return Broken(QStringLiteral("the CSV of all books has not one line per entry"),
                      QStringLiteral("%1 lines for %2 entries").arg(raw.size()).arg(lines.size()));
    QStringList want, got;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        // After the split at line feeds each part must end in exactly one carriage return. Another
        // inside it would mean that a stored text had broken the line.
        if (!raw[i].endsWith('\r') || raw[i].chopped(1).contains('\r'))
            return Broken(QStringLiteral("a CSV line holds a line break"), QStringLiteral("line %1").arg(i));
        const QStringList fields = DecodeCp932(raw[i].chopped(1)).split(u',');
        // Each line ends with a comma, so the split gives one part more than there are columns and
        // that last part is empty. A text holding a comma would raise the count.
        if (fields.size() != CsvColumnCount + 1 || !fields.back().isEmpty())
            return Broken(QStringLiteral("CSV lines differ in their number of fields"),
                          QStringLiteral("line %1 has %2: %3").arg(i).arg(fields.size() - 1).arg(Visible(fields.join(u','))));
        if (i == 0)
            continue;
        const size_t line = static_cast<size_t>(i - 1);
        // Takes the fields in front of the balance. The balance is compared as a number below,
        // because it is no part of the entry.
        got << fields.mid(0, CsvBalance).join(u'|');
        const ModelEntry& e = lines[line].entry;
        want << QStringList{e.own.kind, e.own.name, e.partner.kind, e.partner.name, DateToShort(e.date), e.category,
                            e.description, AmountToText(e.income), AmountToText(e.expense)}.join(u'|');
        // The balance of the book that posted the line, after it.
        Currency balance;
        const int own = run.indexOf(e.own);
        const bool right = TryTextToAmount(fields[CsvBalance], balance) && own >= 0
                        && balance.raw() == run.after[static_cast<size_t>(own)][line];
        if (!right)
            return Broken(QStringLiteral("an all-books CSV balance is not its own book's"),
                          QStringLiteral("line %1 %2: %3").arg(i).arg(e.key(), fields[CsvBalance]));
    }
    if (want != got)
        return Broken(QStringLiteral("the CSV of all books does not hold the entries"), FirstDifference(want, got));
    return std::nullopt;
}

// A book's exports seen from that book: its CSV and the detailed search's CSV show, on each of its rows,
// its own running balance; its monthly summary files each line under the category it shows (a transfer
// to a book of another kind under that kind), with the amounts as it sees them.
std::optional<Finding> CheckBookExports(Session& s, const std::vector<Line>& lines, const Running& run)
{
    const YearModel& m = s.model;
    // Gives no value for a line with too few fields or an unreadable balance, so that callers
    // report it as a mismatch instead of taking it for 0.
    const auto balanceOf = [](const QString& line) {
        Currency c;
        const QStringList fields = line.split(u',');
        return fields.size() > CsvBalance && TryTextToAmount(fields[CsvBalance], c) ? std::optional<Wide>(c.raw())
                                                                                      : std::nullopt;
    };
    for (const BookId& book : m.allBooks()) {
        const int b = run.indexOf(book);
        const QString where = Visible(book.text()) + QStringLiteral(": ");
        ViewState vs;
        vs.bookKind = book.kind;
        vs.bookName = book.name;
        CsvOptions noTitle;
        // Without a title row, CSV row 0 is already the first entry, and row numbers can be used
        // directly.
        noTitle.titleRow = false;
        const LightStringList csv = CsvExportLines(s.ld, vs, noTitle);
        int row = 0;
        for (size_t i = 0; i < lines.size(); ++i) {
            if (!lines[i].entry.touches(book))
                continue;
            if (row >= csv.Count())
                return Broken(QStringLiteral("a book's CSV lacks a line of the book"), where + lines[i].entry.key());
            const std::optional<Wide> got = balanceOf(csv[row++]);
            if (!got || *got != run.after[static_cast<size_t>(b)][i])
                return Broken(QStringLiteral("a book's CSV balance is not the book's own"),
                              where + QStringLiteral("line %1 %2: %3 expected %4")
                                          .arg(i).arg(lines[i].entry.key(), Visible(csv[row - 1]), FormatWide(run.after[static_cast<size_t>(b)][i])));
        }
        // Rows left over after the walk belong to no line of this book.
        if (row != csv.Count())
            return Broken(QStringLiteral("a book's CSV holds a line of another book"), where + Visible(csv[row]));
    }

    // The search over every book: each row, a line seen from one of its books, with that book's balance.
    SearchCriteria all;
    const SearchResult found = SearchEntries(s.ld, all);
    CsvOptions noTitle;
    noTitle.titleRow = false;
    const LightStringList csv = CsvSearchLines(s.ld, found, noTitle);
    // Must hold before the loop, which pairs result row r with CSV line r.
    if (csv.Count() != static_cast<int>(found.rows.size()))
        return Broken(QStringLiteral("the search CSV has not one line per row"), QString());
    for (size_t r = 0; r < found.rows.size(); ++r) {
        const SearchRow& row = found.rows[r];
        // A search row names the book it is seen from, so a transfer found from both sides is held
        // against two different balances.
        const int b = run.indexOf(BookId{row.bookKind, row.bookName});
        const std::optional<Wide> got = balanceOf(csv[static_cast<int>(r)]);
        if (b < 0 || row.lineIndex < 0 || !got || *got != run.after[static_cast<size_t>(b)][static_cast<size_t>(row.lineIndex)])
            return Broken(QStringLiteral("a search CSV balance is not its row's book's"), Visible(csv[static_cast<int>(r)]));
    }

    // Each book's summary: the year column of every row is what the book's lines give its label.
    for (const BookId& book : m.allBooks()) {
        // Labels are case-folded here and again when the summary is read, so spellings that differ
        // only in case add up under one label.
        std::map<QString, std::pair<Wide, Wide>> want[2]; // [income, expense]: folded label -> (sum, size)
        for (const Line& l : lines) {
            const ModelEntry& e = l.entry;
            if (!e.touches(book) || !l.readable)
                continue;
            const bool own = e.own == book;
            const BookId& other = own ? e.partner : e.own;
            // Seen from the main book, a transfer to a bank goes under the bank kind. Between two
            // bank books the kinds are equal, so it goes under the entry's category.
            const QString label = (other.kind != book.kind ? other.kind : e.category).toCaseFolded();
            const Wide in = own ? e.income.raw() : e.expense.raw();
            const Wide out = own ? e.expense.raw() : e.income.raw();
            if (in != 0) {
                want[0][label].first += in;
                // The size adds up magnitudes: 500 and -500 give a sum of 0 but a size of 1000. No
                // partial sum can exceed it, in whatever order the summary adds, so a size that
                // fits means the figure can be held.
                want[0][label].second += in < 0 ? -in : in;
            }
            // An entry with both amounts zero still belongs somewhere and is filed as an expense
            // of 0. One with both amounts set counts in both sections.
            if (in == 0 || out != 0) {
                want[1][label].first += out;
                want[1][label].second += out < 0 ? -out : out;
            }
        }
        SummaryOptions o;
        o.kindSel = book.kind;
        o.nameSel = book.name;
        const SummaryTable t = BuildMonthlySummary(s.ld, o);
        // No section is open until the first heading row is met, so rows above it are ignored.
        int section = -1;
        std::map<QString, QString> shown[2];
        for (const SummaryTable::Row& r : t.rows) {
            if (r[1] == u"■収入の部" || r[1] == u"■支出の部") {
                section = r[1] == u"■収入の部" ? 0 : 1;
                continue;
            }
            // Leaves out rows that are not labels of the book's lines: rules, blanks, the
            // section's total and the net row.
            if (section < 0 || r[0] == u"=" || r[1].isEmpty() || r[1] == u"　[合　計]" || r[1] == NetLabel)
                continue;
            // Cell 14 is the year column, after two leading cells and twelve months.
            shown[section][r[1].toCaseFolded()] = r[14];
        }
        for (int k = 0; k < 2; ++k) {
            for (const auto& [label, sum] : want[k]) {
                // Skips lines without a label, and figures too large to be held, which the summary
                // need not show as a number.
                if (label.isEmpty() || !FitsAmount(sum.second))
                    continue;
                const auto it = shown[k].find(label);
                if (it == shown[k].end() || it->second != FormatWide(sum.first))
                    return Broken(QStringLiteral("a book's summary does not file its lines under the labels it shows"),
                                  QStringLiteral("%1 %2 %3: shows %4, expected %5")
                                      .arg(Visible(book.text()), k == 0 ? QStringLiteral("収入") : QStringLiteral("支出"), Visible(label),
                                           it == shown[k].end() ? QStringLiteral("no row") : it->second, FormatWide(sum.first)));
            }
        }
    }
    return std::nullopt;
}

} // namespace

// Both tests can apply to one operation. The caller must have recorded the earlier state before
// running it, and the note describing the operation is put into the detail.
std::optional<Finding> CheckOutcome(Session& s, const OpOutcome& outcome)
{
    if (outcome.refused) {
        // The state after must be taken in the same form as outcome.before, canonical or saved.
        // Mixing the two would report a change where there is none.
        const QByteArray now = outcome.canonicalCompare ? CanonicalBytes(s.ld) : SavedBytes(s.ld);
        if (now != outcome.before)
            return Broken(QStringLiteral("a refused operation changed the year"),
                          outcome.note + QStringLiteral(" — ") + FirstDifference(FileLines(outcome.before), FileLines(now)));
    }
    if (outcome.changesEntries) {
        // Lines of locked months are compared in their order, so moving one counts as a change
        // just as editing or losing it does.
        const QStringList now = LockedLines(s.ld, s.model);
        if (now != outcome.lockedBefore)
            return Broken(QStringLiteral("a line of a locked month changed"),
                          outcome.note + QStringLiteral(" — ") + FirstDifference(outcome.lockedBefore, now));
    }
    return std::nullopt;
}

// Stops at the first finding, so each check may build on the ones before it, and a single fault is
// reported where it first shows instead of again in each export.
std::optional<Finding> CheckYear(Session& s)
{
    if (auto f = CheckSettings(s))
        return f;
    if (auto f = CheckBooks(s.ld, s.model, QString()))
        return f;
    const std::vector<Line> lines = ReadLines(s.ld);
    if (auto f = CheckEntries(lines, s.model, QString()))
        return f;
    // Built only after CheckEntries has passed, because the balances are summed from the parsed
    // amounts and would mean nothing for a line that could not be read.
    const Running run(s.model, lines);
    if (auto f = CheckRange(run, lines))
        return f;
    LedgerData reloaded;
    // Set before CheckSave loads into this ledger, so that the reopened year works in the
    // session's own folder.
    reloaded.workFolder = s.folder;
    if (auto f = CheckSave(s, lines, run, reloaded))
        return f;
    if (auto f = CheckListings(s, lines, reloaded))
        return f;
    if (auto f = CheckSummary(s))
        return f;
    if (auto f = CheckBookExports(s, lines, run))
        return f;
    return CheckCsv(s, lines, run);
}
