// sheetrun: the print runner of the denomination calculator. Started without arguments, it finds the
// calculator's hand-off in its data folder, shows the filled page and prints it (or saves it as PDF
// when there is no printer), then ends. `--pdf FILE` prints straight into FILE without a window.
#include "common/Formats.h"
#include "common/LightStringList.h"
#include "common/QtTexts.h"
#include "print/render/StyleFonts.h"
#include "sheetrun/PreviewWindow.h"
#include "sheetrun/SheetRunner.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>

namespace {

void Say(const QString& text) { std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData()); }

} // namespace

int main(int argc, char** argv)
{
    LetWritesFailOnSizeLimit();
    QString pdf;
    bool usage = false;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--pdf" && i + 1 < argc && argv[i + 1][0] != '\0')
            pdf = QString::fromLocal8Bit(argv[++i]);
        else
            usage = true;
    }
    // Printing into a file needs no screen.
    if (!pdf.isEmpty() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstallJapaneseQtTexts(app);
    QApplication::setApplicationName(QStringLiteral("sheetrun"));
    if (usage) {
        Say(QStringLiteral("使い方: sheetrun [--pdf FILE.pdf]"));
        return 2;
    }
    SetProgramFormats();
    PrepareStyleFonts();
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    font.setPixelSize(13);
    QApplication::setFont(font);

    QString problem;
    std::optional<LoadedSheet> sheet = LoadHandOff(CalcPaths::DataFolder(), problem);
    if (sheet && !pdf.isEmpty() && PrintToPdf(*sheet, pdf, problem))
        return 0;
    if (!problem.isEmpty()) {
        Say(problem);
        if (pdf.isEmpty())
            QMessageBox::critical(nullptr, QStringLiteral("sheetrun"), QString(problem).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        return 1;
    }
    PreviewWindow window(std::move(*sheet));
    window.show();
    return app.exec();
}
