// The running balance (差引残高) of a book, from the book's opening and its own lines in ledger order:
// what every listing, export and report shows, computed when it is shown. A line's stored balance
// field is left to the year file's writer, since a transfer's field can hold only one of its books.
#pragma once

#include "ledger/LedgerData.h"

#include <QStringView>
#include <memory>
#include <vector>

class RunningBalances {
public:
    explicit RunningBalances(const LedgerData& ld);
    ~RunningBalances();
    RunningBalances(const RunningBalances&) = delete;
    RunningBalances& operator=(const RunningBalances&) = delete;

    // Book (kind, name)'s balance just after line `line`: its opening plus the income less the expense
    // of its lines up to that one, as the book sees them (a transfer from its partner runs the other
    // way). A line of another book gives the balance the book had then. A line that cannot be read
    // counts as zero, as the listing shows it.
    Currency after(int line, QStringView kind, QStringView name);

private:
    struct Trail;
    const Trail& trail(QStringView kind, QStringView name);

    const LedgerData& m_ld;
    std::vector<std::unique_ptr<Trail>> m_trails; // by book id, made when first asked
};
