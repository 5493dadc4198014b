/*
 * Probes the disk anew on each call and keeps no result, so the answer follows folders that appear
 * or vanish while a program runs.
 */
#include "common/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString ProgramFolderOf(const QString& executableFolder)
{
    if (QFileInfo(executableFolder + QStringLiteral("/style")).isDir())
        return executableFolder;
    // Resolves ".." as text: "/usr/bin" gives "/usr/share/zenicho5".
    const QString installed = QDir::cleanPath(executableFolder + QStringLiteral("/../share/zenicho5"));
    if (QFileInfo(installed).isDir())
        return installed;
    return executableFolder;
}

QString ProgramFolder() { return ProgramFolderOf(ExecutableFolder()); }

QString ExecutableFolder() { return QCoreApplication::applicationDirPath(); }
