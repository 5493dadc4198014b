// zenicho5-cli render: a style file drawn, placeholders as written, into a one-page PDF or PNG.
#pragma once

#include "cli/CliCommands.h"

#include <QStringList>

// True when the arguments ask for a command that draws and so needs the GUI library.
bool IsDrawingCommand(const QStringList& args);
// args from the command word on: render STYLE --out FILE [--side 0|1] [--dpi N] [--preview]
int RenderCommand(const QStringList& args, CliStreams io);
