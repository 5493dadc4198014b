// Money as an exact fixed-point amount (1/10000 units) and its text forms.
#pragma once

#include <QString>
#include <QStringView>
#include <compare>
#include <cstdint>

class Currency {
public:
    static constexpr int64_t Scale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromRaw(int64_t raw) { Currency c; c.m_raw = raw; return c; }
    static constexpr Currency fromYen(int64_t yen) { return fromRaw(yen * Scale); }
    constexpr int64_t raw() const { return m_raw; }

    constexpr Currency operator+(Currency o) const { return fromRaw(m_raw + o.m_raw); }
    constexpr Currency operator-(Currency o) const { return fromRaw(m_raw - o.m_raw); }
    constexpr Currency operator-() const { return fromRaw(-m_raw); }
    constexpr Currency& operator+=(Currency o) { m_raw += o.m_raw; return *this; }
    constexpr Currency& operator-=(Currency o) { m_raw -= o.m_raw; return *this; }
    constexpr auto operator<=>(const Currency&) const = default;

    // Sum and difference that report an overflow instead of wrapping; false leaves `out` untouched. The
    // lowest 64-bit value counts as out of range: its text does not read back, and it has no negation.
    static bool checkedAdd(Currency a, Currency b, Currency& out);
    static bool checkedSubtract(Currency a, Currency b, Currency& out);
    // Sum and difference that stop at the 64-bit limit: a total of absurd amounts keeps its sign.
    static Currency clampedAdd(Currency a, Currency b);
    static Currency clampedSubtract(Currency a, Currency b);

private:
    int64_t m_raw = 0;
};

// A total that remembers leaving the range of an amount instead of wrapping into a wrong figure: once
// out of range it stays so, whatever is added after.
class CheckedTotal {
public:
    CheckedTotal() = default;
    explicit CheckedTotal(Currency value) : m_value(value) {}
    static CheckedTotal outOfRange()
    {
        CheckedTotal t;
        t.m_outOfRange = true;
        return t;
    }
    CheckedTotal& operator+=(Currency c)
    {
        m_outOfRange = m_outOfRange || !Currency::checkedAdd(m_value, c, m_value);
        return *this;
    }
    CheckedTotal& operator-=(Currency c)
    {
        m_outOfRange = m_outOfRange || !Currency::checkedSubtract(m_value, c, m_value);
        return *this;
    }
    CheckedTotal& operator+=(const CheckedTotal& o) { return o.m_outOfRange ? *this = outOfRange() : *this += o.m_value; }
    CheckedTotal& operator-=(const CheckedTotal& o) { return o.m_outOfRange ? *this = outOfRange() : *this -= o.m_value; }
    bool isOutOfRange() const { return m_outOfRange; }
    Currency value() const { return m_value; }

private:
    Currency m_value;
    bool m_outOfRange = false;
};

// Parses a plain decimal ("-1500", "12.5"); empty is 0. Throws ConvertError otherwise.
Currency TextToAmount(QStringView text);
// Same, without throwing; false leaves `out` untouched.
bool TryTextToAmount(QStringView text, Currency& out);
// Shortest plain form: "0", "1500", "-300", "12.5".
QString AmountToText(Currency amount);
// The same characters written into `buf` (at least 24 long); returns their count.
int AmountToChars(Currency amount, char16_t* buf);
// Whole units with thousands separators ("#,##0"), halves rounded away from zero.
QString FormatYen(Currency amount);
// What a figure shows in place of a total that left the range of an amount.
inline const QString OutOfRangeFigure = QStringLiteral("桁あふれ");
// FormatYen of the total, or OutOfRangeFigure.
QString FormatYen(const CheckedTotal& total);
// The program's currency symbol, as files and the Windows program write it.
inline constexpr char16_t CurrencySymbol = u'\\';
// The symbol as screens and paper draw it: Linux fonts draw the backslash of code page 932 as a
// backslash, not as the yen sign a Japanese Windows font shows.
inline constexpr char16_t ShownCurrencySymbol = u'\u00A5';
// The currency form: symbol, minus sign, amount ("\15,000", "\-300"), with `symbol` in front.
QString FormatCurrencySymbol(Currency amount, QChar symbol = CurrencySymbol);
