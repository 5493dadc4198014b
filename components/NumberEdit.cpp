#include "components/NumberEdit.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

constexpr qint64 kInt32Min = std::numeric_limits<qint32>::min();
constexpr qint64 kInt32Max = std::numeric_limits<qint32>::max();
constexpr QChar kSep = TNumberEdit::DecimalSeparator;
constexpr QChar kThousands = TNumberEdit::ThousandSeparator;

bool IsAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

bool IsHexDigit(QChar c)
{
    return IsAsciiDigit(c) || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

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

std::optional<qint64> ParseInt64(const QString& s)
{
    const QByteArray a = s.toLatin1();
    const char* p = a.constData();
    const char* end = p + a.size();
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
        if (IsAsciiDigit(c))
            (separator ? fraction : whole) += char(c.unicode());
        else if (c == kSep && !separator)
            separator = true;
        else
            return std::nullopt;
    }
    if (whole.empty() && fraction.empty())
        return Extended(0);
    const std::string t = (whole.empty() ? "0" : whole) + "." + (fraction.empty() ? "0" : fraction);
    Extended v = 0;
    auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    if (r.ec != std::errc() || r.ptr != t.data() + t.size() || !std::isfinite(v))
        return std::nullopt;
    return negative ? -v : v;
}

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
    int i = s.size() - 1;
    while (i >= 0 && IsAsciiDigit(s[i])) {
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
        if (!IsAsciiDigit(c))
            return QStringLiteral("0");
    QString grouped = NumberText::GroupThousands(digits);
    if (negative && grouped != u"0")
        grouped.prepend(u'-');
    return grouped;
}

// The caret index in `to` that follows as many non-separator characters as `pos` does in `from`.
int MapCaret(const QString& from, int pos, const QString& to)
{
    if (pos >= from.size())
        return to.size();
    int n = 0;
    for (int i = 0; i < pos; ++i)
        if (from[i] != kThousands)
            ++n;
    int i = 0;
    for (; i < to.size() && n > 0; ++i)
        if (to[i] != kThousands)
            --n;
    return i;
}

} // namespace

namespace NumberText {

QString FloatToStr(Extended v)
{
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
    if (exponent < 0) {
        out = QStringLiteral("0.") + QString(-exponent - 1, u'0') + whole + decimals;
    } else if (decimals.size() <= exponent) {
        out = whole + decimals + QString(exponent - decimals.size(), u'0');
    } else {
        out = whole + decimals.left(exponent) + kSep + decimals.mid(exponent);
    }
    return negative ? u'-' + out : out;
}

QString RoundDecimalText(QString text, int figure, TRoundMode mode)
{
    text = Cleaned(text);
    const int p = text.indexOf(kSep);
    if (p < 0 || p == text.size() - 1 || figure < 0)
        return text;
    QString whole = text.left(p);
    const QString d = text.mid(p + 1);
    if (figure >= d.size())
        return text;
    bool up = false;
    if (mode == rmRound)
        up = d[figure] >= u'5';
    else if (mode == rmUp)
        for (int i = figure; i < d.size(); ++i)
            up = up || d[i] != u'0';
    QString kept = d.left(figure);
    if (up) {
        int i = figure - 1;
        for (; i >= 0 && kept[i] == u'9'; --i)
            kept[i] = u'0';
        if (i >= 0)
            kept[i] = QChar(kept[i].unicode() + 1);
        else
            whole = IncrementMagnitude(whole);
    }
    return whole + kSep + kept;
}

QString GroupThousands(const QString& integerPart)
{
    int start = 0;
    while (start < integerPart.size() - 1 && integerPart[start] == u'0')
        ++start;
    const QString digits = integerPart.isEmpty() ? QStringLiteral("0") : integerPart.mid(start);
    QString out;
    for (int i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += kThousands;
        out += digits[i];
    }
    return out;
}

} // namespace NumberText

using namespace NumberText;

TNumberEdit::TNumberEdit(QWidget* parent) : QLineEdit(parent)
{
    QLineEdit::setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setAcceptDrops(false); // dropped text would pass no filter
    connect(this, &QLineEdit::textChanged, this, [this] { Change(); });
    SetTextGuarded(QStringLiteral("0"));
}

