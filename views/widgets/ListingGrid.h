// The ledger listing grid (AdvStringGrid1): shows a Listing, never computes one.
#pragma once

#include "views/logic/Listing.h"

#include <QTableView>

class ListingModel;

class ListingGrid : public QTableView {
    Q_OBJECT
public:
    explicit ListingGrid(QWidget* parent = nullptr);

    // Fills the grid in one go and selects row 1; at least as many rows as fit are shown.
    void setListing(const Listing& listing);
    // The grid's tag: negative balances in red.
    void setNegativeRed(bool on);
    bool negativeRed() const;

    // Row 1.. of the grid; 0 is the header. -1 when nothing is selected.
    int currentGridRow() const;
    // The rowRecord of a grid row ("" for an empty row).
    QString rowRecord(int gridRow) const;
    // Selects grid row `gridRow` (columns 1 to 7) and scrolls it into view.
    void selectGridRow(int gridRow);
    // Rows of the grid, the header included.
    int gridRowCount() const;
    // The line index of the selected row; -1 for a synthetic or empty row.
    int selectedLineIndex() const;

    // Widths of columns 0..7 as the layout file keeps them; column 7 is always hidden.
    int columnWidthAt(int column) const;
    void setColumnWidthAt(int column, int width);

signals:
    void rowDoubleClicked(int gridRow);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    ListingModel* m_model;
};
