// What the fuzz harnesses share: the input written as a file for readers that take a path, and a
// hard stop for a broken promise that the sanitizers cannot see.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace fuzz {

// One folder per process, in memory when /dev/shm exists, so that an input costs no disk write.
inline const QString& Folder()
{
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/zenicho-fuzz-XXXXXX")
                                                                        : QDir::tempPath() + QStringLiteral("/zenicho-fuzz-XXXXXX"));
    static const QString path = dir.path();
    return path;
}

// Writes the input as `name` (which may hold sub-folders) in the folder and returns its path.
inline QString WriteInput(const QString& name, const uint8_t* data, size_t size)
{
    const QString path = Folder() + u'/' + name;
    QDir().mkpath(path.left(path.lastIndexOf(u'/')));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) != static_cast<qint64>(size)) {
        std::fprintf(stderr, "cannot write the fuzz input %s\n", qPrintable(path));
        std::abort();
    }
    return path;
}

[[noreturn]] inline void Broken(const char* promise)
{
    std::fprintf(stderr, "broken promise: %s\n", promise);
    std::abort();
}

} // namespace fuzz
