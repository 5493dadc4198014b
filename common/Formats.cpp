#include "common/Formats.h"

#include <QLocale>
#include <QStandardPaths>

void SetProgramFormats()
{
    // Japanese whatever the machine's locale, so that Qt's own views (the file dialog's dates, the
    // calendar's month names) read as the rest of the program; numbers stay without group separators,
    // as every figure the program formats itself is.
    QLocale japanese(QLocale::Japanese, QLocale::Japan);
    japanese.setNumberOptions(QLocale::OmitGroupSeparator);
    QLocale::setDefault(japanese);
}

QString SpecialFolderPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString CommonDataPath(const QString& suffix)
{
    QString s = suffix;
    s.replace(u'\\', u'/');
    return SpecialFolderPath() + s;
}

QString DefaultWorkFolder()
{
    return CommonDataPath(QStringLiteral("\\harbora\\zenicho_xe5"));
}
