#include "ledger/BookBalances.h"

#include "ledger/LineFields.h"
#include "ledger/Recalc.h"

std::vector<BookBalanceRow> noteListup(LedgerData& ld)
{
    std::vector<BookBalanceRow> rows;
    rows.reserve(static_cast<size_t>(1 + ld.pettyNotes.Count() + ld.bankNotes.Count()));
    rows.push_back({BookKind::Main, ld.bookTitle, {}});
    LineFields s;
    for (const TLightStrings* list : {&ld.pettyNotes, &ld.bankNotes}) {
        const QString& kind = list == &ld.pettyNotes ? BookKind::Petty : BookKind::Bank;
        for (int i = 0; i < list->Count(); ++i) {
            SplitLine((*list)[i], s);
            rows.push_back({kind, s[2].toString(), {}});
        }
    }
    for (BookBalanceRow& row : rows) {
        TOTALCHECK(ld, 0, row.kind, row.name);
        row.balance = FormatYen(ld.currentCarry);
    }
    return rows;
}

std::vector<BookBalanceRow> RecalculateForDisplay(LedgerData& ld, const QString& noteKind, const QString& noteName)
{
    std::vector<BookBalanceRow> rows = noteListup(ld);
    TOTALCHECK(ld, 0, noteKind, noteName);
    return rows;
}
