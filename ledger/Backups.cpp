/*
 * Keeps the list of backup copies, in memory and in its file, and removes copies that have left
 * it. RotateBackupSlots leaves slot 1 with its old entry, so the caller has to fill it, save the
 * list, and only then hand the dropped path to DeleteDroppedBackupCopy. Otherwise the list on disk
 * could name a file that is gone.
 */
#include "ledger/Backups.h"

#include "common/ConfFile.h"
#include "common/LightStringList.h"
#include "common/WorkPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

void backUpListSave(const QString& workFolder, const BackupList& list, const QString& currentFile)
{
    LightStringList lines;
    for (int i = 1; i <= BackupList::SlotCount; ++i) {
        lines.Add(QStringLiteral("[BACK_NAME_%1]=").arg(i) + list.slot[i].caption);
        lines.Add(QStringLiteral("[BACK_FILE_%1]=").arg(i) + list.slot[i].path);
    }
    lines.Add(QStringLiteral("[Last_Filename]=") + currentFile);
    // mkpath also succeeds when the folder is already there, so a first save and later ones go the
    // same way.
    QDir().mkpath(WorkPaths::IniFolder(workFolder));
    lines.SaveToLocalFile(WorkPaths::BackupList(workFolder));
}

BackupList backUpListLoad(const QString& workFolder)
{
    BackupList list;
    // The keys may come in any order and unknown ones are passed over; a slot without lines keeps
    // its caption "---" and an empty path.
    ReadLocalConfFile(WorkPaths::BackupList(workFolder), [&list](QStringView key, QStringView value) {
        if (key == u"[Last_Filename]") {
            list.lastFilename = value.toString();
            return;
        }
        for (int i = 1; i <= BackupList::SlotCount; ++i) {
            if (key == QStringLiteral("[BACK_NAME_%1]").arg(i))
                list.slot[i].caption = value.toString();
            else if (key == QStringLiteral("[BACK_FILE_%1]").arg(i))
                list.slot[i].path = value.toString();
        }
    });
    return list;
}

QString BackupCopyPath(const QString& workFolder, const QDateTime& when)
{
    return workFolder + u'/' + when.toString(QStringLiteral("yyyyMMddHHmmss")) + QStringLiteral(".dat");
}

QString BackupCaption(const QString& yearFilePath, const QDateTime& when)
{
    return QFileInfo(yearFilePath).fileName() + u'(' + when.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")) + u')';
}

// The list file is outside input: only a backup copy of our own, in the work folder, is ever deleted.
static bool isOwnBackupCopy(const QString& path, const QString& workFolder)
{
    // The form BackupCopyPath gives: four digits for the year and five pairs make 14.
    static const QRegularExpression name(QStringLiteral("^[0-9]{14}\\.dat$"));
    const QFileInfo info(path);
    return name.match(info.fileName()).hasMatch()
        && QDir(info.absolutePath()).canonicalPath() == QDir(workFolder).canonicalPath();
}

QString RotateBackupSlots(BackupList& list)
{
    const QString dropped = list.slot[BackupList::SlotCount].path;
    // Starts at the old end, 9 to 10 first and 1 to 2 last; going upward would copy slot 1 into
    // every slot.
    for (int n = BackupList::SlotCount - 1; n >= 1; --n)
        list.slot[n + 1] = list.slot[n];
    return dropped;
}

void DeleteDroppedBackupCopy(const BackupList& list, const QString& workFolder, const QString& dropped)
{
    if (dropped.isEmpty() || !isOwnBackupCopy(dropped, workFolder))
        return;
    // `list` must already be rotated: before that, slot 10 still names the path and nothing would
    // be deleted.
    for (int i = 1; i <= BackupList::SlotCount; ++i)
        if (list.slot[i].path == dropped)
            return;
    QFile::remove(dropped);
}
