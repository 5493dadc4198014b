/*
 * Draws a single style file to a PDF or PNG, and starts the program that hosts the drawing
 * commands. RunDrawingProgram prepares Qt to run without a screen, then hands the arguments to
 * PrintCommand or RenderCommand, or to RunCli when they name no drawing command. RenderCommand
 * reads the style's header for the sheet size and draws one page side. An ordinary PDF goes
 * through WritePagePdf; a preview PDF and a PNG are drawn here with DrawPage into a QSaveFile,
 * which is committed only after the drawing succeeded.
 */
#include "cli/RenderCommand.h"

#include "cli/CliSupport.h"
#include "cli/PrintCommand.h"
#include "common/Dates.h"
#include "common/Errors.h"
#include "common/Formats.h"
#include "common/LightStringList.h"
#include "print/logic/FieldCursor.h"
#include "print/logic/StyleFile.h"
#include "print/render/PrintJob.h"
#include "print/render/Pictures.h"
#include "print/render/StyleFonts.h"
#include "print/render/StyleRenderer.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace {

// The resolution that counts as 100 percent zoom in targetFor.
constexpr int ScreenDpi = 96;

int fail(CliStreams io, const QString& message)
{
    io.err << forTerminal(message) << '\n';
    return 1;
}

// Without `preview` the page is drawn as for a printer of the given resolution, even when the
// result is a PNG.
RenderTarget targetFor(bool preview, int dpi)
{
    if (!preview)
        return RenderTarget::printer(dpi, ScreenDpi, 100);
    // The preview at the zoom that gives this resolution, preview-only elements included.
    RenderTarget t = RenderTarget::preview(ScreenDpi, 100);
    // Zoom is a whole percentage, so it only approximates the resolution: 150 dpi gives 156.25,
    // rounded to 156. The exact dpi is therefore set in the fields below, and all of them have to
    // change together.
    t.zoom = std::max(1, int(std::lround(dpi * 100.0 / ScreenDpi)));
    t.previewDpiX = t.previewDpiY = dpi;
    t.dpiX = t.dpiY = Currency::fromYen(dpi);
    return t;
}

// The offscreen platform remarks on a missing runtime folder; the drawing commands use none, and their
// standard error carries only their own messages.
void quietPlatformRemarks(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Only warnings with this prefix are dropped. Everything else must be written out here, since
    // an installed handler replaces Qt's own output.
    if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths:")))
        return;
    QTextStream(stderr) << qFormatLogMessage(type, context, message) << '\n';
}

} // namespace

// The order matters: the message handler and the platform have to be in place before
// QGuiApplication is constructed, and the fonts are prepared after it because Qt's font support
// needs the application object.
int RunDrawingProgram(int argc, char** argv)
{
    LetWritesFailOnSizeLimit();
    // Drawing needs fonts, and so the GUI library; it runs without a screen.
    qInstallMessageHandler(quietPlatformRemarks);
    // A platform the user has chosen in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    PrepareStyleFonts();
    SetProgramFormats();
    return RunOnTerminal(app.arguments(), [](QStringList& args, CliStreams io) {
        // Other commands go on with their arguments untouched, a leading --today included.
        if (!IsDrawingCommand(args))
            return RunCli(args, io);
        QDate today = QDate::currentDate();
        // The option and its date are removed so that the command becomes args[0] again: "--today
        // 2024/04/01 print IN" goes on as "print IN".
        if (args[0] == u"--today") {
            if (!TryParseShortDate(args[1], today)) {
                io.err << "日付は yyyy/mm/dd で指定してください\n";
                return 2;
            }
            args.remove(0, 2);
        }
        return args[0] == u"print" ? PrintCommand(args, today, io) : RenderCommand(args, io);
    });
}