void TNumberEdit::SetTextGuarded(const QString& s)
{
    const bool saved = FChangeSave;
    FChangeSave = true;
    setText(s);
    FChangeSave = saved;
}

Extended TNumberEdit::Clamped(Extended v) const
{
    if ((FLimitOptions & loMin) && v < FMin)
        return FMin;
    if ((FLimitOptions & loMax) && v > FMax)
        return FMax;
    return v;
}

void TNumberEdit::SetValue(Extended v)
{
    FValue = FLimit ? Clamped(v) : v;
    Reformat();
}

void TNumberEdit::Reformat()
{
    auto [s, v] = FormatValueText();
    FValue = v;
    setText(s);
}

std::optional<Extended> TNumberEdit::TextToValue(const QString& text) const
{
    if (text.isEmpty() || text == u"-" || text == u"+")
        return Extended(0);
    if (FNumberType == ntHex) {
        if (FValidMinus) {
            const bool negative = text.startsWith(u'-');
            auto v = ParseHex(negative ? text.mid(1) : text, 16);
            if (!v)
                return std::nullopt;
            // "-8000000000000000" is the one text whose negation leaves 64 bits: it is the minimum itself.
            const qint64 s = qint64(*v);
            return Extended(negative && s != std::numeric_limits<qint64>::min() ? -s : s);
        }
        auto v = ParseHex(text, 8);
        if (!v)
            return std::nullopt;
        return Extended(qint32(quint32(*v)));
    }
    const QString s = Cleaned(text);
    if (s.isEmpty())
        return Extended(0);
    if (!s.contains(kSep))
        if (auto whole = ParseInt64(s))
            return Extended(*whole);
    // A separator, or more digits than 64 bits hold: read it as a float.
    return ParseDecimal(s);
}

qint64 TNumberEdit::WholeOf(Extended value) const
{
    QString s = RoundDecimalText(FloatToPlainText(value), 0, FRoundMode);
    const int p = s.indexOf(kSep);
    if (p >= 0)
        s.truncate(p);
    if (auto v = ParseInt64(s))
        return *v;
    if (s == u"-" || s.isEmpty())
        return 0;
    return value < 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
}

qint64 TNumberEdit::WholeValue() const { return WholeOf(FValue); }

qint64 TNumberEdit::AsInt64() const { return WholeValue(); }

qint32 TNumberEdit::AsInteger() const
{
    return qint32(std::clamp(WholeValue(), kInt32Min, kInt32Max));
}

QString TNumberEdit::AsText() const
{
    if (FNumberType == ntDecimal) {
        QString s = FloatToStr(FValue);
        if (s.endsWith(kSep))
            s.chop(1);
        return s;
    }
    if (FValidMinus) {
        const qint64 w = WholeValue();
        const quint64 magnitude = w < 0 ? quint64(0) - quint64(w) : quint64(w);
        return (w < 0 ? QStringLiteral("-") : QString()) + HexDigits(magnitude, 1);
    }
    return HexDigits(quint32(AsInteger()), 1);
}

std::pair<QString, Extended> TNumberEdit::FormatValueText() const
{
    Extended v = FLimit ? Clamped(FValue) : FValue;
    QString s;
    if (FNumberType == ntHex) {
        qint64 w = WholeOf(v);
        if (FValidMinus) {
            const quint64 magnitude = w < 0 ? quint64(0) - quint64(w) : quint64(w);
            s = HexDigits(magnitude, FFigure);
            if (w < 0)
                s.prepend(u'-');
        } else {
            w = std::clamp(w, kInt32Min, kInt32Max);
            s = HexDigits(quint32(qint32(w)), FFigure);
        }
        v = Extended(w);
    } else {
        const bool plus = text().startsWith(u'+');
        s = RoundDecimalText(FloatToPlainText(v), FFigure, FRoundMode);
        if (FComma) {
            const bool negative = s.startsWith(u'-');
            const int p = s.indexOf(kSep);
            s = FormatIntegerPart(p < 0 ? s : s.left(p)) + (p < 0 ? QString() : s.mid(p));
            if (negative && !s.startsWith(u'-'))
                s.prepend(u'-');
        }
        if (FFixed && FFigure >= 0) {
            const int p = s.indexOf(kSep);
            if (p >= 0 && FFigure > 0)
                s = s.left(p + 1) + s.mid(p + 1).leftJustified(FFigure, u'0', true);
            else if (p >= 0)
                s.truncate(p);
            else if (FFigure > 0)
                s += kSep + QString(FFigure, u'0');
        }
        // A "+" typed by the user stays; it never goes in front of a minus.
        if (plus && !s.startsWith(u'-'))
            s.prepend(u'+');
        if (s.endsWith(kSep))
            s.chop(1);
        v = TextToValue(s).value_or(v);
    }
    if (v == 0 && !FZeroVisible)
        s.clear();
    return {s, v};
}

