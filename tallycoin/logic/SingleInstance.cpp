#include "tallycoin/logic/SingleInstance.h"

#include <QDir>
#include <QStandardPaths>

std::unique_ptr<QLockFile> TryLockSingleInstance()
{
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        runtime = QDir::tempPath();
    auto lock = std::make_unique<QLockFile>(runtime + QStringLiteral("/tallycoin.lock"));
    // A running copy holds the lock however long it runs; a crashed copy's lock is taken over, its
    // process being gone.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return nullptr;
    return lock;
}
