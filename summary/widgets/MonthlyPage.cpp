/*
 * Shows a monthly summary table for one book or for the whole ledger, and lets a double-click open
 * a single category. The page holds only the choices: book, level and category. After a change it
 * calls m_rebuild, for which options() packs up those choices, and showTable() puts a finished
 * table on screen. The grid keeps its month row and label columns in sight by laying three further
 * views over itself; they share its model, selection and delegate and follow its scrolling and
 * column widths.
 */
#include "summary/widgets/MonthlyPage.h"

#include "common/Messages.h"
#include "components/FittedText.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QColor FixedColour(128, 128, 192);

// Body cells: white, text right-aligned in a rectangle reaching 3 pixels into the left neighbour,
// red for any text with a minus when negative balances show red.
class CellDelegate : public QStyledItemDelegate {
public:
    explicit CellDelegate(MonthlyGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QString text = index.data().toString();
        const QRect r = option.rect;
        // The painter goes on to other cells, so both ways out of this function restore its pen
        // and brush.
        p->save();
        if (index.row() == 0 || index.column() == 0) {
            p->fillRect(r, FixedColour);
            p->setPen(Qt::black);
            p->drawText(r.adjusted(2, 0, -2, 0), Qt::AlignCenter | Qt::TextSingleLine, text);
            p->restore();
            return;
        }
        const QRect cell = r.adjusted(-3, 0, 0, 0);
        p->setPen(QPen(Qt::white, 1));
        p->setBrush(Qt::white);
        p->drawRect(cell.adjusted(0, 0, -1, -1));
        // The highlight goes over the white fill and under the text, and is lightened so that
        // black and red stay readable on it.
        if (option.state & QStyle::State_Selected)
            p->fillRect(r, option.palette.highlight().color().lighter(170));
        // The text ends 8 pixels short of the cell's right edge: a cell at x 200 and 100 wide
        // gives a rectangle from 197 that is 95 wide, ending at 291 where the cell ends at 299.
        const QRect textRect(r.left() - 3, r.top() + 2, r.width() - 5, r.height() - 2);
        p->setPen(m_grid->negativeRed() && text.contains(u'-') ? QColor(255, 0, 0) : QColor(Qt::black));
        DrawFittedText(*p, textRect, Qt::AlignRight | Qt::AlignTop, text);
        p->restore();
    }

private:
    MonthlyGrid* m_grid;
};

} // namespace

// Order matters here: makeFrozenView() copies the font, delegate, row height, selection mode and
// grid setting from this table, so they are set before the three views are made.
MonthlyGrid::MonthlyGrid(QWidget* parent) : QTableWidget(InitialRows, SummaryTable::Columns, parent)
{
    setObjectName(QStringLiteral("monthlyGrid"));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(20);
    horizontalHeader()->setDefaultSectionSize(100);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    setColumnWidth(0, 30);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(true);
    viewport()->setCursor(Qt::PointingHandCursor);
    QFont f(QStringLiteral("ＭＳ Ｐゴシック"));
    f.setPixelSize(13);
    setFont(f);
    setItemDelegate(new CellDelegate(this));
    // Pixel scrolling, so that the frozen views follow the body exactly.
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_frozenRow = makeFrozenView(QStringLiteral("frozenMonthRow"));
    m_frozenColumns = makeFrozenView(QStringLiteral("frozenLabelColumns"));
    m_frozenCorner = makeFrozenView(QStringLiteral("frozenCorner"));
    // The month row follows sideways scrolling only and the label columns follow vertical
    // scrolling only; the corner follows neither. That is what keeps each of them in place in the
    // other direction.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, m_frozenRow->horizontalScrollBar(), &QScrollBar::setValue);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, m_frozenColumns->verticalScrollBar(), &QScrollBar::setValue);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int width) {
        for (QTableView* v : {m_frozenRow, m_frozenColumns, m_frozenCorner})
            v->setColumnWidth(column, width);
        placeFrozenViews();
    });
    // The widths set above came before the connection and were not passed on, so they are copied
    // once here.
    for (int c = 0; c < columnCount(); ++c)
        for (QTableView* v : {m_frozenRow, m_frozenColumns, m_frozenCorner})
            v->setColumnWidth(c, columnWidth(c));
}

