// The entry commands of the main window: the entry dialog for a new or a changed entry, moving a row,
// the first and last row, and the category dialog for the master and the category search.
#include "app/Uledvue.h"

#include "common/Errors.h"
#include "common/Messages.h"
#include "common/WorkPaths.h"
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

void Tfledvue::ConnectEntries()
{
    m_datain = new Tfdatain(ld, &sdayLIST, this);
    m_datain->setWorkFolder(m_env.workFolder);
    m_datain->setToday(m_env.today());
    m_datain->onStored = [this](const StoreResult& result, const QDate& date) {
        view.entryStored(result.month, date);
        rebuildListing();
    };
    m_datain->onDeleted = [this] { rebuildListing(); };

    connect(m_grid, &ListingGrid::rowDoubleClicked, this, [this] { RunCommand([this] { dataeditExecute(); }); });
    m_grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_grid->addAction(action(QStringLiteral("N39")));
    m_grid->addAction(action(QStringLiteral("N38")));
}

void Tfledvue::datainputExecute()
{
    if (const std::optional<Notice> refusal = CheckDataInput(ld, vs)) {
        Show(refusal);
        return;
    }
    ResetSearch(SearchReset::Everything);
    m_datain->openNew(vs.calendarDate, vs.noteKind, vs.noteName);
}

void Tfledvue::dataeditExecute()
{
    const EditCheck check = CheckEdit(ld, vs, m_listing, m_grid->currentGridRow());
    if (check.refusal) {
        Show(check.refusal);
        return;
    }
    m_datain->openEdit(check.line);
}

void Tfledvue::moveOneRowDown()
{
    const int gridRow = m_grid->currentGridRow();
    const MoveCheck check = CheckMoveDown(ld, m_listing, gridRow);
    if (check.refusal) {
        Show(check.refusal);
        return;
    }
    if (const std::optional<Notice> refusal = MoveLineDown(ld, check.a, check.b, vs.noteKind, vs.noteName)) {
        Show(refusal);
        return;
    }
    rebuildListing();
    // The selection follows the moved entry, so that it can be moved on.
    m_grid->selectGridRow(gridRow + 1);
}

void Tfledvue::moveTopExecute()
{
    m_grid->selectGridRow(1);
}

void Tfledvue::MoveDownExecute()
{
    m_grid->selectGridRow(LastRowTarget(m_listing, m_grid->gridRowCount()));
}

void Tfledvue::masterKamokuExecute()
{
    TFkamokureg dialog(CategoryDialogMode::Master, WorkPaths::CategoryMaster(m_env.workFolder, ld.mode() == BookMode::Cash),
                       ld.bookTitle, this);
    dialog.setGridLook(m_grid->font(), m_grid->verticalHeader()->defaultSectionSize());
    dialog.exec();
    LoadCategoryLists();
}

void Tfledvue::searchKamokuExecute()
{
    TFkamokureg dialog(CategoryDialogMode::Search, WorkPaths::CategoryMaster(m_env.workFolder, ld.mode() == BookMode::Cash),
                       ld.bookTitle, this);
    dialog.setGridLook(m_grid->font(), m_grid->verticalHeader()->defaultSectionSize());
    dialog.exec();
    if (dialog.keyChosen())
        view.setSearchKey(SearchKey::Kamoku, dialog.chosenKey());
    else if (dialog.cancelled())
        view.setDateFilter(false);
    rebuildListing();
}
