#include "common/WriterGuard.h"

#include "common/LightStringList.h"
#include "common/Sha256.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSysInfo>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file name longer than this cannot be created on the usual Linux file systems.
constexpr qsizetype NameMaxBytes = 255;

QString ThisProgram()
{
    QFile comm(QStringLiteral("/proc/self/comm"));
    if (comm.open(QIODevice::ReadOnly))
        return QString::fromUtf8(comm.readAll()).trimmed();
    return {};
}


QByteArray Encoded(const QString& path) { return QFile::encodeName(path); }

// The lock text; every field on its own line so that a name with a comma or blank reads back.
QByteArray LockContent(const LockOwner& o)
{
    QByteArray text;
    const auto field = [&](const char* key, const QString& value) {
        QString clean = value;
        clean.replace(u'\n', u' ').replace(u'\r', u' ');
        text += key;
        text += '=';
        text += clean.toUtf8();
        text += '\n';
    };
    field("user", o.user);
    field("host", o.host);
    field("program", o.program);
    field("pid", QString::number(o.pid));
    field("since", o.since.toString(Qt::ISODateWithMs));
    return text;
}

// False when the text names no process: empty, cut short or not a lock of ours.
bool ParseLock(const QByteArray& content, LockOwner& o)
{
    bool pidOk = false;
    for (const QByteArray& line : content.split('\n')) {
        const qsizetype eq = line.indexOf('=');
        if (eq <= 0)
            continue;
        const QByteArray key = line.left(eq);
        const QString value = QString::fromUtf8(line.mid(eq + 1));
        if (key == "user")
            o.user = value;
        else if (key == "host")
            o.host = value;
        else if (key == "program")
            o.program = value;
        else if (key == "pid")
            o.pid = value.toLongLong(&pidOk);
        else if (key == "since")
            o.since = QDateTime::fromString(value, Qt::ISODateWithMs);
    }
    return pidOk && o.pid > 0 && !o.host.isEmpty();
}

// A process of this host that still runs the program that took the lock (a reused process id runs
// another program).
bool StillRuns(const LockOwner& o)
{
    if (::kill(static_cast<pid_t>(o.pid), 0) != 0 && errno != EPERM)
        return false;
    QFile comm(QStringLiteral("/proc/%1/comm").arg(o.pid));
    if (!o.program.isEmpty() && comm.open(QIODevice::ReadOnly))
        return QString::fromUtf8(comm.readAll()).trimmed() == o.program.left(15);
    return true;
}

bool ReadWhole(const QString& path, QByteArray& content)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    content = f.read(64 * 1024);
    return true;
}

QString UniqueSibling(const QString& lockPath, const char* what)
{
    static std::atomic<int> counter{0};
    return QFileInfo(lockPath).absolutePath()
         + QStringLiteral("/.~lock.%1.%2.%3").arg(QString::fromLatin1(what)).arg(getpid()).arg(counter++);
}

// Creates `name` exclusively and writes `content` into it: 0, or the errno of what failed (a file
// that was made is removed again).
int WriteNewFile(const QByteArray& name, const QByteArray& content)
{
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return errno;
    const ssize_t n = ::write(fd, content.constData(), static_cast<size_t>(content.size()));
    const int error = n == content.size() ? 0 : n < 0 ? errno : ENOSPC;
    ::close(fd);
    if (error != 0)
        ::unlink(name.constData());
    return error;
}

// Creates the lock whole: written beside it, then linked to its name, which fails if it exists.
// A file system without hard links gets an exclusive create, briefly empty.
enum class Create { Done, Exists, Failed };
Create CreateLock(const QString& lockPath, const QByteArray& content, QString& problem)
{
    const auto failed = [&problem](int error) {
        problem = QString::fromLocal8Bit(std::strerror(error));
        return Create::Failed;
    };
    const QByteArray target = Encoded(lockPath);
    const QByteArray tempName = Encoded(UniqueSibling(lockPath, "new"));
    if (const int error = WriteNewFile(tempName, content))
        return failed(error);
    const int linked = ::link(tempName.constData(), target.constData());
    const int linkError = errno;
    ::unlink(tempName.constData());
    if (linked == 0)
        return Create::Done;
    if (linkError == EEXIST)
        return Create::Exists;
    if (linkError != EPERM && linkError != ENOTSUP && linkError != EOPNOTSUPP && linkError != ENOSYS)
        return failed(linkError);
    const int error = WriteNewFile(target, content);
    if (error == EEXIST)
        return Create::Exists;
    return error != 0 ? failed(error) : Create::Done;
}

// Moves a stale lock aside, but only the one that was judged stale: a writer that took it over in the
// meantime keeps its fresh lock.
void RemoveStale(const QString& lockPath, const QByteArray& staleContent)
{
    const QString aside = UniqueSibling(lockPath, "stale");
    const QByteArray asideName = Encoded(aside);
    if (::rename(Encoded(lockPath).constData(), asideName.constData()) != 0)
        return;
    QByteArray moved;
    if (ReadWhole(aside, moved) && moved != staleContent) {
        // Put back; should that fail, a newer lock already stands at the path and is the one to keep.
        [[maybe_unused]] const int relinked = ::link(asideName.constData(), Encoded(lockPath).constData());
    }
    ::unlink(asideName.constData());
}

