// The change history of the main window: the year's history opened with it, each change of the
// session recorded, "元に戻す" and "やり直し".
#include "app/MainWindow.h"

#include "common/Errors.h"
#include "common/LightStringList.h"
#include "common/Messages.h"
#include "common/Sha256.h"
#include "common/WriterGuard.h"
#include "ledger/History.h"
#include "ledger/YearFile.h"
#include "print/logic/PrintSettings.h"
#include "print/logic/ReportSources.h"
#include "summary/logic/CsvExport.h"
#include "views/widgets/HistoryDialog.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QSysInfo>

// Expects ld to hold the year already, as its lines go to the new writer as the starting state. An
// empty path means a year never saved: nothing is read and the writer gets no history path. Undo
// and redo cover only this session, so both stacks start empty.
void MainWindow::startHistory(const QString& yearPath)
{
    m_undoChanges.clear();
    m_redoChanges.clear();
    QByteArray bytes;
    bool read = false;
    try {
        if (!yearPath.isEmpty()) {
            bytes = ReadWholeFile(yearPath);
            read = true;
        }
    } catch (const AppError& e) {
        // The year opens all the same; its changes are recorded from here on.
        ShowError(e);
    }
    // ForAppend takes up the existing history only when the year file was really read. After a
    // failed read the writer starts from an empty HistoryFile but keeps the year's history path.
    m_history = std::make_unique<HistoryWriter>(read ? HistoryWriter::ForAppend(HistoryPath(yearPath), YearLines(ld), bytes)
                                                     : HistoryWriter(HistoryFile{}, yearPath.isEmpty() ? QString() : HistoryPath(yearPath),
                                                                     YearLines(ld), bytes));
    for (const QString& note : m_history->notes())
        InfoMessage(QStringLiteral("変更履歴"), note);
    updateUndoActions();
}

// Called after ld has changed. Undo and redo move the original change between the stacks, not the
// new record: with A and B done, an undo leaves A to undo and B to redo, and a redo puts B back. A
// change C made after the undo gives A and C to undo and an empty redo stack.
void MainWindow::recordChange(const QString& operation)
{
    if (!m_history)
        return;
    // The count shows whether record added anything. When it did not, the stacks stay as they are,
    // so that no empty step is offered for undo.
    const size_t before = m_history->pending().size();
    m_history->record(operation, ld, {m_env.now(), LoginName(), QSysInfo::machineHostName()});
    if (m_history->pending().size() == before)
        return;
    const YearChange& change = m_history->pending().back().change;
    if (operation == HistoryOp::Undo) {
        m_redoChanges.push_back(m_undoChanges.back());
        m_undoChanges.pop_back();
    } else if (operation == HistoryOp::Redo) {
        m_undoChanges.push_back(m_redoChanges.back());
        m_redoChanges.pop_back();
    } else {
        m_undoChanges.push_back(change);
        // A new change after an undo leaves nothing to redo.
        m_redoChanges.clear();
    }
    updateUndoActions();
}

bool MainWindow::replaceYear(const QStringList& lines)
{
    // The shown month is put back after the load, so that an undo does not move the user to
    // another month.
    const int month = ld.currentMonth;
    try {
        LoadContext ctx;
        ctx.today = m_env.today();
        if (!LoadYearLines(ld, lines, ld.currentFile, ctx).loaded)
            return false;
    } catch (const AppError& e) {
        ShowError(e);
        return false;
    }
    ld.currentMonth = month;
    // An undo is itself an unsaved change, even when it brings back the lines last saved.
    ld.modified = 1;
    return true;
}

void MainWindow::undoChange()
{
    if (m_undoChanges.empty())
        return;
    // The change is reverted on a separate list of lines, and replaceYear is reached only when
    // that worked, so a change that no longer fits leaves ld alone.
    QStringList lines = YearLines(ld);
    if (!RevertChange(lines, m_undoChanges.back()) || !replaceYear(lines)) {
        InfoMessage(QStringLiteral("確認"), QStringLiteral("この変更は取り消せません。"));
        return;
    }
    RebuildMonthTabs();
    rebuildListing();
    // Needs the replaced ld, and only here does the change move to the redo stack: after the early
    // return above it is still there to undo.
    recordChange(HistoryOp::Undo);
}

