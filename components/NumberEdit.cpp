/*
 * Keeps a line edit's text and a numeric value in step. Typing and pasting are filtered first; any
 * change of text then reaches Change(), which reads the value, regroups the digits and emits
 * OnChange. In the other direction SetValue() and most settings go through Reformat(), which
 * writes the text from the value. m_changeSave blocks Change() while the class rewrites text that
 * must not count as a change. Leaving the field reads and formats the text once more and emits
 * OnExit.
 */
#include "components/NumberEdit.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>

using namespace NumberText;

namespace {

constexpr QChar kSep = DecimalSeparator;
constexpr QChar kThousands = ThousandSeparator;

} // namespace

NumberEdit::NumberEdit(QWidget* parent) : QLineEdit(parent)
{
    QLineEdit::setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Composed text would not come through keyPressEvent as single characters and so would bypass
    // the filter.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setAcceptDrops(false); // dropped text would pass no filter
    // textChanged, unlike textEdited, also fires for text set by a program, so setText() updates
    // the value too.
    connect(this, &QLineEdit::textChanged, this, [this] { Change(); });
    SetTextGuarded(QStringLiteral("0"));
}

void NumberEdit::SetTextGuarded(const QString& s)
{
    // The old flag is put back rather than cleared, because this can run while focusOutEvent holds
    // the guard, for example when an OnExit handler calls SetComma().
    const bool saved = m_changeSave;
    m_changeSave = true;
    setText(s);
    m_changeSave = saved;
}

void NumberEdit::SetValue(Extended v)
{
    // Limits come before formatting. The text is then set unguarded, so OnChange follows if the
    // text really differs.
    m_value = Clamped(v, m_settings);
    Reformat();
}

void NumberEdit::Reformat()
{
    // Formatting returns a value along with the text, and m_value takes it so that the two agree.
    auto [s, v] = FormatValueText();
    m_value = v;
    setText(s);
}

std::pair<QString, Extended> NumberEdit::FormatValueText() const
{
    // Whether a plus is shown is not stored anywhere; it is taken from the present text, so a plus
    // the user typed survives reformatting.
    return NumberText::FormatValueText(m_value, text().startsWith(u'+'), m_settings);
}

void NumberEdit::Change()
{
    if (m_changeSave)
        return;
    const QString t = text();
    // An entry just begun counts as 0 and is left as it is, without OnChange.
    if (t.isEmpty() || t == u"-" || t == u"+") {
        m_value = 0;
        return;
    }
    // Text a program set that is no number leaves the last value in place.
    auto v = TypedValue(t, m_settings);
    if (!v)
        return;
    m_value = *v;
    if (m_settings.NumberType == ntDecimal && m_settings.Comma) {
        const QString s = WithThousands(t);
        if (s != t) {
            // The caret keeps its place among the characters that are not separators; moving
            // it one place per length change would put it before a decimal separator just typed.
            const int caret = cursorPosition();
            // Guarded, or regrouping would enter Change() again. setText() puts the caret at the
            // end, so it is set afterwards: 1234 typed with the caret at 4 gains one separator and
            // the caret moves to 5.
            SetTextGuarded(s);
            setCursorPosition(MapCaret(t, caret, s));
        }
    }
    // Comes after regrouping, so a handler sees the final text and value.
    emit OnChange();
}

