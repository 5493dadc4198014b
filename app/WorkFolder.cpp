#include "app/WorkFolder.h"

#include "common/LightStringList.h"
#include "common/WorkPaths.h"

#include <QDir>
#include <QFileInfo>
#include <exception>

namespace {

// Going through the list normalises every master to code page 932 with CR LF, whatever the
// installed copy ends its lines with.
void CopyThroughList(const QString& from, const QString& to)
{
    if (!QFileInfo::exists(from))
        return;
    try {
        LightStringList lines;
        lines.LoadFromFile(from);
        lines.SaveToFile(to);
    } catch (const std::exception&) {
        // A master that cannot be copied leaves the work folder without it, as if it had not shipped.
    }
}

// `onlyMissing` leaves every file the folder already has alone: a user's edited template is kept.
void CopyStyleFiles(const QString& from, const QString& to, bool onlyMissing = false)
{
    const QDir source(from);
    if (!source.exists())
        return;
    const QStringList names = source.entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : names) {
        if (onlyMissing && QFileInfo::exists(to + u'/' + name))
            continue;
        try {
            WriteFileAtomically(to + u'/' + name, ReadWholeFile(source.filePath(name)));
        } catch (const std::exception&) {
        }
    }
}

// The statement import's column profiles: a profile shipped later reaches an existing folder too, and
// one the user changed is kept.
void CopyImportProfiles(const QString& workFolder, const QString& programFolder)
{
    const QString from = programFolder + QStringLiteral("/import/profiles");
    if (!QFileInfo(from).isDir())
        return;
    const QString to = workFolder + QStringLiteral("/import/profiles");
    QDir().mkpath(to);
    CopyStyleFiles(from, to, true);
}

} // namespace

bool PrepareWorkFolder(const QString& workFolder, const QString& programFolder)
{
    if (QFileInfo::exists(workFolder)) {
        // A template shipped after the folder was made reaches it too.
        if (QFileInfo(WorkPaths::StyleFolder(workFolder)).isDir())
            CopyStyleFiles(programFolder + QStringLiteral("/style"), WorkPaths::StyleFolder(workFolder), true);
        CopyImportProfiles(workFolder, programFolder);
        return false;
    }
    QDir().mkpath(workFolder);
    SeedWorkFolder(workFolder, programFolder);
    return true;
}

void SeedWorkFolder(const QString& workFolder, const QString& programFolder)
{
    const QDir work(workFolder);
    for (const char* sub : {"cldata", "style", "config", "ini"})
        work.mkpath(QString::fromLatin1(sub));

    const QString from = programFolder + QStringLiteral("/cldata/");
    const QString to = WorkPaths::MastersFolder(workFolder) + u'/';
    QStringList names{QStringLiteral("kamoku1.dat"), QStringLiteral("kamoku2.dat")};
    for (int i = 1; i <= 20; ++i) {
        names << QStringLiteral("tekiya%1.dat").arg(i);
        names << QStringLiteral("tekiyb%1.dat").arg(i);
    }
    for (const QString& name : names)
        CopyThroughList(from + name, to + name);

    CopyStyleFiles(programFolder + QStringLiteral("/style"), WorkPaths::StyleFolder(workFolder));
    CopyImportProfiles(workFolder, programFolder);
}
