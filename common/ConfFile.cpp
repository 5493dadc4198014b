#include "ConfFile.h"

#include "LightStr.h"

#include <QDir>
#include <QFileInfo>

bool SplitConfLine(QStringView line, QStringView& key, QStringView& value)
{
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return false;
    key = line.left(eq);
    value = line.sliced(eq + 1);
    return true;
}

void UpdateConfValue(const QString& key, const QString& value, const QString& path)
{
    if (!QFileInfo::exists(path))
        return;
    TLightStrings lines;
    lines.LoadFromFile(path);
    for (int i = 0; i < lines.Count(); ++i) {
        QStringView k, v;
        if (SplitConfLine(lines[i], k, v) && k == key)
            lines.Put(i, key + u'=' + value);
    }
    lines.SaveToFile(path);
}

QString WindowPosPath(const QString& workFolder, const QString& name)
{
    return workFolder + QStringLiteral("/ini/") + name + QStringLiteral(".ini");
}

void SaveWindowPos(const QString& workFolder, const QString& name, int top, int left, int width, int height)
{
    QDir().mkpath(workFolder + QStringLiteral("/ini"));
    TLightStrings lines;
    lines.Add(QStringLiteral("[Screen_Top]=%1").arg(top));
    lines.Add(QStringLiteral("[Screen_Left]=%1").arg(left));
    lines.Add(QStringLiteral("[Screen_Width]=%1").arg(width));
    lines.Add(QStringLiteral("[Screen_Height]=%1").arg(height));
    lines.SaveToFile(WindowPosPath(workFolder, name));
}

WindowPos LoadWindowPos(const QString& workFolder, const QString& name)
{
    WindowPos pos;
    const QString path = WindowPosPath(workFolder, name);
    if (!QFileInfo::exists(path))
        return pos;
    TLightStrings lines;
    lines.LoadFromFile(path);
    for (int i = 0; i < lines.Count(); ++i) {
        QStringView k, v;
        if (!SplitConfLine(lines[i], k, v))
            continue;
        const int n = v.toInt();
        if (k == u"[Screen_Top]")
            pos.top = n;
        else if (k == u"[Screen_Left]")
            pos.left = n;
        else if (k == u"[Screen_Width]")
            pos.width = n;
        else if (k == u"[Screen_Height]")
            pos.height = n;
    }
    return pos;
}
