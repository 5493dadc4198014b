/*
 * Installs the qtbase catalogue for a fixed Japanese locale, and only after it has loaded.
 */
#include "common/QtTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

void InstallJapaneseQtTexts(QCoreApplication& app)
{
    // Parented to the application, since installTranslator() takes no ownership.
    auto* translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(translator);
    else
        delete translator;
}
