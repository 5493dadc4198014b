// The entry commands of zenicho5-cli: add, edit, delete and move-down, through the window's own code.
#pragma once

#include "cli/CliCommands.h"

#include <QDate>
#include <QStringList>
#include <functional>

// args[0] is the command. Returns the exit code; `usage` prints a problem with the usage text.
int EntryCommand(const QStringList& args, const QDate& today, CliStreams io,
                 const std::function<int(const QString& problem)>& usage);
