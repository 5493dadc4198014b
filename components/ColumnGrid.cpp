/*
 * Lays out, scrolls, selects in and paints a grid of strings whose fixed columns and rows stay in
 * place. The setters change counts and sizes, bring dependent values back into range, then
 * recompute the scroll bars and repaint. Moves by key, mouse, SetCol and SetRow go through
 * FocusCell, which asks SelectCell, and so the handlers, before it stores the new cell, selection
 * and scroll position. Painting runs from paintEvent through Render to DrawCell for each visible
 * cell, on one image; focus frames are collected on the way and drawn last. Painting, hit testing
 * and scrolling share ColLeft and RowTop, so they agree on where a cell lies.
 */
#include "components/ColumnGrid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSet>
#include <algorithm>

QStringList ColumnGrid::TextLines(const QString& text)
{
    // A line break ends a line; only text after it starts another, so "a\r" is one line and "a\r\r" two.
    QStringList lines;
    QString current;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // CR, LF and the pair CR LF each end one line. The LF of a pair is skipped, so "a\r\nb"
        // gives "a" and "b" with no empty line between them.
        if (c == u'\r' || c == u'\n') {
            lines << current;
            current.clear();
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else {
            current += c;
        }
    }
    // Empty text gives an empty list, not one empty line; DrawCell adds the blank line itself.
    if (!current.isEmpty())
        lines << current;
    return lines;
}

ColumnGrid::ColumnGrid(QWidget* parent) : QAbstractScrollArea(parent)
{
    // The colours are taken from the application palette once, here; a later palette change does
    // not reach them.
    const QPalette pal = QApplication::palette();
    m_color = pal.color(QPalette::Base);
    m_fixedColor = pal.color(QPalette::Button);
    m_fontColor = pal.color(QPalette::Text);
    m_focusCellColor = pal.color(QPalette::Highlight);
    m_focusCellFontColor = pal.color(QPalette::HighlightedText);
    m_ownOptions = GridOptions(goFixedVertLine) | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect;
    m_options = m_ownOptions;
    setFocusPolicy(Qt::StrongFocus);
    // Qt need not erase the viewport before a paint, because paintEvent covers all of it with its
    // image.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // The three containers must agree from the start: one width per column, one height per row,
    // one string per column in each row. UpdateScrollBars reads the sizes, so it comes after them.
    m_colWidths.assign(5, m_defaultColWidth);
    m_rowHeights.assign(5, m_defaultRowHeight);
    m_cells.assign(5, std::vector<QString>(5));
    UpdateScrollBars();
}

ColumnGrid::~ColumnGrid() = default;

// Only schedules a paint. Several calls before control returns to the event loop are merged into
// one paint, so setters can call it freely.
void ColumnGrid::Repaint() { viewport()->update(); }

void ColumnGrid::SetColCount(int n)
{
    // At least one column remains, and the fixed count is held to n - 1, so the clamps below have
    // a valid range. With n = 1 no column is fixed and column 0 becomes current.
    n = std::max(n, 1);
    m_colWidths.resize(size_t(n), m_defaultColWidth);
    for (auto& row : m_cells)
        row.resize(size_t(n));
    m_fixedCols = std::min(m_fixedCols, n - 1);
    m_col = std::clamp(m_col, m_fixedCols, n - 1);
    m_leftCol = std::clamp(m_leftCol, m_fixedCols, n - 1);
    // m_col was already clamped above, so FocusCell sees no move and calls no handler. It rebuilds
    // the anchor and selection around the current cell and scrolls it into view.
    FocusCell(m_col, m_row, true);
    UpdateScrollBars();
    Repaint();
}

void ColumnGrid::SetRowCount(int n)
{
    n = std::max(n, 1);
    m_rowHeights.resize(size_t(n), m_defaultRowHeight);
    // The length of a new row comes from m_colWidths, so added rows have one empty string for each
    // column.
    m_cells.resize(size_t(n), std::vector<QString>(m_colWidths.size()));
    m_fixedRows = std::min(m_fixedRows, n - 1);
    m_row = std::clamp(m_row, m_fixedRows, n - 1);
    m_topRow = std::clamp(m_topRow, m_fixedRows, n - 1);
    FocusCell(m_col, m_row, true);
    UpdateScrollBars();
    Repaint();
}

void ColumnGrid::SetFixedCols(int n)
{
    // The upper limit leaves at least one column that can scroll and hold the current cell.
    m_fixedCols = std::clamp(n, 0, ColCount() - 1);
    m_leftCol = std::max(m_leftCol, m_fixedCols);
    // m_col has not been changed yet, so a current cell swallowed by the fixed area makes a real
    // move, with SelectCell and its handlers. With m_col = 1 and n = 3 the target is column 3.
    FocusCell(std::max(m_col, m_fixedCols), m_row, true);
    UpdateScrollBars();
    Repaint();
}

