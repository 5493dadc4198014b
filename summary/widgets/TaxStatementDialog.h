// "決算書集計": the year's figures on the lines of the tax return's income statement (page 1) and its
// monthly table (page 2), for all books or one; every figure opens onto the categories and entries
// behind it.
#pragma once

#include "summary/logic/TaxStatement.h"

#include <QDialog>
#include <functional>

class MonthlyPage;
class NumberEdit;
class QComboBox;
class QLabel;
class QTableWidget;

class TaxStatementDialog : public QDialog {
    Q_OBJECT
public:
    // The page-1 table's columns and the monthly table's.
    enum LineColumn { NumberColumn = 0, NameColumn, AmountColumn };
    enum MonthColumn { MonthNameColumn = 0, SalesColumn, PurchasesColumn };

    explicit TaxStatementDialog(const LedgerData& ld, QWidget* parent = nullptr);

    // "全帳簿", the main book, the petty-cash and bank books; selects "全帳簿".
    void refillBooks();
    void setMapping(const TaxMapping& mapping);
    void setInputs(const TaxInputs& inputs);
    TaxInputs inputs() const;
    TaxOptions options() const;
    // Builds the statement from the year and shows it.
    void rebuild();
    const TaxStatement& statement() const { return m_statement; }

    // The window's parts: the typed-in figures are kept (called only when one changed), the mapping
    // edited, the statement printed or exported by the window.
    std::function<void(const TaxInputs&)> onInputsChanged;
    std::function<void()> onMappingRequested;
    std::function<void()> onPrintRequested;
    std::function<void()> onCsvRequested;

    QComboBox* bookChoice() const { return m_bookChoice; }
    QTableWidget* lineTable() const { return m_lines; }
    QTableWidget* monthTable() const { return m_months; }
    QLabel* notes() const { return m_notes; }
    NumberEdit* stockStartEdit() const { return m_stockStart; }
    NumberEdit* stockEndEdit() const { return m_stockEnd; }
    NumberEdit* homeUseEdit() const { return m_homeUse; }

    // The line a double-click on row `row` of the page-1 table opens, or empty when the figure is
    // computed from other lines or typed in.
    QString lineAtRow(int row) const;
    // The same for the monthly table (the sales or purchases column, or the 雑収入 row).
    QString lineAtMonthCell(int row, int column) const;
    // Opens the drill-down of `line`: its categories by month, and from there a category's descriptions.
    void openDetail(const QString& line);
    // The drill-down shown last; tests look at it while it is open.
    MonthlyPage* detailPage() const { return m_detailPage; }

private:
    void showStatement();
    void inputsEdited();

    const LedgerData& m_ld;
    TaxMapping m_mapping;
    TaxInputs m_keptInputs; // as last set or handed to onInputsChanged
    TaxStatement m_statement;
    QComboBox* m_bookChoice = nullptr;
    QStringList m_bookKinds;
    NumberEdit* m_stockStart = nullptr;
    NumberEdit* m_stockEnd = nullptr;
    NumberEdit* m_homeUse = nullptr;
    QTableWidget* m_lines = nullptr;
    QTableWidget* m_months = nullptr;
    QLabel* m_notes = nullptr;
    MonthlyPage* m_detailPage = nullptr;
};
