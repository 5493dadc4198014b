// How one book shows an entry line: the listing and the search both show a line this way.
#pragma once

#include "common/Currency.h"
#include "ledger/LineFields.h"

#include <QString>
#include <QStringView>

struct SeenLine {
    QString category, description;
    Currency income, expense;
};

// Line `s` as book (kind, name), its own or its partner book, shows it: a transfer to a book of another
// kind shows that kind as its category; a transfer carries the other book's name in 《》 after its
// description; and the partner book sees income and expense swapped. `income` and `expense` are the
// line's own amounts.
SeenLine SeeFromBook(const LineFields& s, QStringView kind, QStringView name, Currency income, Currency expense);
