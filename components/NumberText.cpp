/*
 * Turns the edit's text into a number and a number into display text. Reading goes through
 * TextToValue, which picks the hexadecimal, whole-number or decimal parser. Showing goes through
 * FormatValueText, which clamps, writes plain digits, rounds, groups and pads them, then reads the
 * finished decimal text back so that value and text agree. Rounding works on the decimal digits as
 * text, so binary fractions cannot tip a half the wrong way. Nothing is kept between calls.
 */
#include "components/NumberText.h"

#include <QByteArray>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace NumberText {

namespace {

constexpr QChar kSep = DecimalSeparator;
constexpr QChar kThousands = ThousandSeparator;

// Thousands separators and control characters never take part in reading a number.
QString Cleaned(const QString& text)
{
    QString s;
    s.reserve(text.size());
    for (QChar c : text)
        if (c != kThousands && c.unicode() >= 32)
            s += c;
    return s;
}

// Succeeds only if the complete text is one number within 64 bits. An overflow gives no value,
// which sends TextToValue on to ParseDecimal.
std::optional<qint64> ParseInt64(const QString& s)
{
    const QByteArray a = s.toLatin1();
    const char* p = a.constData();
    const char* end = p + a.size();
    // std::from_chars accepts a leading minus but no plus, so the plus is skipped here.
    if (p != end && *p == '+')
        ++p;
    qint64 v = 0;
    auto r = std::from_chars(p, end, v);
    if (p == end || r.ec != std::errc() || r.ptr != end)
        return std::nullopt;
    return v;
}

// A signed decimal with an optional separator; a text without any digit reads as 0 (".", "-.").
std::optional<Extended> ParseDecimal(const QString& s)
{
    int i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+'))
        negative = s[i++] == u'-';
    std::string whole;
    std::string fraction;
    bool separator = false;
    for (; i < s.size(); ++i) {
        const QChar c = s[i];
        if (IsDecimalDigit(c))
            (separator ? fraction : whole) += char(c.unicode());
        else if (c == kSep && !separator)
            separator = true;
        else
            return std::nullopt;
    }
    if (whole.empty() && fraction.empty())
        return Extended(0);
    // A missing half becomes "0", so half-typed numbers read too: ".5" is parsed as "0.5" and "5."
    // as "5.0".
    const std::string t = (whole.empty() ? "0" : whole) + "." + (fraction.empty() ? "0" : fraction);
    Extended v = 0;
    auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    if (r.ec != std::errc() || r.ptr != t.data() + t.size() || !std::isfinite(v))
        return std::nullopt;
    return negative ? -v : v;
}

// An empty text reads as 0. The digit limit also guards the sum below: 16 digits just fill 64
// bits, one more would push the top digit out.
std::optional<quint64> ParseHex(const QString& s, int maxDigits)
{
    if (s.isEmpty())
        return quint64(0);
    if (s.size() > maxDigits)
        return std::nullopt;
    quint64 v = 0;
    for (QChar c : s) {
        if (!IsHexDigit(c))
            return std::nullopt;
        v = v * 16 + quint64(QString(c).toUInt(nullptr, 16));
    }
    return v;
}

QString HexDigits(quint64 v, int figure)
{
    return QString::number(v, 16).toUpper().rightJustified(figure > 0 ? figure : 1, u'0');
}

// Adds one to the magnitude of a signed digit string ("-0" gives "-1", "" gives "1").
QString IncrementMagnitude(QString s)
{
    // Nines turn to 0 from the right until another digit takes the carry: "-199" becomes "-200".
    // If the digits run out, i stands on the sign or at -1, and the new 1 goes in right after it:
    // "-99" becomes "-100".
    int i = s.size() - 1;
    while (i >= 0 && IsDecimalDigit(s[i])) {
        if (s[i] == u'9') {
            s[i] = u'0';
            --i;
        } else {
            s[i] = QChar(s[i].unicode() + 1);
            return s;
        }
    }
    s.insert(i + 1, u'1');
    return s;
}

// "#,##0" of the integer part of a number; a part that is not a number gives "0".
QString FormatIntegerPart(const QString& part)
{
    QString digits = part;
    bool negative = false;
    if (!digits.isEmpty() && (digits[0] == u'-' || digits[0] == u'+')) {
        negative = digits[0] == u'-';
        digits.remove(0, 1);
    }
    for (QChar c : digits)
        if (!IsDecimalDigit(c))
            return QStringLiteral("0");
    QString grouped = GroupThousands(digits);
    // "-0" loses its sign here; WithThousands puts it back from the full text.
    if (negative && grouped != u"0")
        grouped.prepend(u'-');
    return grouped;
}

} // namespace

