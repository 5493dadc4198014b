// One calculator per user session.
#pragma once

#include "common/SingleInstance.h"

#include <QString>

inline const QString AlreadyRunningMessage = QStringLiteral("金種計算電卓プログラムはすでに起動しています。");

// The lock "tallycoin"; null when another copy holds it.
std::unique_ptr<QLockFile> TryLockSingleInstance();
