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
        if (c == u'\r' || c == u'\n') {
            lines << current;
            current.clear();
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else {
            current += c;
        }
    }
    if (!current.isEmpty())
        lines << current;
    return lines;
}

ColumnGrid::ColumnGrid(QWidget* parent) : QAbstractScrollArea(parent)
{
    const QPalette pal = QApplication::palette();
    FColor = pal.color(QPalette::Base);
    FFixedColor = pal.color(QPalette::Button);
    FFontColor = pal.color(QPalette::Text);
    FFocusCellColor = pal.color(QPalette::Highlight);
    FFocusCellFontColor = pal.color(QPalette::HighlightedText);
    FOwnOptions = TGridOptions(goFixedVertLine) | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect;
    FOptions = FOwnOptions;
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    FColWidths.assign(5, FDefaultColWidth);
    FRowHeights.assign(5, FDefaultRowHeight);
    FCells.assign(5, std::vector<QString>(5));
    UpdateScrollBars();
}

ColumnGrid::~ColumnGrid() = default;

void ColumnGrid::Repaint() { viewport()->update(); }

void ColumnGrid::SetColCount(int n)
{
    n = std::max(n, 1);
    FColWidths.resize(size_t(n), FDefaultColWidth);
    for (auto& row : FCells)
        row.resize(size_t(n));
    FFixedCols = std::min(FFixedCols, n - 1);
    FCol = std::clamp(FCol, FFixedCols, n - 1);
    FLeftCol = std::clamp(FLeftCol, FFixedCols, n - 1);
    FocusCell(FCol, FRow, true);
    UpdateScrollBars();
    Repaint();
}

void ColumnGrid::SetRowCount(int n)
{
    n = std::max(n, 1);
    FRowHeights.resize(size_t(n), FDefaultRowHeight);
    FCells.resize(size_t(n), std::vector<QString>(FColWidths.size()));
    FFixedRows = std::min(FFixedRows, n - 1);
    FRow = std::clamp(FRow, FFixedRows, n - 1);
    FTopRow = std::clamp(FTopRow, FFixedRows, n - 1);
    FocusCell(FCol, FRow, true);
    UpdateScrollBars();
    Repaint();
}

void ColumnGrid::SetFixedCols(int n)
{
    FFixedCols = std::clamp(n, 0, ColCount() - 1);
    FLeftCol = std::max(FLeftCol, FFixedCols);
    FocusCell(std::max(FCol, FFixedCols), FRow, true);
    UpdateScrollBars();
    Repaint();
}

void ColumnGrid::SetFixedRows(int n)
{
    FFixedRows = std::clamp(n, 0, RowCount() - 1);
    FTopRow = std::max(FTopRow, FFixedRows);
    FocusCell(FCol, std::max(FRow, FFixedRows), true);
    UpdateScrollBars();
    Repaint();
}

void ColumnGrid::SetDefaultColWidth(int w)
{
    FDefaultColWidth = std::max(w, 0);
    std::fill(FColWidths.begin(), FColWidths.end(), FDefaultColWidth);
    UpdateScrollBars();
    Repaint();
}

void ColumnGrid::SetDefaultRowHeight(int h)
{
    FDefaultRowHeight = std::max(h, 0);
    std::fill(FRowHeights.begin(), FRowHeights.end(), FDefaultRowHeight);
    UpdateScrollBars();
    Repaint();
}

void ColumnGrid::SetColWidths(int col, int w)
{
    FColWidths.at(size_t(col)) = std::max(w, 0);
    UpdateScrollBars();
    Repaint();
}

void ColumnGrid::SetRowHeights(int row, int h)
{
    FRowHeights.at(size_t(row)) = std::max(h, 0);
    UpdateScrollBars();
    Repaint();
}

void ColumnGrid::SetGridLineWidth(int w)
{
    FGridLineWidth = std::max(w, 0);
    UpdateScrollBars();
    Repaint();
}