void ColumnGrid::SetFixedRows(int n)
{
    m_fixedRows = std::clamp(n, 0, RowCount() - 1);
    m_topRow = std::max(m_topRow, m_fixedRows);
    FocusCell(m_col, std::max(m_row, m_fixedRows), true);
    UpdateScrollBars();
    Repaint();
}

// Also overwrites widths set one by one with SetColWidths. Columns that SetColCount adds later get
// this width too.
void ColumnGrid::SetDefaultColWidth(int w)
{
    m_defaultColWidth = std::max(w, 0);
    std::fill(m_colWidths.begin(), m_colWidths.end(), m_defaultColWidth);
    UpdateScrollBars();
    Repaint();
}

void ColumnGrid::SetDefaultRowHeight(int h)
{
    m_defaultRowHeight = std::max(h, 0);
    std::fill(m_rowHeights.begin(), m_rowHeights.end(), m_defaultRowHeight);
    UpdateScrollBars();
    Repaint();
}

void ColumnGrid::SetColWidths(int col, int w)
{
    // at() throws std::out_of_range for a column outside the grid; a negative col turns into a
    // huge size_t and fails the same check. A negative width is stored as 0.
    m_colWidths.at(size_t(col)) = std::max(w, 0);
    UpdateScrollBars();
    Repaint();
}

void ColumnGrid::SetRowHeights(int row, int h)
{
    m_rowHeights.at(size_t(row)) = std::max(h, 0);
    UpdateScrollBars();
    Repaint();
}

void ColumnGrid::SetGridLineWidth(int w)
{
    m_gridLineWidth = std::max(w, 0);
    UpdateScrollBars();
    Repaint();
}

QString ColumnGrid::Cells(int col, int row) const
{
    // A cell outside the grid reads as an empty string, not as an error. The vectors are indexed
    // row first, the reverse of the argument order.
    if (col < 0 || row < 0 || col >= ColCount() || row >= RowCount())
        return QString();
    return m_cells[size_t(row)][size_t(col)];
}

void ColumnGrid::SetCells(int col, int row, const QString& text)
{
    CheckCell(col, row);
    m_cells[size_t(row)][size_t(col)] = text;
    InvalidateCell(col, row);
}

void ColumnGrid::SetSelection(const GridRect& r)
{
    // The anchor goes to the upper left and the current cell to the lower right corner. Without
    // goRangeSelect, FocusCell pulls the anchor onto the current cell and no range remains.
    m_anchorCol = r.Left;
    m_anchorRow = r.Top;
    FocusCell(r.Right, r.Bottom, false);
}

void ColumnGrid::SetOptions(GridOptions options)
{
    m_ownOptions = options;
    // The options in effect must be worked out here, because the FocusCell call below makes no
    // move and so never reaches SelectCell. It then reshapes the selection for them, for example
    // when goRowSelect was switched on.
    ColumnGridCellParams* p = ParamFor(m_col, m_row);
    m_options = p && p->OptionsEnabled ? p->Options : m_ownOptions;
    FocusCell(m_col, m_row, true);
    UpdateScrollBars();
    Repaint();
}