void TNumberEdit::Change()
{
    if (FChangeSave)
        return;
    const QString t = text();
    if (t.isEmpty() || t == u"-" || t == u"+") {
        FValue = 0;
        return;
    }
    // Text a program set that is no number leaves the last value in place.
    auto v = TextToValue(t);
    if (!v)
        return;
    FValue = *v;
    if (FNumberType == ntDecimal) {
        if (FComma) {
            const QString cleaned = Cleaned(t);
            const bool negative = cleaned.startsWith(u'-');
            const int p = cleaned.indexOf(kSep);
            QString s = FormatIntegerPart(p < 0 ? cleaned : cleaned.left(p)) + (p < 0 ? QString() : cleaned.mid(p));
            if (negative && !s.startsWith(u'-'))
                s.prepend(u'-');
            if (s != t) {
                // The caret keeps its place among the characters that are not separators; moving
                // it one place per length change would put it before a decimal separator just typed.
                const int caret = cursorPosition();
                SetTextGuarded(s);
                setCursorPosition(MapCaret(t, caret, s));
            }
        }
        if (auto r = ParseDecimal(RoundDecimalText(text(), FFigure, FRoundMode)))
            FValue = *r;
    }
    if (FLimit)
        FValue = Clamped(FValue);
    emit OnChange();
}

bool TNumberEdit::IsValidChar(QChar c, Qt::KeyboardModifiers modifiers) const
{
    if (modifiers & Qt::ControlModifier)
        return true;
    const bool control = c == u'\b' || c == u'\t' || c == u'\r';
    const QString t = text();
    if (FNumberType == ntHex) {
        if (control || IsHexDigit(c))
            return true;
        if (c == u'-')
            return FValidMinus;
        return c == u'+' && t.startsWith(u'-');
    }
    const bool sign = c == u'+' || c == u'-';
    if (!(control || sign || IsAsciiDigit(c) || c == kSep))
        return false;
    if (FMaxIntLength <= 0)
        return true;
    const int p = t.indexOf(kSep);
    const QString integerPart = p < 0 ? t : t.left(p);
    int digits = 0;
    for (QChar x : integerPart)
        if (x != u'+' && x != u'-' && x != kThousands)
            ++digits;
    if (digits < FMaxIntLength)
        return true;
    if (control || sign || c == kSep)
        return true;
    const int caret = hasSelectedText() ? selectionStart() : cursorPosition();
    if (p >= 0 && caret > p)
        return true;
    if (hasSelectedText()) {
        const QString sel = selectedText();
        const bool lone = sel.size() == 1 && (sel[0] == kThousands || sel[0] == kSep || sel[0] == u'+' || sel[0] == u'-');
        if (!lone && (p < 0 || selectionStart() < p))
            return true;
    }
    return false;
}

void TNumberEdit::ToggleSign(QChar sign)
{
    const QString before = text();
    QString t = before;
    int caret = hasSelectedText() ? selectionStart() : cursorPosition();
    if (caret == 0 && hasSelectedText())
        t.remove(0, selectionLength());
    const bool hasMinus = t.startsWith(u'-');
    const bool hasPlus = t.startsWith(u'+');
    if (sign == u'-') {
        if (hasMinus) {
            t.remove(0, 1);
            --caret;
        } else if (hasPlus) {
            t[0] = u'-';
        } else {
            t.prepend(u'-');
            ++caret;
        }
    } else if (FNumberType == ntHex) {
        if (hasMinus) {
            t.remove(0, 1);
            --caret;
        }
    } else if (hasPlus) {
        t.remove(0, 1);
        --caret;
    } else if (hasMinus) {
        t[0] = u'+';
    } else {
        t.prepend(u'+');
        ++caret;
    }
    caret = qMax(0, caret);
    setText(t);
    setCursorPosition(MapCaret(t, caret, text()));
}

