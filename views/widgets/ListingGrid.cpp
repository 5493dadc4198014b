/*
 * A read-only table view that shows a Listing as a ledger page whose empty rows continue down to
 * the bottom of the view. ListingModel holds the rows and answers for the padding, while the
 * delegate and the header paint everything in fixed colours. setListing and resizeEvent both
 * recompute the padding from the viewport height. Grid rows in the public methods and in
 * rowDoubleClicked count from 1, with 0 standing for the header, so they are one more than model
 * rows.
 */
#include "views/widgets/ListingGrid.h"

#include "components/FittedText.h"

#include <algorithm>
#include <QAbstractTableModel>
#include <QHeaderView>
#include <QHelpEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolTip>

namespace {

// Column 0 is the marker, columns 1 to 6 show cells[0] to cells[5], and column 7 holds the row's
// record and stays hidden.
constexpr int ColumnCount = 8;
constexpr int RecordColumn = 7;
constexpr int RowHeight = 20;
const QColor FixedColor(0, 128, 192);
const QColor NegativeColor(255, 0, 0);
const QColor GridLineColor(160, 160, 160);
constexpr int InitialWidths[ColumnCount] = {30, 115, 254, 169, 121, 106, 123, 133};

const QString Captions[ColumnCount] = {
    QString(), QStringLiteral("日　付"), QStringLiteral("科　目"), QStringLiteral("摘　要"),
    QStringLiteral("収　入"), QStringLiteral("支　出"), QStringLiteral("差引残高"), QString(),
};

} // namespace

