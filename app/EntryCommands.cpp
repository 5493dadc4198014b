// The entry commands of the main window: the entry dialog for a new or a changed entry, moving a row,
// the first and last row, and the category dialog for the master and the category search.
#include "app/MainWindow.h"

#include "common/Errors.h"
#include "common/Messages.h"
#include "common/WorkPaths.h"
#include "ledger/History.h"
#include "views/logic/EntryChecks.h"
#include "views/logic/Masters.h"
#include "views/widgets/CategoryDialogs.h"
#include "views/widgets/EntryDialog.h"
#include "views/widgets/ListingGrid.h"

#include <QAction>
#include <QHeaderView>

namespace {

void Show(const std::optional<Notice>& notice)
{
    if (notice)
        InfoMessage(notice->heading, notice->text);
}

} // namespace

// Creates the single entry dialog that openEntryDialog and editSelectedEntry reuse, so it has to
// run before either of them.
void MainWindow::ConnectEntries()
{
    m_entryDialog = new EntryDialog(ld, &sdayLIST, this);
    m_entryDialog->setWorkFolder(m_env.workFolder);
    m_entryDialog->setToday(m_env.today());
    m_entryDialog->onStored = [this](const StoreResult& result, const QDate& date) {
        // The view learns the stored month and date before the listing is rebuilt, so the rebuild
        // already works from them. One callback serves new and changed entries; the dialog's mode
        // decides which history operation is recorded.
        view.entryStored(result.month, date);
        rebuildListing();
        recordChange(m_entryDialog->editMode() ? HistoryOp::Edit : HistoryOp::Input);
    };
    m_entryDialog->onDeleted = [this] {
        rebuildListing();
        recordChange(HistoryOp::Delete);
    };

    connect(m_grid, &ListingGrid::rowDoubleClicked, this, [this] { RunCommand([this] { editSelectedEntry(); }); });
    // With this policy Qt builds the right-click menu from the grid's own actions, in the order
    // they are added below.
    m_grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_grid->addAction(action(QStringLiteral("N39")));
    m_grid->addAction(action(QStringLiteral("N38")));
}

// The check comes before the search is reset, so a refusal leaves the current search standing. The
// date and book are read from the view state after the reset.
void MainWindow::openEntryDialog()
{
    if (const std::optional<Notice> refusal = CheckDataInput(ld, vs)) {
        Show(refusal);
        return;
    }
    ResetSearch(SearchReset::Everything);
    m_entryDialog->openNew(vs.calendarDate, vs.bookKind, vs.bookName);
}

// CheckEdit turns the grid row into the entry line, and the dialog is given that line, not the
// row.
void MainWindow::editSelectedEntry()
{
    const EditCheck check = CheckEdit(ld, vs, m_listing, m_grid->currentGridRow());
    if (check.refusal) {
        Show(check.refusal);
        return;
    }
    m_entryDialog->openEdit(check.line);
}

// Two steps can refuse: finding the pair of lines for the row, and the move itself. The listing
// and the history are touched only after both succeed.
void MainWindow::moveOneRowDown()
{
    const int gridRow = m_grid->currentGridRow();
    const MoveCheck check = CheckMoveDown(ld, m_listing, gridRow);
    if (check.refusal) {
        Show(check.refusal);
        return;
    }
    if (const std::optional<Notice> refusal = MoveLineDown(ld, check.a, check.b, vs.bookKind, vs.bookName)) {
        Show(refusal);
        return;
    }
    rebuildListing();
    recordChange(HistoryOp::Move);
    // The selection follows the moved entry, so that it can be moved on.
    m_grid->selectGridRow(gridRow + 1);
}

void MainWindow::selectFirstRow()
{
    m_grid->selectGridRow(1);
}

void MainWindow::selectLastRow()
{
    m_grid->selectGridRow(LastRowTarget(m_listing, m_grid->gridRowCount()));
}

// The category lists are reloaded however the dialog was left.
void MainWindow::editCategoryMaster()
{
    CategoryDialog dialog(CategoryDialogMode::Master, WorkPaths::CategoryMaster(m_env.workFolder, ld.mode() == BookMode::Cash),
                       ld.bookTitle, this);
    dialog.setGridLook(m_grid->font(), m_grid->verticalHeader()->defaultSectionSize());
    dialog.exec();
    LoadCategoryLists();
}

void MainWindow::searchCategoryFromDialog()
{
    CategoryDialog dialog(CategoryDialogMode::Search, WorkPaths::CategoryMaster(m_env.workFolder, ld.mode() == BookMode::Cash),
                       ld.bookTitle, this);
    dialog.setGridLook(m_grid->font(), m_grid->verticalHeader()->defaultSectionSize());
    dialog.exec();
    // A chosen key starts the category search, and cancelling turns the date filter off. If
    // neither applies, the view state stays as it is, but the listing is still rebuilt.
    if (dialog.keyChosen())
        view.setSearchKey(SearchKey::Category, dialog.chosenKey());
    else if (dialog.cancelled())
        view.setDateFilter(false);
    rebuildListing();
}
