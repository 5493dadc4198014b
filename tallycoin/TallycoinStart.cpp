/*
 * Takes the single-instance lock before building the window and returns both, so the caller must
 * keep the result while the calculator runs.
 */
#include "tallycoin/TallycoinStart.h"

#include "common/Messages.h"
#include "tallycoin/logic/CalcFolder.h"
#include "tallycoin/logic/SingleInstance.h"

TallycoinRun StartTallycoin(const TallycoinEnvironment& env)
{
    TallycoinRun run;
    run.lock = TryLockSingleInstance();
    if (!run.lock) {
        PlainMessage(AlreadyRunningMessage);
        return run;
    }
    SetApplicationTitle(CalculatorTitle);
    run.window = std::make_unique<CalculatorWindow>(env);
    run.window->show();
    return run;
}
