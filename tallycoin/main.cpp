// tallycoin: the denomination calculator, a program of its own beside the cash book.
#include "common/Errors.h"
#include "common/Formats.h"
#include "common/Messages.h"
#include "print/render/StyleFonts.h"
#include "tallycoin/TallyMessages.h"
#include "tallycoin/TallycoinStart.h"
#include "tallycoin/logic/CalcFolder.h"

#include <QApplication>
#include <QFont>

namespace {

// A file error that escaped a command is shown, not allowed to end the program.
class TallyApplication final : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const AppError& e) {
            ErrorMessage(e.message());
        } catch (const std::exception& e) {
            ErrorMessage(QString::fromLocal8Bit(e.what()));
        }
        return false;
    }
};

} // namespace

int main(int argc, char** argv)
{
    TallyApplication app(argc, argv);
    SetProgramFormats();
    PrepareStyleFonts();
    TallyMessages messages;
    InstallMessageLayer(&messages);
    QApplication::setApplicationName(QStringLiteral("tallycoin"));
    SetApplicationTitle(CalculatorTitle);
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    font.setPixelSize(13);
    QApplication::setFont(font);

    TallycoinRun run = StartTallycoin(TallycoinEnvironment::System());
    if (!run.window)
        return 0;
    return app.exec();
}
