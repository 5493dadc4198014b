// The detailed search of the main window: the dialog, editing a found entry, its CSV export.
#include "app/MainWindow.h"

#include "common/Messages.h"
#include "common/WorkPaths.h"
#include "print/logic/PrintSettings.h"
#include "summary/logic/CsvExport.h"
#include "views/logic/EntryChecks.h"
#include "views/logic/Masters.h"
#include "views/widgets/EntryDialog.h"
#include "views/widgets/SearchDialog.h"

void MainWindow::openSearchDialog()
{
    if (!m_searchDialog) {
        m_searchDialog = new SearchDialog(ld, this);
        m_searchDialog->onEditRequested = [this](const SearchRow& row) { RunCommand([this, row] { editFoundEntry(row); }); };
        // The print page and its preview are the window's: the dialog makes way for them.
        m_searchDialog->onPrintRequested = [this] {
            m_searchDialog->accept();
            RunCommand([this] { OpenReport(SearchReport); });
        };
        m_searchDialog->onCsvRequested = [this] {
            RunCommand([this] {
                exportCsvLines(QStringLiteral("詳細検索_%1.csv").arg(ld.fiscalYear),
                               [this](const CsvOptions& options, const QHash<QString, QString>& codes) {
                                   return CsvSearchLines(ld, m_searchDialog->result(), options, codes);
                               });
            });
        };
    }
    QStringList categories = LoadCategoryItems(WorkPaths::CategoryMaster(m_env.workFolder, ld.mode() == BookMode::Cash));
    // Transfers show the other book's kind as their category.
    categories << BookKind::Main << BookKind::Petty << BookKind::Bank;
    m_searchDialog->setCategories(categories);
    m_searchDialog->refillBooks();
    m_searchDialog->exec();
}

void MainWindow::editFoundEntry(const SearchRow& row)
{
    const EditCheck check = CheckEditLine(ld, row.lineIndex, row.bookKind, row.bookName);
    if (check.refusal) {
        InfoMessage(check.refusal->heading, check.refusal->text);
        return;
    }
    m_entryDialog->openEdit(check.line);
}
