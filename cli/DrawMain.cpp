// zenicho5-cli-draw: the drawing commands of zenicho5-cli, which becomes this program for them, so that
// the other commands start without the GUI library.
#include "cli/RenderCommand.h"

int main(int argc, char** argv)
{
    return RunDrawingProgram(argc, argv);
}