QTableView* MonthlyGrid::makeFrozenView(const QString& name)
{
    auto* v = new QTableView(this);
    v->setObjectName(name);
    v->setModel(model());
    // Has to follow setModel, which gives the view a selection model of its own. Sharing the
    // grid's makes a selected row light up across the body and the frozen labels.
    v->setSelectionModel(selectionModel());
    v->setItemDelegate(itemDelegate());
    v->setFont(font());
    v->horizontalHeader()->hide();
    v->verticalHeader()->hide();
    v->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    v->setFrameShape(QFrame::NoFrame);
    v->setFocusPolicy(Qt::NoFocus);
    v->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    v->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    v->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    v->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    v->setSelectionBehavior(selectionBehavior());
    v->setSelectionMode(selectionMode());
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setShowGrid(showGrid());
    v->viewport()->setCursor(Qt::PointingHandCursor);
    // A double-click on a frozen label drills down as one on the body does.
    connect(v, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        emit cellDoubleClicked(index.row(), index.column());
    });
    return v;
}

// Lays the three views over the viewport's top and left edges. They are children of the grid, not
// of its viewport, so the viewport's geometry serves directly as their coordinates. The sizes are
// capped at the viewport so that no view covers the scroll bars.
void MonthlyGrid::placeFrozenViews()
{
    // The setters in the constructor can trigger a layout before all three views exist.
    if (!m_frozenRow || !m_frozenColumns || !m_frozenCorner)
        return;
    const QRect area = viewport()->geometry();
    int labelsWidth = 0;
    for (int c = 0; c < FrozenColumns && c < columnCount(); ++c)
        labelsWidth += columnWidth(c);
    const int rowHeight = rowCount() > 0 ? this->rowHeight(0) : 0;
    m_frozenRow->setGeometry(area.x(), area.y(), area.width(), std::min(rowHeight, area.height()));
    m_frozenColumns->setGeometry(area.x(), area.y(), std::min(labelsWidth, area.width()), area.height());
    m_frozenCorner->setGeometry(area.x(), area.y(), std::min(labelsWidth, area.width()), std::min(rowHeight, area.height()));
    // A scroll bar clamps values to its range, and the range changes with the view's size, so the
    // positions are copied again after resizing.
    m_frozenRow->horizontalScrollBar()->setValue(horizontalScrollBar()->value());
    m_frozenColumns->verticalScrollBar()->setValue(verticalScrollBar()->value());
    // Stacked in this order: the corner over both.
    m_frozenColumns->raise();
    m_frozenRow->raise();
    m_frozenCorner->raise();
}

// The base class goes first because the frozen views are placed by the viewport's new geometry.
void MonthlyGrid::resizeEvent(QResizeEvent* event)
{
    QTableWidget::resizeEvent(event);
    placeFrozenViews();
}

// Qt calls this when the layout changes without a resize of the grid, for instance when a scroll
// bar appears and narrows the viewport.
void MonthlyGrid::updateGeometries()
{
    QTableWidget::updateGeometries();
    placeFrozenViews();
}

// Column first, then row, the reverse of QTableWidget::item. A cell without an item reads as an
// empty string.
QString MonthlyGrid::cell(int col, int row) const
{
    const QTableWidgetItem* it = item(row, col);
    return it ? it->text() : QString();
}

// An item is created only for text that is not empty, so blank cells cost nothing; existing items
// are reused and can be set back to empty.
void MonthlyGrid::setCell(int col, int row, const QString& text)
{
    if (QTableWidgetItem* it = item(row, col))
        it->setText(text);
    else if (!text.isEmpty())
        setItem(row, col, new QTableWidgetItem(text));
}

void MonthlyGrid::setNegativeRed(bool on)
{
    // The delegate reads this flag while painting, so no cell data changes, but the body and the
    // three frozen views each need a repaint.
    m_negativeRed = on;
    viewport()->update();
    for (QTableView* v : {m_frozenRow, m_frozenColumns, m_frozenCorner})
        v->viewport()->update();
}

