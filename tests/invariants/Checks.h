// The invariants of a year, checked after every operation of a random session against the model's
// figures: saved bytes, balances and carries, listings, the monthly summary and the CSV of all books.
#pragma once

#include "Operations.h"

#include <optional>

struct Finding {
    QString check;  // the invariant broken; findings are grouped by it
    QString detail;
};

// After an operation: a refused one left the year as it was, and no line of a locked month changed.
std::optional<Finding> CheckOutcome(Session& s, const OpOutcome& outcome);
// The first invariant the year breaks, or nothing.
std::optional<Finding> CheckYear(Session& s);
