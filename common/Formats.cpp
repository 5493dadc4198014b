#include "common/Formats.h"

#include <QLocale>
#include <QStandardPaths>

void SetProgramFormats()
{
    QLocale::setDefault(QLocale::c());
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
