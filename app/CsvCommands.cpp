// The CSV export commands of the main window: the listed book, and the result of the detailed search.
#include "app/MainWindow.h"

#include "common/Messages.h"
#include "summary/logic/CsvExport.h"
#include "summary/widgets/CsvOptionsDialog.h"

#include <QDir>
#include <QListWidget>

void MainWindow::exportCsv()
{
    RunCommand([this] {
        // The book and the year name the file the dialog offers.
        exportCsvLines(QStringLiteral("%1_%2.csv").arg(vs.bookName).arg(ld.fiscalYear),
                       [this](const CsvOptions& options, const QHash<QString, QString>& codes) {
                           return CsvExportLines(ld, vs, options, codes);
                       });
    });
}

void MainWindow::exportCsvLines(
    const QString& fileName, const std::function<LightStringList(const CsvOptions&, const QHash<QString, QString>&)>& lines)
{
    QStringList master;
    for (int i = 0; i < m_categories->count(); ++i)
        master << m_categories->item(i)->text();
    // Made for one use: every export starts from the dialog's own choices.
    CsvOptionsDialog dialog(this);
    dialog.setWorkFolder(env().workFolder);
    dialog.setMasterList(master);
    dialog.exec();
    if (dialog.tag() != 1)
        return;

    FileChoice choice;
    choice.filter = QStringLiteral("CSVファイル (*.csv)");
    choice.defaultSuffix = QStringLiteral("csv");
    choice.confirmOverwrite = true;
    choice.directory = QDir(DialogFolder()).filePath(fileName);
    const QString path = ChooseSaveFile(choice);
    if (path.isEmpty())
        return;
    WriteCsvFile(path, lines(dialog.options(), dialog.codeTable().Lookup()));
    InfoMessage(QStringLiteral("確認"), QStringLiteral("CSVファイルへ出力しました。"));
}