bool NumberEdit::IsValidChar(QChar c, Qt::KeyboardModifiers modifiers) const
{
    if (modifiers & Qt::ControlModifier)
        return true;
    const bool control = c == u'\b' || c == u'\t' || c == u'\r';
    const QString t = text();
    if (m_settings.NumberType == ntHex) {
        if (control || IsHexDigit(c))
            return true;
        if (c == u'-')
            return m_settings.ValidMinus;
        // In hex a plus is never written; it is let through only so that ToggleSign() can remove a
        // minus.
        return c == u'+' && t.startsWith(u'-');
    }
    const bool sign = c == u'+' || c == u'-';
    if (!(control || sign || IsDecimalDigit(c) || c == kSep))
        return false;
    // Zero or less means no limit on the integer digits.
    if (m_maxIntLength <= 0)
        return true;
    const int p = t.indexOf(kSep);
    const QString integerPart = p < 0 ? t : t.left(p);
    int digits = 0;
    // Signs and thousands separators take up no room: with comma and point as separators, -1,234.5
    // counts as 4 digits.
    for (QChar x : integerPart)
        if (x != u'+' && x != u'-' && x != kThousands)
            ++digits;
    if (digits < m_maxIntLength)
        return true;
    if (control || sign || c == kSep)
        return true;
    // With the integer part full, a digit still fits behind the decimal separator, where it
    // belongs to the fraction.
    const int caret = hasSelectedText() ? selectionStart() : cursorPosition();
    if (p >= 0 && caret > p)
        return true;
    if (hasSelectedText()) {
        const QString sel = selectedText();
        // Replacing selected text frees room in the integer part, but a lone sign or separator
        // holds no digit, so typing over it would exceed the limit.
        const bool lone = sel.size() == 1 && (sel[0] == kThousands || sel[0] == kSep || sel[0] == u'+' || sel[0] == u'-');
        if (!lone && (p < 0 || selectionStart() < p))
            return true;
    }
    return false;
}

void NumberEdit::ToggleSign(QChar sign)
{
    const QString before = text();
    QString t = before;
    int caret = hasSelectedText() ? selectionStart() : cursorPosition();
    // A selection at the very start is replaced by the sign. Any other selection stays in the text
    // and just the sign changes.
    if (caret == 0 && hasSelectedText())
        t.remove(0, selectionLength());
    const bool hasMinus = t.startsWith(u'-');
    const bool hasPlus = t.startsWith(u'+');
    // Minus toggles and turns a plus into a minus: 5 becomes -5 with the caret going from 1 to 2,
    // and a second minus restores 5. Plus works likewise in decimal, while in hex it can only take
    // a minus away.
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
    } else if (m_settings.NumberType == ntHex) {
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
    // Removing a sign with the caret in front of it gives -1.
    caret = qMax(0, caret);
    // Unguarded on purpose: Change() must read the new sign and may regroup, so the caret is
    // mapped from t to the text that results.
    setText(t);
    setCursorPosition(MapCaret(t, caret, text()));
}

void NumberEdit::PasteFrom(QClipboard::Mode mode)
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
    // The selection is already removed here, so pasting over a selected sign is allowed.
    for (int k = i; k < t.size(); ++k)
        if (t[k] == u'-' || t[k] == u'+')
            return; // nothing may go in front of the sign
    bool inserted = false;
    // Unfit characters are skipped instead of refusing the whole clip: 1a2 becomes 12. Thousands
    // separators are dropped too, as Change() puts its own in. A sign is taken only as the first
    // character at the very start, and a decimal separator only if there is none yet.
    for (QChar c : clip) {
        bool take = false;
        if (m_settings.NumberType == ntHex)
            take = IsHexDigit(c);
        else if (IsDecimalDigit(c))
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
    // Tests the complete result before touching the field, so a refused paste leaves text and
    // selection unchanged.
    if (m_refuseBeyondLimits && NumberText::BeyondLimits(t, m_settings)) {
        emit PasteRefused();
        return;
    }
    setText(t);
    setCursorPosition(MapCaret(t, i, text()));
}

void NumberEdit::DoArrowKeyChange(ArrowKeyDirection direction, Extended& newValue)
{
    if (OnArrowKeyChange)
        OnArrowKeyChange(this, direction, newValue);
}

void NumberEdit::StepValue(ArrowKeyDirection direction)
{
    // The handler gets the stepped value by reference and may replace it; SetValue() comes last,
    // so its limits apply to the handler's value as well.
    Extended v = SteppedValue(m_value, GetIncrement(), direction, m_settings);
    DoArrowKeyChange(direction, v);
    SetValue(v);
}

