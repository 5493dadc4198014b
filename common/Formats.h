// The program-wide number and date formats and the shared data folder.
#pragma once

#include <QString>

// Fixed formats: every date and amount text is read and written with these, never with the locale.
struct ProgramFormats {
    QString currencySymbol = QStringLiteral("\\");
    int currencyDecimals = 0;
    QChar dateSeparator = u'/';
    QChar timeSeparator = u':';
    QString shortDateFormat = QStringLiteral("yyyy/MM/dd");
    QString longDateFormat = QStringLiteral("yyyy'年'M'月'd'日'");
    QString amMarker = QStringLiteral("午前");
    QString pmMarker = QStringLiteral("午後");
    QString shortTimeFormat = QStringLiteral("AMPM h:mm");
    QString longTimeFormat = QStringLiteral("hh:mm:ss");
    QChar thousandSeparator = u',';
    QChar decimalSeparator = u'.';
};

const ProgramFormats& Formats();
// Pins Qt's default locale to "C" so that no conversion follows the user's locale.
void SetProgramFormats();

// The machine's shared application data folder (the user's XDG data folder here).
QString SpecialFolderPath();
// SpecialFolderPath() followed by `suffix`; backslashes in the suffix become "/".
QString CommonDataPath(const QString& suffix);
// The work folder of the cash-book program.
QString DefaultWorkFolder();
