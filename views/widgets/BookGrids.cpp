/*
 * Builds and fills tables whose hidden column 0 holds one record per row while columns 1 and 2
 * show the text. PrepareBookGrid has to run before rows are set, because it creates the three
 * columns and installs the delegate. The delegate reads column 0 as a switch: a row with an empty
 * record is painted without text. Callers count data rows from 1, while the table items are
 * counted from 0.
 */
#include "views/widgets/BookGrids.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>

void PrepareBookGrid(QTableWidget* grid, int width1, int width2, const QString& header1, const QString& header2)
{
    grid->setColumnCount(3);
    grid->setHorizontalHeaderLabels({QString(), header1, header2});
    grid->setColumnHidden(0, true);
    grid->setColumnWidth(1, width1);
    grid->setColumnWidth(2, width2);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setDefaultSectionSize(20);
    // A style's own minimum section height could exceed 20 pixels; the minimum of 1 keeps it from
    // limiting the row height.
    grid->verticalHeader()->setMinimumSectionSize(1);
    QHeaderView* header = grid->horizontalHeader();
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setFixedHeight(21);
    header->setHighlightSections(false);
    header->setSectionsClickable(false);
    // name() writes the colour as hex, so RGB 0, 128, 192 enters the style sheet as #0080c0.
    header->setStyleSheet(QStringLiteral("QHeaderView::section { background-color: %1; color: black;"
                                         " padding-left: 2px; border: 0; border-right: 1px solid #808080;"
                                         " border-bottom: 1px solid #808080; }")
                              .arg(BookGridFixedColor.name()));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setWordWrap(false);
    // A view does not take ownership of its delegate; the grid as parent deletes it.
    grid->setItemDelegate(new BookCellDelegate(grid));
}

void BookCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString text = opt.text;
    // The style draws only background and selection here. With the text left in, it would appear
    // twice, at two different offsets.
    opt.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    if (index.sibling(index.row(), 0).data().toString().isEmpty())
        return;
    // A cell 118 wide and 20 high leaves a text box 110 wide and 18 high.
    const QRect r = option.rect.adjusted(3, 2, -5, 0);
    const Qt::Alignment align = (index.column() == 2 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop;
    painter->save();
    const bool selected = option.state & QStyle::State_Selected;
    painter->setPen(option.palette.color(QPalette::Normal, selected ? QPalette::HighlightedText : QPalette::Text));
    painter->setFont(opt.font);
    painter->drawText(r, static_cast<int>(align | Qt::TextSingleLine), text);
    painter->restore();
}

BookBalanceGrid::BookBalanceGrid(QWidget* parent) : QTableWidget(parent)
{
    setObjectName(QStringLiteral("NOTESGRID"));
    PrepareBookGrid(this, 118, 97, QStringLiteral("帳簿名"), QStringLiteral("残高"));
}

void BookBalanceGrid::setRows(const std::vector<BookBalanceRow>& rows)
{
    clearContents();
    setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const BookBalanceRow& row = rows[static_cast<size_t>(r)];
        setItem(r, 0, new QTableWidgetItem(row.cell()));
        // The shown name is prefixed with its kind and a bar, so books of the same name but
        // different kinds can be told apart.
        setItem(r, 1, new QTableWidgetItem(row.kind + u'|' + row.name));
        setItem(r, 2, new QTableWidgetItem(row.balance));
    }
    // Column 1 is made current because column 0 is hidden. An empty list leaves no current row.
    if (rowCount() > 0 && currentRow() < 0)
        setCurrentCell(0, 1);
}

void BookBalanceGrid::clearRows()
{
    // The items stay and lose only their text, so the row count is kept; a cell without an item is
    // skipped.
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < 3; ++c)
            if (QTableWidgetItem* it = item(r, c))
                it->setText(QString());
    viewport()->update();
}

QString BookBalanceGrid::cellText(int row) const
{
    // Row 1 reads table row 0. Row 0 or below, and a row past the end, give an empty string.
    const QTableWidgetItem* it = row >= 1 ? item(row - 1, 0) : nullptr;
    return it ? it->text() : QString();
}

int BookBalanceGrid::columnWidthAt(int column) const
{
    return column == 0 ? 0 : columnWidth(column);
}

void BookBalanceGrid::setColumnWidthAt(int column, int width)
{
    // Column 0 holds the records and stays hidden whatever a layout file says.
    if (column > 0 && column < columnCount())
        setColumnWidth(column, width);
}
