// The calculator's start: one copy per user session, then the window.
#pragma once

#include "tallycoin/Utallycoin.h"

#include <QLockFile>
#include <memory>

struct TallycoinRun {
    std::unique_ptr<QLockFile> lock;
    std::unique_ptr<TFtallycoin> window;
};

// Shows the window, or, when another copy runs, says so and gives no window.
TallycoinRun StartTallycoin(const TallycoinEnvironment& env);
