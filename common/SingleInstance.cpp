#include "common/SingleInstance.h"

#include <QDir>
#include <QStandardPaths>

std::unique_ptr<QLockFile> TryLockFile(const QString& path)
{
    auto lock = std::make_unique<QLockFile>(path);
    // A running copy holds the lock however long it runs; the lock of a copy that was killed is taken
    // over at once, its process being gone.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return nullptr;
    return lock;
}

std::unique_ptr<QLockFile> TryLockSingleInstance(const QString& name)
{
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        runtime = QDir::tempPath();
    return TryLockFile(runtime + u'/' + name + QStringLiteral(".lock"));
}
