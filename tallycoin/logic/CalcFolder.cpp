/*
 * Keeps the calculator's data folder in order and hands a filled count sheet to the print runner
 * through files. WriteCountSheet writes the conf file, then reads the template, fills it and
 * stores the page under "print_data"; ReadPrintConf and FilledSheetOf go the other way, from the
 * conf file back to that page. The path helpers in CalcPaths are shared by both directions.
 * RestoreMissingTemplate runs at start-up and again before each print, so a template deleted in
 * between is put back first.
 */
#include "tallycoin/logic/CalcFolder.h"

#include "common/ConfFile.h"
#include "common/Errors.h"
#include "common/Formats.h"
#include "common/LightStringList.h"

#include <QDir>
#include <QFileInfo>
#include <exception>

namespace CalcPaths {

QString DataFolder() { return CommonDataPath(QStringLiteral("\\Velor\\Morivel5")); }
QString TempFolder(const QString& dataFolder) { return dataFolder + QStringLiteral("/temp"); }
QString PrintDataFolder(const QString& dataFolder) { return dataFolder + QStringLiteral("/print_data"); }
QString StyleFolder(const QString& dataFolder) { return dataFolder + QStringLiteral("/style"); }
QString Template(const QString& dataFolder) { return StyleFolder(dataFolder) + u'/' + SheetFileName; }
QString PrintConf(const QString& dataFolder) { return TempFolder(dataFolder) + QStringLiteral("/Print.conf"); }
// Shares its file name with Template. FilledSheetOf relies on this: it takes only the name out of
// "[STYLE_FILE]" and must arrive at this same path.
QString FilledSheet(const QString& dataFolder) { return PrintDataFolder(dataFolder) + u'/' + SheetFileName; }
QString ShippedTemplate(const QString& programFolder) { return programFolder + QStringLiteral("/style/") + SheetFileName; }
QString PrintRunner(const QString& executableFolder) { return executableFolder + QStringLiteral("/sheetrun"); }

} // namespace CalcPaths

namespace {

// The cause in the user's words: the system's own error texts are English.
QString TemplateReadCause(const QString& path, const QString& programFolder)
{
    const QFileInfo info(path);
    // exists() follows links, so a dangling link counts as not existing. It has to be tested
    // first, or the next check would report it as a plain missing file.
    if (info.isSymLink() && !info.exists())
        return QStringLiteral("リンク先のファイルがありません。");
    if (!info.exists())
        return QStringLiteral("ファイルがなく、プログラムフォルダーの「%1」から戻すこともできませんでした。")
            .arg(CalcPaths::ShippedTemplate(programFolder));
    if (!info.isFile())
        return QStringLiteral("通常のファイルではありません。");
    if (!info.isReadable())
        return QStringLiteral("読み取りが許可されていません。");
    return QStringLiteral("読み込み中にエラーが起きました。");
}

} // namespace

void RestoreMissingTemplate(const QString& dataFolder, const QString& programFolder)
{
    const QString target = CalcPaths::Template(dataFolder);
    const QFileInfo existing(target);
    // A link the user made stays, even one that leads nowhere.
    if (existing.exists() || existing.isSymLink())
        return;
    const QString shipped = CalcPaths::ShippedTemplate(programFolder);
    // mkpath also succeeds when the folder is already there, so it stops the copy only when
    // "style" cannot be made.
    if (!QFileInfo(shipped).isFile() || !QDir().mkpath(CalcPaths::StyleFolder(dataFolder)))
        return;
    try {
        // Byte for byte: the template keeps its own encoding.
        WriteFileAtomically(target, ReadWholeFile(shipped));
    } catch (const std::exception&) {
        // The print then names the template as missing.
    }
}

bool PrepareCalcDataFolder(const QString& dataFolder, const QString& programFolder)
{
    // Must be asked before anything is created: RestoreMissingTemplate makes "style" with its
    // parents, after which the data folder would exist on a first start too.
    const bool firstStart = !QFileInfo::exists(dataFolder);
    if (firstStart)
        QDir().mkpath(dataFolder);
    RestoreMissingTemplate(dataFolder, programFolder);
    return firstStart;
}

