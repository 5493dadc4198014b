// The date and amount forms of statement cells: "2026/1/5", "2026-01-05", "20260105", "令和8年1月5日",
// "R08.01.05"; "1,234", "￥1,234", "1,234円", full-width digits, "-500", "▲500", "(500)".
#pragma once

#include "common/Currency.h"

#include <QDate>
#include <QString>
#include <QStringView>

// Full-width letters, digits and signs made ASCII, the ideographic space a blank, the dashes and minus
// signs "-"; other characters stay.
QString NarrowStatementText(QStringView text);

// Characters of UTF-8 statements that code page 932 writes as a look-alike of its own (the wave dash
// U+301C, the minus sign U+2212, ¢ £ ¬, the no-break space) given as that look-alike; others stay.
QString CodePageLookAlikes(QString text);

// False for a text that is no date of these forms (or no day of the calendar).
bool ReadStatementDate(QStringView text, QDate& out);

// An empty cell (or only a currency sign) reads as no amount: false for `present`, true returned.
// False returned for a text that is no amount. At most four decimals, as an amount holds.
bool ReadStatementAmount(QStringView text, Currency& out, bool& present);