// The rows of one Listing, padded with empty rows up to what fills the view. Nothing is copied per
// cell: a hundred thousand rows cost one vector.
class ListingModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // m_minimum survives the reset, so the new rows are padded to the previous minimum until
    // setMinimumRows is called again.
    void setListing(const Listing& listing)
    {
        beginResetModel();
        m_rows = listing.rows;
        m_endMarker = listing.endMarker;
        endResetModel();
    }

    // rowCount() depends on m_minimum, so it may change only between the begin and end calls. With
    // 5 used rows and a minimum of 10, asking for 14 inserts rows 10 to 13; asking for 3 removes
    // rows 5 to 9, never a used one.
    void setMinimumRows(int rows)
    {
        const int before = rowCount();
        const int after = std::max(used(), rows);
        if (after > before) {
            beginInsertRows({}, before, after - 1);
            m_minimum = rows;
            endInsertRows();
        } else if (after < before) {
            beginRemoveRows({}, after, before - 1);
            m_minimum = rows;
            endRemoveRows();
        } else {
            // The number of rows stays the same, but the value is kept because a shorter listing
            // may need it.
            m_minimum = rows;
        }
    }

    void setNegativeRed(bool on)
    {
        if (m_negativeRed == on)
            return;
        m_negativeRed = on;
        // Without rows the last index would be row -1. Padding rows show no balance and need no
        // signal.
        if (!m_rows.empty())
            emit dataChanged(index(0, 6), index(static_cast<int>(m_rows.size()) - 1, 6), {Qt::ForegroundRole});
    }
    bool negativeRed() const { return m_negativeRed; }

    // Null for the end marker row, for padding and for any number out of range. The pointer holds
    // only until the next setListing replaces m_rows.
    const ListingRow* rowAt(int row) const
    {
        return row >= 0 && row < static_cast<int>(m_rows.size()) ? &m_rows[static_cast<size_t>(row)] : nullptr;
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : std::max(used(), m_minimum);
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : ColumnCount; }

    QVariant data(const QModelIndex& index, int role) const override
    {
        const int col = index.column();
        const ListingRow* row = rowAt(index.row());
        switch (role) {
        case Qt::DisplayRole:
            if (col == 0) {
                if (row)
                    return QString(row->marker);
                // The end marker sits directly below the last row: with 3 rows, model row 3 shows
                // "=".
                return index.row() == static_cast<int>(m_rows.size()) && m_endMarker ? QStringLiteral("=") : QString();
            }
            if (!row)
                return QString();
            return col == RecordColumn ? row->rowRecord() : row->cells[static_cast<size_t>(col - 1)];
        case Qt::TextAlignmentRole:
            return QVariant::fromValue((col >= 4 && col <= 6 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
        case Qt::ForegroundRole:
            // The sign is looked for in the formatted text, as the cells hold strings: a balance
            // of "-500" is drawn red.
            if (col == 6 && m_negativeRed && row && row->cells[5].contains(u'-'))
                return NegativeColor;
            return QColor(Qt::black);
        case Qt::BackgroundRole:
            if (col == 0)
                return FixedColor;
            return {};
        default:
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
            return Captions[section];
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        // Padding rows can be selected too, so a selected row need not have a ListingRow behind
        // it.
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

private:
    // The rows that must always be shown; padding starts after them.
    int used() const { return static_cast<int>(m_rows.size()) + (m_endMarker ? 1 : 0); }

    std::vector<ListingRow> m_rows;
    bool m_endMarker = false;
    int m_minimum = 0;
    bool m_negativeRed = false;
};

namespace {

// The header row in the fixed colour with black captions, as the marker column.
class ListingHeader : public QHeaderView {
public:
    explicit ListingHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

protected:
    // Replaces the style's own header painting, so the lines at the right and bottom edges are
    // drawn here as well.
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override
    {
        painter->save();
        painter->fillRect(rect, FixedColor);
        painter->setPen(QPen(GridLineColor, 1));
        painter->drawLine(rect.topRight(), rect.bottomRight());
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());
        painter->setPen(QPen(Qt::black, 1));
        painter->drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                          model() ? model()->headerData(logicalIndex, Qt::Horizontal).toString() : QString());
        painter->restore();
    }
};

// Cells are drawn from the row's record: shifted 3 right and 2 down, amounts right-aligned.
class ListingDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painter->save();
        const bool marker = index.column() == 0;
        // The marker column is tested first and so keeps its colour in a selected row. The
        // highlight is taken from the Active group, so it looks the same when the window loses
        // focus.
        if (marker)
            painter->fillRect(option.rect, FixedColor);
        else if (option.state & QStyle::State_Selected)
            painter->fillRect(option.rect, option.palette.brush(QPalette::Active, QPalette::Highlight));
        else
            painter->fillRect(option.rect, option.palette.brush(QPalette::Base));
        painter->setFont(option.font);
        painter->setPen(index.data(Qt::ForegroundRole).value<QColor>());
        const auto align = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt());
        const QRect box = textBox(option.rect, marker);
        // Texts end in "…" when cut; a figure is never cut but drawn smaller to fit.
        const QString text = index.data(Qt::DisplayRole).toString();
        // elidedText returns the text unchanged if it fits after all, so a doubtful answer from
        // SurelyFits does no harm.
        if (elides(index.column()) && !SurelyFits(option.fontMetrics, text, box.width()))
            painter->drawText(box, align | Qt::TextSingleLine, option.fontMetrics.elidedText(text, Qt::ElideRight, box.width()));
        else
            DrawFittedText(*painter, box, align, text);
        painter->restore();
    }

    // A text cut to its cell shows whole in a tool tip.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override
    {
        if (event->type() != QEvent::ToolTip)
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        const QString text = index.data(Qt::DisplayRole).toString();
        // Measured against the same box that paint() uses, so the tip matches what is cut on
        // screen.
        const int width = textBox(option.rect, index.column() == 0).width();
        if (elides(index.column()) && option.fontMetrics.horizontalAdvance(text) > width)
            QToolTip::showText(event->globalPos(), text, view->viewport(), option.rect);
        else
            QToolTip::hideText();
        // The event counts as handled even without a tip; hideText has already removed one left
        // from another cell.
        return true;
    }

private:
    // The marker column gets no right margin because it is narrow: a cell 115 wide leaves 110 for
    // text, the marker's 30 leaves 27.
    static QRect textBox(const QRect& cell, bool marker) { return cell.adjusted(3, 2, marker ? 0 : -2, 0); }
    // The category and the description.
    static bool elides(int column) { return column == 2 || column == 3; }
};

} // namespace

