// What the recalculation reads of each entry line, parsed once and kept until the line's text changes,
// with the lines of every book listed so that a book's recalculation visits only its own lines.
#pragma once

#include "common/Currency.h"
#include "common/LightStringList.h"
#include "ledger/LineFields.h"

#include <QString>
#include <vector>

// Kept small: a big year holds one for every line.
struct ParsedLine {
    QString pin;          // shares the line's text, so its buffer stays alive and unchanged
    int own = -1;         // book ids of fields 8/9 and 10/11
    int partner = -1;
    int day = 0;          // Julian day of field 1 (a four-digit year keeps it far inside an int)
    int32_t balancePos = 0; // where field 7 stands in the text (plain lines only)
    Currency income;
    Currency expense;
    Currency balance;
    uint8_t balanceLen = 0; // its length (plain lines only)
    bool isShort = false; // nine fields or fewer
    bool plain = false;   // exactly twelve fields that a rebuild would give back unchanged
    bool dateOk = false;
    bool incomeOk = false;
    bool expenseOk = false;
    bool balanceOk = false;
    bool balanceCanonical = false; // field 7 reads exactly AmountToText(balance)
};

class ParsedLines {
public:
    // Brings every entry up to date with `lines`; a line whose text changed is parsed again.
    void sync(const LightStringList& lines);
    // The parse of `line`, just appended to the lines, from the split its reader made of it: a load
    // splits every line once, and the next sync() finds this one current.
    void appendLine(const QString& line, const LineFields& split);
    void reserve(int lines);
    // Valid after sync() until the lines change.
    const ParsedLine& operator[](int i) const { return m_lines[static_cast<size_t>(i)]; }
    // Indices of the lines that belong to the book, own or partner, in ledger order (after sync()).
    const std::vector<int>& members(int book);
    // Indices of the lines with nine fields or fewer (after sync()).
    const std::vector<int>& shortLines() const { return m_short; }
    // A small number for the book (kind, name), the same for every line of that book.
    int bookId(QStringView kind, QStringView name);
    // Line i was rewritten by changing only field 7 to `balanceLen` (at most 24) characters.
    void balanceRewritten(int i, const QString& text, Currency balance, int balanceLen);
    // Every change since the last sync() was reported through balanceRewritten().
    void changesReported(const LightStringList& lines) { m_version = lines.Version(); }

private:
    void parse(int i, const QString& text);
    void fill(ParsedLine& p, const QString& text, const LineFields& s);

    // The parse belongs to `text` when it pins the very same buffer (a pinned buffer cannot be freed and
    // reused for another line); a parse not made yet (own -1) belongs to nothing.
    static bool current(const ParsedLine& p, const QString& text)
    {
        return p.own >= 0 && p.pin.constData() == text.constData() && p.pin.size() == text.size();
    }
    std::vector<ParsedLine> m_lines;
    std::vector<std::vector<int>> m_members;
    std::vector<int> m_short;
    bool m_membersDirty = true;
    quint64 m_version = 0; // of the lines at the last sync
    // Books are found through a small open-addressing table keyed by a hash of (kind, name) read
    // straight from the line: a look-up copies nothing and compares one book's names.
    struct Book {
        QString kind, name;
        size_t hash = 0;
    };
    std::vector<Book> m_books;
    std::vector<int> m_slots; // book id, or -1; a power of two, at least twice the books
    void placeBook(int id);
    // A busy day has hundreds of lines in a row: the last date read is remembered.
    char16_t m_lastDate[10] = {};
    int m_lastDay = 0; // 0: none yet (a date of year 1 or later is a Julian day far above it)
};
