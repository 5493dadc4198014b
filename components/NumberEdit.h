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

    Extended Value() const { return FValue; }
    void SetValue(Extended v);

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment a);
    bool AllowKeys() const { return FAllowKeys; }
    void SetAllowKeys(bool on) { FAllowKeys = on; }
    bool AutoSelect() const { return FAutoSelect; }
    void SetAutoSelect(bool on) { FAutoSelect = on; }
    bool Comma() const { return FSettings.Comma; }
    void SetComma(bool on);
    int Figure() const { return FSettings.Figure; }
    void SetFigure(int figure);
    bool Fixed() const { return FSettings.Fixed; }
    void SetFixed(bool on);
    Extended Increment() const { return GetIncrement(); }
    bool Limit() const { return FSettings.Limit; }
    void SetLimit(bool on);
    TLimitOptions LimitOptions() const { return FSettings.LimitOptions; }
    void SetLimitOptions(TLimitOptions options);
    Extended Max() const { return FSettings.Max; }
    void SetMax(Extended v);
    Extended Min() const { return FSettings.Min; }
    void SetMin(Extended v);
    int MaxIntLength() const { return FMaxIntLength; }
    void SetMaxIntLength(int n) { FMaxIntLength = n; }
    TNumberType NumberType() const { return FSettings.NumberType; }
    void SetNumberType(TNumberType type);
    TRoundMode RoundMode() const { return FSettings.RoundMode; }
    void SetRoundMode(TRoundMode mode) { FSettings.RoundMode = mode; }
    bool ValidMinus() const { return FSettings.ValidMinus; }
    void SetValidMinus(bool on);
    bool Wrap() const { return FSettings.Wrap; }
    void SetWrap(bool on) { FSettings.Wrap = on; }
    bool ZeroVisible() const { return FSettings.ZeroVisible; }
    void SetZeroVisible(bool on);

    // Typing limit in characters; 0 = none. Unlike QLineEdit's own limit it never cuts a text the
    // program sets, so separators added by formatting cannot lose digits.
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int n) { FMaxLength = n < 0 ? 0 : n; }
    // Refuse a key (with a beep) or a paste (with PasteRefused) that would take the value past Max or
    // Min, instead of clamping it silently when the edit is left.
    bool RefuseBeyondLimits() const { return FRefuseBeyondLimits; }
    void SetRefuseBeyondLimits(bool on) { FRefuseBeyondLimits = on; }
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool on) { setReadOnly(on); }

    qint64 AsInt64() const { return NumberText::WholeNumber(FValue, FSettings.RoundMode); }
    void SetAsInt64(qint64 v) { SetValue(static_cast<Extended>(v)); }
    qint32 AsInteger() const { return NumberText::ClampToInt32(AsInt64()); }
    void SetAsInteger(qint32 v) { SetValue(static_cast<Extended>(v)); }
    qint32 IntValue() const { return AsInteger(); }
    QString AsText() const { return NumberText::AsText(FValue, FSettings); }
    QString FormattedText() const { return FormatValueText().first; }

    // Fired before an arrow step is applied; may change the new value.
    std::function<void(NumberEdit* sender, TArrowKeyDirection direction, Extended& newValue)> OnArrowKeyChange;

signals:
    void OnChange();
    void OnExit();
    void PasteRefused();

protected:
    virtual void DoArrowKeyChange(TArrowKeyDirection direction, Extended& newValue);
    virtual Extended GetIncrement() const { return FIncrement; }
    virtual void StepValue(TArrowKeyDirection direction);
public:
    virtual void SetIncrement(Extended v) { FIncrement = v; }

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

    Extended FValue = 0;
    TAlignment FAlignment = taRightJustify;
    bool FAllowKeys = false;
    bool FAutoSelect = true;
    NumberText::Settings FSettings;
    Extended FIncrement = 1;
    int FMaxIntLength = 0;
    bool FRefuseBeyondLimits = false;
    int FMaxLength = 0;
    bool FChangeSave = false;
    bool FKeyin = false;
    bool FFocusHeld = false; // the focus left for a menu or another window, not by an exit
};
