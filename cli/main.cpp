// zenicho5-cli: year files, book balances and listings without a window, through the program's own logic.
#include "cli/CliCommands.h"
#include "common/Formats.h"

#include <QCoreApplication>
#include <QStringConverter>
#include <cstdio>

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
    const int code = RunCli(args, {out, err});
    out.flush();
    err.flush();
    return code;
}
