// zenicho5-cli: year files, book balances, listings and style pages without a window, through the
// program's own logic. Loading the GUI library alone costs more time and memory than the book balances
// of a busy year, so the drawing commands (render, print) run in zenicho5-cli-draw beside this program,
// which takes over the process with the same arguments.
#include "cli/CliCommands.h"
#include "common/Formats.h"
#include "common/ProgramFolder.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringConverter>
#include <cerrno>
#include <unistd.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    SetProgramFormats();
    QTextStream out(stdout);
    QTextStream err(stderr);
    out.setEncoding(QStringConverter::Utf8);
    err.setEncoding(QStringConverter::Utf8);
    QStringList args = app.arguments();
    args.removeFirst();
    int code = HelpOrVersion(args, {out, err});
    if (code >= 0) {
        // answered
    } else if (IsDrawingCommand(args)) {
        const QString drawing = ExecutableFolder() + QStringLiteral("/zenicho5-cli-draw");
        execv(QFile::encodeName(drawing).constData(), argv);
        err << QStringLiteral("描画のプログラムを起動できません: %1 (%2)").arg(drawing, qt_error_string(errno)) << '\n';
        code = 1;
    } else {
        code = RunCli(args, {out, err});
    }
    out.flush();
    err.flush();
    return code;
}
