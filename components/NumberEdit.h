// Numeric single-line input: filters typed and pasted text, keeps text and value in step, formats on exit.
#pragma once

#include "components/ControlTypes.h"
#include "components/NumberText.h"

#include <QClipboard>
#include <QLineEdit>
#include <functional>
#include <utility>

class NumberEdit : public QLineEdit {
    Q_OBJECT
public:
    static constexpr QChar DecimalSeparator = NumberText::DecimalSeparator;
    static constexpr QChar ThousandSeparator = NumberText::ThousandSeparator;

    explicit NumberEdit(QWidget* parent = nullptr);

    Extended Value() const { return m_value; }
    void SetValue(Extended v);

    TextAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TextAlignment a);
    bool AllowKeys() const { return m_allowKeys; }
    void SetAllowKeys(bool on) { m_allowKeys = on; }
    bool AutoSelect() const { return m_autoSelect; }
    void SetAutoSelect(bool on) { m_autoSelect = on; }
    bool Comma() const { return m_settings.Comma; }
    void SetComma(bool on);
    int Figure() const { return m_settings.Figure; }
    void SetFigure(int figure);
    bool Fixed() const { return m_settings.Fixed; }
    void SetFixed(bool on);
    Extended Increment() const { return GetIncrement(); }
    bool Limit() const { return m_settings.Limit; }
    void SetLimit(bool on);
    LimitFlags LimitOptions() const { return m_settings.LimitOptions; }
    void SetLimitOptions(LimitFlags options);
    Extended Max() const { return m_settings.Max; }
    void SetMax(Extended v);
    Extended Min() const { return m_settings.Min; }
    void SetMin(Extended v);
    int MaxIntLength() const { return m_maxIntLength; }
    void SetMaxIntLength(int n) { m_maxIntLength = n; }
    NumberBase NumberType() const { return m_settings.NumberType; }
    void SetNumberType(NumberBase type);
    RoundingMode RoundMode() const { return m_settings.RoundMode; }
    void SetRoundMode(RoundingMode mode) { m_settings.RoundMode = mode; }
    bool ValidMinus() const { return m_settings.ValidMinus; }
    void SetValidMinus(bool on);
    bool Wrap() const { return m_settings.Wrap; }
    void SetWrap(bool on) { m_settings.Wrap = on; }
    bool ZeroVisible() const { return m_settings.ZeroVisible; }
    void SetZeroVisible(bool on);

    // Typing limit in characters; 0 = none. Unlike QLineEdit's own limit it never cuts a text the
    // program sets, so separators added by formatting cannot lose digits.
    int MaxLength() const { return m_maxLength; }
    void SetMaxLength(int n) { m_maxLength = n < 0 ? 0 : n; }
    // Refuse a key (with a beep) or a paste (with PasteRefused) that would take the value past Max or
    // Min, instead of clamping it silently when the edit is left.
    bool RefuseBeyondLimits() const { return m_refuseBeyondLimits; }
    void SetRefuseBeyondLimits(bool on) { m_refuseBeyondLimits = on; }
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool on) { setReadOnly(on); }

    qint64 AsInt64() const { return NumberText::WholeNumber(m_value, m_settings.RoundMode); }
    void SetAsInt64(qint64 v) { SetValue(static_cast<Extended>(v)); }
    qint32 AsInteger() const { return NumberText::ClampToInt32(AsInt64()); }
    void SetAsInteger(qint32 v) { SetValue(static_cast<Extended>(v)); }
    qint32 IntValue() const { return AsInteger(); }
    QString AsText() const { return NumberText::AsText(m_value, m_settings); }
    QString FormattedText() const { return FormatValueText().first; }

    // Fired before an arrow step is applied; may change the new value.
    std::function<void(NumberEdit* sender, ArrowKeyDirection direction, Extended& newValue)> OnArrowKeyChange;

signals:
    void OnChange();
    void OnExit();
    void PasteRefused();

protected:
    virtual void DoArrowKeyChange(ArrowKeyDirection direction, Extended& newValue);
    virtual Extended GetIncrement() const { return m_increment; }
    virtual void StepValue(ArrowKeyDirection direction);
public:
    virtual void SetIncrement(Extended v) { m_increment = v; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void changeEvent(QEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

private:
    void Change();
    bool IsValidChar(QChar c, Qt::KeyboardModifiers modifiers) const;
    void ToggleSign(QChar sign);
    void PasteFrom(QClipboard::Mode mode);
    void SetTextGuarded(const QString& s);
    void Reformat();
    std::pair<QString, Extended> FormatValueText() const;

    Extended m_value = 0;
    TextAlignment m_alignment = taRightJustify;
    bool m_allowKeys = false;
    bool m_autoSelect = true;
    NumberText::Settings m_settings;
    Extended m_increment = 1;
    int m_maxIntLength = 0;
    bool m_refuseBeyondLimits = false;
    int m_maxLength = 0;
    bool m_changeSave = false;
    bool m_keyin = false;
    bool m_focusHeld = false; // the focus left for a menu or another window, not by an exit
};
