// The book list dialog (BookListDialog) and the book name/balance dialog (BookDetailsDialog).
#pragma once

#include "ledger/LedgerData.h"

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QStatusBar;
class QTableWidget;
class NumberEdit;

// Name and opening balance of one book ("実　行" = Yes, "キャンセル" = No).
class BookDetailsDialog : public QDialog {
    Q_OBJECT
public:
    explicit BookDetailsDialog(QWidget* parent = nullptr);
    void setValues(const QString& name, Currency balance);
    QString name() const;
    // Whole yen: a book line keeps nothing else.
    Currency balance() const;
    QLineEdit* nameEdit() const { return m_name; }
    NumberEdit* balanceEdit() const { return m_balance; }

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void bookNameChange();

    QLineEdit* m_name;
    NumberEdit* m_balance;
    Currency m_given;      // the balance handed to setValues
    qint64 m_shownYen = 0; // what the edit made of it
};

// Lists the petty-cash or bank books; adds, renames and deletes them. Lives as long as the main window.
class BookListDialog : public QDialog {
    Q_OBJECT
public:
    BookListDialog(LedgerData& ld, QWidget* parent = nullptr);

    // "小口" or "預金" with its title ("小口現金帳簿選択", "預金帳簿選択").
    void setKind(const QString& kind, const QString& title);
    QString kind() const;
    // The chosen book (0-based in its list), -1 for none.
    int choice() const { return m_choice; }
    // Fills the grid from the book list (on show and after every change).
    void relist();

    // The book operations, also reachable from the grid's pop-up menu.
    void addBook();
    void changeBook();
    void deleteBook();

    // Called after every change of the book list (the main window refills its balance grid).
    std::function<void()> onBooksChanged;
    // Called with (kind, name) once the book's lines are removed and before its book line goes.
    std::function<void(const QString&, const QString&)> onBookLinesDeleted;
    // Called with (kind, old name, new name) after a book got a new name, before onBooksChanged, so
    // that a current book that was renamed can follow its lines.
    std::function<void(const QString&, const QString&, const QString&)> onBookRenamed;

    QTableWidget* grid() const { return m_grid; }
    BookDetailsDialog* dataDialog() const { return m_data; }
    QMenu* popupMenu() const { return m_menu; }

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setChoice(int choice);
    void booksChanged();

    LedgerData& m_ld;
    int m_choice = -1;
    QLabel* m_title;
    QStatusBar* m_status;
    QLabel* m_kindPanel;
    QTableWidget* m_grid;
    QListWidget* m_list;
    QMenu* m_menu;
    BookDetailsDialog* m_data;
};