void TNumberEdit::PasteFrom(QClipboard::Mode mode)
{
    if (isReadOnly())
        return;
    const QString clip = QGuiApplication::clipboard()->text(mode);
    if (clip.isEmpty())
        return;
    QString t = text();
    int i = cursorPosition();
    if (hasSelectedText()) {
        i = selectionStart();
        t.remove(i, selectionLength());
    }
    for (int k = i; k < t.size(); ++k)
        if (t[k] == u'-' || t[k] == u'+')
            return; // nothing may go in front of the sign
    bool inserted = false;
    for (QChar c : clip) {
        bool take = false;
        if (FNumberType == ntHex)
            take = IsHexDigit(c);
        else if (IsAsciiDigit(c))
            take = true;
        else if (c == kSep)
            take = !t.contains(kSep);
        else if (c == u'-' || c == u'+')
            take = i == 0 && !inserted && !t.contains(u'-') && !t.contains(u'+');
        if (take) {
            t.insert(i++, c);
            inserted = true;
        }
    }
    setText(t);
    setCursorPosition(MapCaret(t, i, text()));
}

void TNumberEdit::DoArrowKeyChange(TArrowKeyDirection direction, Extended& newValue)
{
    if (OnArrowKeyChange)
        OnArrowKeyChange(this, direction, newValue);
}

void TNumberEdit::StepValue(TArrowKeyDirection direction)
{
    Extended v = FValue;
    if (direction == adUp)
        v = FValue + GetIncrement();
    else if (direction == adDown)
        v = FValue - GetIncrement();
    if (FLimit) {
        if ((FLimitOptions & loMin) && v < FMin)
            v = (FWrap && (FLimitOptions & loMax)) ? FMax : FMin;
        else if ((FLimitOptions & loMax) && v > FMax)
            v = (FWrap && (FLimitOptions & loMin)) ? FMin : FMax;
    }
    DoArrowKeyChange(direction, v);
    SetValue(v);
}

void TNumberEdit::keyPressEvent(QKeyEvent* e)
{
    if (e->matches(QKeySequence::Paste)) {
        PasteFrom(QClipboard::Clipboard);
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down) {
        QLineEdit::keyPressEvent(e);
        // A read-only field must not change under the arrow keys.
        if (FAllowKeys && !isReadOnly()) {
            StepValue(e->key() == Qt::Key_Up ? adUp : adDown);
            e->accept();
        }
        return;
    }
    const QString typed = e->text();
    const bool isChar = !typed.isEmpty() && (typed[0].isPrint() || typed[0] == u'\b');
    if (!isChar || (e->modifiers() & Qt::ControlModifier)) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    e->accept();
    for (QChar c : typed)
        if (!IsValidChar(c, e->modifiers()))
            return;
    const QChar c = typed[0];
    if (isReadOnly()) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    if (c == u'+' || c == u'-') {
        ToggleSign(c);
        return;
    }
    if (c == kSep && FNumberType == ntDecimal && text().contains(kSep))
        return;
    if (c != u'\b' && FMaxLength > 0 && text().size() - selectionLength() + typed.size() > FMaxLength)
        return;
    FKeyin = true;
    QLineEdit::keyPressEvent(e);
}

void TNumberEdit::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    // Coming back from a menu or another window continues the entry; the first focus of a new window starts one.
    const bool returning = FFocusHeld;
    FFocusHeld = false;
    if (returning && (e->reason() == Qt::PopupFocusReason || e->reason() == Qt::ActiveWindowFocusReason))
        return;
    if (FAutoSelect)
        selectAll();
    else
        end(false);
    FKeyin = false;
}

