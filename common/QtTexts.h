// Qt's own texts (file dialogs, standard buttons) in Japanese, like every other word of our programs.
#pragma once

class QCoreApplication;

// Loads Qt's Japanese translations into `app` whatever the locale says; without them installed (Debian
// qt6-translations-l10n) Qt keeps its English.
void InstallJapaneseQtTexts(QCoreApplication& app);
