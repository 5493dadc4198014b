// One copy of a program per user session, through a lock file in the session's runtime folder.
#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

// The lock "<name>.lock" in the runtime folder (the temporary folder when there is none); null when
// another running copy holds it. The lock lives as long as the returned object.
std::unique_ptr<QLockFile> TryLockSingleInstance(const QString& name);
// The same lock file at an explicit path (for tests).
std::unique_ptr<QLockFile> TryLockFile(const QString& path);