void MainWindow::redoChange()
{
    if (m_redoChanges.empty())
        return;
    QStringList lines = YearLines(ld);
    if (!ReapplyChange(lines, m_redoChanges.back()) || !replaceYear(lines)) {
        InfoMessage(QStringLiteral("確認"), QStringLiteral("この変更はやり直せません。"));
        return;
    }
    RebuildMonthTabs();
    rebuildListing();
    recordChange(HistoryOp::Redo);
}

void MainWindow::updateUndoActions()
{
    // The command buttons follow the enabled state of the action, and a disabled action also
    // ignores its shortcut.
    if (QAction* undo = m_actions.value(QStringLiteral("undoChange")))
        undo->setEnabled(!m_undoChanges.empty());
    if (QAction* redo = m_actions.value(QStringLiteral("redoChange")))
        redo->setEnabled(!m_redoChanges.empty());
}

void MainWindow::showHistory()
{
    if (!m_history)
        return;
    // The newest saved records, their chain checked, older ones on request: a history of years opens
    // at once. A year never saved has its records in memory.
    constexpr int RecordsAtOnce = 1000;
    const QString path = m_history->historyPath();
    HistoryPart part;
    if (path.isEmpty())
        part.file = m_history->history();
    else
        part = ReadNewestRecords(path, RecordsAtOnce);
    HistoryDialog dialog(this);
    // part and dialog are captured by reference; both live until this method ends, and the dialog
    // asks only while exec() below is running.
    dialog.onOlderRequested = [this, &part, &dialog, path] {
        HistoryPart older = ReadNewestRecords(path, RecordsAtOnce, part.olderFrom);
        // The newer part's first record must follow the older part's last.
        if (part.file.chainHolds() && !older.file.records.empty() && !part.file.records.empty()
            && part.file.records.front().previousHash != Sha256Hex(older.file.records.back().line)) {
            part.file.brokenAt = 0;
            part.file.problem = HistoryChainBrokenMessage(part.file.records.front().sequence);
        }
        if (!older.file.chainHolds()) {
            part.file.brokenAt = 0;
            part.file.problem = older.file.problem;
        }
        // Put in front to keep the records oldest first. Only the records are moved out, so
        // older.olderFrom can still be read below.
        part.file.records.insert(part.file.records.begin(), std::make_move_iterator(older.file.records.begin()),
                                 std::make_move_iterator(older.file.records.end()));
        part.olderFrom = older.olderFrom;
        dialog.setHistory(&part.file, &m_history->pending(), settings.lateEntryDays, part.olderFrom > 0);
    };
    dialog.onCsvRequested = [this](const std::vector<HistoryRow>& rows) {
        RunCommand([this, &rows] {
            FileChoice choice;
            choice.filter = QStringLiteral("CSVファイル (*.csv)");
            choice.defaultSuffix = QStringLiteral("csv");
            choice.confirmOverwrite = true;
            // The folder is joined with a suggested name, such as 変更履歴_2024.csv for fiscal year
            // 2024.
            choice.directory = QDir(DialogFolder()).filePath(QStringLiteral("変更履歴_%1.csv").arg(ld.fiscalYear));
            const QString path = ChooseSaveFile(choice);
            if (path.isEmpty())
                return;
            WriteCsvFile(path, HistoryCsvLines(rows));
            InfoMessage(QStringLiteral("確認"), QStringLiteral("CSVファイルへ出力しました。"));
        });
    };
    // The print page and its preview are the window's: the page makes way for them.
    dialog.onPrintRequested = [this, &dialog, &part](const std::vector<HistoryRow>& rows, const HistoryFilter& filter) {
        const PrintEnvironment env{m_env.today(), settings.companyName, settings.negativeRed};
        // Built while the rows and part still exist, and kept in a member, so that the report can
        // read it after the dialog has closed.
        m_historyToPrint = std::make_shared<const TablePageData>(
            HistorySource(rows, filter, HistoryChainState(part.file, part.olderFrom > 0), env));
        dialog.accept();
    };
    dialog.setHistory(&part.file, &m_history->pending(), settings.lateEntryDays, part.olderFrom > 0);
    // Data left from an earlier print must not count as a request of this dialog.
    m_historyToPrint.reset();
    if (dialog.exec() == QDialog::Accepted && m_historyToPrint)
        RunCommand([this] { OpenReport(HistoryReport); });
}
