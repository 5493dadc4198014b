// A history record as one line of JSON: written through QJsonDocument; read directly when the line has
// the writer's compact form, which --verify of years of records depends on, and through QJsonDocument
// otherwise, so that what a line means never depends on which reader took it.
#include "ledger/History.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>

#include <climits>

namespace {

QJsonArray ToJson(const QStringList& lines)
{
    QJsonArray a;
    for (const QString& l : lines)
        a.append(l);
    return a;
}

// Qt::ISODate prints a local time without its offset, so the same instant is first restated with a
// fixed one. The compact reader's time() refuses a text that carries neither an offset nor "Z".
QString IsoTime(const QDateTime& t)
{
    return t.toOffsetFromUtc(t.offsetFromUtc()).toString(Qt::ISODate);
}

// What both readers demand of a record.
bool Complete(const HistoryRecord& r)
{
    // Position 0 is a valid change.at. The -1 that ParseRecordJson puts in for a missing or
    // non-integer "at" or "seq" fails here. User, host and both hashes may be empty.
    return r.sequence >= 1 && r.time.isValid() && !r.operation.isEmpty() && r.change.at >= 0;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The writer's form: no white space, keys of our own once each, integers without sign or leading
// zero, strings with the escapes QJsonDocument writes (no surrogate pairs). Every step returns false
// at anything else, and the general parser then decides.
class CompactLine {
public:
    // Borrows the bytes, so the line must outlive the reader. No terminating null is needed, since
    // each step compares m_p with m_end before it looks at a byte.
    explicit CompactLine(QByteArrayView line) : m_p(line.data()), m_end(line.data() + line.size()) {}

    // Fills r while it reads, so after false r may hold half a record and must be thrown away, as
    // ParseRecordLine does with its local one.
    bool read(HistoryRecord& r)
    {
        // One bit per key, so that `seen` can tell both a repeated key and a missing one.
        enum Key { After = 1, At = 2, Before = 4, Host = 8, Op = 16, Prev = 32, Seq = 64, Time = 128, User = 256, Year = 512 };
        int seen = 0;
        if (!take('{'))
            return false;
        // A comma must be followed by another key, so both "{}" and a comma before the closing
        // brace end in false at name().
        do {
            QByteArrayView key;
            if (!name(key) || !take(':'))
                return false;
            int which = 0;
            bool ok = false;
            QString text;
            if (key == "after") {
                which = After, ok = strings(r.change.after);
            } else if (key == "at") {
                qint64 at = 0;
                // Tested while still 64 bits wide: 2147483648 would not survive the cast below,
                // and ok = false discards whatever the cast made of it.
                which = At, ok = integer(at) && at <= INT_MAX;
                r.change.at = static_cast<int>(at);
            } else if (key == "before") {
                which = Before, ok = strings(r.change.before);
            } else if (key == "host") {
                which = Host, ok = string(r.host);
            } else if (key == "op") {
                which = Op, ok = string(r.operation);
            } else if (key == "prev") {
                which = Prev, ok = string(r.previousHash);
            } else if (key == "seq") {
                which = Seq, ok = integer(r.sequence);
            } else if (key == "time") {
                which = Time, ok = string(text) && time(text, r.time);
            } else if (key == "user") {
                which = User, ok = string(r.user);
            } else if (key == "year") {
                which = Year, ok = string(r.yearHash);
            }
            // An unknown key leaves ok false. A second "seq" finds bit 64 already set, and the
            // general parser settles which value counts.
            if (!ok || (seen & which))
                return false;
            seen |= which;
        } while (take(','));
        // Host, user, prev and year may be absent and then stay empty, just as ParseRecordJson
        // reads them. Bytes after the closing brace, even a line feed, also send the line to the
        // parser.
        constexpr int Needed = After | At | Before | Seq | Time | Op;
        return take('}') && m_p == m_end && (seen & Needed) == Needed;
    }

private:
    bool take(char c)
    {
        if (m_p == m_end || *m_p != c)
            return false;
        ++m_p;
        return true;
    }

    bool name(QByteArrayView& key)
    {
        if (!take('"'))
            return false;
        const char* start = m_p;
        while (m_p != m_end && *m_p >= 'a' && *m_p <= 'z')
            ++m_p;
        key = QByteArrayView(start, m_p - start);
        return take('"');
    }

    bool integer(qint64& value)
    {
        const char* start = m_p;
        value = 0;
        // Fifteen digits at most, so the value can neither overflow qint64 nor pass 2^53, up to
        // which a double is exact too. A sixteenth digit is left standing and makes the next test
        // fail.
        while (m_p != m_end && *m_p >= '0' && *m_p <= '9' && m_p - start < 15)
            value = value * 10 + (*m_p++ - '0');
        const qsizetype digits = m_p - start;
        if (m_p != m_end && (*m_p == '.' || *m_p == 'e' || *m_p == 'E' || (*m_p >= '0' && *m_p <= '9')))
            return false;
        // "0" and "10" pass; "07" and an empty run of digits do not.
        return digits == 1 || (digits > 1 && *start != '0');
    }

    bool string(QString& out)
    {
        if (!take('"'))
            return false;
        const char* start = m_p;
        bool plain = true;
        while (m_p != m_end && *m_p != '"') {
            // Without the unsigned cast, the bytes of non-ASCII UTF-8 text would be negative where
            // char is signed, and would be refused as control characters.
            const auto c = static_cast<unsigned char>(*m_p);
            if (c < 0x20)
                return false;
            if (c == '\\') {
                plain = false;
                // Steps over the escaped byte as well, so that \" does not end the string. It also
                // means that a backslash in `raw` has a byte after it, which the raw[++i] below
                // relies on.
                if (++m_p == m_end)
                    return false;
            }
            ++m_p;
        }
        if (m_p == m_end)
            return false;
        const QByteArrayView raw(start, m_p - start);
        ++m_p;
        // Text without escapes is decoded straight from the line, with no copy of its bytes.
        if (plain)
            return utf8(raw, out);
        QByteArray bytes;
        bytes.reserve(raw.size());
        for (qsizetype i = 0; i < raw.size(); ++i) {
            if (raw[i] != '\\') {
                bytes += raw[i];
                continue;
            }
            const char e = raw[++i];
            switch (e) {
            case '"': case '\\': case '/': bytes += e; break;
            case 'b': bytes += '\b'; break;
            case 'f': bytes += '\f'; break;
            case 'n': bytes += '\n'; break;
            case 'r': bytes += '\r'; break;
            case 't': bytes += '\t'; break;
            case 'u': {
                if (raw.size() - i < 5)
                    return false;
                char32_t u = 0;
                for (int k = 1; k <= 4; ++k) {
                    const int d = HexDigit(raw[i + k]);
                    if (d < 0)
                        return false;
                    u = u * 16 + static_cast<char32_t>(d);
                }
                // Half a surrogate pair has no UTF-8 form of its own, and joining two halves is
                // left to the general parser.
                if (u >= 0xD800 && u <= 0xDFFF)
                    return false;
                bytes += QString(QChar(static_cast<char16_t>(u))).toUtf8();
                // Leaves i on the last digit; the loop's own ++i then moves past it.
                i += 4;
                break;
            }
            default:
                return false;
            }
        }
        return utf8(bytes, out);
    }

    // Decoded and checked in one pass. A string that starts with a byte-order mark is left to the
    // parser, which drops it or keeps it by how it was written.
    static bool utf8(QByteArrayView bytes, QString& out)
    {
        if (bytes.startsWith("\xEF\xBB\xBF"))
            return false;
        QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        // decode() converts only when its result is assigned to the QString, so hasError() has to
        // be asked afterwards. Stateless makes a sequence cut off at the end count as an error
        // instead of being kept for a next call.
        out = decoder.decode(bytes);
        return !decoder.hasError();
    }

    bool strings(QStringList& out)
    {
        if (!take('['))
            return false;
        // The empty list is taken first because the loop demands a string at once.
        if (take(']'))
            return true;
        do {
            QString s;
            if (!string(s))
                return false;
            out.append(std::move(s));
        } while (take(','));
        return take(']');
    }

    // "2026-12-18T09:30:00+09:00" or "…Z", the forms the writer makes.
    static bool time(const QString& text, QDateTime& out)
    {
        // Twenty characters end in "Z", twenty-five in an offset. Fixing the length first keeps
        // the indexing below within the text, and fractions of a second go to the parser.
        const qsizetype n = text.size();
        if (n != 20 && n != 25)
            return false;
        // Gives -1 for a non-digit, which the range tests below and QDate::isValid() then refuse.
        const auto number = [&](qsizetype at, qsizetype digits) {
            int v = 0;
            for (qsizetype i = at; i < at + digits; ++i) {
                const char16_t c = text[i].unicode();
                if (c < u'0' || c > u'9')
                    return -1;
                v = v * 10 + (c - u'0');
            }
            return v;
        };
        if (text[4] != u'-' || text[7] != u'-' || text[10] != u'T' || text[13] != u':' || text[16] != u':')
            return false;
        const int year = number(0, 4), month = number(5, 2), day = number(8, 2);
        const int hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
        const QDate date(year, month, day);
        if (year < 1 || !date.isValid() || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
            return false;
        const QTime clock(hour, minute, second);
        if (n == 20) {
            if (text[19] != u'Z')
                return false;
            out = QDateTime(date, clock, Qt::UTC);
            return true;
        }
        const int offsetHours = number(20, 2), offsetMinutes = number(23, 2);
        if ((text[19] != u'+' && text[19] != u'-') || text[22] != u':' || offsetHours < 0 || offsetHours > 14
            || offsetMinutes < 0 || offsetMinutes > 59)
            return false;
        // Seconds east of UTC: "+09:00" gives 32400, "-05:30" gives -19800. The sign covers the
        // minutes as well as the hours.
        const int offset = (offsetHours * 3600 + offsetMinutes * 60) * (text[19] == u'-' ? -1 : 1);
        out = QDateTime(date, clock, Qt::OffsetFromUTC, offset);
        return true;
    }

    const char* m_p;
    const char* m_end;
};

} // namespace

// QJsonObject keeps its keys sorted, so the order of the inserts does not show in the line. An
// empty yearHash is left out and reads back as empty.
QByteArray RecordLine(const HistoryRecord& r)
{
    QJsonObject o;
    o.insert(QStringLiteral("seq"), r.sequence);
    o.insert(QStringLiteral("time"), IsoTime(r.time));
    o.insert(QStringLiteral("user"), r.user);
    o.insert(QStringLiteral("host"), r.host);
    o.insert(QStringLiteral("op"), r.operation);
    o.insert(QStringLiteral("at"), r.change.at);
    o.insert(QStringLiteral("before"), ToJson(r.change.before));
    o.insert(QStringLiteral("after"), ToJson(r.change.after));
    if (!r.yearHash.isEmpty())
        o.insert(QStringLiteral("year"), r.yearHash);
    o.insert(QStringLiteral("prev"), r.previousHash);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// `out` is assigned only on success, and `problem` only on failure. A record that reads well but
// is not Complete also goes to ParseRecordJson, which supplies the message.
bool ParseRecordLine(QByteArrayView line, HistoryRecord& out, QString& problem)
{
    HistoryRecord r;
    if (!CompactLine(line).read(r) || !Complete(r))
        return ParseRecordJson(line, out, problem);
    // The bytes as they came, not a rewritten form, and a copy of its own since `line` is only a
    // view.
    r.line = line.toByteArray();
    out = std::move(r);
    return true;
}

bool ParseRecordJson(QByteArrayView line, HistoryRecord& out, QString& problem)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(line.toByteArray(), &error);
    // Also covers text that failed to parse, which gives a null document, and a top-level array.
    if (!doc.isObject()) {
        problem = QStringLiteral("JSON として読めません");
        return false;
    }
    const QJsonObject o = doc.object();
    const auto lines = [](const QJsonValue& v, QStringList& to) {
        // A missing key yields an undefined value, which is no array, so "before" and "after" must
        // be present even when empty.
        if (!v.isArray())
            return false;
        for (const QJsonValue& item : v.toArray()) {
            if (!item.isString())
                return false;
            to.append(item.toString());
        }
        return true;
    };
    HistoryRecord r;
    r.sequence = o.value(QStringLiteral("seq")).toInteger(-1);
    r.time = QDateTime::fromString(o.value(QStringLiteral("time")).toString(), Qt::ISODate);
    // A missing or non-string value becomes an empty string; of these fields only the operation is
    // then refused by Complete.
    r.user = o.value(QStringLiteral("user")).toString();
    r.host = o.value(QStringLiteral("host")).toString();
    r.operation = o.value(QStringLiteral("op")).toString();
    r.change.at = o.value(QStringLiteral("at")).toInt(-1);
    r.yearHash = o.value(QStringLiteral("year")).toString();
    r.previousHash = o.value(QStringLiteral("prev")).toString();
    if (!Complete(r) || !lines(o.value(QStringLiteral("before")), r.change.before)
        || !lines(o.value(QStringLiteral("after")), r.change.after)) {
        problem = QStringLiteral("記録の項目が足りないか読めません");
        return false;
    }
    r.line = line.toByteArray();
    out = std::move(r);
    return true;
}
