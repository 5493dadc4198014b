// Runs every case folder: its "command" (OUT stands for a fresh output file) against zenicho5-cli, and
// compares the exit code ("expected.exit", default 0), standard output and error ("expected.stdout",
// "expected.stderr", empty when missing) and the written file ("expected.out").
// With ZENICHO_GOLDEN_UPDATE=1 the expected files are written from what the program did; read them before committing.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray readOr(const QString& path, const QByteArray& fallback = {})
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : fallback;
}

void writeOrRemove(const QString& path, const QByteArray& bytes)
{
    if (bytes.isEmpty()) {
        QFile::remove(path);
        return;
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class Golden : public ::testing::TestWithParam<QString> {};

TEST_P(Golden, Case)
{
    const QDir dir(QStringLiteral(ZENICHO_GOLDEN_CASES) + u'/' + GetParam());
    QTemporaryDir tmp;
    const QString out = tmp.filePath("out.exv");
    QStringList args = QString::fromUtf8(readOr(dir.filePath("command"))).trimmed().split(u' ', Qt::SkipEmptyParts);
    for (QString& a : args)
        if (a == u"OUT")
            a = out;

    QProcess p;
    p.setWorkingDirectory(dir.path());
    p.start(QStringLiteral(ZENICHO_CLI), args);
    ASSERT_TRUE(p.waitForFinished(60000));
    const int exitCode = p.exitCode();
    const QByteArray stdoutBytes = p.readAllStandardOutput();
    // Messages name the file as given; the temporary output folder differs from run to run.
    const QByteArray stderrBytes = p.readAllStandardError().replace(out.toUtf8(), "OUT");
    const QByteArray written = readOr(out);

    if (qEnvironmentVariableIntValue("ZENICHO_GOLDEN_UPDATE") == 1) {
        writeOrRemove(dir.filePath("expected.exit"), exitCode ? QByteArray::number(exitCode) + '\n' : QByteArray());
        writeOrRemove(dir.filePath("expected.stdout"), stdoutBytes);
        writeOrRemove(dir.filePath("expected.stderr"), stderrBytes);
        writeOrRemove(dir.filePath("expected.out"), written);
        return;
    }
    EXPECT_EQ(exitCode, readOr(dir.filePath("expected.exit"), "0").trimmed().toInt());
    EXPECT_EQ(QString::fromUtf8(stdoutBytes).toStdString(), QString::fromUtf8(readOr(dir.filePath("expected.stdout"))).toStdString());
    EXPECT_EQ(QString::fromUtf8(stderrBytes).toStdString(), QString::fromUtf8(readOr(dir.filePath("expected.stderr"))).toStdString());
    EXPECT_TRUE(written == readOr(dir.filePath("expected.out"))) << "the written file differs from expected.out";
}

std::vector<QString> caseNames()
{
    const QStringList names =
        QDir(QStringLiteral(ZENICHO_GOLDEN_CASES)).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    return {names.begin(), names.end()};
}

INSTANTIATE_TEST_SUITE_P(Cli, Golden, ::testing::ValuesIn(caseNames()),
                         [](const ::testing::TestParamInfo<QString>& info) { return info.param.toStdString(); });

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