void ColumnGrid::SetScrollBars(ScrollBarsShown s)
{
    // A bar switched off is only hidden. UpdateScrollBars still sets its range and value, so the
    // arrow keys can scroll in that direction.
    m_scrollBars = s;
    setHorizontalScrollBarPolicy(s == ssHorizontal || s == ssBoth ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(s == ssVertical || s == ssBoth ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    UpdateScrollBars();
}

void ColumnGrid::SetTopRow(int row)
{
    // UpdateScrollBars may lower the row further, to the last start that still fills the view, so
    // TopRow() can return less than was asked for.
    m_topRow = std::clamp(row, m_fixedRows, RowCount() - 1);
    UpdateScrollBars();
    Repaint();
}

void ColumnGrid::SetLeftCol(int col)
{
    m_leftCol = std::clamp(col, m_fixedCols, ColCount() - 1);
    UpdateScrollBars();
    Repaint();
}

void ColumnGrid::SetImeMode(InputMethodMode mode)
{
    // SelectCell calls this with the stored mode to go back from a cell that had a mode of its
    // own. Only imDisable and imClose switch input methods off.
    m_imeMode = mode;
    setAttribute(Qt::WA_InputMethodEnabled, mode != imDisable && mode != imClose);
}

// Width of the line that follows a column, 0 when its option is off. It reads m_ownOptions, not
// m_options: those in effect change with the current cell, and the layout would shift as the user
// moves.
int ColumnGrid::ColLine(int col) const
{
    return (col < m_fixedCols ? m_ownOptions & goFixedVertLine : m_ownOptions & goVertLine) ? m_gridLineWidth : 0;
}

int ColumnGrid::RowLine(int row) const
{
    return (row < m_fixedRows ? m_ownOptions & goFixedHorzLine : m_ownOptions & goHorzLine) ? m_gridLineWidth : 0;
}

// Left edge in the viewport, or -1 for a column scrolled out of view. With one fixed column,
// widths of 64, lines of 1 and m_leftCol = 3, column 0 is at 0, columns 1 and 2 give -1, column 3
// is at 65 and column 4 at 130.
int ColumnGrid::ColLeft(int col) const
{
    if (col >= m_fixedCols && col < m_leftCol)
        return -1;
    int x = 0;
    for (int i = 0; i < m_fixedCols && i < col; ++i)
        x += m_colWidths[size_t(i)] + ColLine(i);
    // Does nothing for a fixed column, since m_leftCol is never below m_fixedCols.
    for (int i = m_leftCol; i < col; ++i)
        x += m_colWidths[size_t(i)] + ColLine(i);
    return x;
}

// Works as ColLeft does: the sum jumps from the fixed rows straight to m_topRow, so the rows
// scrolled past add neither height nor time.
int ColumnGrid::RowTop(int row) const
{
    if (row >= m_fixedRows && row < m_topRow)
        return -1;
    int y = 0;
    for (int i = 0; i < m_fixedRows && i < row; ++i)
        y += m_rowHeights[size_t(i)] + RowLine(i);
    for (int i = m_topRow; i < row; ++i)
        y += m_rowHeights[size_t(i)] + RowLine(i);
    return y;
}

QRect ColumnGrid::CellRect(int col, int row) const
{
    if (col < 0 || row < 0 || col >= ColCount() || row >= RowCount())
        return QRect();
    const int x = ColLeft(col);
    const int y = RowTop(row);
    // A cell cut off by the right or bottom edge still gets its full rectangle; only one that
    // starts beyond the edge counts as not visible. The grid lines after the cell are not
    // included.
    if (x < 0 || y < 0 || x >= viewport()->width() || y >= viewport()->height())
        return QRect();
    return QRect(x, y, m_colWidths[size_t(col)], m_rowHeights[size_t(row)]);
}

bool ColumnGrid::MouseToCell(const QPoint& pos, int& col, int& row) const
{
    // On a miss the result is false, though one of the two may be set. The line after a cell
    // counts as part of it, so a point between two cells still hits. Fixed cells are reported as
    // well, and the caller must sort them out.
    col = row = -1;
    for (int c = 0; c < ColCount(); ++c) {
        const int x = ColLeft(c);
        if (x >= 0 && pos.x() >= x && pos.x() < x + m_colWidths[size_t(c)] + ColLine(c))
            col = c;
    }
    for (int r = 0; r < RowCount(); ++r) {
        const int y = RowTop(r);
        if (y >= 0 && pos.y() >= y && pos.y() < y + m_rowHeights[size_t(r)] + RowLine(r))
            row = r;
    }
    return col >= 0 && row >= 0;
}

void ColumnGrid::UpdateScrollBars()
{
    if (m_colWidths.empty() || m_rowHeights.empty())
        return;
    // Scrolling is by whole rows and columns; the range ends where the last one is fully visible.
    auto lastStart = [](const std::vector<int>& sizes, int fixed, int space, auto line) {
        // Walks back from the last row or column while the one before it still fits. With 10 rows
        // of 24, lines of 1, one fixed row and a viewport of 100, the space is 75: rows 9, 8 and 7
        // fill it exactly, so the result is 7. A last row larger than the space is still returned.
        int first = int(sizes.size()) - 1;
        int used = sizes.empty() ? 0 : sizes.back() + line(first);
        while (first > fixed && used + sizes[size_t(first - 1)] + line(first - 1) <= space) {
            --first;
            used += sizes[size_t(first)] + line(first);
        }
        return std::max(first, fixed);
    };
    int fixedW = 0, fixedH = 0;
    for (int i = 0; i < m_fixedCols; ++i)
        fixedW += m_colWidths[size_t(i)] + ColLine(i);
    for (int i = 0; i < m_fixedRows; ++i)
        fixedH += m_rowHeights[size_t(i)] + RowLine(i);
    const int maxLeft = lastStart(m_colWidths, m_fixedCols, viewport()->width() - fixedW, [this](int c) { return ColLine(c); });
    const int maxTop = lastStart(m_rowHeights, m_fixedRows, viewport()->height() - fixedH, [this](int r) { return RowLine(r); });
    // Rows or columns scrolled away while the grid was smaller come back once everything fits.
    m_leftCol = std::min(m_leftCol, maxLeft);
    m_topRow = std::min(m_topRow, maxTop);
    // The bars count from the first scrollable column or row, so the value 0 stands for m_leftCol
    // == m_fixedCols.
    horizontalScrollBar()->setRange(0, maxLeft - m_fixedCols);
    horizontalScrollBar()->setValue(m_leftCol - m_fixedCols);
    verticalScrollBar()->setRange(0, maxTop - m_fixedRows);
    verticalScrollBar()->setValue(m_topRow - m_fixedRows);
}

void ColumnGrid::scrollContentsBy(int, int)
{
    // The deltas are ignored: the bars hold whole columns and rows, not pixels, so the new
    // position is read from their values.
    m_leftCol = std::clamp(m_fixedCols + horizontalScrollBar()->value(), m_fixedCols, ColCount() - 1);
    m_topRow = std::clamp(m_fixedRows + verticalScrollBar()->value(), m_fixedRows, RowCount() - 1);
    Repaint();
}

void ColumnGrid::resizeEvent(QResizeEvent* e)
{
    QAbstractScrollArea::resizeEvent(e);
    // The viewport size decides how many rows and columns fit, so the scroll ranges depend on it.
    UpdateScrollBars();
}

void ColumnGrid::MakeVisible(int col, int row)
{
    // Fixed rows and columns are in place whatever the scroll position, so they never cause
    // scrolling.
    if (row >= m_fixedRows) {
        if (row < m_topRow)
            m_topRow = row;
        // Scrolls on row by row until the bottom edge of the wanted row fits. It stops at that row
        // at the latest, so one taller than the viewport is shown from its top.
        while (m_topRow < row && RowTop(row) + m_rowHeights[size_t(row)] > viewport()->height())
            ++m_topRow;
    }
    if (col >= m_fixedCols) {
        if (col < m_leftCol)
            m_leftCol = col;
        while (m_leftCol < col && ColLeft(col) + m_colWidths[size_t(col)] > viewport()->width())
            ++m_leftCol;
    }
    UpdateScrollBars();
}

// Asks whether col, row may become the current cell and tells the handlers about the move.
// FocusCell stores the new position only after this returns true, so inside the handlers Col() and
// Row() still give the old cell.
bool ColumnGrid::SelectCell(int col, int row)
{
    bool can = true;
    if (OnSelectCell)
        OnSelectCell(this, col, row, can);
    if (!can)
        return false;
    // Looked up after OnSelectCell, which may have changed the parameters. Both pointers are used
    // through all the calls below, so the exit and enter handlers must not delete either object.
    ColumnGridCellParams* oldParam = ParamFor(m_col, m_row);
    ColumnGridCellParams* newParam = ParamFor(col, row);
    m_options = newParam && newParam->OptionsEnabled ? newParam->Options : m_ownOptions;
    // A cell's own mode touches only the widget attribute. m_imeMode keeps the grid's mode, so the
    // other branch can restore it.
    if (newParam && newParam->ImeModeEnabled)
        setAttribute(Qt::WA_InputMethodEnabled, newParam->ImeMode != imDisable && newParam->ImeMode != imClose);
    else
        SetImeMode(m_imeMode);
    // focusInEvent passes the current cell: options and input method are refreshed, but no exit,
    // enter or change handler runs.
    if (col == m_col && row == m_row)
        return true;
    // A handler that throws refuses the move.
    try {
        // The old cell's exit handlers run first, then the new cell's enter handlers, then those
        // of the grid. A move from 2,3 to 2,4 runs the cell and row handlers but not the column
        // ones. Parameters that cover both cells get their exit and their enter handler.
        const int oldCol = m_col, oldRow = m_row;
        if (oldParam) {
            if (oldParam->OnExitCell)
                oldParam->OnExitCell(oldParam);
            if (col != oldCol && oldParam->OnExitCol)
                oldParam->OnExitCol(oldParam);
            if (row != oldRow && oldParam->OnExitRow)
                oldParam->OnExitRow(oldParam);
        }
        if (newParam) {
            if (newParam->OnEnterCell)
                newParam->OnEnterCell(newParam);
            if (col != oldCol && newParam->OnEnterCol)
                newParam->OnEnterCol(newParam);
            if (row != oldRow && newParam->OnEnterRow)
                newParam->OnEnterRow(newParam);
        }
        if (OnCellChanged)
            OnCellChanged(this, oldCol, oldRow, col, row);
        if (col != oldCol && OnColChanged)
            OnColChanged(this, oldCol, col);
        if (row != oldRow && OnRowChanged)
            OnRowChanged(this, oldRow, row);
    } catch (...) {
        return false;
    }
    return true;
}

void ColumnGrid::FocusCell(int col, int row, bool moveAnchor)
{
    if (m_colWidths.empty() || m_rowHeights.empty())
        return;
    // Callers may pass positions beyond the edge, such as a page past the last row; the move then
    // ends at the nearest scrollable cell.
    col = std::clamp(col, m_fixedCols, ColCount() - 1);
    row = std::clamp(row, m_fixedRows, RowCount() - 1);
    // A refused move leaves the position, anchor, selection and scroll position alone.
    if ((col != m_col || row != m_row) && !SelectCell(col, row))
        return;
    m_col = col;
    m_row = row;
    // After a move m_options are already those of the new cell, so stepping onto a cell without
    // goRangeSelect ends an extended selection.
    if (moveAnchor || !(m_options & goRangeSelect)) {
        m_anchorCol = col;
        m_anchorRow = row;
    }
    // The anchor may lie on any side of the current cell: anchor 4,5 and cell 2,7 give Left 2, Top
    // 5, Right 4, Bottom 7.
    m_selection = {std::min(m_anchorCol, col), std::min(m_anchorRow, row), std::max(m_anchorCol, col),
                  std::max(m_anchorRow, row)};
    if (m_options & goRowSelect) {
        m_selection.Left = m_fixedCols;
        m_selection.Right = ColCount() - 1;
    }
    MakeVisible(col, row);
    Repaint();
}

void ColumnGrid::mousePressEvent(QMouseEvent* e)
{
    // setFocus works whatever the focus policy is, so a grid set to Qt::NoFocus has to be left out
    // here.
    if (focusPolicy() != Qt::NoFocus && !hasFocus())
        setFocus(Qt::MouseFocusReason);
    int col, row;
    if (e->button() == Qt::LeftButton && MouseToCell(e->position().toPoint(), col, row) && col >= m_fixedCols &&
        row >= m_fixedRows) {
        const bool extend = (e->modifiers() & Qt::ShiftModifier) && (m_options & goRangeSelect);
        FocusCell(col, row, !extend);
        // Set even when the move was refused: it marks a press on a scrollable cell, which
        // mouseReleaseEvent needs for the click.
        m_selecting = true;
    }
    QAbstractScrollArea::mousePressEvent(e);
}

void ColumnGrid::mouseMoveEvent(QMouseEvent* e)
{
    int col, row;
    // Dragging over a fixed cell is allowed, since FocusCell clamps it to the nearest scrollable
    // one. Outside the cells the selection stays as it is.
    if (m_selecting && (m_options & goRangeSelect) && MouseToCell(e->position().toPoint(), col, row))
        FocusCell(col, row, false);
    QAbstractScrollArea::mouseMoveEvent(e);
}

void ColumnGrid::mouseReleaseEvent(QMouseEvent* e)
{
    // The flag is cleared before the signal, so a slot finds the drag finished. A click counts
    // wherever the button is released, also at the end of a drag.
    const bool wasSelecting = m_selecting;
    m_selecting = false;
    QAbstractScrollArea::mouseReleaseEvent(e);
    if (wasSelecting && e->button() == Qt::LeftButton)
        emit OnClick();
}

void ColumnGrid::mouseDoubleClickEvent(QMouseEvent* e)
{
    // Qt sends the second press of a double click here and not to mousePressEvent, so m_selecting
    // stays false and the release that follows emits no second OnClick.
    QAbstractScrollArea::mouseDoubleClickEvent(e);
    if (e->button() == Qt::LeftButton)
        emit OnDblClick();
}

bool ColumnGrid::focusNextPrevChild(bool next)
{
    // With goTabs the Tab key moves between cells, so it must reach keyPressEvent.
    if (m_options & goTabs)
        return false;
    return QAbstractScrollArea::focusNextPrevChild(next);
}

void ColumnGrid::keyPressEvent(QKeyEvent* e)
{
    const bool extend = (e->modifiers() & Qt::ShiftModifier) && (m_options & goRangeSelect);
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    int col = m_col, row = m_row;
    int page = 1;
    // Counts the rows that fit completely below the fixed ones, at least 1, as the step for Page
    // Up and Page Down. With rows of 24, lines of 1, one fixed row and a viewport of 100, rows end
    // at 49, 74 and 99, so the page is 3.
    for (int r = m_topRow, y = RowTop(m_topRow); r < RowCount() && y + m_rowHeights[size_t(r)] <= viewport()->height(); ++r) {
        y += m_rowHeights[size_t(r)] + RowLine(r);
        page = std::max(1, r - m_topRow + 1);
    }
    switch (e->key()) {
    case Qt::Key_Up: --row; break;
    case Qt::Key_Down: ++row; break;
    case Qt::Key_Left: --col; break;
    case Qt::Key_Right: ++col; break;
    case Qt::Key_PageUp: row -= page; break;
    case Qt::Key_PageDown: row += page; break;
    case Qt::Key_Home: col = m_fixedCols; if (ctrl) row = m_fixedRows; break;
    case Qt::Key_End: col = ColCount() - 1; if (ctrl) row = RowCount() - 1; break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Tab can arrive without goTabs too, for example with Ctrl held, as Qt does not use that
        // for moving the focus.
        if (!(m_options & goTabs)) {
            QAbstractScrollArea::keyPressEvent(e);
            return;
        }
        if (e->key() == Qt::Key_Tab) {
            // Tab wraps to the first scrollable column of the next row. On the very last cell the
            // row is clamped back by FocusCell, so the move ends at the start of the last row.
            if (++col >= ColCount()) { col = m_fixedCols; ++row; }
        } else if (--col < m_fixedCols) {
            col = ColCount() - 1;
            --row;
        }
        break;
    default:
        // Keys the grid has no use for, such as Escape, go to the base class so that the dialog
        // can still get them.
        QAbstractScrollArea::keyPressEvent(e);
        return;
    }
    FocusCell(col, row, !extend);
    // Accepted even if the cell did not change, so an arrow key at the edge does not travel on to
    // the parent.
    e->accept();
}

void ColumnGrid::focusInEvent(QFocusEvent* e)
{
    QAbstractScrollArea::focusInEvent(e);
    // No move, but OnSelectCell is asked again and the cell's options and input method take
    // effect. The repaint is needed because highlight and frame depend on the focus.
    SelectCell(m_col, m_row);
    Repaint();
}

void ColumnGrid::focusOutEvent(QFocusEvent* e)
{
    QAbstractScrollArea::focusOutEvent(e);
    Repaint();
}

void ColumnGrid::paintEvent(QPaintEvent*)
{
    // Drawn whole into an image first: the dotted focus frame works on the drawn pixels.
    QImage image(viewport()->size(), QImage::Format_RGB32);
    Render(image);
    QPainter p(viewport());
    p.drawImage(0, 0, image);
}

void ColumnGrid::Render(QImage& image)
{
    // Changes made by this handler show in the same paint. A setter called in it schedules another
    // paint, so a handler that calls one every time keeps the grid repainting.
    if (BeforeDraw)
        BeforeDraw(this);
    image.fill(m_color);
    std::vector<FocusFrame> frames;
    {
        // The inner block ends the painter before DrawFocusFrame writes pixels into the image. The
        // frames come after all cells and lines, so nothing is painted over them.
        QPainter p(&image);
        for (int row = 0; row < RowCount(); ++row) {
            const int y = RowTop(row);
            if (y < 0)
                continue;
            if (y >= image.height())
                break;
            for (int col = 0; col < ColCount(); ++col) {
                const QRect rect = CellRect(col, row);
                if (rect.isNull())
                    continue;
                GridDrawState state;
                const bool fixed = col < m_fixedCols || row < m_fixedRows;
                if (fixed)
                    state |= gdFixed;
                else if (m_selection.Contains(col, row))
                    state |= gdSelected;
                if (col == m_col && row == m_row && hasFocus())
                    state |= gdFocused;
                // The clip keeps long text and handler drawings out of the neighbouring cells;
                // restore also undoes pen and font changes before the next cell.
                p.save();
                p.setClipRect(rect);
                DrawCell(p, col, row, rect, state, frames);
                p.restore();
            }
        }
        DrawGridLines(p);
    }
    for (const FocusFrame& f : frames)
        DrawFocusFrame(image, f);
}

void ColumnGrid::DrawGridLines(QPainter& p)
{
    if (m_gridLineWidth <= 0)
        return;
    for (int row = 0; row < RowCount(); ++row) {
        for (int col = 0; col < ColCount(); ++col) {
            const QRect r = CellRect(col, row);
            if (r.isNull())
                continue;
            const bool fixed = col < m_fixedCols || row < m_fixedRows;
            const QColor color = fixed ? QColor(Qt::black) : QColor(192, 192, 192);
            // A cell in a fixed row follows the fixed option, while ColLine goes by the column
            // alone, so both must allow the line. Otherwise the gap keeps the background colour.
            // right() is the last pixel inside the cell, hence the + 1.
            if (ColLine(col) > 0 && (fixed ? m_ownOptions & goFixedVertLine : m_ownOptions & goVertLine))
                p.fillRect(r.right() + 1, r.top(), ColLine(col), r.height() + RowLine(row), color);
            if (RowLine(row) > 0 && (fixed ? m_ownOptions & goFixedHorzLine : m_ownOptions & goHorzLine))
                p.fillRect(r.left(), r.bottom() + 1, r.width() + ColLine(col), RowLine(row), color);
        }
    }
}

// Paints in a fixed order: background, brush, highlight, text, drawing handlers, raised edge.
// Later steps cover earlier ones, so the order decides what is seen. Focus frames are only queued
// for Render.
void ColumnGrid::DrawCell(QPainter& p, int col, int row, const QRect& rect, GridDrawState state,
                           std::vector<FocusFrame>& focusFrames)
{
    ColumnGridCellParams* param = ParamFor(col, row);
    const GridOptions options = param && param->OptionsEnabled ? param->Options : m_ownOptions;
    const bool fixed = state & gdFixed;

    CellCanvas canvas;
    // Without parameters, or when the name yields a negative index, the widget's own font is used.
    const int fontIndex = param ? FontIndexOf(param->FontName()) : -1;
    canvas.Font = fontIndex >= 0 ? m_fonts[size_t(fontIndex)].Font : font();
    QColor back = fixed ? m_fixedColor : m_color;
    canvas.FontColor = m_fontColor;
    if (param) {
        if (param->CellColorEnabled)
            back = param->CellColor;
        if (param->FontColorEnabled)
            canvas.FontColor = param->FontColor;
    }
    p.fillRect(rect, back);
    if (param && param->BrushEnabled)
        p.fillRect(rect.adjusted(0, 0, 1, 1), param->Brush);
    canvas.BrushColor = back;
    canvas.PenColor = back;

    const bool current = col == m_col && row == m_row;
    // In a range the current cell stays unhighlighted, which sets it apart, unless
    // goDrawFocusSelected or goRowSelect is on. With m_focusDraw the highlight remains while the
    // focus is elsewhere.
    const bool highlighted = (hasFocus() || m_focusDraw) && (state & gdSelected) &&
                             ((options & (goDrawFocusSelected | goRowSelect)) || !current);
    if (highlighted) {
        canvas.BrushColor = m_focusCellColor;
        if (m_focusCellFontColorEnabled)
            canvas.FontColor = m_focusCellFontColor;
        else if (param && param->FontColorEnabled)
            canvas.FontColor = param->FontColor;
    }
    CellCanvas saved = canvas;

    const QString cellText = Cells(col, row);
    QString text = cellText;
    TextAlignment alignment = fixed ? m_fixedAlignment : m_alignment;
    VerticalLayout layout = fixed ? m_fixedLayout : m_layout;
    int fontWidth = 1;
    QString caption;
    if (param) {
        alignment = param->Alignment;
        layout = param->Layout;
        fontWidth = param->FontWidth();
        caption = param->Caption;
        // With caption "Qty" and cell text "5", ctHeader gives "Qty5" and ctFooter "5Qty".
        // ctCaption and ctCellText show one of the two and fall back to the other when it is
        // empty; ctTop and ctBottom put a line break between them.
        switch (param->CaptionType) {
        case ctCaption: text = caption.isEmpty() ? cellText : caption; break;
        case ctCellText: text = cellText.isEmpty() ? caption : cellText; break;
        case ctHeader: text = caption + cellText; break;
        case ctFooter: text = cellText + caption; break;
        case ctTop:
            text = caption + u'\r' + cellText;
            if (Cells(col, m_row).isEmpty())
                text += u'\r';
            break;
        case ctBottom: text = cellText + u'\r' + caption; break;
        }
    }
    bool reset = true;
    if (param && param->OnOutCellText)
        param->OnOutCellText(param, this, rect, col, row, caption, text, reset, canvas);
    else if (OnOutCellText)
        OnOutCellText(this, this, rect, col, row, caption, text, reset, canvas);
    // A handler's canvas changes last only if it sets reset to false; its change to the text stays
    // either way. saved must follow, as each line below starts from it.
    if (reset)
        canvas = saved;
    else
        saved = canvas;

    // Filled only now, so that OnOutCellText can still choose the colour through the canvas.
    if (highlighted)
        p.fillRect(rect, canvas.BrushColor);

    // Qt places text by its baseline, so adding the ascent makes y the top edge. A font width of 3
    // draws the text at x, x + 1 and x + 2, which thickens the strokes.
    auto drawText = [&](int x, int y, const QString& t, const CellCanvas& c) {
        p.setFont(c.Font);
        p.setPen(c.FontColor);
        const int ascent = QFontMetrics(c.Font).ascent();
        for (int k = 0; k < fontWidth; ++k)
            p.drawText(x + k, y + ascent, t);
    };

    if (m_cellDivide) {
        QStringList lines = TextLines(text);
        // One blank line at least, so the division by n is defined and the line handlers also run
        // for an empty cell.
        if (lines.isEmpty())
            lines << QString();
        const int n = int(lines.size());
        // The lines share the height equally and the last one takes the remainder: a height of 25
        // with 3 lines gives 8, 8 and 9.
        const int sliceHeight = rect.height() / n;
        for (int i = 0; i < n; ++i) {
            const int top = rect.top() + i * sliceHeight;
            const int bottom = i == n - 1 ? rect.bottom() + 1 : top + sliceHeight;
            const QRect slice(rect.left(), top, rect.width(), bottom - top);
            canvas = saved;
            QString line = lines[i];
            TextAlignment a = alignment;
            VerticalLayout l = layout;
            bool inner = options & goHorzLine;
            if (OnDrawTextOneLine)
                OnDrawTextOneLine(this, this, slice, col, row, i, state, line, a, l, inner, canvas);
            // Runs after the grid's handler and receives its results, so the cell's own handler
            // has the last word.
            if (param && param->OnDrawTextOneLine)
                param->OnDrawTextOneLine(param, this, slice, col, row, i, state, line, a, l, inner, canvas);
            const QFontMetrics fm(canvas.Font);
            const int tw = fm.horizontalAdvance(line);
            const int th = fm.height();
            // Measured after the handlers, which may change font and text. In a slice at 0, 64
            // wide, text of width 20 starts at 2 on the left, 42 on the right and 22 in the
            // centre.
            const int x = a == taLeftJustify ? slice.left() + 2
                          : a == taRightJustify ? slice.right() + 1 - tw - 2
                                                : slice.left() + (slice.width() - tw) / 2;
            const int y = l == tlTop ? slice.top() + 2
                          : l == tlCenter ? slice.top() + (slice.height() - th) / 2 + 1
                                          : slice.bottom() + 1 - th - 1;
            drawText(x, y, line, canvas);
            if (inner) {
                if (i > 0) {
                    p.setPen(fixed && m_ctl3D ? BtnHighlightColor() : QColor(192, 192, 192));
                    p.drawLine(slice.left(), slice.top(), slice.right(), slice.top());
                }
                if (fixed && i < n - 1) {
                    p.setPen(BtnShadowColor());
                    p.drawLine(slice.left(), slice.bottom(), slice.right(), slice.bottom());
                }
            }
        }
    } else {
        // Here the text is one block that Qt wraps and aligns; no line handler runs and no inner
        // lines are drawn.
        const Qt::Alignment h = alignment == taLeftJustify ? Qt::AlignLeft
                                : alignment == taRightJustify ? Qt::AlignRight : Qt::AlignHCenter;
        const Qt::Alignment v = layout == tlTop ? Qt::AlignTop : layout == tlCenter ? Qt::AlignVCenter : Qt::AlignBottom;
        p.setFont(canvas.Font);
        p.setPen(canvas.FontColor);
        for (int k = 0; k < fontWidth; ++k)
            p.drawText(rect.adjusted(2 + k, 2, -2 + k, -2), int(h | v) | Qt::TextWordWrap, text);
    }

    if (OnDrawCell)
        OnDrawCell(this, p, col, row, rect, state);
    if (param && param->OnDrawCell)
        param->OnDrawCell(param, p, col, row, rect, state);

    if (hasFocus() && !fixed) {
        if (!(options & goRowSelect)) {
            if (state & gdSelected)
                focusFrames.push_back({rect, true, true});
        } else if (row == m_row) {
            // With row selection only the outermost cells get side edges, so the row reads as one
            // box. Parameters with options of their own limit that box to their columns.
            const bool ranged = param && param->OptionsEnabled;
            const int first = ranged ? param->Col() : m_fixedCols;
            const int last = ranged ? param->ColMax() : ColCount() - 1;
            focusFrames.push_back({rect, col == first, col == last});
        }
    }

    if (fixed && m_ctl3D) {
        p.setPen(BtnHighlightColor());
        p.drawLine(rect.left(), rect.top(), rect.right(), rect.top());
        p.drawLine(rect.left(), rect.top(), rect.left(), rect.bottom());
        p.setPen(BtnShadowColor());
        p.drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
        p.drawLine(rect.right(), rect.top(), rect.right(), rect.bottom());
    }
}

void ColumnGrid::DrawFocusFrame(QImage& image, const FocusFrame& frame)
{
    const QRect r = frame.Rect.intersected(image.rect());
    if (r.isEmpty())
        return;
    // Every second pixel becomes its inverse; where the inverse is too close to tell apart, white or black.
    auto dot = [&image](int x, int y) {
        // The pattern hangs on image coordinates, not on the cell, so the dots of neighbouring
        // cells run on without a break.
        if ((x + y) % 2 != 0)
            return;
        const QRgb px = image.pixel(x, y);
        const int red = qRed(px), green = qGreen(px), blue = qBlue(px);
        // Sums how far each channel is from its inverse. White gives 765 and is simply inverted; a
        // grey of 128 gives 3, so its inverse would not show and it becomes white.
        const int diff = std::abs(255 - 2 * red) + std::abs(255 - 2 * green) + std::abs(255 - 2 * blue);
        QRgb out = qRgb(255 - red, 255 - green, 255 - blue);
        if (diff < 24) {
            const uint value = uint(blue) << 16 | uint(green) << 8 | uint(red);
            out = value < 0xC0C0C1 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
        }
        image.setPixel(x, y, out);
    };
    // Corners lie on two edges, and in a cell one pixel high top and bottom coincide. Inverting a
    // pixel twice would bring the old colour back, so each is handled once.
    QSet<quint64> done;
    auto once = [&](int x, int y) {
        const quint64 key = quint64(quint32(x)) << 32 | quint32(y);
        if (!done.contains(key)) {
            done.insert(key);
            dot(x, y);
        }
    };
    const QRect& f = frame.Rect;
    for (int x = r.left(); x <= r.right(); ++x) {
        // An edge that lies outside the image is left out, not drawn along the border, so a
        // cut-off cell shows no false edge.
        if (f.top() >= r.top())
            once(x, f.top());
        if (f.bottom() <= r.bottom())
            once(x, f.bottom());
    }
    for (int y = r.top(); y <= r.bottom(); ++y) {
        if (frame.Left && f.left() >= r.left())
            once(f.left(), y);
        if (frame.Right && f.right() <= r.right())
            once(f.right(), y);
    }
}
