// Column grid: a string grid with per-cell drawing parameters, named fonts, multi-line cells and focus colours.
#pragma once

#include "components/ControlTypes.h"

#include <QAbstractScrollArea>
#include <QBrush>
#include <QFlags>
#include <QFont>
#include <QImage>
#include <QStringList>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

// The options this grid acts on: it offers no sizing, moving or editing of cells, and it always
// scrolls while a scroll bar is dragged.
enum GridOption {
    // These four switch the lines and also the space they take, through ColLine and RowLine.
    goFixedVertLine = 1 << 0, goFixedHorzLine = 1 << 1, goVertLine = 1 << 2, goHorzLine = 1 << 3,
    // goRangeSelect lets Shift and dragging extend the selection, goDrawFocusSelected highlights
    // the current cell too, goTabs has Tab move between cells, and goRowSelect widens the
    // selection to all scrollable columns.
    goRangeSelect = 1 << 4, goDrawFocusSelected = 1 << 5, goTabs = 1 << 6, goRowSelect = 1 << 7,
};
Q_DECLARE_FLAGS(GridOptions, GridOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(GridOptions)

enum GridDrawStateFlag { gdSelected = 1, gdFocused = 2, gdFixed = 4 };
// Render gives gdSelected only to cells that are not fixed, and gdFocused only to the current cell
// while the grid has the keyboard focus.
Q_DECLARE_FLAGS(GridDrawState, GridDrawStateFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(GridDrawState)

enum CaptionKind { ctCaption, ctCellText, ctHeader, ctFooter, ctTop, ctBottom };
// A bar included here appears only when there is something to scroll.
enum ScrollBarsShown { ssNone, ssHorizontal, ssVertical, ssBoth };
// The grid tells two groups apart: the first two values switch input methods off, the others leave
// them on.
enum InputMethodMode { imDisable, imClose, imOpen, imDontCare, imSAlpha, imAlpha, imHira, imSKata, imKata };

// All four bounds belong to the rectangle, so the default is the single cell 0,0 and Left 1, Right
// 3 span three columns. With Left above Right it contains nothing, which is why FocusCell builds
// the selection with min and max.
struct GridRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool Contains(int col, int row) const { return col >= Left && col <= Right && row >= Top && row <= Bottom; }
    bool operator==(const GridRect&) const = default;
};

// What a cell is drawn with; drawing events may change it.
struct CellCanvas {
    // Used to fill a highlighted cell. The background of other cells is painted before the
    // handlers run, so a change here does not recolour them.
    QColor BrushColor;
    QColor PenColor;
    QFont Font;
    QColor FontColor;
};

// The values of one cell in a single block for GetCellParams and SetCellParams. Neither takes a
// position of its own, so Col and Row travel in the block.
struct CellDrawParams {
    int Col = 0, Row = 0;
    TextAlignment Alignment = taLeftJustify;
    QColor FontColor;
    int FontWidth = 1;
    QColor BackColor;
    bool BrushEnabled = false;
    Qt::BrushStyle BrushStyle = Qt::SolidPattern;
    QColor BrushColor;
    int FontIndex = -1; // -1 = the grid font
};

// Misuse of the grid's parameter interface; the message is shown to the developer as it stands.
class ColumnGridError : public std::runtime_error {
public:
    // what() returns the text as UTF-8, while Message keeps the QString so that it can be shown
    // without converting it back.
    explicit ColumnGridError(const QString& message)
        : std::runtime_error(message.toStdString()), Message(message) {}
    QString Message;
};

// Declared ahead because the handler types below name both classes before either is defined.
class ColumnGrid;
class ColumnGridCellParams;

// Sender is the grid or a cell's parameters, so one signature serves both. The text left in value
// is what gets drawn; changes to canvas are undone unless doCanvasReset is set to false. A handler
// in the cell's parameters replaces the grid's; DrawCell does not run both.
template <class Sender>
using OutCellTextHandler = std::function<void(Sender* sender, ColumnGrid* grid, const QRect& rect, int col, int row,
                                             const QString& caption, QString& value, bool& doCanvasReset,
                                             CellCanvas& canvas)>;
// Called for each line of a cell while CellDivide is on. rect is the slice of that line and index
// counts from 0. Grid and cell handlers both run here, the grid's first. Clearing innerHorzLine
// drops the separators drawn with this line.
template <class Sender>
using DrawTextOneLineHandler = std::function<void(Sender* sender, ColumnGrid* grid, const QRect& rect, int col, int row,
                                                 int index, GridDrawState state, QString& text,
                                                 TextAlignment& alignment, VerticalLayout& layout, bool& innerHorzLine,
                                                 CellCanvas& canvas)>;
// Runs once the text is drawn, with the painter clipped to rect, so a handler can add to the cell
// or cover it but not reach its neighbours.
template <class Sender>
using DrawCellHandler = std::function<void(Sender* sender, QPainter& painter, int col, int row, const QRect& rect,
                                          GridDrawState state)>;
using CellNotifyHandler = std::function<void(ColumnGridCellParams* sender)>;

// Cell parameters refer to a font by Name, and DrawCell looks the index up at each paint, so they
// do not depend on its position in the list.
class ColumnGridCellFont {
public:
    QString Name;
    QFont Font;
    QString DisplayName() const;
};

// Drawing parameters of one cell or a rectangle of cells.
class ColumnGridCellParams {
public:
    explicit ColumnGridCellParams(ColumnGrid* grid);

    QString Name() const { return m_name; }
    void SetName(const QString& name) { m_name = name; Changed(); }
    int Col() const { return m_col; }
    void SetCol(int v);
    int Row() const { return m_row; }
    void SetRow(int v);
    int ColMax() const { return m_colMax; }
    void SetColMax(int v);
    int RowMax() const { return m_rowMax; }
    void SetRowMax(int v);
    bool RangeEnabled() const { return m_rangeEnabled; }
    void SetRangeEnabled(bool on);
    QString FontName() const { return m_fontName; }
    void SetFontName(const QString& name);
    int FontWidth() const { return m_fontWidth; }
    void SetFontWidth(int v);

    // Plain drawing values; call Changed() (or set them through the grid's per-cell properties) to repaint.
    QString Caption;
    // Says how Caption and the cell's text are combined. The default shows Caption only where the
    // cell is empty.
    CaptionKind CaptionType = ctCellText;
    // Alignment and Layout have no Enabled flag: as soon as parameters cover a cell, they replace
    // the grid's values there.
    TextAlignment Alignment = taLeftJustify;
    VerticalLayout Layout = tlTop;
    // Counts only while the flag below is true; FontColor, Brush, Options and ImeMode work in the
    // same way.
    QColor CellColor;
    bool CellColorEnabled = false;
    QColor FontColor;
    bool FontColorEnabled = false;
    QBrush Brush{Qt::white, Qt::SolidPattern};
    bool BrushEnabled = false;
    // Replaces the grid's options for the cell as a whole, not flag by flag. The lines between
    // cells still follow the grid's own options.
    GridOptions Options;
    bool OptionsEnabled = false;
    InputMethodMode ImeMode = imDontCare;
    bool ImeModeEnabled = false;
    int Tag = 0;

    // SelectCell runs these during a move, before Col() and Row() of the grid change. An exception
    // from one of them refuses the move.
    CellNotifyHandler OnEnterCell, OnExitCell, OnEnterCol, OnExitCol, OnEnterRow, OnExitRow;
    OutCellTextHandler<ColumnGridCellParams> OnOutCellText;
    DrawTextOneLineHandler<ColumnGridCellParams> OnDrawTextOneLine;
    DrawCellHandler<ColumnGridCellParams> OnDrawCell;

    bool Covers(int col, int row) const;
    QString DisplayName() const;
    void Changed();

private:
    friend class ColumnGrid;
    void CheckRange(int col, int row, int colMax, int rowMax, bool enabled) const;

    // Not owned: the grid holds these objects through unique_ptr, so the pointer leads back to the
    // owner.
    ColumnGrid* m_grid;
    QString m_name;
    int m_col = 0, m_row = 0, m_colMax = 0, m_rowMax = 0;
    bool m_rangeEnabled = false;
    QString m_fontName;
    // Number of times the text is drawn, each one pixel further right; 1 is normal weight.
    int m_fontWidth = 1;
};

// Cells are addressed as col, row from 0, fixed ones first. The setters keep at least one column
// and one row beyond the fixed ones, so there is always a cell that can be current. Changes made
// through the setters repaint by themselves; the handler members are plain fields and do not.
class ColumnGrid : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit ColumnGrid(QWidget* parent = nullptr);
    ~ColumnGrid() override;

    // The string grid itself.
    int ColCount() const { return int(m_colWidths.size()); }
    void SetColCount(int n);
    int RowCount() const { return int(m_rowHeights.size()); }
    void SetRowCount(int n);
    int FixedCols() const { return m_fixedCols; }
    void SetFixedCols(int n);
    int FixedRows() const { return m_fixedRows; }
    void SetFixedRows(int n);
    int DefaultColWidth() const { return m_defaultColWidth; }
    void SetDefaultColWidth(int w);
    int DefaultRowHeight() const { return m_defaultRowHeight; }
    void SetDefaultRowHeight(int h);
    // Throws std::out_of_range for a column outside the grid, where Cells() would return an empty
    // string.
    int ColWidths(int col) const { return m_colWidths.at(size_t(col)); }
    void SetColWidths(int col, int w);
    int RowHeights(int row) const { return m_rowHeights.at(size_t(row)); }
    void SetRowHeights(int row, int h);
    int GridLineWidth() const { return m_gridLineWidth; }
    void SetGridLineWidth(int w);
    QString Cells(int col, int row) const;
    void SetCells(int col, int row, const QString& text);
    int Col() const { return m_col; }
    int Row() const { return m_row; }
    // The target is clamped to the scrollable cells and a handler may refuse the move, so Col()
    // can differ from col afterwards.
    void SetCol(int col) { FocusCell(col, m_row, true); }
    void SetRow(int row) { FocusCell(m_col, row, true); }
    GridRect Selection() const { return m_selection; }
    void SetSelection(const GridRect& r);
    // Returns the grid's own options even while the current cell has others in effect.
    GridOptions Options() const { return m_ownOptions; }
    void SetOptions(GridOptions options);
    ScrollBarsShown ScrollBars() const { return m_scrollBars; }
    void SetScrollBars(ScrollBarsShown s);
    int TopRow() const { return m_topRow; }
    void SetTopRow(int row);
    int LeftCol() const { return m_leftCol; }
    void SetLeftCol(int col);
    bool Ctl3D() const { return m_ctl3D; }
    void SetCtl3D(bool on) { m_ctl3D = on; Repaint(); }
    QColor Color() const { return m_color; }
    void SetColor(const QColor& c) { m_color = c; Repaint(); }
    QColor FixedColor() const { return m_fixedColor; }
    void SetFixedColor(const QColor& c) { m_fixedColor = c; Repaint(); }
    QColor FontColor() const { return m_fontColor; }
    void SetFontColor(const QColor& c) { m_fontColor = c; Repaint(); }
    // The cell rectangle in viewport coordinates; empty when the cell is not visible.
    QRect CellRect(int col, int row) const;
    bool MouseToCell(const QPoint& pos, int& col, int& row) const;

    // Drawing parameters.
    TextAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TextAlignment a) { m_alignment = a; Repaint(); }
    TextAlignment FixedAlignment() const { return m_fixedAlignment; }
    void SetFixedAlignment(TextAlignment a) { m_fixedAlignment = a; Repaint(); }
    VerticalLayout Layout() const { return m_layout; }
    void SetLayout(VerticalLayout l) { m_layout = l; Repaint(); }
    VerticalLayout FixedLayout() const { return m_fixedLayout; }
    void SetFixedLayout(VerticalLayout l) { m_fixedLayout = l; Repaint(); }
    bool FocusDraw() const { return m_focusDraw; }
    void SetFocusDraw(bool on) { m_focusDraw = on; Repaint(); }
    QColor FocusCellColor() const { return m_focusCellColor; }
    void SetFocusCellColor(const QColor& c) { m_focusCellColor = c; Repaint(); }
    QColor FocusCellFontColor() const { return m_focusCellFontColor; }
    void SetFocusCellFontColor(const QColor& c) { m_focusCellFontColor = c; Repaint(); }
    bool FocusCellFontColorEnabled() const { return m_focusCellFontColorEnabled; }
    void SetFocusCellFontColorEnabled(bool on) { m_focusCellFontColorEnabled = on; Repaint(); }
    InputMethodMode ImeMode() const { return m_imeMode; }
    void SetImeMode(InputMethodMode mode);
    bool CellDivide() const { return m_cellDivide; }
    void SetCellDivide(bool on) { m_cellDivide = on; Repaint(); }

    // Cell parameters; the one added last wins where several cover a cell.
    int CellParamCount() const { return int(m_cellParams.size()); }
    // The grid keeps ownership, so callers must not delete the result. An index out of range
    // throws std::out_of_range.
    ColumnGridCellParams* CellParam(int index) const { return m_cellParams.at(size_t(index)).get(); }
    ColumnGridCellParams* AddCellParam();
    void DeleteCellParam(int index);
    ColumnGridCellParams* CellParamByName(const QString& name) const;
    ColumnGridCellParams* CellParamAt(int col, int row) const;
    ColumnGridCellParams* FindCellParam(int col, int row, bool create);
    void ClearAllCellParams();

    // Named fonts.
    int FontCount() const { return int(m_fonts.size()); }
    const ColumnGridCellFont& Fonts(int index) const;
    int AddFont(const QString& name = QString());
    void DeleteFont(int index);
    void RenameFont(int index, const QString& name);
    void SetFontFont(int index, const QFont& font);
    void ClearFonts();
    int FontIndexOf(const QString& name) const;

    // Per-cell properties.
    TextAlignment CellAlignments(int col, int row) const;
    void SetCellAlignments(int col, int row, TextAlignment a);
    QColor CellFontColors(int col, int row) const;
    void SetCellFontColors(int col, int row, const QColor& c);
    int CellFontWidths(int col, int row) const;
    void SetCellFontWidths(int col, int row, int w);
    QColor CellColors(int col, int row) const;
    void SetCellColors(int col, int row, const QColor& c);
    bool CellBrushEnabled(int col, int row) const;
    void SetCellBrushEnabled(int col, int row, bool on);
    Qt::BrushStyle CellBrushStyles(int col, int row) const;
    void SetCellBrushStyles(int col, int row, Qt::BrushStyle s);
    QColor CellBrushColors(int col, int row) const;
    void SetCellBrushColors(int col, int row, const QColor& c);
    int CellFonts(int col, int row) const;
    void SetCellFonts(int col, int row, int fontIndex);
    QString CellLines(int col, int row, int line) const;
    void SetCellLines(int col, int row, int line, const QString& text);
    void GetCellParams(CellDrawParams& params) const;
    void SetCellParams(const CellDrawParams& params);
    // Gives the cell its own background colour.
    void FillCell(int col, int row, const QColor& color);
    void InvalidateCell(int col, int row);

    // Runs after the exit and enter handlers and before the next two. Both positions are passed
    // because Col() and Row() still give the old cell at this point.
    std::function<void(ColumnGrid* sender, int oldCol, int oldRow, int newCol, int newRow)> OnCellChanged;
    std::function<void(ColumnGrid* sender, int oldCol, int newCol)> OnColChanged;
    std::function<void(ColumnGrid* sender, int oldRow, int newRow)> OnRowChanged;
    // canSelect comes in as true; setting it to false refuses the cell before any other handler
    // runs. It is also asked about the current cell when the grid receives the focus.
    std::function<void(ColumnGrid* sender, int col, int row, bool& canSelect)> OnSelectCell;
    OutCellTextHandler<ColumnGrid> OnOutCellText;
    DrawTextOneLineHandler<ColumnGrid> OnDrawTextOneLine;
    DrawCellHandler<ColumnGrid> OnDrawCell;
    std::function<void(ColumnGrid* sender)> BeforeDraw;

