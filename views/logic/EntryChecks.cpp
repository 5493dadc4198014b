/*
 * Decides whether a command on the listing may go ahead and which line or row it acts on, changing
 * nothing itself. A grid row leads through RowAt to a listing row, and its lineIndex to a line in
 * ld.dataLines. The edit and move tests run in a fixed order and the first that fails gives the
 * refusal, so a caller looks at the refusal before it uses an index.
 */
#include "views/logic/EntryChecks.h"

#include "common/Dates.h"
#include "ledger/LineFields.h"
#include "ledger/SeenFromBook.h"

namespace {

Notice Refusal(const QString& text) { return {QStringLiteral("確認してください。"), text}; }

// The listing row shown in grid row `gridRow`; nullptr for the header and the empty rows below.
const ListingRow* RowAt(const Listing& listing, int gridRow)
{
    // With three rows, grid row 1 gives rows[0] and grid row 3 gives rows[2], while 0 and 4 give
    // nullptr.
    return gridRow >= 1 && gridRow <= static_cast<int>(listing.rows.size())
               ? &listing.rows[static_cast<size_t>(gridRow - 1)]
               : nullptr;
}

bool LockedMonth(const LedgerData& ld)
{
    // The all-months slot is never locked.
    return ld.currentMonth >= 1 && ld.currentMonth <= 12 && ld.monthLock[static_cast<size_t>(ld.currentMonth)] == 1;
}

// The all-months view of a category search shows the lines of locked months too.
bool LockedLine(const LedgerData& ld, int lineIndex)
{
    if (lineIndex < 0 || lineIndex >= ld.dataLines.Count())
        return false;
    LineFields s;
    SplitLine(ld.dataLines[lineIndex], s);
    QDate date;
    // A date that cannot be read locks nothing.
    return TryParseShortDate(s[F_Date], date) && MonthLocked(ld, date);
}

} // namespace

std::optional<Notice> CheckDataInput(const LedgerData& ld, const ViewState& vs)
{
    if (vs.allBooks)
        return Notice{QStringLiteral("確認"), AllBooksNoInput};
    if (ld.currentMonth == AllMonths)
        return Notice{QStringLiteral("確認"), AllMonthsNoInput};
    return std::nullopt;
}

EditCheck CheckEdit(const LedgerData& ld, const ViewState& vs, const Listing& listing, int gridRow)
{
    EditCheck check;
    if (LockedMonth(ld)) {
        check.refusal = Refusal(LockedNoChange);
        return check;
    }
    if (vs.allBooks) {
        check.refusal = Refusal(AllBooksNoInput);
        return check;
    }
    const ListingRow* row = RowAt(listing, gridRow);
    if (!row || row->lineIndex < 0 || row->lineIndex >= ld.dataLines.Count()) {
        check.refusal = Refusal(SelectRowToEdit);
        return check;
    }
    // LockedMonth lets the all-months view through, so the line's own date is still tested there.
    return CheckEditLine(ld, row->lineIndex, vs.bookKind, vs.bookName);
}

EditCheck CheckEditLine(const LedgerData& ld, int lineIndex, const QString& kind, const QString& name)
{
    EditCheck check;
    if (lineIndex < 0 || lineIndex >= ld.dataLines.Count()) {
        check.refusal = Refusal(SelectRowToEdit);
        return check;
    }
    if (LockedLine(ld, lineIndex)) {
        check.refusal = Refusal(LockedNoChange);
        return check;
    }
    LineFields s;
    SplitLine(ld.dataLines[lineIndex], s);
    if (SideOfBook(s, kind, name) != LineSide::Own) {
        check.refusal = Refusal(TransferFromPartner);
        return check;
    }
    check.line = lineIndex;
    return check;
}

MoveCheck CheckMoveDown(const LedgerData& ld, const Listing& listing, int gridRow)
{
    MoveCheck check;
    if (LockedMonth(ld)) {
        check.refusal = Refusal(LockedNoChange);
        return check;
    }
    const ListingRow* row = RowAt(listing, gridRow);
    // On the last row next is nullptr and the move is refused. Line A must also stand before line
    // B in dataLines, which keeps A in range because B is tested against Count().
    const ListingRow* next = RowAt(listing, gridRow + 1);
    // Only within one day: the row below must be an entry that shows no date of its own.
    if (!row || row->lineIndex < 0 || !next || !next->cells[0].isEmpty() || next->lineIndex < 0
        || next->lineIndex >= ld.dataLines.Count() || row->lineIndex >= next->lineIndex) {
        check.refusal = Refusal(CannotMoveDown);
        return check;
    }
    if (LockedLine(ld, row->lineIndex)) {
        check.refusal = Refusal(LockedNoChange);
        return check;
    }
    check.a = row->lineIndex;
    check.b = next->lineIndex;
    return check;
}

int LastRowTarget(const Listing& listing, int rowCount)
{
    const int rows = static_cast<int>(listing.rows.size());
    int r = 1;
    for (; r <= rowCount - 1; ++r) {
        // The end marker sits one row below the listing, outside rows, so endMarker tells of it.
        const QChar marker = r <= rows ? listing.rows[static_cast<size_t>(r - 1)].marker
                           : r == rows + 1 && listing.endMarker ? QChar(u'=')
                                                                 : QChar();
        if (marker == u'=')
            break;
    }
    // With five rows, an end marker and rowCount 10, the loop stops at 6 and the result is 5;
    // without a marker it runs out at 10 and gives 9. A marker in row 1 would give 0, which is
    // lifted to 1.
    return std::max(1, r - 1);
}