QStringList PrintConfLines(const QString& templatePath, const QString& programFolder)
{
    return {
        QStringLiteral("[Version]=2.00"),
        QStringLiteral("[Application_Title]=") + CalculatorTitle,
        QStringLiteral("[DATA_Title]=金種計算印刷"),
        QStringLiteral("[STYLE_FILE]=") + templatePath,
        QStringLiteral("[Icon_File]=") + programFolder + QStringLiteral("/Application.ico"),
        QStringLiteral("[File_Mask]=wkd"),
    };
}

void WriteCountSheet(const QString& dataFolder, const QString& programFolder, const SheetFigures& figures,
                     const QDate& today)
{
    const QDir data(dataFolder);
    // mkdir makes one level only, so the data folder itself must exist by now. Its result is false
    // for a folder already there as well, and is therefore not looked at.
    data.mkdir(QStringLiteral("temp"));
    data.mkdir(QStringLiteral("print_data"));

    const QString templatePath = CalcPaths::Template(dataFolder);
    RestoreMissingTemplate(dataFolder, programFolder);
    LightStringList conf;
    conf.Assign(PrintConfLines(templatePath, programFolder));
    conf.SaveToFile(CalcPaths::PrintConf(dataFolder));

    // Only the read stands inside the try. Errors from writing the conf file or the filled page
    // reach the caller with their own text.
    TextLines sheet;
    try {
        sheet = ReadTextLines(templatePath);
    } catch (const IoError&) {
        throw IoError(QStringLiteral("印刷のスタイルファイル「%1」を開けません。\r\n%2")
                          .arg(templatePath, TemplateReadCause(templatePath, programFolder)));
    }
    // Only the lines are exchanged; what else the read put into `sheet` goes along unchanged to
    // the write.
    sheet.lines = FillCountSheet(sheet.lines, figures, today);
    WriteTextLines(CalcPaths::FilledSheet(dataFolder), sheet);
}

std::optional<PrintConf> ReadPrintConf(const QString& path, QString& problem)
{
    if (!QFileInfo(path).isFile()) {
        problem = QStringLiteral("印刷の受け渡しファイル「%1」がありません。").arg(path);
        return std::nullopt;
    }
    PrintConf conf;
    bool haveStyle = false;
    try {
        // Keys not listed here are passed over, and a key reported twice keeps its last value.
        ReadConfFile(path, [&](QStringView key, QStringView value) {
            if (key == u"[Version]")
                conf.version = value.toString();
            else if (key == u"[Application_Title]")
                conf.applicationTitle = value.toString();
            else if (key == u"[DATA_Title]")
                conf.dataTitle = value.toString();
            else if (key == u"[STYLE_FILE]") {
                conf.styleFile = value.toString();
                haveStyle = true;
            } else if (key == u"[Icon_File]")
                conf.iconFile = value.toString();
            else if (key == u"[File_Mask]")
                conf.fileMask = value.toString();
        });
    } catch (const AppError& e) {
        problem = e.message();
        return std::nullopt;
    }
    // The name is tested, not the whole value: "/data/style/" has an empty fileName(), and
    // FilledSheetOf would turn it into the bare "print_data" folder.
    if (!haveStyle || QFileInfo(conf.styleFile).fileName().isEmpty()) {
        problem = QStringLiteral("印刷の受け渡しファイル「%1」に [STYLE_FILE] のスタイルファイル名がありません。").arg(path);
        return std::nullopt;
    }
    return conf;
}

QString FilledSheetOf(const QString& dataFolder, const PrintConf& conf)
{
    // The folder part of "[STYLE_FILE]" points at the unfilled template and is dropped:
    // "/d/style/a.sle" becomes "/d/print_data/a.sle" for the data folder "/d".
    return CalcPaths::PrintDataFolder(dataFolder) + u'/' + QFileInfo(conf.styleFile).fileName();
}
