// zenicho5: the cash-book program. One copy per user session; the window owns everything else.
#include "app/GuardedApplication.h"
#include "components/ButtonKeys.h"
#include "app/QtMessages.h"
#include "app/MainWindow.h"
#include "common/Formats.h"
#include "common/LightStringList.h"
#include "common/QtTexts.h"
#include "common/Messages.h"
#include "common/ProgramFolder.h"
#include "common/SingleInstance.h"
#include "components/WindowPlacement.h"
#include "print/render/StyleFonts.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QFont>
#include <QLockFile>
#include <QTextStream>
#include <QToolTip>

// Runs in stages: options first, so that --paths works while another copy is open, then the
// message layer, the lock, the look and last the window.
int main(int argc, char** argv)
{
    LetWritesFailOnSizeLimit();
    GuardedApplication app(argc, argv);
    InstallJapaneseQtTexts(app);
    LetEnterPressFocusedButtons(app);
    // --version prints this name and version, so both are set before the options are processed.
    QApplication::setApplicationName(QStringLiteral("zenicho5"));
    QApplication::setApplicationVersion(QStringLiteral(ZENICHO_VERSION));
    QCommandLineParser options;
    options.setApplicationDescription(QStringLiteral("金銭出納帳"));
    options.addHelpOption();
    options.addVersionOption();
    const QCommandLineOption showPaths(QStringLiteral("paths"), QStringLiteral("使用するフォルダーと金種計算のプログラムを表示して終了します"));
    options.addOption(showPaths);
    options.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("開く年度ファイル (.exv, .clv)"), QStringLiteral("[FILE]"));
    // process() ends the program itself on --help, --version or an unknown option; nothing below
    // runs then.
    options.process(app);

    AppEnvironment env;
    env.workFolder = DefaultWorkFolder();
    env.programFolder = ProgramFolder();
    env.executableFolder = QCoreApplication::applicationDirPath();
    if (options.isSet(showPaths)) {
        // What the window will use, for support and for the install test; no window, no lock.
        const QString calculator = env.calculatorProgram();
        QTextStream out(stdout);
        out << "プログラムフォルダー: " << env.programFolder << '\n'
            << "作業フォルダー: " << env.workFolder << '\n'
            << "金種計算: " << (calculator.isEmpty() ? QStringLiteral("見つかりません") : calculator) << '\n';
        return 0;
    }

    SetProgramFormats();
    PrepareStyleFonts();
    // Handed over by address. It is declared before the window and so destroyed after it, which
    // keeps the address valid as long as the window exists.
    QtMessages messages(ProgramFolder());
    InstallMessageLayer(&messages);

    // A second copy ends after its message; the first one is not disturbed.
    const std::unique_ptr<QLockFile> lock = TryLockSingleInstance(QStringLiteral("zenicho5"));
    // Null means the lock was not obtained. Otherwise the pointer holds it until main returns,
    // which covers the whole event loop.
    if (!lock) {
        PlainMessage(QStringLiteral("Morivel5プログラムはすでに起動しています。"));
        return 0;
    }

    QApplication::setApplicationDisplayName(ZenichoTitle);
    SetApplicationTitle(ZenichoTitle);
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    // Pixels, not points: the text height does not follow the screen's DPI setting.
    font.setPixelSize(13);
    QApplication::setFont(font);
    // QApplication takes ownership of the style, so it is not deleted here.
    QApplication::setStyle(new ProgramStyle);
    QPalette tips = QToolTip::palette();
    tips.setColor(QPalette::ToolTipBase, QColor(0, 255, 0));
    QToolTip::setPalette(tips);

    // Further file arguments are ignored. A relative path is resolved against the current folder:
    // cash.exv given in /data becomes /data/cash.exv.
    if (!options.positionalArguments().isEmpty())
        env.startFile = QFileInfo(options.positionalArguments().constFirst()).absoluteFilePath();
    MainWindow window(env);
    window.show();
    return app.exec();
}