// Removes what writers killed in `folder` left: temporaries of atomic writes and of lock files, named
// with the process id of a process of this host that no longer runs. An hour's age keeps those of a
// writer on another computer sharing the folder, whose process ids mean nothing here.
void RemoveDeadWritersLeftovers(const QString& folder)
{
    static const QRegularExpression leftover(QStringLiteral("^(?:%1|\\.~lock\\.(?:new|stale)\\.)(\\d+)\\.\\d+$")
                                                 .arg(QRegularExpression::escape(AtomicWriteTempPrefix)));
    const QDateTime anHourAgo = QDateTime::currentDateTime().addSecs(-3600);
    const QDir dir(folder);
    const QStringList names = dir.entryList({AtomicWriteTempPrefix + u'*', QStringLiteral(".~lock.*.*")},
                                            QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        const QRegularExpressionMatch m = leftover.match(name);
        if (!m.hasMatch())
            continue;
        const pid_t pid = static_cast<pid_t>(m.captured(1).toLongLong());
        if (pid <= 0 || pid == getpid() || ::kill(pid, 0) == 0 || errno == EPERM)
            continue;
        const QFileInfo info(dir.filePath(name));
        if (info.isSymLink() || info.lastModified() > anHourAgo)
            continue;
        ::unlink(Encoded(info.absoluteFilePath()).constData());
    }
}

} // namespace

QString LockOwner::describe() const
{
    QString text = QStringLiteral("%1（%2、プロセス %3）").arg(user.isEmpty() ? QStringLiteral("?") : user, host).arg(pid);
    if (since.isValid())
        text += QStringLiteral("が %1 から").arg(since.toString(QStringLiteral("yyyy/MM/dd hh:mm")));
    return text;
}

QString LockPathFor(const QString& file)
{
    const QFileInfo info(file);
    QString name = QStringLiteral(".~lock.") + info.fileName() + u'#';
    // A name that leaves no room for the lock's own characters is named by its hash instead.
    if (Encoded(name).size() > NameMaxBytes)
        name = QStringLiteral(".~lock.")
             + QString::fromLatin1(QCryptographicHash::hash(Encoded(info.fileName()), QCryptographicHash::Sha1).toHex())
             + u'#';
    return info.absoluteDir().filePath(name);
}

QString LockFailedMessage(const QString& file, const QString& problem)
{
    return QStringLiteral("%1\r\nロックを取れないため書き込みません。%2").arg(QDir::toNativeSeparators(file), problem);
}

QString LockHeldMessage(const QString& file, const LockOwner& holder)
{
    return QStringLiteral("%1\r\nこのファイルは %2開いています。\r\n"
                          "開いている人がもういない場合は、次のロックファイルを削除して下さい: %3")
        .arg(QDir::toNativeSeparators(file), holder.describe(), QDir::toNativeSeparators(LockPathFor(file)));
}

WriterLock::WriterLock(QString file, QString lockPath, QByteArray content)
    : m_file(std::move(file)), m_lockPath(std::move(lockPath)), m_content(std::move(content))
{
}

WriterLock::~WriterLock()
{
    QByteArray now;
    if (ReadWhole(m_lockPath, now) && now == m_content)
        ::unlink(Encoded(m_lockPath).constData());
}

WriterLock::Attempt WriterLock::tryTake(const QString& file, bool takeOverForeign)
{
    Attempt attempt;
    const QString lockPath = LockPathFor(file);
    LockOwner me{LoginName(), QSysInfo::machineHostName(), ThisProgram(), getpid(), QDateTime::currentDateTime()};
    const QByteArray content = LockContent(me);
    // A stale lock removed by us may be replaced by another writer at once: a few rounds settle it.
    for (int round = 0; round < 4; ++round) {
        switch (CreateLock(lockPath, content, attempt.problem)) {
        case Create::Done:
            attempt.outcome = Outcome::Taken;
            attempt.lock.reset(new WriterLock(QFileInfo(file).absoluteFilePath(), lockPath, content));
            RemoveDeadWritersLeftovers(QFileInfo(lockPath).absolutePath());
            return attempt;
        case Create::Failed:
            attempt.outcome = Outcome::Failed;
            attempt.problem = QStringLiteral("ロックファイルを作成できません: %1（%2）")
                                  .arg(QDir::toNativeSeparators(lockPath), attempt.problem);
            return attempt;
        case Create::Exists:
            break;
        }
        // Something that is no lock file (a folder, say) is neither taken over nor written past.
        struct stat st{};
        if (::lstat(Encoded(lockPath).constData(), &st) == 0 && !S_ISREG(st.st_mode)) {
            attempt.outcome = Outcome::Failed;
            attempt.problem = QStringLiteral("ロックファイルの場所にファイルではないもの（フォルダーなど）があります: %1")
                                  .arg(QDir::toNativeSeparators(lockPath));
            return attempt;
        }
        QByteArray held;
        if (!ReadWhole(lockPath, held))
            continue; // removed in the meantime
        LockOwner holder;
        const bool readable = ParseLock(held, holder);
        const bool here = readable && holder.host == me.host;
        const bool stale = !readable || (here && !StillRuns(holder)) || (!here && takeOverForeign);
        if (!stale) {
            attempt.outcome = Outcome::Held;
            attempt.holder = holder;
            attempt.holderOnThisHost = here;
            return attempt;
        }
        RemoveStale(lockPath, held);
    }
    attempt.outcome = Outcome::Failed;
    attempt.problem = QStringLiteral("ロックファイルを作成できません: %1").arg(QDir::toNativeSeparators(lockPath));
    return attempt;
}

FileFingerprint FileFingerprint::of(const QString& path)
{
    FileFingerprint f;
    QFile file(path);
    const QFileInfo info(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return f;
    f.exists = true;
    f.size = info.size();
    f.modified = info.lastModified();
    Sha256 hash;
    QByteArray block;
    while (!(block = file.read(1 << 20)).isEmpty())
        hash.add(block);
    f.hash = hash.result();
    return f;
}

QString LoginName()
{
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        if (const passwd* pw = getpwuid(getuid()))
            user = QString::fromLocal8Bit(pw->pw_name);
    return user;
}
