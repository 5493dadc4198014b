// Reading the ";"-terminated fields of a style line from the left, with the value forms of the format.
#pragma once

#include "common/Currency.h"
#include "common/Errors.h"

#include <QString>
#include <QStringView>

// A strict field that does not hold its form. Carries the field's number and text so that the
// message can point at the place in the style file.
class StyleFieldError : public ConvertError {
public:
    StyleFieldError(int field, QString text, QString form);
    int field() const { return m_field; }
    const QString& text() const { return m_text; }
    const QString& form() const { return m_form; }

private:
    int m_field;
    QString m_text;
    QString m_form;
};

class FieldCursor {
public:
    explicit FieldCursor(QStringView line) : m_rest(line) {}

    // The next field. When no ";" is left the rest is returned again and again, so a line without its
    // last ";" repeats its last piece for every further field.
    QStringView TakeField();
    // Empty reads as 0; any other text must be a whole number.
    int TakeIntField();
    // Whole number; empty or malformed is an error.
    int TakeStrictInt();
    // Whole number; empty or malformed reads as 0.
    int TakeLenientInt();
    // Decimal millimetres; empty or malformed is an error.
    Currency TakeDecimal();
    // Decimal; empty reads as 0, malformed is an error.
    Currency TakeDecimalOrZero();
    void Skip(int count = 1);

    // The 1-based number of the field taken last.
    int FieldNumber() const { return m_number; }

private:
    QStringView m_rest;
    int m_number = 0;
};

// Whole-number text as the format accepts it: an optional sign and digits, within int range.
bool ParseStyleInt(QStringView text, int& out);
