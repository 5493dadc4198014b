// Key/value settings files ("[KEY]=value" lines) and the window position file.
#pragma once

#include <QString>
#include <QStringView>
#include <functional>

// Splits a line at its first "="; false for a line without one.
bool SplitConfLine(QStringView line, QStringView& key, QStringView& value);

// Calls `visit` with the key and value of every "key=value" line of the file; false when it is missing.
bool ReadConfFile(const QString& path, const std::function<void(QStringView key, QStringView value)>& visit);

// The same for "backup.conf" and "zenicho.conf", which may be UTF-8 (see LightStringList::LoadFromLocalFile).
bool ReadLocalConfFile(const QString& path, const std::function<void(QStringView key, QStringView value)>& visit);

// Replaces every line whose key is `key` in an existing file; adds nothing, creates nothing.
// Its file is the local settings file "zenicho.conf", read and written as such, so that any path fits.
void UpdateConfValue(const QString& key, const QString& value, const QString& path);

struct WindowPos {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

void SaveWindowPos(const QString& workFolder, const QString& name, int top, int left, int width, int height);
// All zero when the file is missing; a missing key or a value that is no number reads as 0.
WindowPos LoadWindowPos(const QString& workFolder, const QString& name);
