// The file commands of the main window: open, save, save as, backups, new and next year, and the two
// recalculation commands.
#include "app/MainWindow.h"

#include "common/Errors.h"
#include "common/Messages.h"
#include "common/WorkPaths.h"
#include "common/WriterGuard.h"
#include "ledger/History.h"
#include "ledger/NewYear.h"
#include "ledger/Recalc.h"
#include "ledger/YearFile.h"
#include "summary/widgets/GraphPage.h"
#include "views/widgets/BookGrids.h"
#include "views/widgets/ListingGrid.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSysInfo>

namespace {

const QString ChangedQuestion = QStringLiteral("データが変更されています。現在の状態を保存しますか？");
const QString ReadOnlyQuestion = QStringLiteral("読み取り専用で開きますか？（上書き保存はできません。別名で保存はできます）");
const QString ReadOnlySaveRefusal =
    QStringLiteral("\r\nこのファイルは読み取り専用で開いています。「名前を付けて保存」で別のファイルに保存して下さい。");
const QString ChangedOnDiskQuestion =
    QStringLiteral("\r\nこのファイルは開いた後に別のプログラムで変更されています。上書きすると、その変更は失われます。");

// Two names of one file: the same absolute path.
bool SameFile(const QString& a, const QString& b)
{
    return !a.isEmpty() && !b.isEmpty() && QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}
const QString DiscardDetail = QStringLiteral("編集中のデ－タは破棄されます。");

FileChoice SaveChoice(const QString& filter, const QString& folder)
{
    FileChoice choice;
    choice.filter = filter;
    choice.directory = folder;
    choice.defaultSuffix = QStringLiteral("exv");
    choice.confirmOverwrite = true;
    return choice;
}

FileChoice YearSaveChoice(const QString& folder) { return SaveChoice(QStringLiteral("Morivel5-Zenicho-ファイル (*.exv)"), folder); }

} // namespace

MainWindow::SaveOutcome MainWindow::SaveCurrent()
{
    if (saveTarget.isEmpty()) {
        const QString path = ChooseSaveFile(YearSaveChoice(DialogFolder()));
        if (path.isEmpty())
            return SaveOutcome::Cancelled;
        saveTarget = path;
    }
    return SaveTo(saveTarget) ? SaveOutcome::Saved : SaveOutcome::Failed;
}

