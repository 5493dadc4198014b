/*
 * Reads the text of single statement cells as dates and amounts, and swaps characters for code
 * page 932. Both readers first pass the cell through NarrowStatementText, so the rest of their
 * code can work with ASCII digits and a single minus sign for the various dashes. When they return
 * false, their output arguments are as they were before the call. CodePageLookAlikes stands apart
 * and is used by neither reader.
 */
#include "import/StatementValues.h"

#include <QRegularExpression>

QString NarrowStatementText(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        // The full-width forms follow the order of ASCII at a distance of 0xFEE0: U+FF11 becomes
        // 0x31, "1". The full-width yen sign U+FFE5 lies outside the range and stays.
        if (c >= 0xFF01 && c <= 0xFF5E)
            out += QChar(char16_t(c - 0xFEE0));
        else if (c == 0x3000)
            out += u' ';
        else if (c == 0x2212 || c == 0x2010 || c == 0x2011 || c == 0x2012 || c == 0x2013 || c == 0xFE63)
            out += u'-';
        else
            out += ch;
    }
    return out;
}

namespace {

// Gives the year before the era's first, so that adding the era year yields the Western one: 令和8
// is 2018 + 8 = 2026.
int EraStart(QStringView era)
{
    if (era == u"令和" || era.compare(u"R", Qt::CaseInsensitive) == 0)
        return 2018;
    if (era == u"平成" || era.compare(u"H", Qt::CaseInsensitive) == 0)
        return 1988;
    if (era == u"昭和" || era.compare(u"S", Qt::CaseInsensitive) == 0)
        return 1925;
    return 0;
}

// Sole place where a date is accepted: the patterns check only the number of digits, so a 13th
// month or 30 February is turned away here.
bool MakeDate(int y, int m, int d, QDate& out)
{
    const QDate date(y, m, d);
    if (!date.isValid() || y < 1900 || y > 9999)
        return false;
    out = date;
    return true;
}

} // namespace

bool ReadStatementDate(QStringView text, QDate& out)
{
    QString t = NarrowStatementText(text).trimmed();
    // A time after the date ("2026/01/05 10:31") is left out.
    if (const qsizetype blank = t.indexOf(u' '); blank > 0 && t.indexOf(u':', blank) > blank)
        t.truncate(blank);
    // Dates padded with blanks, such as "2026/ 1/ 5", match the patterns once these are gone.
    t.remove(u' ');
    static const QRegularExpression western(QStringLiteral("^(\\d{4})[/\\-.年](\\d{1,2})[/\\-.月](\\d{1,2})日?$"));
    static const QRegularExpression compact(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})$"));
    static const QRegularExpression era(
        QStringLiteral("^(令和|平成|昭和|[RrHhSs])\\.?(\\d{1,2}|元)[/\\-.年](\\d{1,2})[/\\-.月](\\d{1,2})日?$"));
    if (auto m = western.match(t); m.hasMatch())
        return MakeDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), out);
    if (auto m = compact.match(t); m.hasMatch())
        return MakeDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), out);
    if (auto m = era.match(t); m.hasMatch()) {
        const int start = EraStart(m.captured(1));
        // 元 stands for an era's first year: 令和元年5月1日 gives 2018 + 1 = 2019.
        const int year = m.captured(2) == u"元" ? 1 : m.captured(2).toInt();
        if (year < 1)
            return false;
        return MakeDate(start + year, m.captured(3).toInt(), m.captured(4).toInt(), out);
    }
    return false;
}

// Collects the digits in `plain` in one pass and notes the sign beside them. A sign or "(" is
// accepted only before the first digit, so "5-00" is no amount.
bool ReadStatementAmount(QStringView text, Currency& out, bool& present)
{
    QString t = NarrowStatementText(text);
    QString plain;
    plain.reserve(t.size());
    bool negative = false;
    bool open = false, closed = false;
    for (const QChar c : t) {
        switch (c.unicode()) {
        // Skipped wherever they stand: "￥1,234" and "1,234円" both leave "1234". The backslash is
        // here because Japanese fonts show that code as a yen sign.
        case u' ': case u',': case u'\\': case 0x00A5: case 0xFFE5: case u'$':
            break;
        case 0x5186: // 円
            break;
        case 0x25B2: case 0x25B3: // ▲ △, the ledgers' minus
        case u'-':
            if (negative || !plain.isEmpty())
                return false;
            negative = true;
            break;
        case u'+':
            if (negative || !plain.isEmpty())
                return false;
            break;
        case u'(':
            if (open || negative || !plain.isEmpty())
                return false;
            open = true;
            break;
        case u')':
            if (!open || closed)
                return false;
            closed = true;
            break;
        default:
            // After ")" only skipped characters may follow: "(500)円" reads as -500, "(500)1" is
            // refused.
            if (closed)
                return false;
            plain += c;
        }
    }
    if (open != closed)
        return false;
    if (plain.isEmpty()) {
        // A lone "-" or "()" is not an empty cell but a text that cannot be read.
        if (negative || open)
            return false;
        present = false;
        out = Currency();
        return true;
    }
    // Refuses forms such as "1.2.3" or ".5" before the conversion, and limits the whole part to 14
    // digits.
    static const QRegularExpression number(QStringLiteral("^\\d{1,14}(\\.\\d{1,4})?$"));
    if (!number.match(plain).hasMatch())
        return false;
    Currency amount;
    if (!TryTextToAmount(plain, amount))
        return false;
    // A minus sign inside parentheses does not cancel out: "(-500)" is still -500.
    out = negative || open ? -amount : amount;
    present = true;
    return true;
}

QString CodePageLookAlikes(QString text)
{
    static const std::pair<char16_t, char16_t> LookAlikes[] = {
        {u'\u301C', u'\uFF5E'}, {u'\u2212', u'\uFF0D'}, {u'\u2016', u'\u2225'}, {u'\u00A2', u'\uFFE0'},
        {u'\u00A3', u'\uFFE1'}, {u'\u00AC', u'\uFFE2'}, {u'\u00A0', u' '},
    };
    // No replacement is itself a character searched for, so the order of the pairs does not
    // matter.
    for (const auto& [from, to] : LookAlikes)
        text.replace(QChar(from), QChar(to));
    return text;
}