QString ColumnGrid::Cells(int col, int row) const
{
    if (col < 0 || row < 0 || col >= ColCount() || row >= RowCount())
        return QString();
    return FCells[size_t(row)][size_t(col)];
}

void ColumnGrid::SetCells(int col, int row, const QString& text)
{
    CheckCell(col, row);
    FCells[size_t(row)][size_t(col)] = text;
    InvalidateCell(col, row);
}

void ColumnGrid::SetSelection(const GridRect& r)
{
    FAnchorCol = r.Left;
    FAnchorRow = r.Top;
    FocusCell(r.Right, r.Bottom, false);
}

void ColumnGrid::SetOptions(TGridOptions options)
{
    FOwnOptions = options;
    ColumnGridCellParams* p = ParamFor(FCol, FRow);
    FOptions = p && p->OptionsEnabled ? p->Options : FOwnOptions;
    FocusCell(FCol, FRow, true);
    UpdateScrollBars();
    Repaint();
}

void ColumnGrid::SetScrollBars(TScrollStyle s)
{
    FScrollBars = s;
    setHorizontalScrollBarPolicy(s == ssHorizontal || s == ssBoth ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(s == ssVertical || s == ssBoth ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    UpdateScrollBars();
}

void ColumnGrid::SetTopRow(int row)
{
    FTopRow = std::clamp(row, FFixedRows, RowCount() - 1);
    UpdateScrollBars();
    Repaint();
}

void ColumnGrid::SetLeftCol(int col)
{
    FLeftCol = std::clamp(col, FFixedCols, ColCount() - 1);
    UpdateScrollBars();
    Repaint();
}

void ColumnGrid::SetImeMode(TImeMode mode)
{
    FImeMode = mode;
    setAttribute(Qt::WA_InputMethodEnabled, mode != imDisable && mode != imClose);
}

int ColumnGrid::ColLine(int col) const
{
    return (col < FFixedCols ? FOwnOptions & goFixedVertLine : FOwnOptions & goVertLine) ? FGridLineWidth : 0;
}

int ColumnGrid::RowLine(int row) const
{
    return (row < FFixedRows ? FOwnOptions & goFixedHorzLine : FOwnOptions & goHorzLine) ? FGridLineWidth : 0;
}

int ColumnGrid::ColLeft(int col) const
{
    if (col >= FFixedCols && col < FLeftCol)
        return -1;
    int x = 0;
    for (int i = 0; i < FFixedCols && i < col; ++i)
        x += FColWidths[size_t(i)] + ColLine(i);
    for (int i = FLeftCol; i < col; ++i)
        x += FColWidths[size_t(i)] + ColLine(i);
    return x;
}

int ColumnGrid::RowTop(int row) const
{
    if (row >= FFixedRows && row < FTopRow)
        return -1;
    int y = 0;
    for (int i = 0; i < FFixedRows && i < row; ++i)
        y += FRowHeights[size_t(i)] + RowLine(i);
    for (int i = FTopRow; i < row; ++i)
        y += FRowHeights[size_t(i)] + RowLine(i);
    return y;
}

QRect ColumnGrid::CellRect(int col, int row) const
{
    if (col < 0 || row < 0 || col >= ColCount() || row >= RowCount())
        return QRect();
    const int x = ColLeft(col);
    const int y = RowTop(row);
    if (x < 0 || y < 0 || x >= viewport()->width() || y >= viewport()->height())
        return QRect();
    return QRect(x, y, FColWidths[size_t(col)], FRowHeights[size_t(row)]);
}

bool ColumnGrid::MouseToCell(const QPoint& pos, int& col, int& row) const
{
    col = row = -1;
    for (int c = 0; c < ColCount(); ++c) {
        const int x = ColLeft(c);
        if (x >= 0 && pos.x() >= x && pos.x() < x + FColWidths[size_t(c)] + ColLine(c))
            col = c;
    }
    for (int r = 0; r < RowCount(); ++r) {
        const int y = RowTop(r);
        if (y >= 0 && pos.y() >= y && pos.y() < y + FRowHeights[size_t(r)] + RowLine(r))
            row = r;
    }
    return col >= 0 && row >= 0;
}

void ColumnGrid::UpdateScrollBars()
{
    if (FColWidths.empty() || FRowHeights.empty())
        return;
    // Scrolling is by whole rows and columns; the range ends where the last one is fully visible.
    auto lastStart = [](const std::vector<int>& sizes, int fixed, int space, auto line) {
        int first = int(sizes.size()) - 1;
        int used = sizes.empty() ? 0 : sizes.back() + line(first);
        while (first > fixed && used + sizes[size_t(first - 1)] + line(first - 1) <= space) {
            --first;
            used += sizes[size_t(first)] + line(first);
        }
        return std::max(first, fixed);
    };
    int fixedW = 0, fixedH = 0;
    for (int i = 0; i < FFixedCols; ++i)
        fixedW += FColWidths[size_t(i)] + ColLine(i);
    for (int i = 0; i < FFixedRows; ++i)
        fixedH += FRowHeights[size_t(i)] + RowLine(i);
    const int maxLeft = lastStart(FColWidths, FFixedCols, viewport()->width() - fixedW, [this](int c) { return ColLine(c); });
    const int maxTop = lastStart(FRowHeights, FFixedRows, viewport()->height() - fixedH, [this](int r) { return RowLine(r); });
    // Rows or columns scrolled away while the grid was smaller come back once everything fits.
    FLeftCol = std::min(FLeftCol, maxLeft);
    FTopRow = std::min(FTopRow, maxTop);
    horizontalScrollBar()->setRange(0, maxLeft - FFixedCols);
    horizontalScrollBar()->setValue(FLeftCol - FFixedCols);
    verticalScrollBar()->setRange(0, maxTop - FFixedRows);
    verticalScrollBar()->setValue(FTopRow - FFixedRows);
}

void ColumnGrid::scrollContentsBy(int, int)
{
    FLeftCol = std::clamp(FFixedCols + horizontalScrollBar()->value(), FFixedCols, ColCount() - 1);
    FTopRow = std::clamp(FFixedRows + verticalScrollBar()->value(), FFixedRows, RowCount() - 1);
    Repaint();
}

void ColumnGrid::resizeEvent(QResizeEvent* e)
{
    QAbstractScrollArea::resizeEvent(e);
    UpdateScrollBars();
}

void ColumnGrid::MakeVisible(int col, int row)
{
    if (row >= FFixedRows) {
        if (row < FTopRow)
            FTopRow = row;
        while (FTopRow < row && RowTop(row) + FRowHeights[size_t(row)] > viewport()->height())
            ++FTopRow;
    }
    if (col >= FFixedCols) {
        if (col < FLeftCol)
            FLeftCol = col;
        while (FLeftCol < col && ColLeft(col) + FColWidths[size_t(col)] > viewport()->width())
            ++FLeftCol;
    }
    UpdateScrollBars();
}

bool ColumnGrid::SelectCell(int col, int row)
{
    bool can = true;
    if (OnSelectCell)
        OnSelectCell(this, col, row, can);
    if (!can)
        return false;
    ColumnGridCellParams* oldParam = ParamFor(FCol, FRow);
    ColumnGridCellParams* newParam = ParamFor(col, row);
    FOptions = newParam && newParam->OptionsEnabled ? newParam->Options : FOwnOptions;
    if (newParam && newParam->ImeModeEnabled)
        setAttribute(Qt::WA_InputMethodEnabled, newParam->ImeMode != imDisable && newParam->ImeMode != imClose);
    else
        SetImeMode(FImeMode);
    if (col == FCol && row == FRow)
        return true;
    // A handler that throws refuses the move.
    try {
        const int oldCol = FCol, oldRow = FRow;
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
    if (FColWidths.empty() || FRowHeights.empty())
        return;
    col = std::clamp(col, FFixedCols, ColCount() - 1);
    row = std::clamp(row, FFixedRows, RowCount() - 1);
    if ((col != FCol || row != FRow) && !SelectCell(col, row))
        return;
    FCol = col;
    FRow = row;
    if (moveAnchor || !(FOptions & goRangeSelect)) {
        FAnchorCol = col;
        FAnchorRow = row;
    }
    FSelection = {std::min(FAnchorCol, col), std::min(FAnchorRow, row), std::max(FAnchorCol, col),
                  std::max(FAnchorRow, row)};
    if (FOptions & goRowSelect) {
        FSelection.Left = FFixedCols;
        FSelection.Right = ColCount() - 1;
    }
    MakeVisible(col, row);
    Repaint();
}

void ColumnGrid::mousePressEvent(QMouseEvent* e)
{
    if (focusPolicy() != Qt::NoFocus && !hasFocus())
        setFocus(Qt::MouseFocusReason);
    int col, row;
    if (e->button() == Qt::LeftButton && MouseToCell(e->position().toPoint(), col, row) && col >= FFixedCols &&
        row >= FFixedRows) {
        const bool extend = (e->modifiers() & Qt::ShiftModifier) && (FOptions & goRangeSelect);
        FocusCell(col, row, !extend);
        FSelecting = true;
    }
    QAbstractScrollArea::mousePressEvent(e);
}

void ColumnGrid::mouseMoveEvent(QMouseEvent* e)
{
    int col, row;
    if (FSelecting && (FOptions & goRangeSelect) && MouseToCell(e->position().toPoint(), col, row))
        FocusCell(col, row, false);
    QAbstractScrollArea::mouseMoveEvent(e);
}

void ColumnGrid::mouseReleaseEvent(QMouseEvent* e)
{
    const bool wasSelecting = FSelecting;
    FSelecting = false;
    QAbstractScrollArea::mouseReleaseEvent(e);
    if (wasSelecting && e->button() == Qt::LeftButton)
        emit OnClick();
}

void ColumnGrid::mouseDoubleClickEvent(QMouseEvent* e)
{
    QAbstractScrollArea::mouseDoubleClickEvent(e);
    if (e->button() == Qt::LeftButton)
        emit OnDblClick();
}

bool ColumnGrid::focusNextPrevChild(bool next)
{
    // With goTabs the Tab key moves between cells, so it must reach keyPressEvent.
    if (FOptions & goTabs)
        return false;
    return QAbstractScrollArea::focusNextPrevChild(next);
}

void ColumnGrid::keyPressEvent(QKeyEvent* e)
{
    const bool extend = (e->modifiers() & Qt::ShiftModifier) && (FOptions & goRangeSelect);
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    int col = FCol, row = FRow;
    int page = 1;
    for (int r = FTopRow, y = RowTop(FTopRow); r < RowCount() && y + FRowHeights[size_t(r)] <= viewport()->height(); ++r) {
        y += FRowHeights[size_t(r)] + RowLine(r);
        page = std::max(1, r - FTopRow + 1);
    }
    switch (e->key()) {
    case Qt::Key_Up: --row; break;
    case Qt::Key_Down: ++row; break;
    case Qt::Key_Left: --col; break;
    case Qt::Key_Right: ++col; break;
    case Qt::Key_PageUp: row -= page; break;
    case Qt::Key_PageDown: row += page; break;
    case Qt::Key_Home: col = FFixedCols; if (ctrl) row = FFixedRows; break;
    case Qt::Key_End: col = ColCount() - 1; if (ctrl) row = RowCount() - 1; break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (!(FOptions & goTabs)) {
            QAbstractScrollArea::keyPressEvent(e);
            return;
        }
        if (e->key() == Qt::Key_Tab) {
            if (++col >= ColCount()) { col = FFixedCols; ++row; }
        } else if (--col < FFixedCols) {
            col = ColCount() - 1;
            --row;
        }
        break;
    default:
        QAbstractScrollArea::keyPressEvent(e);
        return;
    }
    FocusCell(col, row, !extend);
    e->accept();
}

void ColumnGrid::focusInEvent(QFocusEvent* e)
{
    QAbstractScrollArea::focusInEvent(e);
    SelectCell(FCol, FRow);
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
    if (BeforeDraw)
        BeforeDraw(this);
    image.fill(FColor);
    std::vector<TFocusFrame> frames;
    {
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
                TGridDrawState state;
                const bool fixed = col < FFixedCols || row < FFixedRows;
                if (fixed)
                    state |= gdFixed;
                else if (FSelection.Contains(col, row))
                    state |= gdSelected;
                if (col == FCol && row == FRow && hasFocus())
                    state |= gdFocused;
                p.save();
                p.setClipRect(rect);
                DrawCell(p, col, row, rect, state, frames);
                p.restore();
            }
        }
        DrawGridLines(p);
    }
    for (const TFocusFrame& f : frames)
        DrawFocusFrame(image, f);
}

void ColumnGrid::DrawGridLines(QPainter& p)
{
    if (FGridLineWidth <= 0)
        return;
    for (int row = 0; row < RowCount(); ++row) {
        for (int col = 0; col < ColCount(); ++col) {
            const QRect r = CellRect(col, row);
            if (r.isNull())
                continue;
            const bool fixed = col < FFixedCols || row < FFixedRows;
            const QColor color = fixed ? QColor(Qt::black) : QColor(192, 192, 192);
            if (ColLine(col) > 0 && (fixed ? FOwnOptions & goFixedVertLine : FOwnOptions & goVertLine))
                p.fillRect(r.right() + 1, r.top(), ColLine(col), r.height() + RowLine(row), color);
            if (RowLine(row) > 0 && (fixed ? FOwnOptions & goFixedHorzLine : FOwnOptions & goHorzLine))
                p.fillRect(r.left(), r.bottom() + 1, r.width() + ColLine(col), RowLine(row), color);
        }
    }
}

void ColumnGrid::DrawCell(QPainter& p, int col, int row, const QRect& rect, TGridDrawState state,
                           std::vector<TFocusFrame>& focusFrames)
{
    ColumnGridCellParams* param = ParamFor(col, row);
    const TGridOptions options = param && param->OptionsEnabled ? param->Options : FOwnOptions;
    const bool fixed = state & gdFixed;

    CellCanvas canvas;
    const int fontIndex = param ? FontIndexOf(param->FontName()) : -1;
    canvas.Font = fontIndex >= 0 ? FFonts[size_t(fontIndex)].Font : font();
    QColor back = fixed ? FFixedColor : FColor;
    canvas.FontColor = FFontColor;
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

    const bool current = col == FCol && row == FRow;
    const bool highlighted = (hasFocus() || FFocusDraw) && (state & gdSelected) &&
                             ((options & (goDrawFocusSelected | goRowSelect)) || !current);
    if (highlighted) {
        canvas.BrushColor = FFocusCellColor;
        if (FFocusCellFontColorEnabled)
            canvas.FontColor = FFocusCellFontColor;
        else if (param && param->FontColorEnabled)
            canvas.FontColor = param->FontColor;
    }
    CellCanvas saved = canvas;

    const QString cellText = Cells(col, row);
    QString text = cellText;
    TAlignment alignment = fixed ? FFixedAlignment : FAlignment;
    TTextLayout layout = fixed ? FFixedLayout : FLayout;
    int fontWidth = 1;
    QString caption;
    if (param) {
        alignment = param->Alignment;
        layout = param->Layout;
        fontWidth = param->FontWidth();
        caption = param->Caption;
        switch (param->CaptionType) {
        case ctCaption: text = caption.isEmpty() ? cellText : caption; break;
        case ctCellText: text = cellText.isEmpty() ? caption : cellText; break;
        case ctHeader: text = caption + cellText; break;
        case ctFooter: text = cellText + caption; break;
        case ctTop:
            text = caption + u'\r' + cellText;
            if (Cells(col, FRow).isEmpty())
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
    if (reset)
        canvas = saved;
    else
        saved = canvas;

    if (highlighted)
        p.fillRect(rect, canvas.BrushColor);

    auto drawText = [&](int x, int y, const QString& t, const CellCanvas& c) {
        p.setFont(c.Font);
        p.setPen(c.FontColor);
        const int ascent = QFontMetrics(c.Font).ascent();
        for (int k = 0; k < fontWidth; ++k)
            p.drawText(x + k, y + ascent, t);
    };

    if (FCellDivide) {
        QStringList lines = TextLines(text);
        if (lines.isEmpty())
            lines << QString();
        const int n = int(lines.size());
        const int sliceHeight = rect.height() / n;
        for (int i = 0; i < n; ++i) {
            const int top = rect.top() + i * sliceHeight;
            const int bottom = i == n - 1 ? rect.bottom() + 1 : top + sliceHeight;
            const QRect slice(rect.left(), top, rect.width(), bottom - top);
            canvas = saved;
            QString line = lines[i];
            TAlignment a = alignment;
            TTextLayout l = layout;
            bool inner = options & goHorzLine;
            if (OnDrawTextOneLine)
                OnDrawTextOneLine(this, this, slice, col, row, i, state, line, a, l, inner, canvas);
            if (param && param->OnDrawTextOneLine)
                param->OnDrawTextOneLine(param, this, slice, col, row, i, state, line, a, l, inner, canvas);
            const QFontMetrics fm(canvas.Font);
            const int tw = fm.horizontalAdvance(line);
            const int th = fm.height();
            const int x = a == taLeftJustify ? slice.left() + 2
                          : a == taRightJustify ? slice.right() + 1 - tw - 2
                                                : slice.left() + (slice.width() - tw) / 2;
            const int y = l == tlTop ? slice.top() + 2
                          : l == tlCenter ? slice.top() + (slice.height() - th) / 2 + 1
                                          : slice.bottom() + 1 - th - 1;
            drawText(x, y, line, canvas);
            if (inner) {
                if (i > 0) {
                    p.setPen(fixed && FCtl3D ? BtnHighlightColor() : QColor(192, 192, 192));
                    p.drawLine(slice.left(), slice.top(), slice.right(), slice.top());
                }
                if (fixed && i < n - 1) {
                    p.setPen(BtnShadowColor());
                    p.drawLine(slice.left(), slice.bottom(), slice.right(), slice.bottom());
                }
            }
        }
    } else {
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
        } else if (row == FRow) {
            const bool ranged = param && param->OptionsEnabled;
            const int first = ranged ? param->Col() : FFixedCols;
            const int last = ranged ? param->ColMax() : ColCount() - 1;
            focusFrames.push_back({rect, col == first, col == last});
        }
    }

    if (fixed && FCtl3D) {
        p.setPen(BtnHighlightColor());
        p.drawLine(rect.left(), rect.top(), rect.right(), rect.top());
        p.drawLine(rect.left(), rect.top(), rect.left(), rect.bottom());
        p.setPen(BtnShadowColor());
        p.drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
        p.drawLine(rect.right(), rect.top(), rect.right(), rect.bottom());
    }
}

void ColumnGrid::DrawFocusFrame(QImage& image, const TFocusFrame& frame)
{
    const QRect r = frame.Rect.intersected(image.rect());
    if (r.isEmpty())
        return;
    // Every second pixel becomes its inverse; where the inverse is too close to tell apart, white or black.
    auto dot = [&image](int x, int y) {
        if ((x + y) % 2 != 0)
            return;
        const QRgb px = image.pixel(x, y);
        const int red = qRed(px), green = qGreen(px), blue = qBlue(px);
        const int diff = std::abs(255 - 2 * red) + std::abs(255 - 2 * green) + std::abs(255 - 2 * blue);
        QRgb out = qRgb(255 - red, 255 - green, 255 - blue);
        if (diff < 24) {
            const uint value = uint(blue) << 16 | uint(green) << 8 | uint(red);
            out = value < 0xC0C0C1 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
        }
        image.setPixel(x, y, out);
    };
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