QString MainWindow::DialogFolder() const
{
    const QString file = ld.currentFile.isEmpty() ? saveTarget : ld.currentFile;
    if (!file.isEmpty() && QFileInfo(file).absoluteDir().exists())
        return QFileInfo(file).absolutePath();
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

bool MainWindow::SaveTo(const QString& path)
{
    return WriteYear(path, [&](const QString& target, const SaveContext& ctx) {
        SaveContext withHistory = ctx;
        const HistoryAuthor author{ctx.now, LoginName(), QSysInfo::machineHostName()};
        withHistory.history = m_history.get();
        withHistory.author = &author;
        return SaveYearFile(ld, target, backups, withHistory);
    });
}

bool MainWindow::HoldsLockOf(const QString& path) const
{
    return m_yearLock && m_yearLock->file() == QFileInfo(path).absoluteFilePath();
}

bool MainWindow::WriteYear(QString path, const std::function<SaveResult(const QString&, const SaveContext&)>& save)
{
    std::unique_ptr<WriterLock> lock;
    for (;;) {
        if (SameFile(path, m_readOnlyFile)) {
            InfoMessage(QStringLiteral("確認"), QDir::toNativeSeparators(path) + ReadOnlySaveRefusal);
            return false;
        }
        if (!HoldsLockOf(path)) {
            WriterLock::Attempt attempt = WriterLock::tryTake(path);
            if (attempt.outcome == WriterLock::Outcome::Held) {
                InfoMessage(QStringLiteral("確認"), LockHeldMessage(path, attempt.holder));
                return false;
            }
            if (attempt.outcome == WriterLock::Outcome::Failed) {
                ErrorMessage(LockFailedMessage(path, attempt.problem));
                return false;
            }
            lock = std::move(attempt.lock);
        }
        if (!SameFile(path, m_diskFile) || FileFingerprint::of(path) == m_diskFingerprint)
            break;
        const int answer = AskThreeWay(QDir::toNativeSeparators(path) + ChangedOnDiskQuestion, QStringLiteral("上書き"),
                                       QStringLiteral("別名で保存"), QStringLiteral("キャンセル"));
        if (answer == mrYes)
            break;
        if (answer != mrNo)
            return false;
        const QString other = ChooseSaveFile(YearSaveChoice(DialogFolder()));
        if (other.isEmpty())
            return false;
        lock.reset();
        path = other;
    }
    if (!RunSave(path, [&](const SaveContext& ctx) { return save(path, ctx); }))
        return false;
    RememberYearFile(path, std::move(lock), false);
    showViewState();
    return true;
}

bool MainWindow::ClaimYearFile(const QString& path, std::unique_ptr<WriterLock>& lock, bool& readOnly)
{
    readOnly = false;
    // A missing file is reported by the load; no lock is left for it.
    if (!QFileInfo(path).isFile() || HoldsLockOf(path))
        return true;
    WriterLock::Attempt attempt = WriterLock::tryTake(path);
    if (attempt.outcome != WriterLock::Outcome::Held) {
        lock = std::move(attempt.lock);
        return true;
    }
    const QString facts = LockHeldMessage(path, attempt.holder);
    if (attempt.holderOnThisHost) {
        if (TaskMessage(ApplicationTitle(), ReadOnlyQuestion, IconQuestion, BtnYes | BtnNo, facts) != mrYes)
            return false;
        readOnly = true;
        return true;
    }
    // A lock from another computer may be left by one that crashed: only the user can tell.
    const int answer = AskThreeWay(facts + QStringLiteral("\r\n\r\n") + ReadOnlyQuestion, QStringLiteral("読み取り専用で開く"),
                                   QStringLiteral("ロックを解除して開く"), QStringLiteral("キャンセル"));
    if (answer == mrYes) {
        readOnly = true;
        return true;
    }
    if (answer != mrNo)
        return false;
    attempt = WriterLock::tryTake(path, true);
    if (attempt.outcome == WriterLock::Outcome::Held) {
        InfoMessage(QStringLiteral("確認"), LockHeldMessage(path, attempt.holder));
        return false;
    }
    lock = std::move(attempt.lock);
    return true;
}

void MainWindow::RememberYearFile(const QString& path, std::unique_ptr<WriterLock> lock, bool readOnly)
{
    if (lock)
        m_yearLock = std::move(lock);
    else if (!HoldsLockOf(path))
        m_yearLock.reset();
    m_readOnlyFile = readOnly ? QFileInfo(path).absoluteFilePath() : QString();
    m_diskFile = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
    m_diskFingerprint = path.isEmpty() ? FileFingerprint() : FileFingerprint::of(path);
}

bool MainWindow::RunSave(const QString& path, const std::function<SaveResult(const SaveContext&)>& save)
{
    SaveResult result;
    try {
        SaveContext ctx;
        ctx.now = m_env.now();
        result = save(ctx);
    } catch (const AppError& e) {
        ShowError(e);
        return false;
    }
    view.clearStatusMonth();
    saveTarget = path;
    showViewState();
    UpdateBackupMenu();
    InfoMessages(result.notices);
    InfoMessage(QStringLiteral("確認"), result.message);
    return true;
}

bool MainWindow::LoadFile(const QString& path, bool claim)
{
    // The file is claimed before it is read, so that no other writer changes it in between.
    std::unique_ptr<WriterLock> lock;
    bool openReadOnly = false;
    if (claim && !ClaimYearFile(path, lock, openReadOnly))
        return false;
    LoadResult result;
    try {
        LoadContext ctx;
        ctx.today = m_env.today();
        ctx.programFolder = m_env.programFolder;
        ctx.settingsFile = WorkPaths::SettingsFile(m_env.workFolder);
        ctx.rememberFileDir = settings.startOption == 1;
        result = LoadYearFile(ld, path, ctx);
    } catch (const AppError& e) {
        ShowError(e);
        return false;
    }
    InfoMessages(result.notices);
    if (!result.loaded)
        return false;

    if (claim) {
        RememberYearFile(path, std::move(lock), openReadOnly);
        startHistory(path);
    }
    saveTarget = result.saveTarget;
    // A year cleaned as it was read differs from its file until it is saved.
    const int modified = ld.modified;
    ShowOpenedYear();
    ld.modified = modified;
    showViewState();
    return true;
}

void MainWindow::ShowOpenedYear()
{
    m_bookBalanceGrid->clearRows();
    LoadCategoryLists();
    RebuildMonthTabs();
    view.openYear(m_env.today());
    m_graph->resetGraph(m_env.today().year());
    rebuildListing();
    ShowLedgerPages();
}

void MainWindow::StartNewYear(BookMode bookMode)
{
    const QDate today = m_env.today();
    try {
        NewYear(ld, bookMode, today);
    } catch (const AppError& e) {
        ShowError(e);
        return;
    }
    saveTarget.clear();
    RememberYearFile({}, nullptr, false);
    startHistory({});
    ShowOpenedYear();
    view.showCalendarDate(today);
    showViewState();
    InfoMessage(QStringLiteral("確認"), NewYearNotice);
}

bool MainWindow::OfferSave()
{
    if (ld.modified != 1)
        return true;
    const int answer = AskThreeWay(ChangedQuestion);
    if (answer != mrYes && answer != mrNo)
        return false;
    // A save dialog cancelled still goes on; a failed save does not.
    return answer == mrNo || SaveCurrent() != SaveOutcome::Failed;
}

void MainWindow::openYearFile()
{
    if (!OfferSave())
        return;
    FileChoice choice;
    choice.filter = QStringLiteral("Morivel4、5-Zenicho-ファイル(*.exv);;Morivel(1～3)ファイル(*.clv)");
    choice.defaultSuffix = QStringLiteral("exv");
    choice.directory = DialogFolder();
    const QString path = ChooseOpenFile(choice);
    if (!path.isEmpty())
        LoadFile(path);
}

void MainWindow::saveYearFile() { SaveCurrent(); }

void MainWindow::saveYearFileAs()
{
    const QString path = ChooseSaveFile(YearSaveChoice(DialogFolder()));
    if (!path.isEmpty())
        SaveTo(path);
}

void MainWindow::openBackupCopy(int slot)
{
    if (ld.modified == 1
        && TaskMessage(ApplicationTitle(), QStringLiteral("バックアップファイルを読み込みますか？"), IconQuestion,
                       BtnYes | BtnNo, DiscardDetail) == mrNo)
        return;
    const QString remembered = ld.currentFile;
    // A copy that is gone leaves the open year as it was, with its file name and state.
    if (!LoadFile(backups.slot[static_cast<size_t>(slot)].path, false))
        return;
    saveTarget.clear();
    showViewState();
    ld.modified = 1;
    ld.currentFile = remembered;
    // The copy's lines replace the year's: a change of the open year like any other.
    recordChange(HistoryOp::Edit);
}

bool MainWindow::AskDiscard(const QString& main)
{
    if (ld.modified != 1)
        return true;
    return TaskMessage(ApplicationTitle(), main, IconQuestion, BtnYes | BtnNo, DiscardDetail) != mrNo;
}

void MainWindow::newCashBookYear()
{
    if (AskDiscard(ApplicationTitle()))
        StartNewYear(BookMode::Cash);
}

void MainWindow::newAllowanceBookYear()
{
    if (AskDiscard(ApplicationTitle()))
        StartNewYear(BookMode::Allowance);
}

void MainWindow::makeNextYear()
{
    // The next year replaces the open one: its unsaved entries would be lost with no copy anywhere.
    if (!OfferSave())
        return;
    const QString path = ChooseSaveFile(SaveChoice(QStringLiteral("現金出納帳-Zenicho5-ファイル (*.exv)"), DialogFolder()));
    if (path.isEmpty())
        return;
    // The view follows the new year before its save is reported, as the open file it now is.
    WriteYear(path, [&](const QString& target, const SaveContext& ctx) {
        // The next year's file carries the year's history on, with the carrying over as its record.
        LedgerData next = ld;
        makeNextData(next);
        const HistoryAuthor author{ctx.now, LoginName(), QSysInfo::machineHostName()};
        HistoryWriter history = *m_history;
        history.record(HistoryOp::NextYear, YearLines(next), author);
        SaveContext withHistory = ctx;
        withHistory.history = &history;
        withHistory.author = &author;
        SaveResult result = SaveYearFile(next, target, backups, withHistory); // the slots change only once it is written
        ld = std::move(next);
        *m_history = std::move(history);
        m_undoChanges.clear();
        m_redoChanges.clear();
        updateUndoActions();
        RebuildMonthTabs();
        view.switchBook(BookSwitch::Main);
        // The same month of the new year: the calendar and the year field follow it.
        view.selectMonth(ld.currentMonth);
        rebuildListing();
        ShowLedgerPages();
        return result;
    });
}

void MainWindow::recalculateAmounts()
{
    rebuildListing();
}

void MainWindow::recalculateDates()
{
    const LightStringList before = ld.dataLines; // shares the texts; cheap
    try {
        RetagLines(ld);
    } catch (const AppError& e) {
        ShowError(e);
        return;
    }
    // New month tags are stored in the file: they must reach it with the next save.
    for (int i = 0; i < before.Count(); ++i) {
        if (before[i] != ld.dataLines[i]) {
            ld.modified = 1;
            break;
        }
    }
    rebuildListing();
    recordChange(HistoryOp::Edit);
}
