// How one book shows an entry line: the listing and the search both show a line this way.
#pragma once

#include "common/Currency.h"
#include "ledger/LineFields.h"

#include <QString>
#include <QStringView>

// The parts a book shows of a line, as views into it: nothing is copied until a row is made.
struct SeenParts {
    QStringView category;    // the line's category, or for a transfer to a book of another kind that kind
    QStringView description; // the line's description
    QStringView markedBook;  // the other book's name, shown in 《》 after the description when `marked`
    bool marked = false;
    bool swapped = false;    // the book is the partner: income and expense change places
};
SeenParts SeeFromBookParts(const LineFields& s, QStringView kind, QStringView name);

// The description with its 《partner》 mark, as shown.
QString ShownDescription(const SeenParts& parts);

struct SeenLine {
    QString category, description;
    Currency income, expense;
};

// Line `s` as book (kind, name), its own or its partner book, shows it: a transfer to a book of another
// kind shows that kind as its category; a transfer carries the other book's name in 《》 after its
// description; and the partner book sees income and expense swapped. `income` and `expense` are the
// line's own amounts.
SeenLine SeeFromBook(const LineFields& s, QStringView kind, QStringView name, Currency income, Currency expense);