void TNumberEdit::focusOutEvent(QFocusEvent* e)
{
    // A menu or another window taking the focus is no exit from the field.
    if (e->reason() == Qt::PopupFocusReason || e->reason() == Qt::ActiveWindowFocusReason) {
        FFocusHeld = true;
        QLineEdit::focusOutEvent(e);
        return;
    }
    const bool saved = FChangeSave;
    FChangeSave = true;
    if (auto v = TextToValue(text()))
        FValue = *v;
    auto [s, v] = FormatValueText();
    FValue = v;
    setText(s);
    setModified(FKeyin);
    QLineEdit::focusOutEvent(e);
    emit OnExit();
    FChangeSave = saved;
}

void TNumberEdit::changeEvent(QEvent* e)
{
    // setReadOnly() switches the input method back on.
    if (e->type() == QEvent::ReadOnlyChange)
        setAttribute(Qt::WA_InputMethodEnabled, false);
    QLineEdit::changeEvent(e);
}

QVariant TNumberEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // Japanese conversion stays off in a number field, read-only or not.
    if (query == Qt::ImEnabled)
        return false;
    return QLineEdit::inputMethodQuery(query);
}

void TNumberEdit::contextMenuEvent(QContextMenuEvent* e)
{
    QMenu* menu = createStandardContextMenu();
    // Qt may connect its paste by name, which a disconnect by member pointer misses; its caption is certain.
    const QString pasteCaption = QLineEdit::tr("&Paste");
    for (QAction* action : menu->actions())
        if (action->text().startsWith(pasteCaption)) {
            disconnect(action, nullptr, this, nullptr);
            connect(action, &QAction::triggered, this, [this] { PasteFrom(QClipboard::Clipboard); });
        }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(e->globalPos());
}

void TNumberEdit::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        e->accept();
        return;
    }
    QLineEdit::mousePressEvent(e);
}

void TNumberEdit::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        PasteFrom(QClipboard::Selection);
        e->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(e);
}

void TNumberEdit::SetAlignment(TAlignment a)
{
    if (a == FAlignment)
        return;
    FAlignment = a;
    const Qt::Alignment h = a == taRightJustify ? Qt::AlignRight : a == taCenter ? Qt::AlignHCenter : Qt::AlignLeft;
    QLineEdit::setAlignment(h | Qt::AlignVCenter);
}

void TNumberEdit::SetComma(bool on)
{
    FComma = on;
    auto [s, v] = FormatValueText();
    FValue = v;
    SetTextGuarded(s);
    update();
}

void TNumberEdit::SetFigure(int figure)
{
    FFigure = figure;
    Reformat();
    update();
}

void TNumberEdit::SetFixed(bool on)
{
    FFixed = on;
    Reformat();
    update();
}

void TNumberEdit::SetLimit(bool on)
{
    FLimit = on;
    if (on)
        SetValue(FValue);
}

void TNumberEdit::SetLimitOptions(TLimitOptions options)
{
    FLimitOptions = options;
    if (FLimit)
        SetValue(FValue);
}

void TNumberEdit::SetMax(Extended v)
{
    FMax = v;
    if (FMax < FMin)
        FMin = FMax;
    if ((FValue < FMin || FValue > FMax) && FLimit && (FLimitOptions & loMax)) {
        FValue = FMax;
        Reformat();
    }
}

void TNumberEdit::SetMin(Extended v)
{
    FMin = v;
    if (FMin > FMax)
        FMax = FMin;
    if ((FValue < FMin || FValue > FMax) && FLimit && (FLimitOptions & loMin)) {
        FValue = FMin;
        Reformat();
    }
}

void TNumberEdit::SetNumberType(TNumberType type)
{
    if (type == FNumberType)
        return;
    const qint32 whole = IntValue();
    const Extended value = FValue;
    FNumberType = type;
    if (type == ntDecimal) {
        setText(FloatToStr(value));
    } else if (FValidMinus && whole < 0) {
        // The 32-bit pattern would read back as a large positive number when a minus is allowed.
        setText(u'-' + HexDigits(quint64(-qint64(whole)), FFigure));
    } else {
        setText(HexDigits(quint32(whole), FFigure));
    }
}

void TNumberEdit::SetValidMinus(bool on)
{
    FValidMinus = on;
    if (FNumberType == ntHex)
        Reformat();
}

void TNumberEdit::SetZeroVisible(bool on)
{
    if (on == FZeroVisible)
        return;
    FZeroVisible = on;
    if (TextToValue(text()).value_or(1) == 0)
        Reformat();
}
