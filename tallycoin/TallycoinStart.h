// The calculator's start: one copy per user session, then the window.
#pragma once

#include "tallycoin/CalculatorWindow.h"

#include <QLockFile>
#include <memory>

struct TallycoinRun {
    std::unique_ptr<QLockFile> lock;
    std::unique_ptr<CalculatorWindow> window;
};

// Shows the window, or, when another copy runs, says so and gives no window.
TallycoinRun StartTallycoin(const TallycoinEnvironment& env);