bool IsDecimalDigit(QChar c) { return c >= u'0' && c <= u'9'; }

bool IsHexDigit(QChar c)
{
    return IsDecimalDigit(c) || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

QString FloatToStr(Extended v)
{
    // Infinity and NaN also become "0", so the digit handling that follows never meets a text such
    // as "inf".
    if (v == 0 || !std::isfinite(v))
        return QStringLiteral("0");
    char buf[80];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
    return QString::fromLatin1(buf, int(r.ptr - buf)).toUpper();
}

QString FloatToPlainText(Extended v)
{
    const QString s = FloatToStr(v);
    const int e = s.indexOf(u'E');
    if (e < 0)
        return s;
    QString mantissa = s.left(e);
    const int exponent = s.mid(e + 1).toInt();
    const bool negative = mantissa.startsWith(u'-');
    if (negative)
        mantissa.remove(0, 1);
    const int p = mantissa.indexOf(kSep);
    const QString whole = p < 0 ? mantissa : mantissa.left(p);
    const QString decimals = p < 0 ? QString() : mantissa.mid(p + 1);
    QString out;
    // The point moves by adding zeros: "1.5E-05" gets four of them and becomes "0.000015", while
    // "1.5E+15" gets fourteen after "15".
    if (exponent < 0) {
        out = QStringLiteral("0.") + QString(-exponent - 1, u'0') + whole + decimals;
    } else if (decimals.size() <= exponent) {
        out = whole + decimals + QString(exponent - decimals.size(), u'0');
    } else {
        out = whole + decimals.left(exponent) + kSep + decimals.mid(exponent);
    }
    return negative ? u'-' + out : out;
}

QString RoundDecimalText(QString text, int figure, RoundingMode mode)
{
    text = Cleaned(text);
    const int p = text.indexOf(kSep);
    // A negative figure means no rounding, and a separator at the very end has no decimals to
    // round, so "12." stays as typed.
    if (p < 0 || p == text.size() - 1 || figure < 0)
        return text;
    QString whole = text.left(p);
    const QString d = text.mid(p + 1);
    // Too few decimals are not padded here; FormatValueText does that when Fixed is set.
    if (figure >= d.size())
        return text;
    bool up = false;
    // The sign plays no part, so modes act on the magnitude: rmDown cuts towards zero, rmRound
    // looks only at the first dropped digit (-1.25 to one place gives -1.3), and rmUp rounds away
    // from zero if any dropped digit is not 0.
    if (mode == rmRound)
        up = d[figure] >= u'5';
    else if (mode == rmUp)
        for (int i = figure; i < d.size(); ++i)
            up = up || d[i] != u'0';
    QString kept = d.left(figure);
    if (up) {
        // The carry runs left through the kept decimals and, if all are 9, into the whole part:
        // "9.99" to one place gives "10.0".
        int i = figure - 1;
        for (; i >= 0 && kept[i] == u'9'; --i)
            kept[i] = u'0';
        if (i >= 0)
            kept[i] = QChar(kept[i].unicode() + 1);
        else
            whole = IncrementMagnitude(whole);
    }
    // With figure 0 the result ends in the separator, as in "12."; FormatValueText and WholeNumber
    // remove it.
    return whole + kSep + kept;
}

QString GroupThousands(const QString& integerPart)
{
    int start = 0;
    // Leading zeros go, but the last digit stays, so "007" gives "7" and "000" gives "0".
    while (start < integerPart.size() - 1 && integerPart[start] == u'0')
        ++start;
    const QString digits = integerPart.isEmpty() ? QStringLiteral("0") : integerPart.mid(start);
    QString out;
    for (int i = 0; i < digits.size(); ++i) {
        // A separator goes in wherever the digits still to come are a multiple of three: for
        // 1234567 before the 2 and before the 5.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += kThousands;
        out += digits[i];
    }
    return out;
}

QString WithThousands(const QString& text)
{
    const QString cleaned = Cleaned(text);
    const int p = cleaned.indexOf(kSep);
    QString s = FormatIntegerPart(p < 0 ? cleaned : cleaned.left(p)) + (p < 0 ? QString() : cleaned.mid(p));
    if (cleaned.startsWith(u'-') && !s.startsWith(u'-'))
        s.prepend(u'-');
    return s;
}

int MapCaret(const QString& from, int pos, const QString& to)
{
    // A caret at the end stays at the end, even when formatting has added decimals. This also
    // keeps the loop below inside the text.
    if (pos >= from.size())
        return to.size();
    int n = 0;
    for (int i = 0; i < pos; ++i)
        if (from[i] != kThousands)
            ++n;
    // The caret stops right after the last counted character: position 4 in "12345" becomes 5 in
    // "12,345".
    int i = 0;
    for (; i < to.size() && n > 0; ++i)
        if (to[i] != kThousands)
            --n;
    return i;
}

std::optional<Extended> TextToValue(const QString& text, const Settings& s)
{
    // A lone sign counts as 0, so a number can be started with it.
    if (text.isEmpty() || text == u"-" || text == u"+")
        return Extended(0);
    if (s.NumberType == ntHex) {
        if (s.ValidMinus) {
            const bool negative = text.startsWith(u'-');
            auto v = ParseHex(negative ? text.mid(1) : text, 16);
            if (!v)
                return std::nullopt;
            // "-8000000000000000" is the one text whose negation leaves 64 bits: it is the minimum itself.
            const qint64 w = qint64(*v);
            return Extended(negative && w != std::numeric_limits<qint64>::min() ? -w : w);
        }
        // Without ValidMinus the digits are a 32-bit pattern, the reverse of HexText: "FFFFFFFF"
        // reads as -1.
        auto v = ParseHex(text, 8);
        if (!v)
            return std::nullopt;
        return Extended(qint32(quint32(*v)));
    }
    const QString t = Cleaned(text);
    if (t.isEmpty())
        return Extended(0);
    // Whole numbers take the integer route first, which is exact over the 64-bit range.
    if (!t.contains(kSep))
        if (auto whole = ParseInt64(t))
            return Extended(*whole);
    // A separator, or more digits than 64 bits hold: read it as a float.
    return ParseDecimal(t);
}

bool BeyondLimits(const QString& text, const Settings& s)
{
    // A text that is no number is not reported as beyond the limits.
    const std::optional<Extended> v = TextToValue(text, s);
    if (!v || !s.Limit)
        return false;
    return ((s.LimitOptions & loMax) && *v > s.Max) || ((s.LimitOptions & loMin) && *v < s.Min);
}

std::optional<Extended> TypedValue(const QString& text, const Settings& s)
{
    auto v = TextToValue(text, s);
    if (!v)
        return std::nullopt;
    // Figure rounds the typed text itself, before clamping, so a bound with more decimals than
    // Figure is still returned unrounded.
    if (s.NumberType == ntDecimal)
        if (auto r = ParseDecimal(RoundDecimalText(text, s.Figure, s.RoundMode)))
            v = *r;
    return Clamped(*v, s);
}

std::pair<QString, Extended> FormatValueText(Extended value, bool keepPlus, const Settings& s)
{
    Extended v = Clamped(value, s);
    QString t;
    if (s.NumberType == ntHex) {
        // The value is cut to what the digits can express, so the returned number matches the
        // text.
        qint64 w = WholeNumber(v, s.RoundMode);
        if (!s.ValidMinus)
            w = ClampToInt32(w);
        t = HexText(w, s.ValidMinus, s.Figure);
        v = Extended(w);
    } else {
        t = RoundDecimalText(FloatToPlainText(v), s.Figure, s.RoundMode);
        if (s.Comma)
            t = WithThousands(t);
        // With Figure 2, "1.5" becomes "1.50" and "3" becomes "3.00"; with Figure 0 the separator
        // goes.
        if (s.Fixed && s.Figure >= 0) {
            const int p = t.indexOf(kSep);
            if (p >= 0 && s.Figure > 0)
                t = t.left(p + 1) + t.mid(p + 1).leftJustified(s.Figure, u'0', true);
            else if (p >= 0)
                t.truncate(p);
            else if (s.Figure > 0)
                t += kSep + QString(s.Figure, u'0');
        }
        // A "+" typed by the user stays; it never goes in front of a minus.
        if (keepPlus && !t.startsWith(u'-'))
            t.prepend(u'+');
        if (t.endsWith(kSep))
            t.chop(1);
        // The value follows the text: 1234.5 with Comma, Figure 0 and rmRound shows "1,235" and
        // returns 1235.
        v = TextToValue(t, s).value_or(v);
    }
    // Tested after rounding, so 0.004 cut to two decimals counts as zero and is hidden as well.
    if (v == 0 && !s.ZeroVisible)
        t.clear();
    return {t, v};
}

QString AsText(Extended value, const Settings& s)
{
    if (s.NumberType == ntHex)
        return HexText(WholeNumber(value, s.RoundMode), s.ValidMinus, 1);
    // Comma, Figure and Fixed are not applied, and very large or small values keep their exponent.
    QString t = FloatToStr(value);
    if (t.endsWith(kSep))
        t.chop(1);
    return t;
}

qint64 WholeNumber(Extended value, RoundingMode mode)
{
    QString s = RoundDecimalText(FloatToPlainText(value), 0, mode);
    const int p = s.indexOf(kSep);
    if (p >= 0)
        s.truncate(p);
    if (auto v = ParseInt64(s))
        return *v;
    if (s == u"-" || s.isEmpty())
        return 0;
    // What still fails to parse has too many digits for 64 bits, so the sign picks the bound.
    return value < 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
}

qint32 ClampToInt32(qint64 v)
{
    return qint32(std::clamp<qint64>(v, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

QString HexText(qint64 whole, bool validMinus, int figure)
{
    if (!validMinus)
        return HexDigits(quint32(ClampToInt32(whole)), figure);
    // Subtracting as unsigned gives the minimum its magnitude, 8000000000000000, where negating
    // the signed value would overflow.
    const quint64 magnitude = whole < 0 ? quint64(0) - quint64(whole) : quint64(whole);
    return (whole < 0 ? QStringLiteral("-") : QString()) + HexDigits(magnitude, figure);
}

Extended Clamped(Extended v, const Settings& s)
{
    if (!s.Limit)
        return v;
    if ((s.LimitOptions & loMin) && v < s.Min)
        return s.Min;
    if ((s.LimitOptions & loMax) && v > s.Max)
        return s.Max;
    return v;
}

Extended SteppedValue(Extended value, Extended increment, ArrowKeyDirection direction, const Settings& s)
{
    Extended v = value;
    if (direction == adUp)
        v = value + increment;
    else if (direction == adDown)
        v = value - increment;
    if (!s.Limit)
        return v;
    // Wrapping needs both bounds enabled and lands on the other bound itself, dropping the excess:
    // from 9 by 3 with bounds 0 and 10 gives 0.
    if ((s.LimitOptions & loMin) && v < s.Min)
        return s.Wrap && (s.LimitOptions & loMax) ? s.Max : s.Min;
    if ((s.LimitOptions & loMax) && v > s.Max)
        return s.Wrap && (s.LimitOptions & loMin) ? s.Min : s.Max;
    return v;
}

} // namespace NumberText