ListingGrid::ListingGrid(QWidget* parent) : QTableView(parent), m_model(new ListingModel(this))
{
    // The header is replaced before horizontalHeader() is configured below, or the settings would
    // go to the discarded one. The model must be set before the column widths, since the header
    // has no sections without it.
    setHorizontalHeader(new ListingHeader(this));
    setModel(m_model);
    setItemDelegate(new ListingDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(true);
    setGridStyle(Qt::SolidLine);
    setWordWrap(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);

    QHeaderView* rows = verticalHeader();
    rows->hide();
    rows->setMinimumSectionSize(1);
    rows->setDefaultSectionSize(RowHeight);
    // Rows of one fixed height let the viewport height divided by RowHeight give the number of
    // rows that fit.
    rows->setSectionResizeMode(QHeaderView::Fixed);

    QHeaderView* cols = horizontalHeader();
    cols->setFixedHeight(RowHeight);
    cols->setSectionResizeMode(QHeaderView::Interactive);
    cols->setStretchLastSection(false);
    cols->setHighlightSections(false);
    cols->setSectionsClickable(false);
    // Allows a column to be narrowed to nothing, which setColumnWidthAt accepts as width 0.
    cols->setMinimumSectionSize(0);
    for (int c = 0; c < ColumnCount; ++c)
        setColumnWidth(c, InitialWidths[c]);
    setColumnHidden(RecordColumn, true);

    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { emit rowDoubleClicked(index.row() + 1); });
}

// The padding is computed after the new rows are in, then the first row is selected. The current
// cell is in column 1, next to the marker. An empty listing still selects row 0 if the view has
// room for a padding row.
void ListingGrid::setListing(const Listing& listing)
{
    m_model->setListing(listing);
    m_model->setMinimumRows(viewport()->height() / RowHeight);
    const QModelIndex first = m_model->index(0, 1);
    setCurrentIndex(first);
    selectRow(0);
    scrollToTop();
}

void ListingGrid::setNegativeRed(bool on)
{
    m_model->setNegativeRed(on);
    viewport()->update();
}

bool ListingGrid::negativeRed() const
{
    return m_model->negativeRed();
}

// A current cell alone is not enough: its row can be deselected while it stays current, and then
// the result is -1.
int ListingGrid::currentGridRow() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() && selectionModel()->isRowSelected(current.row(), {}) ? current.row() + 1 : -1;
}

void ListingGrid::selectGridRow(int gridRow)
{
    // With 10 model rows, grid row 25 becomes model row 9 and grid row 0 becomes model row 0. The
    // inner max keeps the upper bound at 1 or more, as std::clamp needs it not to be below the
    // lower one.
    const int row = std::clamp(gridRow, 1, std::max(1, m_model->rowCount())) - 1;
    setCurrentIndex(m_model->index(row, 1));
    selectRow(row);
    scrollTo(m_model->index(row, 1));
}

int ListingGrid::gridRowCount() const
{
    // Counts the header as grid row 0, so the last grid row is this value minus 1. Padding and the
    // end marker are included.
    return m_model->rowCount() + 1;
}

QString ListingGrid::rowRecord(int gridRow) const
{
    // Grid row 0 becomes -1 here, which rowAt answers with null, so the header gives an empty
    // record just as padding does.
    const ListingRow* row = m_model->rowAt(gridRow - 1);
    return row ? row->rowRecord() : QString();
}

int ListingGrid::selectedLineIndex() const
{
    // No selection gives -1 - 1 = -2, which rowAt also turns into null. The end marker and padding
    // rows therefore return -1 as well.
    const ListingRow* row = m_model->rowAt(currentGridRow() - 1);
    return row ? row->lineIndex : -1;
}

int ListingGrid::columnWidthAt(int column) const
{
    return column == RecordColumn ? 0 : columnWidth(column);
}

void ListingGrid::setColumnWidthAt(int column, int width)
{
    if (column < 0 || column >= RecordColumn)
        return; // the record column stays hidden whatever a layout file says
    // A negative width is stored as 0.
    setColumnWidth(column, std::max(width, 0));
}

void ListingGrid::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    // Runs after the base class has handled the resize. The division rounds down: a viewport 415
    // high asks for 20 rows and leaves the last 15 pixels without one.
    m_model->setMinimumRows(viewport()->height() / RowHeight);
}
