// One calculator per user session.
#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

inline const QString AlreadyRunningMessage = QStringLiteral("金種計算電卓プログラムはすでに起動しています。");

// The lock "tallycoin" in the session's runtime folder (the temporary folder when there is none);
// null when another copy holds it. The lock lives as long as the returned object.
std::unique_ptr<QLockFile> TryLockSingleInstance();
