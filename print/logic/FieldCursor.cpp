/*
 * Cuts a style line at its semicolons and turns the pieces into whole numbers or amounts. Each
 * typed read goes through TakeField, which moves one shared position and counter, so calls must
 * follow the line's field order. A read that throws has already passed its field.
 */
#include "print/logic/FieldCursor.h"

#include <limits>

// The base class is initialised first, so the message is built before text and form are moved
// from.
StyleFieldError::StyleFieldError(int field, QString text, QString form)
    : ConvertError(QStringLiteral("%1 番目の項目「%2」は%3ではありません。").arg(field).arg(TextForMessage(text), form)),
      m_field(field), m_text(std::move(text)), m_form(std::move(form))
{
}

bool ParseStyleInt(QStringView text, int& out)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    if (i == text.size())
        return false;
    long long value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        value = value * 10 + (c - u'0');
        // Lets 2147483648 through because a minus sign makes it the smallest int; stopping here
        // also keeps long digit runs from overflowing value.
        if (value > static_cast<long long>(std::numeric_limits<int>::max()) + 1)
            return false;
    }
    if (negative)
        value = -value;
    // Refuses 2147483648 without a minus sign. Like the other failures, it leaves out untouched.
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min())
        return false;
    out = static_cast<int>(value);
    return true;
}

QStringView FieldCursor::TakeField()
{
    ++m_number;
    const qsizetype p = m_rest.indexOf(u';');
    // The rest stays in place while the counter still rises: "5;7" gives 5, 7, 7, but "5;7;" gives
    // 5, 7, then empty.
    if (p < 0)
        return m_rest;
    const QStringView field = m_rest.first(p);
    m_rest = m_rest.sliced(p + 1);
    return field;
}

int FieldCursor::TakeIntField()
{
    const QStringView f = TakeField();
    if (f.isEmpty())
        return 0;
    int v = 0;
    if (!ParseStyleInt(f, v))
        throw StyleFieldError(m_number, f.toString(), QStringLiteral("整数"));
    return v;
}

int FieldCursor::TakeStrictInt()
{
    const QStringView f = TakeField();
    int v = 0;
    if (!ParseStyleInt(f, v))
        throw StyleFieldError(m_number, f.toString(), QStringLiteral("整数"));
    return v;
}

int FieldCursor::TakeLenientInt()
{
    int v = 0;
    return ParseStyleInt(TakeField(), v) ? v : 0;
}

Currency FieldCursor::TakeDecimal()
{
    const QStringView f = TakeField();
    Currency v;
    if (f.isEmpty() || !TryTextToAmount(f, v))
        throw StyleFieldError(m_number, f.toString(), QStringLiteral("数値"));
    return v;
}

Currency FieldCursor::TakeDecimalOrZero()
{
    const QStringView f = TakeField();
    Currency v;
    if (!f.isEmpty() && !TryTextToAmount(f, v))
        throw StyleFieldError(m_number, f.toString(), QStringLiteral("数値"));
    return v;
}

void FieldCursor::Skip(int count)
{
    // Skipped fields are counted too, so later errors still name the right field.
    for (int i = 0; i < count; ++i)
        TakeField();
}
