// The ten denominations, the count calculation and the money text of the printed sheet.
#pragma once

#include "common/Currency.h"
#include "common/Messages.h"

#include <QString>
#include <array>
#include <optional>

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

// A calculation that takes only counts whose values and total an amount can hold: the sheet prints
// them as amounts, and a field past even the floating range would show 0.
struct CheckedCalculation {
    CountResult result;                            // valid only without a refusal
    std::array<bool, DenominationCount> refused{}; // the counts to put back to their accepted ones
    std::optional<Notice> refusal;
};
// `accepted`: the counts of the last calculation taken, whose values and total fit. A count whose own
// value does not fit is refused; when the total of the others does not, every count changed since is.
CheckedCalculation CalculateWithinAmounts(const CountValues& typed, const CountValues& accepted);

// The value rounded to 1/10000; false (and `out` untouched) when it is no finite number within the
// range of an amount.
bool ToAmount(long double value, Currency& out);

// The currency form without the yen sign: "1,234", "-1,234", whole yen, halves away from zero.
QString MoneyText(Currency amount);
