// The settings and help commands of the main window.
#include "app/ConfigLogic.h"
#include "app/MainWindow.h"
#include "app/SettingsDialog.h"
#include "common/Errors.h"
#include "common/Messages.h"
#include "common/WorkPaths.h"
#include "ledger/History.h"
#include "ledger/Recalc.h"
#include "views/widgets/ListingGrid.h"

#include <QDesktopServices>
#include <QTabBar>
#include <QUrl>

namespace {

QUrl OfflineManual(const AppEnvironment& env)
{
    return QUrl::fromLocalFile(env.programFolder + QStringLiteral("/help/zenicho/index.html"));
}

} // namespace

void MainWindow::openSettings()
{
    if (!vs.categoryKey.isEmpty()) {
        InfoMessage(QStringLiteral("確認"), QStringLiteral("科目検索指定時は環境設定の変更はできません"));
        return;
    }
    {
        SettingsDialog dialog(ld, WorkPaths::SettingsFile(m_env.workFolder), this);
        dialog.exec();
    }

    // Applied or not, the window follows what the year and the settings file now say.
    RenameMainBookByMode(ld);
    readStartupFiles(false);
    try {
        ReadDisplayLayout(WorkPaths::DisplayLayout(m_env.workFolder), display);
    } catch (const AppError& e) {
        ShowError(e);
    }
    ApplyDisplayLayout();
    RetagLines(ld);
    LoadCategoryLists();
    view.switchBook(BookSwitch::Main);
    // Selecting the tab's month recalculates the main book and relists.
    selectMonthTab(m_monthTabs->currentIndex());
    ShowLedgerPages();
    recordChange(HistoryOp::Settings);
}

void MainWindow::openOnlineHelp()
{
    const QString address = OnlineHelpAddress(WorkPaths::SettingsFile(m_env.workFolder));
    QDesktopServices::openUrl(address.isEmpty() ? OfflineManual(m_env) : QUrl(address));
}

// No compiled help on this platform: the offline manual stands in for it.
void MainWindow::openOfflineManual() { QDesktopServices::openUrl(OfflineManual(m_env)); }