void NumberEdit::keyPressEvent(QKeyEvent* e)
{
    // Caught before the base class, whose own paste would bypass the character filter.
    if (e->matches(QKeySequence::Paste)) {
        PasteFrom(QClipboard::Clipboard);
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down) {
        QLineEdit::keyPressEvent(e);
        // A read-only field must not change under the arrow keys.
        if (m_allowKeys && !isReadOnly()) {
            StepValue(e->key() == Qt::Key_Up ? adUp : adDown);
            e->accept();
        }
        return;
    }
    const QString typed = e->text();
    // Backspace counts as a character so that it passes the checks below; other keys without
    // printable text, such as the cursor keys, go straight to the base class.
    const bool isChar = !typed.isEmpty() && (typed[0].isPrint() || typed[0] == u'\b');
    if (!isChar || (e->modifiers() & Qt::ControlModifier)) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    // Accepted before the checks, so a refused character is not passed on to the parent widget.
    e->accept();
    for (QChar c : typed)
        if (!IsValidChar(c, e->modifiers()))
            return;
    const QChar c = typed[0];
    // Must stand before ToggleSign(), which sets the text itself and would change a read-only
    // field.
    if (isReadOnly()) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    if (c == u'+' || c == u'-') {
        ToggleSign(c);
        return;
    }
    if (c == kSep && m_settings.NumberType == ntDecimal && text().contains(kSep))
        return;
    // Counts the length after the selection is replaced: 4 characters with 2 selected and 1 typed
    // make 3. Backspace only shortens the text and is exempt.
    if (c != u'\b' && m_maxLength > 0 && text().size() - selectionLength() + typed.size() > m_maxLength)
        return;
    if (c != u'\b' && m_refuseBeyondLimits) {
        // Builds the text as it would be after the key, so a digit that breaks the limits is
        // refused before it appears.
        QString t = text();
        int at = cursorPosition();
        if (hasSelectedText()) {
            at = selectionStart();
            t.remove(at, selectionLength());
        }
        t.insert(at, typed);
        if (NumberText::BeyondLimits(t, m_settings)) {
            QApplication::beep();
            return;
        }
    }
    // Remembered until the field is left, where it becomes the modified flag.
    m_keyin = true;
    QLineEdit::keyPressEvent(e);
}

void NumberEdit::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    // Coming back from a menu or another window continues the entry; the first focus of a new window starts one.
    const bool returning = m_focusHeld;
    m_focusHeld = false;
    // Keeps caret and selection as they were and leaves m_keyin alone, so the running entry still
    // counts as typed.
    if (returning && (e->reason() == Qt::PopupFocusReason || e->reason() == Qt::ActiveWindowFocusReason))
        return;
    if (m_autoSelect)
        selectAll();
    else
        end(false);
    m_keyin = false;
}

void NumberEdit::focusOutEvent(QFocusEvent* e)
{
    // A menu or another window taking the focus is no exit from the field.
    if (e->reason() == Qt::PopupFocusReason || e->reason() == Qt::ActiveWindowFocusReason) {
        // Tells the next focusInEvent that the entry was interrupted, not ended. The text stays
        // unformatted and OnExit is not emitted.
        m_focusHeld = true;
        QLineEdit::focusOutEvent(e);
        return;
    }
    const bool saved = m_changeSave;
    // Held until OnExit has returned, so neither the final formatting nor text set by a handler
    // emits OnChange.
    m_changeSave = true;
    // Text that is no number leaves m_value alone, and the last value is shown again.
    if (auto v = TextToValue(text(), m_settings))
        m_value = *v;
    auto [s, v] = FormatValueText();
    m_value = v;
    setText(s);
    // Must follow setText(), which resets the modified flag.
    setModified(m_keyin);
    QLineEdit::focusOutEvent(e);
    emit OnExit();
    m_changeSave = saved;
}

void NumberEdit::changeEvent(QEvent* e)
{
    // setReadOnly() switches the input method back on.
    if (e->type() == QEvent::ReadOnlyChange)
        setAttribute(Qt::WA_InputMethodEnabled, false);
    QLineEdit::changeEvent(e);
}

QVariant NumberEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // Japanese conversion stays off in a number field, read-only or not.
    if (query == Qt::ImEnabled)
        return false;
    return QLineEdit::inputMethodQuery(query);
}

void NumberEdit::contextMenuEvent(QContextMenuEvent* e)
{
    QMenu* menu = createStandardContextMenu();
    // Qt may connect its paste by name, which a disconnect by member pointer misses; its caption is certain.
    const QString pasteCaption = QLineEdit::tr("&Paste");
    // Compares only the start of the caption, since Qt may append the shortcut to it.
    for (QAction* action : menu->actions())
        if (action->text().startsWith(pasteCaption)) {
            disconnect(action, nullptr, this, nullptr);
            connect(action, &QAction::triggered, this, [this] { PasteFrom(QClipboard::Clipboard); });
        }
    // popup() returns at once, so the menu cannot be deleted here and has to free itself on
    // closing.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(e->globalPos());
}

