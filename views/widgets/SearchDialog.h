// "詳細検索": the conditions of the detailed search and the entries it finds, with their totals.
// The dialog shows; EntrySearch finds. Editing, printing and exporting a result belong to the window,
// which the callbacks reach.
#pragma once

#include "ledger/LedgerData.h"
#include "views/logic/EntrySearch.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class QToolButton;

// The rows of a search result, and a last row with the totals.
class SearchResultModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Date, Book, Category, Description, Income, Expense, ColumnCount };
    using QAbstractTableModel::QAbstractTableModel;

    void setResult(SearchResult result);
    const SearchResult& result() const { return m_result; }
    // The found row shown in `row`, nullptr for the totals.
    const SearchRow* rowAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    SearchResult m_result;
};

class SearchDialog : public QDialog {
    Q_OBJECT
public:
    SearchDialog(LedgerData& ld, QWidget* parent = nullptr);

    // The categories the category box offers (the master's, without blanks).
    void setCategories(const QStringList& categories);
    // Fills the book box from the year's books, "全帳簿" first.
    void refillBooks();

    // Reads the fields and searches; a field that cannot be read is named in a message, and the shown
    // result stays as it was. True when it searched.
    bool search();
    // Searches again with the last criteria (after an entry was changed).
    void searchAgain();
    const SearchCriteria& criteria() const { return m_criteria; }
    const SearchResult& result() const { return m_model->result(); }

    // Called for a double-clicked row; the dialog searches again afterwards.
    std::function<void(const SearchRow& row)> onEditRequested;
    std::function<void()> onPrintRequested;
    std::function<void()> onCsvRequested;

    QLineEdit* fromEdit() const { return m_from; }
    QLineEdit* toEdit() const { return m_to; }
    QLineEdit* leastEdit() const { return m_least; }
    QLineEdit* mostEdit() const { return m_most; }
    QLineEdit* textEdit() const { return m_text; }
    QComboBox* categoryBox() const { return m_category; }
    QComboBox* bookBox() const { return m_book; }
    QRadioButton* incomeButton() const { return m_income; }
    QRadioButton* expenseButton() const { return m_expense; }
    QRadioButton* bothButton() const { return m_both; }
    QTableView* resultView() const { return m_view; }
    QLabel* countLabel() const { return m_count; }
    QPushButton* printButton() const { return m_print; }
    QPushButton* csvButton() const { return m_csv; }

private:
    QWidget* dateField(QLineEdit*& edit, const QString& name);
    void clearFields();
    void showResult(SearchResult result);
    void editRow(const QModelIndex& index);

    LedgerData& m_ld;
    SearchCriteria m_criteria;
    SearchResultModel* m_model;
    QLineEdit* m_from = nullptr;
    QLineEdit* m_to = nullptr;
    QLineEdit* m_least = nullptr;
    QLineEdit* m_most = nullptr;
    QLineEdit* m_text = nullptr;
    QComboBox* m_category = nullptr;
    QComboBox* m_book = nullptr;
    QRadioButton* m_income = nullptr;
    QRadioButton* m_expense = nullptr;
    QRadioButton* m_both = nullptr;
    QTableView* m_view = nullptr;
    QLabel* m_count = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_csv = nullptr;
};
