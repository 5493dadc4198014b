// The tax return's statement of the main window ("決算書集計"), its category mapping ("決算書の科目対応")
// and its CSV export. The mapping and the typed-in figures are files of the work folder.
#include "app/MainWindow.h"

#include "common/Errors.h"
#include "common/Messages.h"
#include "common/WorkPaths.h"
#include "print/logic/PrintSettings.h"
#include "print/logic/ReportSources.h"
#include "summary/logic/CsvExport.h"
#include "summary/logic/TaxStatement.h"
#include "summary/widgets/TaxMappingDialog.h"
#include "summary/widgets/TaxStatementDialog.h"

#include <QComboBox>
#include <QDir>
#include <QListWidget>

namespace {

// The categories the mapping lists: the master's, then those the year uses that the master lacks.
QStringList MappedCategories(const QListWidget* master, const TaxStatement& year)
{
    QStringList categories;
    for (int i = 0; i < master->count(); ++i)
        categories << master->item(i)->text();
    for (const TaxCategory& c : year.categories)
        if (!categories.contains(c.name))
            categories << c.name;
    return categories;
}

} // namespace

// A mapping file that cannot be read is reported and left alone: the statement then shows the shipped
// table, and saving from the dialog replaces the file only when the user says so.
TaxMapping MainWindow::readTaxMapping(bool* unreadable)
{
    if (unreadable)
        *unreadable = false;
    try {
        return ReadTaxMapping(WorkPaths::TaxMappingFile(m_env.workFolder));
    } catch (const AppError& e) {
        InfoMessage(QStringLiteral("確認してください。"), e.message());
        if (unreadable)
            *unreadable = true;
        return DefaultTaxMapping();
    }
}

bool MainWindow::editTaxMapping()
{
    bool unreadable = false;
    const TaxMapping current = readTaxMapping(&unreadable);
    const TaxStatement year = BuildTaxStatement(ld, current, {});
    QHash<QString, TaxSide> sides;
    for (const TaxCategory& c : year.categories)
        if (c.yearSide)
            sides.insert(c.name, *c.yearSide);
    TaxMappingDialog dialog(this);
    dialog.setCategories(MappedCategories(m_categories, year), sides);
    dialog.setMapping(current);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QString path = WorkPaths::TaxMappingFile(m_env.workFolder);
    // A file we could not read may be the user's table with one bad line: replacing it is theirs to decide.
    if (unreadable
        && TaskMessage(ApplicationTitle(), QStringLiteral("読めなかった科目対応のファイルを置き換えますか？"), IconQuestion,
                       BtnYes | BtnNo,
                       QStringLiteral("%1\r\nいいえを選ぶと、ファイルはそのまま残り、この対応は保存されません。").arg(path))
               != mrYes)
        return false;
    QDir().mkpath(WorkPaths::ConfigFolder(m_env.workFolder));
    WriteTaxMapping(path, dialog.mapping());
    return true;
}

void MainWindow::openTaxStatement()
{
    TaxStatementDialog dialog(ld, this);
    const QString inputsFile = WorkPaths::TaxInputsFile(m_env.workFolder, ld.fiscalYear);
    TaxInputs inputs;
    try {
        QStringList problems;
        inputs = ReadTaxInputs(inputsFile, problems);
        for (const QString& problem : problems)
            InfoMessage(QStringLiteral("確認してください。"), problem);
    } catch (const AppError& e) {
        InfoMessage(QStringLiteral("確認してください。"), e.message());
    }
    dialog.refillBooks();
    dialog.setMapping(readTaxMapping());
    dialog.setInputs(inputs);
    dialog.rebuild();
    dialog.onInputsChanged = [this, inputsFile](const TaxInputs& typed) {
        RunCommand([&] {
            QDir().mkpath(WorkPaths::ConfigFolder(m_env.workFolder));
            WriteTaxInputs(inputsFile, typed);
        });
    };
    dialog.onMappingRequested = [this, &dialog] {
        RunCommand([&] {
            if (editTaxMapping()) {
                dialog.setMapping(readTaxMapping());
                dialog.rebuild();
            }
        });
    };
    dialog.onCsvRequested = [this, &dialog] {
        RunCommand([&] { exportTaxStatementCsv(dialog.statement()); });
    };
    // The print page and its preview are the window's: the statement makes way for them.
    dialog.onPrintRequested = [this, &dialog] {
        const PrintEnvironment env{m_env.today(), settings.companyName, settings.negativeRed};
        const QString heading = QStringLiteral("%1年度　%2").arg(ld.fiscalYear).arg(dialog.bookChoice()->currentText());
        m_taxStatementToPrint = std::make_shared<const TablePageData>(TaxStatementSource(dialog.statement(), heading, env));
        dialog.accept();
    };
    m_taxStatementToPrint.reset();
    m_taxStatement = &dialog;
    const int result = dialog.exec();
    m_taxStatement = nullptr;
    if (result == QDialog::Accepted && m_taxStatementToPrint)
        RunCommand([this] { OpenReport(TaxReport); });
}

void MainWindow::exportTaxStatementCsv(const TaxStatement& statement)
{
    FileChoice choice;
    choice.filter = QStringLiteral("CSVファイル (*.csv)");
    choice.defaultSuffix = QStringLiteral("csv");
    choice.confirmOverwrite = true;
    choice.directory = QDir(DialogFolder()).filePath(QStringLiteral("決算書_%1.csv").arg(ld.fiscalYear));
    const QString path = ChooseSaveFile(choice);
    if (path.isEmpty())
        return;
    WriteCsvFile(path, TaxStatementCsvLines(statement));
    InfoMessage(QStringLiteral("確認"), QStringLiteral("CSVファイルへ出力しました。"));
}
