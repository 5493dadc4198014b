#include "common/SingleInstance.h"

#include <QDir>
#include <QStandardPaths>

std::unique_ptr<QLockFile> TryLockFile(const QString& path)
{
    auto lock = std::make_unique<QLockFile>(path);
    // A running copy holds the lock however long it runs; the lock of a copy that was killed is taken
    // over at once, its process being gone.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0))
        return lock;
    // A lock whose owner cannot be read (empty, cut, garbage) names no copy that could still run.
    qint64 pid = 0;
    QString host, app;
    if (lock->error() == QLockFile::LockFailedError && !lock->getLockInfo(&pid, &host, &app)
        && lock->removeStaleLockFile() && lock->tryLock(0))
        return lock;
    return nullptr;
}

std::unique_ptr<QLockFile> TryLockSingleInstance(const QString& name)
{
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        runtime = QDir::tempPath();
    return TryLockFile(runtime + u'/' + name + QStringLiteral(".lock"));
}
