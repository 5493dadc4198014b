// tallycoin: the denomination calculator, a program of its own beside the cash book.
#include "app/GuardedApplication.h"
#include "components/ButtonKeys.h"
#include "app/QtMessages.h"
#include "common/LightStringList.h"
#include "common/Formats.h"
#include "common/QtTexts.h"
#include "common/Messages.h"
#include "common/ProgramFolder.h"
#include "print/render/StyleFonts.h"
#include "tallycoin/TallycoinStart.h"
#include "tallycoin/logic/CalcFolder.h"

#include <QApplication>
#include <QFont>

int main(int argc, char** argv)
{
    LetWritesFailOnSizeLimit();
    // Qt needs the application object before fonts and widgets are used, so it precedes them here.
    GuardedApplication app(argc, argv);
    InstallJapaneseQtTexts(app);
    LetEnterPressFocusedButtons(app);
    SetProgramFormats();
    PrepareStyleFonts();
    QtMessages messages(ProgramFolder());
    // The layer receives a pointer to a local of main, which lives until the event loop has ended.
    InstallMessageLayer(&messages);
    QApplication::setApplicationName(QStringLiteral("tallycoin"));
    SetApplicationTitle(CalculatorTitle);
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    // Pixels, not points, so the size does not follow the screen's resolution setting.
    font.setPixelSize(13);
    QApplication::setFont(font);

    // Held in a local so that it lasts through exec(). Without a window the program ends with code
    // 0 and no event loop.
    TallycoinRun run = StartTallycoin(TallycoinEnvironment::System());
    if (!run.window)
        return 0;
    return app.exec();
}
