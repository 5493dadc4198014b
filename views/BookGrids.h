// The book balance grid of the main window's left panel (NOTESGRID).
#pragma once

#include "BookBalances.h"

#include <QTableWidget>
#include <vector>

class BookBalanceGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit BookBalanceGrid(QWidget* parent = nullptr);
    void setRows(const std::vector<BookBalanceRow>& rows);
    // Clears column 0 of every row (a new year or file is on its way).
    void clearRows();
    // The hidden cell (kind;name;balance;) of data row `row` (1-based); "" when empty.
    QString cellText(int row) const;
    int columnWidthAt(int column) const;
    void setColumnWidthAt(int column, int width);
};
