/*
 * Turns text into amounts counted in 1/10000 units and back, and adds amounts with overflow
 * noticed. Parsing runs through TryTextToAmount, which TextToAmount wraps to throw. Formatting
 * works on the absolute value from magnitude and sets the sign apart. The clamped sums rest on the
 * checked ones, which write their result only on success.
 */
#include "common/Currency.h"

#include "common/Errors.h"

#include <algorithm>
#include <iterator>
#include <limits>

bool TryTextToAmount(QStringView text, Currency& out)
{
    qsizetype i = 0, n = text.size();
    while (i < n && text[i] == u' ')
        ++i;
    while (n > i && text[n - 1] == u' ')
        --n;
    // Blanks alone are refused, although a text with no characters at all is 0.
    if (i == n) {
        if (text.isEmpty()) {
            out = Currency();
            return true;
        }
        return false;
    }
    bool negative = false;
    if (text[i] == u'-' || text[i] == u'+') {
        negative = text[i] == u'-';
        ++i;
    }
    constexpr uint64_t limit = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    uint64_t whole = 0;
    const qsizetype wholeStart = i;
    for (; i < n; ++i) {
        const unsigned d = text[i].unicode() - u'0'; // a character below '0' wraps past 9
        if (d > 9)
            break;
        whole = whole * 10 + d;
        // Checked after each digit, so `whole` is at most 922337203685477 before the next
        // multiplication and cannot wrap, however many digits follow.
        if (whole > limit / Currency::Scale)
            return false;
    }
    qsizetype digits = i - wholeStart;
    uint64_t frac = 0;
    qsizetype fracDigits = 0;
    bool roundUp = false;
    if (i < n && text[i] == u'.') {
        ++i;
        for (; i < n; ++i, ++fracDigits) {
            const unsigned d = text[i].unicode() - u'0';
            if (d > 9)
                break;
            // Four digits count and the fifth rounds; later ones are only checked to be digits.
            // "0.00005" gives raw 1, "0.00004999" gives 0.
            if (fracDigits < 4)
                frac = frac * 10 + d;
            else if (fracDigits == 4)
                roundUp = d >= 5;
        }
        digits += fracDigits;
    }
    // Leftover characters fail, and so does a text without a digit, such as "-" or "."; "5." and
    // ".5" pass.
    if (i != n || digits == 0)
        return false;
    static constexpr uint64_t scaleOfDigits[] = {10000, 1000, 100, 10, 1};
    // "12.5" leaves frac 5 after one digit; times 1000 it is 5000, and raw becomes 120000 + 5000 =
    // 125000.
    frac *= scaleOfDigits[std::min<qsizetype>(fracDigits, 4)];
    const uint64_t raw = whole * Currency::Scale + frac + (roundUp ? 1 : 0);
    // The largest whole part can still pass the limit through its fraction: 922337203685477.5808
    // is one step too many.
    if (raw > limit)
        return false;
    out = Currency::fromRaw(negative ? -static_cast<int64_t>(raw) : static_cast<int64_t>(raw));
    return true;
}

Currency TextToAmount(QStringView text)
{
    Currency c;
    if (!TryTextToAmount(text, c))
        throw ConvertError(QStringLiteral("「%1」は有効な金額ではありません。").arg(text.toString()));
    return c;
}

static uint64_t magnitude(int64_t v)
{
    // Negated as unsigned, since the lowest int64_t has no positive counterpart and negating it as
    // signed would overflow.
    return v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
}

int AmountToChars(Currency amount, char16_t* buf)
{
    // Written backwards from the end of a scratch buffer: the fraction without its trailing zeros,
    // then the whole units, then the sign.
    char16_t tmp[24];
    // The longest text has 21 characters: sign, 15 digits, point and 4 decimals.
    char16_t* const end = tmp + std::size(tmp);
    char16_t* p = end;
    uint64_t m = magnitude(amount.raw());
    uint64_t frac = m % Currency::Scale;
    m /= Currency::Scale;
    if (frac != 0) {
        int fracDigits = 4;
        while (frac % 10 == 0) {
            frac /= 10;
            --fracDigits;
        }
        // Counting the digits keeps leading zeros: 0.05 has frac 500, cut to 5 with two digits
        // left, and gives "05".
        for (int k = 0; k < fracDigits; ++k, frac /= 10)
            *--p = static_cast<char16_t>(u'0' + frac % 10);
        *--p = u'.';
    }
    do {
        *--p = static_cast<char16_t>(u'0' + m % 10);
        m /= 10;
    } while (m != 0);
    if (amount.raw() < 0)
        *--p = u'-';
    const int len = static_cast<int>(end - p);
    std::copy(p, end, buf);
    return len;
}

QString AmountToText(Currency amount)
{
    char16_t buf[24];
    const int len = AmountToChars(amount, buf);
    return QString(reinterpret_cast<const QChar*>(buf), len);
}

QString FormatYen(Currency amount)
{
    const uint64_t m = magnitude(amount.raw());
    // Adding half a unit before the division rounds the magnitude: raw 14999 gives 1, raw 15000
    // gives 2.
    const uint64_t whole = (m + Currency::Scale / 2) / Currency::Scale;
    const QString digits = QString::number(whole);
    QString s;
    s.reserve(digits.size() + digits.size() / 3 + 1);
    // An amount such as -0.4 rounds to 0 and must not show as "-0".
    if (amount.raw() < 0 && whole != 0)
        s += u'-';
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A comma goes in where a multiple of three digits remains: in 1234567 before the digits
        // at index 1 and 4.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            s += u',';
        s += digits[i];
    }
    return s;
}

QString FormatCurrencySymbol(Currency amount, QChar symbol)
{
    return symbol + FormatYen(amount);
}

bool Currency::checkedAdd(Currency a, Currency b, Currency& out)
{
    int64_t r = 0;
    if (__builtin_add_overflow(a.m_raw, b.m_raw, &r) || r == std::numeric_limits<int64_t>::min())
        return false;
    out = fromRaw(r);
    return true;
}

bool Currency::checkedSubtract(Currency a, Currency b, Currency& out)
{
    int64_t r = 0;
    if (__builtin_sub_overflow(a.m_raw, b.m_raw, &r) || r == std::numeric_limits<int64_t>::min())
        return false;
    out = fromRaw(r);
    return true;
}

QString FormatYen(const CheckedTotal& total)
{
    // An out-of-range total still holds a value, but only what it had before the overflow, so the
    // flag is asked first.
    return total.isOutOfRange() ? OutOfRangeFigure : FormatYen(total.value());
}

Currency Currency::clampedAdd(Currency a, Currency b)
{
    Currency r;
    if (checkedAdd(a, b, r))
        return r;
    // A sum overflows only when both addends have the same sign, so the sign of `b` tells which
    // end was passed.
    return fromRaw(b.m_raw < 0 ? -std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::max());
}

Currency Currency::clampedSubtract(Currency a, Currency b)
{
    Currency r;
    if (checkedSubtract(a, b, r))
        return r;
    // Taking away a positive `b` can only pass the lower end, hence the test opposite to
    // clampedAdd.
    return fromRaw(b.m_raw > 0 ? -std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::max());
}
