// "backup.conf": any file gives a backup list, and the list written back reads back the same.
#include "FuzzSupport.h"
#include "common/Errors.h"
#include "ledger/Backups.h"

// Feeds the input to the backup list reader as a file, saves what was read and reads it again,
// stopping the process if a slot or the last file name differs; input refused with an AppError
// ends the run quietly.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString folder = fuzz::Folder();
    fuzz::WriteInput(QStringLiteral("ini/backup.conf"), data, size);
    BackupList list;
    try {
        list = backUpListLoad(folder);
    } catch (const AppError&) {
        return 0;
    }
    try {
        backUpListSave(folder, list, list.lastFilename);
    } catch (const AppError&) {
        return 0;
    }
    // Outside any try block: a list just saved must load, so an AppError here stops the run.
    const BackupList again = backUpListLoad(folder);
    for (int i = 1; i <= BackupList::SlotCount; ++i)
        if (again.slot[i].caption != list.slot[i].caption || again.slot[i].path != list.slot[i].path)
            fuzz::Broken("a backup slot changes when the list is written and read back");
    if (again.lastFilename != list.lastFilename)
        fuzz::Broken("the last file name changes when the list is written and read back");
    return 0;
}
