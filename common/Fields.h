// Taking record lines apart: separator-terminated fields, the comma-text tokenizer and text trimming.
#pragma once

#include <QString>
#include <QStringView>

#include <type_traits>

// The n-th (1-based) piece of `line` terminated by `sep`; empty when there are fewer.
QString GetField(QStringView line, QChar sep, int n);
// Like GetField with ";", but past the end it gives the last terminated piece.
QString GetSemiField(QStringView line, int n);
// Takes the first field off a comma-separated line (a leading quote protects commas).
void PopCsvField(QString& line, QString& field);
// Deletes every ","; an empty result is "0".
QString RemoveCommas(QStringView text);
// Trims control characters, blanks and ideographic spaces at both ends.
QString TrimWide(QStringView text);
// A text as it may stand in a record field: commas and double quotes removed (fields are written
// unquoted), and each run of control characters (line breaks, tabs) made one blank, or dropped at
// either end, since a line break would split the record in two.
QString CleanRecordText(QStringView text);

// Walks the items of a comma text the way every ledger line is read: a leading double quote
// protects commas up to the next quote, a comma at the very end adds no item, CR ends an item.
// Returns true when the text holds no double quote and no control character: it is then exactly its
// items, each followed by a comma (the last one maybe not), and a store would keep each as it is.
// A sink that returns bool ends the walk by returning false (what it saw then decides nothing more).
template <class Sink>
bool ScanCommaText(QStringView text, Sink&& sink)
{
    constexpr bool canStop = std::is_same_v<decltype(sink(QStringView())), bool>;
    const auto take = [&sink](QStringView item) {
        if constexpr (canStop)
            return sink(item);
        else {
            sink(item);
            return true;
        }
    };
    const QChar* p = text.data();
    const qsizetype n = text.size();
    qsizetype pos = 0;
    bool plain = true;
    while (pos < n) {
        if (p[pos] == u'"') {
            plain = false;
            const qsizetype start = ++pos;
            while (pos < n && p[pos] != u'"' && p[pos] != u'\r')
                ++pos;
            if (!take(text.sliced(start, pos - start)))
                return false;
            pos += 2;
        } else {
            const qsizetype start = pos;
            while (pos < n) {
                const char16_t c = p[pos].unicode();
                // The stops and the control characters all sort at or below ',': one comparison passes
                // nearly every character.
                if (c <= u',') {
                    if (c == u',' || c == u'"' || c == u'\r')
                        break;
                    if (c < u' ')
                        plain = false;
                }
                ++pos;
            }
            if (pos < n && p[pos] != u',')
                plain = false;
            if (!take(text.sliced(start, pos - start)))
                return plain && pos < n && p[pos] == u',';
            ++pos;
        }
    }
    return plain;
}
