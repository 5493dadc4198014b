// Runs every case folder under cases/: its one-line "command" against zenicho5-cli, with inputs/ as the
// working directory so that every case names its input year file by its bare name, and compares the
// exit code ("expected.exit", default 0), standard output and error ("expected.stdout",
// "expected.stderr", empty when missing) and the written file ("expected.out").
//
// The command is split into arguments at blanks (space, tab). Double quotes group: "タクシー 代" is one
// argument, "" an empty one, and a quoted part may touch other text (--book="小口:本店 レジ").
// Inside or outside quotes, \" is a literal double quote and \\ a backslash; any other backslash is kept
// as it is. An unbalanced quote fails the case. The unquoted word OUT stands for a fresh output file;
// "OUT" in quotes is the word itself; OUT.pdf, OUT.png or OUT.txt is a fresh output file of that kind.
//
// With ZENICHO_GOLDEN_UPDATE=1 the expected files are written from what the program did; read them before committing.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>
#include <utility>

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

struct Argument {
    QString text;
    bool quoted = false; // any part of it was in quotes
};

// nullopt when a double quote is left open.
std::optional<std::vector<Argument>> splitCommand(const QString& line)
{
    std::vector<Argument> args;
    std::optional<Argument> current; // engaged once the argument has begun, so that "" counts
    bool inQuotes = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == u'\\' && i + 1 < line.size() && (line[i + 1] == u'"' || line[i + 1] == u'\\')) {
            if (!current)
                current.emplace();
            current->text += line[++i];
        } else if (c == u'"') {
            if (!current)
                current.emplace();
            current->quoted = true;
            inQuotes = !inQuotes;
        } else if (!inQuotes && (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n')) {
            if (current)
                args.push_back(*std::exchange(current, std::nullopt));
        } else {
            if (!current)
                current.emplace();
            current->text += c;
        }
    }
    if (inQuotes)
        return std::nullopt;
    if (current)
        args.push_back(*current);
    return args;
}

TEST(CommandLine, SplitsAtBlanksAndGroupsQuotes)
{
    struct Row {
        QString line;
        QStringList texts;
    };
    const Row rows[] = {
        {QStringLiteral("listing  a.exv\t--month 5 "), {"listing", "a.exv", "--month", "5"}},
        {QStringLiteral("--tekiyou \"タクシー 代\" x"), {"--tekiyou", "タクシー 代", "x"}},
        {QStringLiteral("--book=\"小口:本店 レジ\"end"), {"--book=小口:本店 レジend"}},
        {QStringLiteral("a \"\" b"), {"a", "", "b"}},
        {QStringLiteral("say \\\"hi\\\" \"in \\\"quotes\\\"\""), {"say", "\"hi\"", "in \"quotes\""}},
        {QStringLiteral("c:\\dir \\\\"), {"c:\\dir", "\\"}},
        {QStringLiteral("タクシー　代"), {"タクシー　代"}}, // the ideographic space is text, not a blank
        {QString(), {}},
    };
    for (const Row& row : rows) {
        const auto args = splitCommand(row.line);
        ASSERT_TRUE(args) << row.line.toStdString();
        QStringList texts;
        for (const Argument& a : *args)
            texts << a.text;
        EXPECT_EQ(texts, row.texts) << row.line.toStdString();
    }
    EXPECT_FALSE(splitCommand(QStringLiteral("--tekiyou \"タクシー 代")));
    EXPECT_FALSE(splitCommand(QStringLiteral("a \\\"b\"")));
    const auto out = splitCommand(QStringLiteral("OUT \"OUT\""));
    ASSERT_TRUE(out);
    ASSERT_EQ(out->size(), 2U);
    EXPECT_FALSE((*out)[0].quoted);
    EXPECT_TRUE((*out)[1].quoted);
}

class Golden : public ::testing::TestWithParam<QString> {};

TEST_P(Golden, Case)
{
    const QDir dir(QStringLiteral(ZENICHO_GOLDEN_CASES) + u'/' + GetParam());
    QFile commandFile(dir.filePath("command"));
    ASSERT_TRUE(commandFile.open(QIODevice::ReadOnly)) << "the case has no command file";
    const QString command = QString::fromUtf8(commandFile.readAll()).trimmed();
    const auto split = splitCommand(command);
    ASSERT_TRUE(split) << "unbalanced double quote in the command: " << command.toStdString();

    QTemporaryDir tmp;
    QString out = tmp.filePath("out.exv");
    QStringList args;
    for (const Argument& a : *split) {
        if (!a.quoted && (a.text == u"OUT.pdf" || a.text == u"OUT.png" || a.text == u"OUT.txt"))
            out = tmp.filePath(QStringLiteral("out") + a.text.mid(3));
        args << (!a.quoted && (a.text == u"OUT" || a.text == u"OUT.pdf" || a.text == u"OUT.png" || a.text == u"OUT.txt") ? out : a.text);
    }

    QProcess p;
    p.setWorkingDirectory(QStringLiteral(ZENICHO_GOLDEN_INPUTS));
    // A work folder of its own: nothing of this machine's settings reaches the output.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), tmp.filePath("home"));
    p.setProcessEnvironment(env);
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
