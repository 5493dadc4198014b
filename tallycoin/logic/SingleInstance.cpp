/*
 * Takes the calculator's lock by handing its name to the common overload.
 */
#include "tallycoin/logic/SingleInstance.h"

std::unique_ptr<QLockFile> TryLockSingleInstance()
{
    return TryLockSingleInstance(QStringLiteral("tallycoin"));
}