void NumberEdit::mousePressEvent(QMouseEvent* e)
{
    // Swallows the press where a mouse selection exists; the paste follows on release. The caret
    // does not move to the click, so the text goes in where the caret already was.
    if (e->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        e->accept();
        return;
    }
    QLineEdit::mousePressEvent(e);
}

void NumberEdit::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        PasteFrom(QClipboard::Selection);
        e->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(e);
}

void NumberEdit::SetAlignment(TextAlignment a)
{
    if (a == m_alignment)
        return;
    m_alignment = a;
    const Qt::Alignment h = a == taRightJustify ? Qt::AlignRight : a == taCenter ? Qt::AlignHCenter : Qt::AlignLeft;
    QLineEdit::setAlignment(h | Qt::AlignVCenter);
}

void NumberEdit::SetComma(bool on)
{
    m_settings.Comma = on;
    auto [s, v] = FormatValueText();
    m_value = v;
    // Guarded, unlike Reformat(): switching the grouping emits no OnChange.
    SetTextGuarded(s);
    update();
}

void NumberEdit::SetFigure(int figure)
{
    m_settings.Figure = figure;
    Reformat();
    update();
}

void NumberEdit::SetFixed(bool on)
{
    m_settings.Fixed = on;
    Reformat();
    update();
}

void NumberEdit::SetLimit(bool on)
{
    m_settings.Limit = on;
    // Switching on applies the limits to the present value at once; switching off leaves it as it
    // is.
    if (on)
        SetValue(m_value);
}

void NumberEdit::SetLimitOptions(LimitFlags options)
{
    m_settings.LimitOptions = options;
    if (m_settings.Limit)
        SetValue(m_value);
}

void NumberEdit::SetMax(Extended v)
{
    auto& s = m_settings;
    s.Max = v;
    // Min gives way so that it never exceeds Max: with Min 0, a new Max of -5 moves Min to -5 as
    // well. A value of 50 then becomes -5, provided Limit is on and LimitOptions contains loMax.
    if (s.Max < s.Min)
        s.Min = s.Max;
    if ((m_value < s.Min || m_value > s.Max) && s.Limit && (s.LimitOptions & loMax)) {
        m_value = s.Max;
        Reformat();
    }
}

void NumberEdit::SetMin(Extended v)
{
    auto& s = m_settings;
    s.Min = v;
    // Here Max gives way: with Max 10, a new Min of 20 raises Max to 20, and a value of 5 becomes
    // 20 if Limit and loMin are set.
    if (s.Min > s.Max)
        s.Max = s.Min;
    if ((m_value < s.Min || m_value > s.Max) && s.Limit && (s.LimitOptions & loMin)) {
        m_value = s.Min;
        Reformat();
    }
}

void NumberEdit::SetNumberType(NumberBase type)
{
    if (type == m_settings.NumberType)
        return;
    // Both are read before the type changes, because setText() runs Change(), which reads the new
    // text under the new type and overwrites m_value. The hex form is built from a 32-bit integer,
    // so a fraction is lost.
    const qint32 whole = IntValue();
    const Extended value = m_value;
    m_settings.NumberType = type;
    // With a minus allowed a negative number keeps its sign: its 32-bit pattern would read back as a
    // large positive number.
    setText(type == ntDecimal ? FloatToStr(value) : HexText(whole, m_settings.ValidMinus, m_settings.Figure));
}

void NumberEdit::SetValidMinus(bool on)
{
    m_settings.ValidMinus = on;
    if (m_settings.NumberType == ntHex)
        Reformat();
}

void NumberEdit::SetZeroVisible(bool on)
{
    if (on == m_settings.ZeroVisible)
        return;
    m_settings.ZeroVisible = on;
    // Only the look of a zero depends on this setting. Text that is no number counts as 1 here and
    // is therefore left untouched.
    if (TextToValue(text(), m_settings).value_or(1) == 0)
        Reformat();
}
