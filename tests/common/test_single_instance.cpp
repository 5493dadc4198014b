// One copy per session: a running holder keeps its lock however old, a killed one's lock is taken over.
#include "common/SingleInstance.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>

// Run by the test below in a child process: takes the lock named by the environment and waits to be killed.
TEST(SingleInstanceChild, HoldTheLock)
{
    const QByteArray path = qgetenv("ZENICHO_HOLD_LOCK");
    if (path.isEmpty())
        GTEST_SKIP() << "only as the child of KilledHolderIsTakenOverAtOnce";
    const auto lock = TryLockFile(QString::fromLocal8Bit(path));
    ASSERT_TRUE(lock);
    std::fputs("locked\n", stdout);
    std::fflush(stdout);
    QThread::sleep(60);
}

TEST(SingleInstance, RunningHolderKeepsItsLockHoweverOld)
{
    TempDir t;
    const QString path = t.path(QStringLiteral("x.lock"));
    const auto first = TryLockFile(path);
    ASSERT_TRUE(first);
    // A copy that has run for an hour is still running.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-3600), QFileDevice::FileModificationTime));
    file.close();
    EXPECT_FALSE(TryLockFile(path));
}

TEST(SingleInstance, KilledHolderIsTakenOverAtOnce)
{
    TempDir t;
    const QString path = t.path(QStringLiteral("x.lock"));
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZENICHO_HOLD_LOCK"), path);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=SingleInstanceChild.HoldTheLock")});
    ASSERT_TRUE(child.waitForStarted());
    while (!child.readAllStandardOutput().contains("locked"))
        ASSERT_TRUE(child.waitForReadyRead(10000)) << "the child did not take the lock";
    EXPECT_FALSE(TryLockFile(path)); // held by a live process
    ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
    ASSERT_TRUE(child.waitForFinished());
    EXPECT_TRUE(QFile::exists(path)); // the killed copy left its lock behind
    EXPECT_TRUE(TryLockFile(path));
}

// A lock left empty or unreadable (a full disk, a crash while it was written) names no running copy.
TEST(SingleInstance, ALockWhoseOwnerCannotBeReadIsTakenOver)
{
    TempDir t;
    for (const QByteArray& bytes : {QByteArray(), QByteArray("\x01\xff garbage")}) {
        const QString path = t.path(QStringLiteral("x.lock"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        EXPECT_TRUE(TryLockFile(path)) << bytes.toStdString();
    }
}
