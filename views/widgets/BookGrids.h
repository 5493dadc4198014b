// The book balance grid of the main window's left panel (NOTESGRID), and the look it shares with the
// book list dialog's grid.
#pragma once

#include "ledger/BookBalances.h"

#include <QStyledItemDelegate>
#include <QTableWidget>
#include <vector>

// Fixed-row colour of the book grids: RGB 0, 128, 192.
inline const QColor BookGridFixedColor{0, 128, 192};

// Column 0 hidden (it holds the row's record), `width1` and `width2` for the shown columns, the
// header in the fixed colour, rows 20 pixels high, whole rows selected, nothing editable.
void PrepareBookGrid(QTableWidget* grid, int width1, int width2, const QString& header1, const QString& header2);

// Draws the shown columns of a book grid row: column 1 left, column 2 right, the text moved 3 pixels
// right and 2 down and ending 5 pixels before the right edge. A row whose column 0 is empty stays blank.
class BookCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

class BookBalanceGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit BookBalanceGrid(QWidget* parent = nullptr);
    // Data row r (1-based) is table row r - 1; the header is row 0.
    void setRows(const std::vector<BookBalanceRow>& rows);
    // Clears column 0 of every row (a new year or file is on its way).
    void clearRows();
    // The hidden cell (kind;name;balance;) of data row `row` (1-based); "" when empty.
    QString cellText(int row) const;
    int columnWidthAt(int column) const;
    void setColumnWidthAt(int column, int width);
};