signals:
    void OnClick();
    void OnDblClick();

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    bool focusNextPrevChild(bool next) override;
    // An override can refuse moves, but should call this version for those it allows: it also sets
    // the options and input method for the new cell and runs the handlers.
    virtual bool SelectCell(int col, int row);

private:
    friend class ColumnGridCellParams;
    void CheckCell(int col, int row) const;
    void CheckFontWidth(int col, int row, int w) const;
    static QStringList TextLines(const QString& text);
    // A null result means that no parameters apply; callers then use the grid's own values.
    ColumnGridCellParams* ParamFor(int col, int row) const;
    void Render(QImage& image);
    // Only the side edges are optional: a selected row is framed cell by cell, and its inner cells
    // leave them out.
    struct FocusFrame {
        QRect Rect;
        bool Left = true, Right = true;
    };
    void DrawCell(QPainter& p, int col, int row, const QRect& rect, GridDrawState state,
                  std::vector<FocusFrame>& focusFrames);
    void DrawGridLines(QPainter& p);
    static void DrawFocusFrame(QImage& image, const FocusFrame& frame);
    void FocusCell(int col, int row, bool moveAnchor);
    void MakeVisible(int col, int row);
    void UpdateScrollBars();
    void Repaint();
    int ColLine(int col) const;
    int RowLine(int row) const;
    int ColLeft(int col) const;
    int RowTop(int row) const;

    // Must have as many rows as m_rowHeights and as many strings per row as m_colWidths: Cells()
    // checks against those two and then indexes without a check.
    std::vector<std::vector<QString>> m_cells; // [row][col]
    // The lengths of these two vectors are the column and row counts; no separate count exists.
    // The sizes leave out the grid lines.
    std::vector<int> m_colWidths;
    std::vector<int> m_rowHeights;
    int m_fixedCols = 1, m_fixedRows = 1;
    int m_defaultColWidth = 64, m_defaultRowHeight = 24;
    int m_gridLineWidth = 1;
    // Matches the starting single fixed column and row: 1,1 is the first cell that can be current.
    int m_col = 1, m_row = 1;
    // The corner a range starts from. FocusCell rebuilds m_selection from it and the current cell.
    int m_anchorCol = 1, m_anchorRow = 1;
    GridRect m_selection{1, 1, 1, 1};
    GridOptions m_ownOptions;
    GridOptions m_options; // in effect for the current cell
    ScrollBarsShown m_scrollBars = ssBoth;
    // First scrollable row and column in view. They never drop below the fixed counts, since
    // RowTop and ColLeft add up sizes from here.
    int m_topRow = 1, m_leftCol = 1;
    bool m_ctl3D = true;
    QColor m_color, m_fixedColor, m_fontColor;
    // True from a left press on a scrollable cell until a button is released.
    bool m_selecting = false;

    TextAlignment m_alignment = taLeftJustify, m_fixedAlignment = taLeftJustify;
    VerticalLayout m_layout = tlCenter, m_fixedLayout = tlTop;
    bool m_focusDraw = true;
    QColor m_focusCellColor, m_focusCellFontColor;
    bool m_focusCellFontColorEnabled = false;
    InputMethodMode m_imeMode = imDontCare;
    // When on, text is split at line breaks and each line is aligned in its own slice; when off,
    // it is drawn as one word-wrapped block.
    bool m_cellDivide = true;
    // Held by pointer so that each object keeps its address when the vector grows and results of
    // CellParam stay usable.
    std::vector<std::unique_ptr<ColumnGridCellParams>> m_cellParams;
    std::vector<ColumnGridCellFont> m_fonts;
};
