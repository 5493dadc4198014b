// zenicho5-cli render: a style file drawn, placeholders as written, into a one-page PDF or PNG.
#pragma once

#include "cli/CliCommands.h"

#include <QStringList>

// zenicho5-cli-draw: the drawing commands (render, print) on zenicho5-cli's arguments, with the GUI
// library and the templates' fonts; returns the exit code.
int RunDrawingProgram(int argc, char** argv);
// args from the command word on: render STYLE --out FILE [--side 0|1] [--dpi N] [--preview]
int RenderCommand(const QStringList& args, CliStreams io);
