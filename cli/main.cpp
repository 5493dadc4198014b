// zenicho5-cli: year files, book balances, listings and style pages without a window, through the
// program's own logic.
#include "cli/CliCommands.h"
#include "cli/PrintCommand.h"
#include "cli/RenderCommand.h"
#include "common/Dates.h"
#include "common/Formats.h"
#include "print/render/StyleFonts.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QStringConverter>
#include <memory>

namespace {

// The offscreen platform remarks on a missing runtime folder; the drawing commands use none, and their
// standard error carries only their own messages.
void quietPlatformRemarks(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths:")))
        return;
    QTextStream(stderr) << qFormatLogMessage(type, context, message) << '\n';
}

} // namespace

int main(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    // Drawing needs fonts, and so the GUI library; it runs without a screen.
    const bool drawing = IsDrawingCommand(args);
    std::unique_ptr<QCoreApplication> app;
    if (drawing) {
        qInstallMessageHandler(quietPlatformRemarks);
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
        PrepareStyleFonts();
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    SetProgramFormats();
    QTextStream out(stdout);
    QTextStream err(stderr);
    out.setEncoding(QStringConverter::Utf8);
    err.setEncoding(QStringConverter::Utf8);
    args = app->arguments();
    args.removeFirst();
    int code = HelpOrVersion(args, {out, err});
    if (code >= 0) {
        // answered
    } else if (drawing) {
        QDate today = QDate::currentDate();
        bool todayRead = true;
        if (args[0] == u"--today") {
            todayRead = TryParseShortDate(args[1], today);
            args.remove(0, 2);
        }
        if (!todayRead) {
            err << "日付は yyyy/mm/dd で指定してください\n";
            code = 2;
        } else if (args[0] == u"print") {
            code = PrintCommand(args, today, {out, err});
        } else {
            code = RenderCommand(args, {out, err});
        }
    } else {
        code = RunCli(args, {out, err});
    }
    out.flush();
    err.flush();
    return code;
}
