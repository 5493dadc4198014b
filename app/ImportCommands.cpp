// "明細の取込": a bank or card statement read, previewed and stored into a book as one change.
#include "app/MainWindow.h"

#include "common/Errors.h"
#include "common/LightStringList.h"
#include "common/Messages.h"
#include "common/WorkPaths.h"
#include "import/StatementCsv.h"
#include "ledger/History.h"
#include "views/logic/Masters.h"
#include "views/widgets/ImportDialog.h"

#include <QFileInfo>

void MainWindow::importStatement()
{
    const QString path = ChooseOpenFile({QStringLiteral("明細の取込"),
                                         QStringLiteral("明細 CSV (*.csv *.CSV *.txt *.TXT);;すべてのファイル (*)"), {}, {}});
    if (path.isEmpty())
        return;
    QByteArray bytes;
    try {
        bytes = ReadStatementFile(path);
    } catch (const AppError& e) {
        InfoMessage(QStringLiteral("明細の取込"), e.message());
        return;
    }
    ImportDialog dialog(ld, m_env.workFolder, this);
    dialog.setCategories(LoadCategoryItems(WorkPaths::CategoryMaster(m_env.workFolder, ld.mode() == BookMode::Cash)));
    if (vs.bookKind != BookKind::All)
        dialog.selectBook(vs.bookKind, vs.bookName);
    dialog.setStatement(bytes, QFileInfo(path).fileName());
    dialog.onStoreRequested = [this, &dialog](const ImportPlan& plan) {
        // A statement of another account picked by mistake would go in with every balance wrong.
        if (plan.mismatch && !AskYesNo(QStringLiteral("明細の取込"), MismatchQuestion, dialog.mismatchDetail()))
            return;
        if (plan.count(RowMark::Store) == 0) {
            InfoMessage(QStringLiteral("明細の取込"), plan.summary());
            dialog.accept();
            return;
        }
        if (const std::optional<Notice> refused = StoreImportPlan(ld, plan)) {
            InfoMessage(refused->heading, refused->text);
            return;
        }
        // One record for every row, so that one 元に戻す takes the whole statement back.
        rebuildListing();
        recordChange(HistoryOp::Import);
        InfoMessage(QStringLiteral("明細の取込"), plan.summary());
        dialog.accept();
    };
    dialog.exec();
}
