// "決算書の科目対応": which line of the tax return's income statement each category goes to, and the
// names of the free expense lines.
#pragma once

#include "summary/logic/TaxStatement.h"

#include <QDialog>
#include <QHash>
#include <QStringList>
#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;

class TaxMappingDialog : public QDialog {
    Q_OBJECT
public:
    enum Column { CategoryColumn = 0, LineColumn, WarningColumn, ColumnCount };

    explicit TaxMappingDialog(QWidget* parent = nullptr);

    // The categories to list (the master's, then the year's others) and the side each took over the year
    // in all books; a category that nets to zero has no side and is never warned about.
    void setCategories(const QStringList& categories, const QHash<QString, TaxSide>& sides);
    void setMapping(const TaxMapping& mapping);
    // The table as the dialog shows it; categories it does not list keep their entries.
    TaxMapping mapping() const;

    QTableWidget* table() const { return m_table; }
    QLineEdit* freeLineEdit(int slot) const { return m_freeLines[static_cast<size_t>(slot)]; }
    QComboBox* lineChoice(int row) const;
    // The warning shown on the row of `category`, or empty.
    QString warningOf(const QString& category) const;

    // "更　新": refuses a table that cannot be kept (the message layer names why) and stays open.
    void acceptIfValid();
    // "初期設定に戻す": the shipped table.
    void restoreDefaults();

private:
    void fillRows();
    void refreshTargets();
    void refreshWarnings();

    QTableWidget* m_table = nullptr;
    std::array<QLineEdit*, MaxFreeLines> m_freeLines{};
    QStringList m_categories;
    QHash<QString, TaxSide> m_sides;
    TaxMapping m_base;
};

// The text a line choice shows for a category that has no line.
inline const QString UnmappedChoice = QStringLiteral("（未対応）");
