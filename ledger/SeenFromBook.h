// How a book sees an entry line: which of its two books the viewer is, the category and description
// it shows, and which way the money goes. Every listing, export, search, summary and report asks here,
// so that a transfer reads the same everywhere.
#pragma once

#include "common/Currency.h"
#include "ledger/LineFields.h"

#include <QString>
#include <QStringView>

// Which of a line's books a book is: the one it was posted in (fields 8, 9), its partner (fields 10,
// 11), or neither. A line posted within one book is that book's own.
enum class LineSide { None, Own, Partner };
LineSide SideOfBook(const LineFields& s, QStringView kind, QStringView name);

// A line whose two books differ (by kind or by name): money moved between the owner's own books.
bool IsTransfer(const LineFields& s);
// A transfer between books of two kinds (the main book, petty cash, a bank).
bool IsTransferBetweenKinds(const LineFields& s);

// The parts a book shows of a line, as views into it: nothing is copied until a row is made.
struct SeenParts {
    LineSide side = LineSide::None;
    QStringView category;    // the line's category, or for a transfer to a book of another kind that kind
    QStringView description; // the line's description
    QStringView otherKind;   // the line's other book, seen from this one (the line's own book when it is
    QStringView otherName;   // no transfer)
    bool marked = false;     // the other book's name is shown in 《》 after the description
    bool swapped = false;    // the book is the partner: income and expense change places
};
// Line `s` as book (kind, name) sees it. A book that is neither side of the line sees it as stored.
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
