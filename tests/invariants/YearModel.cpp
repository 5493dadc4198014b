/*
 * Works out balances and month figures by plain scans over the entries, keeping no running totals,
 * so each answer follows from the current fields alone. A date becomes a calendar month through
 * the period table, then a fiscal ordinal, and the sums pick their entries by that ordinal.
 * Amounts are added as raw units in 128 bits. The books and their openings are two vectors matched
 * by index, so a change to one must be made to the other. The text helpers at the end shape
 * figures and messages for comparison and printing.
 */
#include "YearModel.h"

#include <algorithm>
#include <limits>

// The own side is tested first, so an entry whose partner is the same book counts once. An expense
// of 500 gives -500 to its own book and +500 to a different partner.
Wide ModelEntry::deltaFor(const BookId& b) const
{
    const Wide in = income.raw(), out = expense.raw();
    if (own == b)
        return in - out;
    if (partner == b)
        return out - in;
    return 0;
}

QString ModelEntry::key() const
{
    return DateToShort(date) + u'|' + own.text() + u'|' + partner.text() + u'|' + Visible(category) + u'|'
         + Visible(description) + u'|' + AmountToText(income) + u'|' + AmountToText(expense);
}

std::vector<BookId> YearModel::allBooks() const
{
    std::vector<BookId> out{mainBook()};
    for (const QString& kind : {BookKind::Petty, BookKind::Bank})
        for (const BookId& b : books)
            if (b.kind == kind)
                out.push_back(b);
    return out;
}

Wide YearModel::openingOf(const BookId& b) const
{
    if (b == mainBook())
        return opening.raw();
    for (size_t i = 0; i < books.size(); ++i)
        if (books[i] == b)
            return bookOpenings[i].raw();
    return 0;
}

int YearModel::ordinalOf(int calendarMonth) const
{
    return (calendarMonth - startMonth + 12) % 12 + 1;
}

int YearModel::monthOf(const QDate& date) const
{
    // The loop runs on after a match because a second match means overlapping periods, which must
    // give 0 rather than the first month found.
    int found = 0, count = 0;
    for (int m = 1; m <= 12; ++m) {
        if (start[m] <= date && date <= end[m]) {
            found = m;
            ++count;
        }
    }
    if (count == 1)
        return found;
    if (count > 1)
        return 0;
    if (date < start[startMonth])
        return startMonth;
    if (date > end[calendarOf(12)])
        return calendarOf(12);
    return 0;
}

bool YearModel::lockedDate(const QDate& date) const
{
    const int m = monthOf(date);
    return m != 0 && lock[m] == 1;
}

Wide YearModel::carry(const BookId& b, int k) const
{
    // Ordinals run from 1 to 12, so k = 0 adds no entry and leaves the opening.
    Wide sum = openingOf(b);
    for (const ModelEntry& e : entries)
        if (e.touches(b) && ordinalOf(monthOf(e.date)) <= k)
            sum += e.deltaFor(b);
    return sum;
}

Wide YearModel::monthNet(const BookId& b, int k, Wide* magnitude) const
{
    Wide net = 0, size = 0;
    for (const ModelEntry& e : entries) {
        if (!e.touches(b) || ordinalOf(monthOf(e.date)) != k)
            continue;
        net += e.deltaFor(b);
        // Each amount is widened before its sign is turned, so the negation happens in 128 bits.
        size += (e.income.raw() < 0 ? -Wide(e.income.raw()) : Wide(e.income.raw()))
              + (e.expense.raw() < 0 ? -Wide(e.expense.raw()) : Wide(e.expense.raw()));
    }
    if (magnitude)
        *magnitude = size;
    return net;
}

void YearModel::renameBook(const BookId& from, const BookId& to)
{
    for (BookId& b : books)
        if (b == from)
            b = to;
    for (ModelEntry& e : entries) {
        if (e.own == from)
            e.own = to;
        if (e.partner == from)
            e.partner = to;
    }
}

void YearModel::removeBook(const BookId& b)
{
    // Entries go even when b is not in the list; a transfer goes as a whole, which also changes
    // the other book's balance.
    std::erase_if(entries, [&](const ModelEntry& e) { return e.touches(b); });
    for (size_t i = 0; i < books.size(); ++i) {
        if (books[i] == b) {
            books.erase(books.begin() + static_cast<std::ptrdiff_t>(i));
            bookOpenings.erase(bookOpenings.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

bool FitsAmount(Wide raw)
{
    // The text of an amount reads back up to the 64-bit limit either way; the lowest 64-bit value does not.
    return raw >= -std::numeric_limits<int64_t>::max() && raw <= std::numeric_limits<int64_t>::max();
}

QString FormatWide(Wide raw)
{
    const bool negative = raw < 0;
    // Half a unit is added to the size, not the signed value: -12345000 gives 1235 and prints
    // "-1,235", while -4999 gives 0 and prints "0" without a sign.
    Wide whole = ((negative ? -raw : raw) + Currency::Scale / 2) / Currency::Scale;
    QString digits;
    do {
        digits.prepend(QChar(u'0' + static_cast<int>(whole % 10)));
        whole /= 10;
    } while (whole != 0);
    QString out = negative && digits != u"0" ? QStringLiteral("-") : QString();
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += u',';
        out += digits[i];
    }
    return out;
}

QString Visible(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        if (c == u'\r')
            out += QStringLiteral("\\r");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\t')
            out += QStringLiteral("\\t");
        else if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F))
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}
