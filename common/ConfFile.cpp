/*
 * Reads and rewrites settings files made of "key=value" lines. SplitConfLine is the one place that
 * takes a line apart: both readers reach it through VisitLines, and UpdateConfValue uses it to
 * find the lines to replace. Window positions are written as such lines and come back through
 * ReadConfFile.
 */
#include "common/ConfFile.h"

#include "common/LightStringList.h"
#include "common/WorkPaths.h"

#include <QDir>
#include <QFileInfo>

bool SplitConfLine(QStringView line, QStringView& key, QStringView& value)
{
    // Only the first "=" divides, so "a=b=c" gives the key "a" and the value "b=c". Without one,
    // key and value are left untouched.
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return false;
    key = line.left(eq);
    value = line.sliced(eq + 1);
    return true;
}

// The views handed to visit point into lines held only during this call, so a visitor that keeps a
// key or value must copy it.
static bool VisitLines(const QString& path, bool local,
                       const std::function<void(QStringView key, QStringView value)>& visit)
{
    if (!QFileInfo::exists(path))
        return false;
    LightStringList lines;
    if (local)
        lines.LoadFromLocalFile(path);
    else
        lines.LoadFromFile(path);
    for (int i = 0; i < lines.Count(); ++i) {
        QStringView key, value;
        if (SplitConfLine(lines[i], key, value))
            visit(key, value);
    }
    return true;
}

bool ReadConfFile(const QString& path, const std::function<void(QStringView key, QStringView value)>& visit)
{
    return VisitLines(path, false, visit);
}

bool ReadLocalConfFile(const QString& path, const std::function<void(QStringView key, QStringView value)>& visit)
{
    return VisitLines(path, true, visit);
}

void UpdateConfValue(const QString& key, const QString& value, const QString& path)
{
    if (!QFileInfo::exists(path))
        return;
    LightStringList lines;
    lines.LoadFromLocalFile(path);
    bool changed = false;
    const QString replacement = key + u'=' + value;
    for (int i = 0; i < lines.Count(); ++i) {
        QStringView k, v;
        // Comparing the whole line keeps changed false when nothing differs: for key "[A]" and
        // value "1", "[A]=0" is replaced but "[A]=1" is not.
        if (SplitConfLine(lines[i], k, v) && k == key && lines[i] != replacement) {
            lines.Put(i, replacement);
            changed = true;
        }
    }
    // A file without the key, or with the value already in place, is left byte for byte as it is.
    if (changed)
        lines.SaveToLocalFile(path);
}

void SaveWindowPos(const QString& workFolder, const QString& name, int top, int left, int width, int height)
{
    // The folder has to exist before the file can be saved into it.
    QDir().mkpath(WorkPaths::IniFolder(workFolder));
    LightStringList lines;
    lines.Add(QStringLiteral("[Screen_Top]=%1").arg(top));
    lines.Add(QStringLiteral("[Screen_Left]=%1").arg(left));
    lines.Add(QStringLiteral("[Screen_Width]=%1").arg(width));
    lines.Add(QStringLiteral("[Screen_Height]=%1").arg(height));
    lines.SaveToFile(WorkPaths::WindowPos(workFolder, name));
}

WindowPos LoadWindowPos(const QString& workFolder, const QString& name)
{
    WindowPos pos;
    // Keys are compared with their brackets, and lines with other keys are ignored.
    ReadConfFile(WorkPaths::WindowPos(workFolder, name), [&pos](QStringView k, QStringView v) {
        const int n = v.toInt();
        if (k == u"[Screen_Top]")
            pos.top = n;
        else if (k == u"[Screen_Left]")
            pos.left = n;
        else if (k == u"[Screen_Width]")
            pos.width = n;
        else if (k == u"[Screen_Height]")
            pos.height = n;
    });
    return pos;
}
