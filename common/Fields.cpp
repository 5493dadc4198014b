/*
 * Cuts fields out of record lines and cleans text for them. GetField and GetSemiField scan from
 * the start of the line on each call and count only pieces that a separator ends. PopCsvField
 * instead consumes the line from the left, so repeated calls give its fields in order.
 */
#include "common/Fields.h"

QString GetField(QStringView line, QChar sep, int n)
{
    if (n < 1)
        return {};
    qsizetype start = 0;
    for (int piece = 1;; ++piece) {
        const qsizetype end = line.indexOf(sep, start);
        // An unterminated tail is no piece: from "a;b" piece 2 is empty, from "a;b;" it is "b".
        if (end < 0)
            return {};
        if (piece == n)
            return line.sliced(start, end - start).toString();
        start = end + 1;
    }
}

QString GetSemiField(QStringView line, int n)
{
    qsizetype start = 0;
    QStringView last;
    for (int piece = 1;; ++piece) {
        const qsizetype end = line.indexOf(u';', start);
        // "a;b;" asked for piece 5 gives "b"; a line without any ";" gives an empty text.
        if (end < 0)
            return last.toString();
        last = line.sliced(start, end - start);
        if (piece == n)
            return last.toString();
        start = end + 1;
    }
}

void PopCsvField(QString& line, QString& field)
{
    QString rest = line;
    const bool quoted = rest.startsWith(u'"');
    if (quoted)
        rest.remove(0, 1);
    QString acc;
    for (;;) {
        const qsizetype comma = rest.indexOf(u',');
        if (comma < 0) {
            // The last field has no comma after it, so its closing quote is taken off here.
            if (quoted && rest.endsWith(u'"'))
                rest.chop(1);
            field = quoted ? acc + rest : rest;
            line.clear();
            return;
        }
        if (!quoted) {
            field = rest.left(comma);
            line = rest.mid(comma + 1);
            return;
        }
        // Nothing stands before this comma that could be a closing quote, so it belongs to the
        // field; the test below would read index -1.
        if (comma == 0) {
            acc += u',';
            rest.remove(0, 1);
            continue;
        }
        // Only a comma right after a quote ends a quoted field. From "a,b",c the first comma
        // follows `a` and is kept in `acc`; the second follows the quote, giving field a,b and
        // line c.
        if (rest[comma - 1] == u'"') {
            field = acc + rest.left(comma - 1);
            line = rest.mid(comma + 1);
            return;
        }
        acc += rest.left(comma + 1);
        rest.remove(0, comma + 1);
    }
}

QString RemoveCommas(QStringView text)
{
    QString s = text.toString();
    s.remove(u',');
    return s.isEmpty() ? QStringLiteral("0") : s;
}

QString TrimWide(QStringView text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && text[b].unicode() <= u' ')
        ++b;
    while (e > b && text[e - 1].unicode() <= u' ')
        --e;
    // The first pass stops at an ideographic space (U+3000); this one takes those together with
    // ordinary blanks.
    auto blank = [](QChar c) { return c == u' ' || c == QChar(0x3000); };
    while (b < e && blank(text[b]))
        ++b;
    while (e > b && blank(text[e - 1]))
        --e;
    return text.sliced(b, e - b).toString();
}

QString CleanRecordText(QStringView text)
{
    const auto control = [](QChar c) { return c.unicode() < u' ' || (c.unicode() >= 0x7F && c.unicode() <= 0x9F); };
    QString s;
    s.reserve(text.size());
    bool pendingBlank = false;
    for (const QChar c : text) {
        if (c == u',' || c == u'"')
            continue;
        if (control(c)) {
            // The blank is only noted here and written before the next kept character, so a run at
            // the end leaves none: "a\r\nb\n" becomes "a b".
            pendingBlank = !s.isEmpty();
            continue;
        }
        if (pendingBlank)
            s += u' ';
        pendingBlank = false;
        s += c;
    }
    return s;
}
