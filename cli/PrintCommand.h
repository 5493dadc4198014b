// zenicho5-cli print: every page a print run would send for a report, into one PDF (or, as text, the
// composed style lines of each page).
#pragma once

#include "cli/CliCommands.h"

#include <QDate>
#include <QStringList>

int PrintCommand(const QStringList& args, const QDate& today, CliStreams io);