MonthlyPage::MonthlyPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("月別一覧表"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    m_bookChoice = new QComboBox(this);
    m_bookChoice->setObjectName(QStringLiteral("notes_select"));
    m_bookChoice->setMinimumWidth(200);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("Label2"));
    QFont big = m_title->font();
    big.setPixelSize(18);
    big.setBold(true);
    m_title->setFont(big);
    top->addWidget(new QLabel(QStringLiteral("帳簿選択"), this));
    top->addWidget(m_bookChoice);
    top->addSpacing(20);
    top->addWidget(m_title, 1);
    column->addLayout(top);
    m_grid = new MonthlyGrid(this);
    column->addWidget(m_grid, 1);

    // activated fires on a choice by the user, not on setCurrentIndex. The level is reset first,
    // so a category opened in one book is not carried into the next.
    connect(m_bookChoice, &QComboBox::activated, this, [this] {
        resetLevel();
        refresh();
    });
    // Double-clicks on the frozen views arrive here as well, since those views pass them on as the
    // grid's own signal.
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { drillDown(row); });
}

// Refills the list and returns to its first entry, leaving the level and the shown table as they
// are. m_bookKinds must stay parallel to the list, since options() uses one index for both.
void MonthlyPage::fillBookChoice(const LedgerData& ld)
{
    const QSignalBlocker block(m_bookChoice);
    m_bookChoice->clear();
    m_bookKinds.clear();
    for (const SummaryBook& b : SummaryBooks(ld)) {
        m_bookChoice->addItem(b.name);
        m_bookKinds << b.kind;
    }
    m_bookChoice->setCurrentIndex(0);
}

SummaryOptions MonthlyPage::options() const
{
    SummaryOptions o;
    const int i = m_bookChoice->currentIndex();
    // Index 0, the first entry, and -1, an empty list, both leave kindSel and nameSel at their
    // defaults.
    if (i > 0 && i < m_bookKinds.size()) {
        o.kindSel = m_bookKinds[i];
        o.nameSel = m_bookChoice->itemText(i);
    }
    o.level = m_level;
    o.detailCategory = m_detailCategory;
    return o;
}

void MonthlyPage::resetLevel()
{
    m_level = 0;
    m_detailCategory.clear();
}

// Does nothing while no rebuild function is set; the level and category still keep their new
// values.
void MonthlyPage::refresh()
{
    if (m_rebuild)
        m_rebuild();
}

void MonthlyPage::showTable(const SummaryTable& table)
{
    // Kept for drillDown(), which looks up the category by row in this copy and not in the grid.
    m_table = table;
    m_title->setText(table.title);
    int labels = 0;
    // Counts rows with a label in the second column but none in the first, leaving out the total
    // row. With 30 such labels the grid needs 40 rows.
    for (const SummaryTable::Row& r : table.rows)
        labels += r[0].isEmpty() && !r[1].isEmpty() && r[1] != TotalLabel ? 1 : 0;
    const int needed = labels + 10;
    // The grid grows but does not shrink. Rows past the end of the table are written empty below,
    // so nothing of a longer earlier table stays visible.
    if (m_grid->rowCount() < needed)
        m_grid->setRowCount(needed);
    for (int row = 0; row < m_grid->rowCount(); ++row)
        for (int col = 0; col < SummaryTable::Columns; ++col)
            m_grid->setCell(col, row, row < static_cast<int>(table.rows.size())
                                          ? table.rows[static_cast<size_t>(row)][static_cast<size_t>(col)]
                                          : QString());
}

QString MonthlyPage::title() const
{
    return m_title->text();
}

// There are only two levels, so a double-click inside an opened category is ignored. A row that
// yields no category only beeps and leaves the state alone.
void MonthlyPage::drillDown(int row)
{
    if (m_level == 1)
        return;
    const QString category = DrillDownLabel(m_table, row);
    if (category.isEmpty()) {
        Beep();
        return;
    }
    // Both values are set before refresh(), because options() reports them to the rebuild.
    m_detailCategory = category;
    m_level = 1;
    refresh();
}

// Refuses with a message while the print page is shown or when already at the category level.
// Otherwise it drops the category and rebuilds; the chosen book stays selected.
void MonthlyPage::back(bool printPageShown)
{
    if (printPageShown) {
        InfoMessage(SummaryMessageHeading, BackWhilePrinting);
        return;
    }
    if (m_level == 0) {
        InfoMessage(SummaryMessageHeading, BackAtCategories);
        return;
    }
    resetLevel();
    refresh();
}
