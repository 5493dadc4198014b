// The program-wide formats and the shared data folder.
#pragma once

#include <QString>

// Pins Qt's default locale to Japanese (numbers without group separators), so that nothing follows
// the user's locale and Qt's own views read in Japanese.
void SetProgramFormats();

// The machine's shared application data folder (the user's XDG data folder here).
QString SpecialFolderPath();
// SpecialFolderPath() followed by `suffix`; backslashes in the suffix become "/".
QString CommonDataPath(const QString& suffix);
// The work folder of the cash-book program.
QString DefaultWorkFolder();
