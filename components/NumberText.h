// The number rules of the number edit (reading, rounding, grouping, limits), as plain functions of a
// text or value and the edit's settings, so that they work and are tested without a control.
#pragma once

#include <QChar>
#include <QFlags>
#include <QString>
#include <optional>
#include <utility>

// At least a 64-bit mantissa, so whole yen up to 15 digits and counts convert exactly.
using Extended = long double;

enum ArrowKeyDirection { adNone, adUp, adDown };
enum NumberBase { ntDecimal, ntHex };
enum RoundingMode { rmDown, rmRound, rmUp };
enum LimitFlag { loMax = 1, loMin = 2 };
Q_DECLARE_FLAGS(LimitFlags, LimitFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(LimitFlags)

namespace NumberText {

inline constexpr QChar DecimalSeparator = u'.';
inline constexpr QChar ThousandSeparator = u',';

// The edit's properties that decide how a value reads and shows; defaults are the edit's.
struct Settings {
    NumberBase NumberType = ntDecimal;
    int Figure = -1;
    bool Fixed = false;
    bool Comma = false;
    RoundingMode RoundMode = rmDown;
    bool ValidMinus = false;
    bool ZeroVisible = true;
    bool Limit = false;
    LimitFlags LimitOptions = LimitFlags(loMax) | loMin;
    Extended Max = 0;
    Extended Min = 0;
    bool Wrap = false;
};

bool IsDecimalDigit(QChar c);
bool IsHexDigit(QChar c);

QString FloatToStr(Extended v);                                  // 15 significant digits
QString FloatToPlainText(Extended v);                            // the same without an exponent
QString RoundDecimalText(QString text, int figure, RoundingMode mode);
QString GroupThousands(const QString& integerPart);              // "#,##0" of a digit string
// The text with its integer part grouped "#,##0" and the rest kept; a lost "-" is put back (-0.5).
QString WithThousands(const QString& text);
// The caret index in `to` that follows as many non-separator characters as `pos` does in `from`.
int MapCaret(const QString& from, int pos, const QString& to);

// The value a text reads as; empty when it is no number. Uses NumberType and ValidMinus.
std::optional<Extended> TextToValue(const QString& text, const Settings& s);
// Whether the value of a text lies past the bounds that Limit and LimitOptions enforce.
bool BeyondLimits(const QString& text, const Settings& s);
// The value of a text as it is being typed: rounded by Figure and clamped, the text left as it is.
std::optional<Extended> TypedValue(const QString& text, const Settings& s);
// The display text of a value and the value that text stands for (rounded, clamped, made whole in
// hexadecimal). `keepPlus`: the text being replaced starts with a "+" the user typed.
std::pair<QString, Extended> FormatValueText(Extended value, bool keepPlus, const Settings& s);
// Decimal: FloatToStr; hexadecimal: the digits of the whole number, with a sign only with ValidMinus.
QString AsText(Extended value, const Settings& s);

// The whole number of a value by the round mode; out of the 64-bit range gives the nearest bound.
qint64 WholeNumber(Extended value, RoundingMode mode);
qint32 ClampToInt32(qint64 v);
// Hex digits, at least `figure` of them: with validMinus a sign and the magnitude, otherwise the
// 32-bit pattern of the number clamped to 32 bits.
QString HexText(qint64 whole, bool validMinus, int figure);

// The value within Min and Max as Limit and LimitOptions select (Min first).
Extended Clamped(Extended v, const Settings& s);
// The value after one arrow step; past a bound it stops there, or with Wrap goes on at the other one.
Extended SteppedValue(Extended value, Extended increment, ArrowKeyDirection direction, const Settings& s);

} // namespace NumberText
