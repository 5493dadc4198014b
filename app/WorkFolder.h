// The machine-wide work folder: its creation and the first-start seeding from the program folder.
#pragma once

#include <QString>

// Creates `workFolder` (with missing parents) when it does not exist and seeds it; true on a first start.
// An existing folder gets the shipped style files and statement column profiles it lacks (none is
// overwritten).
// Errors while copying are not reported; a missing source file is skipped.
bool PrepareWorkFolder(const QString& workFolder, const QString& programFolder);
// The first-start setup: the sub-folders, the masters (read and written through LightStringList) and the
// program folder's style files and statement column profiles.
void SeedWorkFolder(const QString& workFolder, const QString& programFolder);
