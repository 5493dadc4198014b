// What keeps two writers of one file from losing each other's changes: a lock file beside it that names
// who writes it, and a fingerprint of the file as it was read, checked before it is written over.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <memory>

// Who holds a lock, as its file says.
struct LockOwner {
    QString user, host, program;
    qint64 pid = 0;
    QDateTime since;

    // "USER（HOST、プロセス PID）が yyyy/MM/dd hh:mm から"
    QString describe() const;
};

// The login name of the user this process runs for.
QString LoginName();

// ".~lock.NAME#" in the folder of `file`.
QString LockPathFor(const QString& file);

// The lock a writer holds for as long as it writes a file. It is created atomically and whole (never
// seen empty), and removed when the object goes, unless another writer has taken it over since.
class WriterLock {
public:
    enum class Outcome {
        Taken,   // the lock is ours
        Held,    // a writer that may still run holds it: `holder` names it
        Failed,  // the lock file cannot be created (a read-only folder, say): `problem` says why
    };
    struct Attempt {
        Outcome outcome = Outcome::Failed;
        std::unique_ptr<WriterLock> lock; // when taken
        LockOwner holder;                 // when held
        bool holderOnThisHost = false;    // a holder here is alive; one elsewhere may be long gone
        QString problem;
    };

    // Takes the lock of `file`. The lock of a process of this host that no longer runs, or one whose
    // owner cannot be read, is stale and taken over; with `takeOverForeign` so is one from another host
    // (the user has said its writer is gone).
    static Attempt tryTake(const QString& file, bool takeOverForeign = false);

    ~WriterLock();
    WriterLock(const WriterLock&) = delete;
    WriterLock& operator=(const WriterLock&) = delete;

    QString file() const { return m_file; }

private:
    WriterLock(QString file, QString lockPath, QByteArray content);
    QString m_file, m_lockPath;
    QByteArray m_content;
};

// The message for a lock another writer holds: who, since when, and the lock file to remove by hand.
QString LockHeldMessage(const QString& file, const LockOwner& holder);

// The message for a lock that cannot be taken (a folder at its path, a folder without write access):
// nothing is written.
QString LockFailedMessage(const QString& file, const QString& problem);

// Size, modification time and a hash of a file's bytes; `exists` false for no file.
struct FileFingerprint {
    bool exists = false;
    qint64 size = 0;
    QDateTime modified;
    QByteArray hash;

    static FileFingerprint of(const QString& path);
    bool operator==(const FileFingerprint&) const = default;
};
