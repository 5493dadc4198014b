// CsvOptionsDialog: the options of the CSV export (columns, title line, categories as codes) and the
// category-to-code table it keeps in "in_code.dat" of the work folder.
#pragma once

#include "summary/logic/CodeTable.h"
#include "summary/logic/CsvExport.h"

#include <QDialog>
#include <QStringList>
#include <array>

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class QTableWidget;

class CsvOptionsDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int ClientWidth = 460;
    static constexpr int ClientHeight = 389;

    explicit CsvOptionsDialog(QWidget* parent = nullptr);

    // Where "in_code.dat" lives, and the category master list merged into the table on show.
    void setWorkFolder(const QString& folder) { m_workFolder = folder; }
    void setMasterList(const QStringList& master) { m_master = master; }

    // 1 after "実　行", 0 otherwise.
    int tag() const { return m_tag; }
    CsvOptions options() const;
    const CodeTable& codeTable() const { return m_table; }

    // The pop-up menu's commands on the selected row.
    void moveUp();
    void moveDown();
    void deleteRow();

    QTableWidget* table() const { return m_grid; }
    QMenu* popupMenu() const { return m_popup; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void loadTable();
    void fillGrid(int selectRow);
    void saveTable();

    QString m_workFolder;
    QStringList m_master;
    CodeTable m_table;
    int m_tag = 0;
    bool m_filling = false;
    bool m_tableRead = false;

    std::array<QCheckBox*, CsvColumnCount> m_columns{};
    QCheckBox* m_codes = nullptr; // CheckBox3
    QCheckBox* m_title = nullptr; // CheckBox1
    QTableWidget* m_grid = nullptr;
    QMenu* m_popup = nullptr;
    QPushButton* m_run = nullptr;
    QPushButton* m_cancel = nullptr;
    QLabel* m_caption = nullptr;
};
