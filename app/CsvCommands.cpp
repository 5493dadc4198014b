// The CSV export command of the main window.
#include "app/Uledvue.h"

#include "common/Messages.h"
#include "summary/logic/CsvExport.h"
#include "summary/widgets/CsvOptionDialog.h"

#include <QListWidget>

void Tfledvue::ConnectCsv()
{
    m_csvOption = new Tfcsv_option(this);
}

void Tfledvue::csvfileOutExecute()
{
    RunCommand([this] {
        QStringList master;
        for (int i = 0; i < m_categories->count(); ++i)
            master << m_categories->item(i)->text();
        m_csvOption->setWorkFolder(env().workFolder);
        m_csvOption->setMasterList(master);
        m_csvOption->exec();
        if (m_csvOption->tag() != 1)
            return;

        FileChoice choice;
        choice.filter = QStringLiteral("CSVファイル (*.csv)");
        choice.defaultSuffix = QStringLiteral("csv");
        choice.confirmOverwrite = true;
        const QString path = ChooseSaveFile(choice);
        if (path.isEmpty())
            return;
        const CsvOptions options = m_csvOption->options();
        WriteCsvFile(path, CsvExportLines(ld, vs, options, m_csvOption->codeTable().Lookup()));
        InfoMessage(QStringLiteral("確認"), QStringLiteral("CSVファイルへ出力しました。"));
    });
}
