// Numeric single-line input: filters typed and pasted text, keeps text and value in step, formats on exit.
#pragma once

#include "components/ControlTypes.h"

#include <QClipboard>
#include <QFlags>
#include <QLineEdit>
#include <functional>
#include <optional>
#include <utility>

// At least a 64-bit mantissa, so whole yen up to 15 digits and counts convert exactly.
using Extended = long double;

enum TArrowKeyDirection { adNone, adUp, adDown };
enum TNumberType { ntDecimal, ntHex };
enum TRoundMode { rmDown, rmRound, rmUp };
enum TLimitOption { loMax = 1, loMin = 2 };
Q_DECLARE_FLAGS(TLimitOptions, TLimitOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TLimitOptions)

class TNumberEdit : public QLineEdit {
    Q_OBJECT
public:
    static constexpr QChar DecimalSeparator = u'.';
    static constexpr QChar ThousandSeparator = u',';

    explicit TNumberEdit(QWidget* parent = nullptr);

    Extended Value() const { return FValue; }
    void SetValue(Extended v);

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment a);
    bool AllowKeys() const { return FAllowKeys; }
    void SetAllowKeys(bool on) { FAllowKeys = on; }
    bool AutoSelect() const { return FAutoSelect; }
    void SetAutoSelect(bool on) { FAutoSelect = on; }
    bool Comma() const { return FComma; }
    void SetComma(bool on);
    int Figure() const { return FFigure; }
    void SetFigure(int figure);
    bool Fixed() const { return FFixed; }
    void SetFixed(bool on);
    Extended Increment() const { return GetIncrement(); }
    bool Limit() const { return FLimit; }
    void SetLimit(bool on);
    TLimitOptions LimitOptions() const { return FLimitOptions; }
    void SetLimitOptions(TLimitOptions options);
    Extended Max() const { return FMax; }
    void SetMax(Extended v);
    Extended Min() const { return FMin; }
    void SetMin(Extended v);
    int MaxIntLength() const { return FMaxIntLength; }
    void SetMaxIntLength(int n) { FMaxIntLength = n; }
    TNumberType NumberType() const { return FNumberType; }
    void SetNumberType(TNumberType type);
    TRoundMode RoundMode() const { return FRoundMode; }
    void SetRoundMode(TRoundMode mode) { FRoundMode = mode; }
    bool ValidMinus() const { return FValidMinus; }
    void SetValidMinus(bool on);
    bool Wrap() const { return FWrap; }
    void SetWrap(bool on) { FWrap = on; }
    bool ZeroVisible() const { return FZeroVisible; }
    void SetZeroVisible(bool on);

    // Typing limit in characters; 0 = none. Unlike QLineEdit's own limit it never cuts a text the
    // program sets, so separators added by formatting cannot lose digits.
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int n) { FMaxLength = n < 0 ? 0 : n; }
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool on) { setReadOnly(on); }

    qint64 AsInt64() const;
    void SetAsInt64(qint64 v) { SetValue(static_cast<Extended>(v)); }
    qint32 AsInteger() const;
    void SetAsInteger(qint32 v) { SetValue(static_cast<Extended>(v)); }
    qint32 IntValue() const { return AsInteger(); }
    QString AsText() const;
    QString FormattedText() const { return FormatValueText().first; }

    // Fired before an arrow step is applied; may change the new value.
    std::function<void(TNumberEdit* sender, TArrowKeyDirection direction, Extended& newValue)> OnArrowKeyChange;

signals:
    void OnChange();
    void OnExit();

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
    Extended Clamped(Extended v) const;
    std::optional<Extended> TextToValue(const QString& text) const;
    std::pair<QString, Extended> FormatValueText() const;
    qint64 WholeOf(Extended value) const;  // by RoundMode; out of range gives the nearest bound
    qint64 WholeValue() const;

    Extended FValue = 0;
    TAlignment FAlignment = taRightJustify;
    bool FAllowKeys = false;
    bool FAutoSelect = true;
    bool FComma = false;
    int FFigure = -1;
    bool FFixed = false;
    Extended FIncrement = 1;
    bool FLimit = false;
    TLimitOptions FLimitOptions = TLimitOptions(loMax) | loMin;
    Extended FMax = 0;
    Extended FMin = 0;
    int FMaxIntLength = 0;
    int FMaxLength = 0;
    TNumberType FNumberType = ntDecimal;
    TRoundMode FRoundMode = rmDown;
    bool FValidMinus = false;
    bool FWrap = false;
    bool FZeroVisible = true;
    bool FChangeSave = false;
    bool FKeyin = false;
    bool FFocusHeld = false; // the focus left for a menu or another window, not by an exit
};

// Text conversions of the number edit, usable without a control.
namespace NumberText {
QString FloatToStr(Extended v);                                  // 15 significant digits
QString FloatToPlainText(Extended v);                            // the same without an exponent
QString RoundDecimalText(QString text, int figure, TRoundMode mode);
QString GroupThousands(const QString& integerPart);              // "#,##0" of a digit string
}
