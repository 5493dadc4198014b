// The ten denominations, the count calculation and the money text of the printed sheet.
#pragma once

#include "common/Currency.h"

#include <QString>
#include <array>

inline constexpr int DenominationCount = 10;

struct Denomination {
    int yen;
    const char16_t* caption;
    bool note; // a bank note, not a coin
};

// In the order of the window and of the sheet's "#m_01" … "#m_10".
extern const std::array<Denomination, DenominationCount> Denominations;

// Counts and values are floating, as the number edits hold them: a count may carry a sign and decimals.
using CountValues = std::array<long double, DenominationCount>;

struct CountResult {
    CountValues values{};
    long double sum = 0;
};

// value k = count k × denomination k; sum = value 1 + … + value 10, added in that order.
CountResult Calculate(const CountValues& counts);

// The value rounded to 1/10000; false (and `out` untouched) when it is no finite number within the
// range of an amount.
bool ToAmount(long double value, Currency& out);

// The currency form without the yen sign: "1,234", "-1,234", whole yen, halves away from zero.
QString MoneyText(Currency amount);
