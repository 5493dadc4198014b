// The ten rotating backup slots and their list file "ini/backup.conf".
#pragma once

#include <QDateTime>
#include <QString>
#include <array>

struct BackupSlot {
    QString caption = QStringLiteral("---");
    QString path;
};

struct BackupList {
    static constexpr int SlotCount = 10;
    std::array<BackupSlot, SlotCount + 1> slot{}; // index 1 (newest) .. 10 (oldest)
    QString lastFilename;
};

// Writes the ten slots and `currentFile` as "[Last_Filename]".
void backUpListSave(const QString& workFolder, const BackupList& list, const QString& currentFile);
// Reads the slots and "[Last_Filename]"; a missing file gives the defaults.
BackupList backUpListLoad(const QString& workFolder);

// "<workFolder>/20240305142233.dat"
QString BackupCopyPath(const QString& workFolder, const QDateTime& when);
// "year.exv(2024/03/05 14:22:33)"
QString BackupCaption(const QString& yearFilePath, const QDateTime& when);
// Moves every slot one place older; returns the path that fell out of slot 10.
QString RotateBackupSlots(BackupList& list);
// Deletes the copy that fell out of slot 10 once the list without it is on disk: never a file a slot
// still names (two saves in one second share a copy) nor a file that is not a copy of the work folder.
void DeleteDroppedBackupCopy(const BackupList& list, const QString& workFolder, const QString& dropped);