// Returns 0 once the output is complete and 1 when reading, drawing or writing fails; mistakes in
// the arguments go through Usage. The output format follows from the extension of --out, in either
// letter case.
int RenderCommand(const QStringList& args, CliStreams io)
{
    const QString usageText = QStringLiteral(
        "使い方: zenicho5-cli render STYLE --out FILE.pdf|FILE.png [--side 0|1] [--dpi N] [--preview]\n");
    if (args.size() < 2)
        return Usage(io, usageText, QStringLiteral("render にはスタイルファイルが要ります。"));
    const CliOptions options = ParseOptions(args, 2, {QStringLiteral("--out"), QStringLiteral("--side"), QStringLiteral("--dpi")},
                                            {QStringLiteral("--preview")});
    if (!options.problem.isEmpty())
        return Usage(io, usageText, options.problem);
    const QString stylePath = args[1];
    const QString out = options.values.value(QStringLiteral("--out"));
    const bool pdf = out.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
    if (!pdf && !out.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        return Usage(io, usageText, QStringLiteral("--out には .pdf か .png のファイル名を指定してください。"));
    int side = 0;
    if (options.values.contains(QStringLiteral("--side"))) {
        const QString s = options.values.value(QStringLiteral("--side"));
        // Compared as text, so forms such as "01" are refused although they would convert to a
        // number.
        if (s != u"0" && s != u"1")
            return Usage(io, usageText, QStringLiteral("--side は 0 (奇数ページ) か 1 (偶数ページ) です。"));
        side = s.toInt();
    }
    // The default depends on the format, 1200 for PDF and 150 for PNG, while the accepted range is
    // the same for both.
    int dpi = pdf ? 1200 : 150;
    if (options.values.contains(QStringLiteral("--dpi"))) {
        bool ok = false;
        dpi = options.values.value(QStringLiteral("--dpi")).toInt(&ok);
        if (!ok || dpi < 24 || dpi > 2400)
            return Usage(io, usageText, QStringLiteral("--dpi は 24 から 2400 までの整数です。"));
    }
    if (!QFileInfo(stylePath).isFile())
        return fail(io, QStringLiteral("スタイルファイル「%1」がありません。").arg(stylePath));

    try {
        StyleLines lines = LoadStyle(stylePath);
        PageSetup page;
        // Caught apart from other errors so that the message can name the style file. The header
        // has to be read before drawing because the sheet size comes from it.
        try {
            page.header = ConvertAndReadHeader(lines);
        } catch (const StyleFieldError& e) {
            return fail(io, StyleLineProblem(stylePath, 0, e.message()));
        }
        page.pageSide = side;
        // Both offset pairs are honoured, as for a book on ledger paper.
        page.reportKind = 2;
        page.paperChoice = 1;

        const bool preview = options.flags.contains(QStringLiteral("--preview"));
        QString problem;
        // A PDF without --preview is finished here; the code below serves the preview PDF and both
        // kinds of PNG.
        if (pdf && !preview) {
            if (!WritePagePdf(out, lines, page, stylePath, dpi, QFileInfo(stylePath).completeBaseName(), problem))
                return fail(io, problem);
            return 0;
        }
        const RenderTarget target = targetFor(preview, dpi);
        PictureCache pictures;
        // Written through QSaveFile, so any return before commit leaves an existing file of that
        // name unchanged.
        QSaveFile file(out);
        if (!file.open(QIODevice::WriteOnly))
            return fail(io, QStringLiteral("「%1」に書き込めません。%2").arg(out, file.errorString()));
        DrawOutcome outcome;
        if (pdf) {
            // The preview's drawing (its ruling included) on the same sheet.
            QPdfWriter writer(&file);
            writer.setResolution(dpi);
            // The sheet must be set before the painter starts, since QPdfWriter opens its first
            // page at that moment.
            writer.setPageLayout(WholeSheetLayout(page.header));
            writer.setCreator(QStringLiteral("zenicho5"));
            QPainter painter(&writer);
            outcome = DrawPage(painter, target, lines, page, 0, &pictures);
            // Ending the painter completes the PDF, which has to happen before the file is
            // committed.
            painter.end();
        } else {
            const QRect pixels = WholeSheetLayout(page.header).fullRectPixels(dpi);
            QImage image(pixels.size(), QImage::Format_RGB32);
            // PNG stores its resolution in dots per metre, and an inch is 0.0254 m: 150 dpi
            // becomes 5906.
            image.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
            image.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
            // A new QImage holds undefined pixels, so the paper has to be filled before drawing.
            image.fill(Qt::white);
            QPainter painter(&image);
            outcome = DrawPage(painter, target, lines, page, 0, &pictures);
            painter.end();
            if (!image.save(&file, "PNG"))
                return fail(io, QStringLiteral("「%1」に書き込めません。").arg(out));
        }
        // Checked for both formats before commit, so a page that failed partway is thrown away and
        // the message names the style line where drawing stopped.
        if (!outcome.ok()) {
            file.cancelWriting();
            return fail(io, StyleLineProblem(stylePath, outcome.failedLine, outcome.detail));
        }
        if (!file.commit())
            return fail(io, QStringLiteral("「%1」に書き込めません。%2").arg(out, file.errorString()));
    } catch (const AppError& e) {
        return fail(io, e.message());
    }
    return 0;
}
