// The commands of zenicho5-cli, each returning the process exit code.
#pragma once

#include <QStringList>
#include <QTextStream>
#include <functional>

struct CliStreams {
    QTextStream& out;
    QTextStream& err;
};

// True when the arguments ask for a command that draws and so needs the GUI library: render, print.
bool IsDrawingCommand(const QStringList& args);

// Exit codes: 0 success, 1 a file that cannot be read, written or is refused, 2 a usage error.
int RunCli(QStringList args, CliStreams io);

// "--version" anywhere prints the version; "--help" (or "-h") anywhere prints the usage of the command
// it comes with, or of every command. Returns 0 when it answered one of them, -1 otherwise.
int HelpOrVersion(const QStringList& args, CliStreams io);

// What both programs do with their command line: the arguments after the program name, UTF-8 on
// standard output and error, --help and --version answered, anything else handed to `command`.
int RunOnTerminal(const QStringList& programArguments, const std::function<int(QStringList&, CliStreams)>& command);
