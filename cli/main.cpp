// zenicho5-cli: year files, book balances, listings and style pages without a window, through the
// program's own logic. Loading the GUI library alone costs more time and memory than the book balances
// of a busy year, so the drawing commands (render, print) run in zenicho5-cli-draw beside this program,
// which takes over the process with the same arguments.
#include "cli/CliCommands.h"
#include "common/LightStringList.h"
#include "common/Formats.h"
#include "common/ProgramFolder.h"

#include <QCoreApplication>
#include <QFile>
#include <cerrno>
#include <unistd.h>

int main(int argc, char** argv)
{
    LetWritesFailOnSizeLimit();
    QCoreApplication app(argc, argv);
    SetProgramFormats();
    return RunOnTerminal(app.arguments(), [argv](QStringList& args, CliStreams io) {
        if (!IsDrawingCommand(args))
            return RunCli(args, io);
        const QString drawing = ExecutableFolder() + QStringLiteral("/zenicho5-cli-draw");
        execv(QFile::encodeName(drawing).constData(), argv);
        io.err << QStringLiteral("描画のプログラムを起動できません: %1 (%2)").arg(drawing, qt_error_string(errno)) << '\n';
        return 1;
    });
}
