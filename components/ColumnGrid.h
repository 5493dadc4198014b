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
enum TGridOption {
    goFixedVertLine = 1 << 0, goFixedHorzLine = 1 << 1, goVertLine = 1 << 2, goHorzLine = 1 << 3,
    goRangeSelect = 1 << 4, goDrawFocusSelected = 1 << 5, goTabs = 1 << 6, goRowSelect = 1 << 7,
};
Q_DECLARE_FLAGS(TGridOptions, TGridOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TGridOptions)

enum TGridDrawStateFlag { gdSelected = 1, gdFocused = 2, gdFixed = 4 };
Q_DECLARE_FLAGS(TGridDrawState, TGridDrawStateFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TGridDrawState)

enum TCaptionType { ctCaption, ctCellText, ctHeader, ctFooter, ctTop, ctBottom };
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
enum TImeMode { imDisable, imClose, imOpen, imDontCare, imSAlpha, imAlpha, imHira, imSKata, imKata };

struct GridRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool Contains(int col, int row) const { return col >= Left && col <= Right && row >= Top && row <= Bottom; }
    bool operator==(const GridRect&) const = default;
};

// What a cell is drawn with; drawing events may change it.
struct CellCanvas {
    QColor BrushColor;
    QColor PenColor;
    QFont Font;
    QColor FontColor;
};

struct CellDrawParams {
    int Col = 0, Row = 0;
    TAlignment Alignment = taLeftJustify;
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
    explicit ColumnGridError(const QString& message)
        : std::runtime_error(message.toStdString()), Message(message) {}
    QString Message;
};

class ColumnGrid;
class ColumnGridCellParams;

template <class Sender>
using TOutCellTextEvent = std::function<void(Sender* sender, ColumnGrid* grid, const QRect& rect, int col, int row,
                                             const QString& caption, QString& value, bool& doCanvasReset,
                                             CellCanvas& canvas)>;
template <class Sender>
using TDrawTextOneLineEvent = std::function<void(Sender* sender, ColumnGrid* grid, const QRect& rect, int col, int row,
                                                 int index, TGridDrawState state, QString& text,
                                                 TAlignment& alignment, TTextLayout& layout, bool& innerHorzLine,
                                                 CellCanvas& canvas)>;
template <class Sender>
using TDrawCellEvent = std::function<void(Sender* sender, QPainter& painter, int col, int row, const QRect& rect,
                                          TGridDrawState state)>;
using TCellNotifyEvent = std::function<void(ColumnGridCellParams* sender)>;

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

    QString Name() const { return FName; }
    void SetName(const QString& name) { FName = name; Changed(); }
    int Col() const { return FCol; }
    void SetCol(int v);
    int Row() const { return FRow; }
    void SetRow(int v);
    int ColMax() const { return FColMax; }
    void SetColMax(int v);
    int RowMax() const { return FRowMax; }
    void SetRowMax(int v);
    bool RangeEnabled() const { return FRangeEnabled; }
    void SetRangeEnabled(bool on);
    QString FontName() const { return FFontName; }
    void SetFontName(const QString& name);
    int FontWidth() const { return FFontWidth; }
    void SetFontWidth(int v);

    // Plain drawing values; call Changed() (or set them through the grid's per-cell properties) to repaint.
    QString Caption;
    TCaptionType CaptionType = ctCellText;
    TAlignment Alignment = taLeftJustify;
    TTextLayout Layout = tlTop;
    QColor CellColor;
    bool CellColorEnabled = false;
    QColor FontColor;
    bool FontColorEnabled = false;
    QBrush Brush{Qt::white, Qt::SolidPattern};
    bool BrushEnabled = false;
    TGridOptions Options;
    bool OptionsEnabled = false;
    TImeMode ImeMode = imDontCare;
    bool ImeModeEnabled = false;
    int Tag = 0;

    TCellNotifyEvent OnEnterCell, OnExitCell, OnEnterCol, OnExitCol, OnEnterRow, OnExitRow;
    TOutCellTextEvent<ColumnGridCellParams> OnOutCellText;
    TDrawTextOneLineEvent<ColumnGridCellParams> OnDrawTextOneLine;
    TDrawCellEvent<ColumnGridCellParams> OnDrawCell;

    bool Covers(int col, int row) const;
    QString DisplayName() const;
    void Changed();

private:
    friend class ColumnGrid;
    void CheckRange(int col, int row, int colMax, int rowMax, bool enabled) const;

    ColumnGrid* FGrid;
    QString FName;
    int FCol = 0, FRow = 0, FColMax = 0, FRowMax = 0;
    bool FRangeEnabled = false;
    QString FFontName;
    int FFontWidth = 1;
};

class ColumnGrid : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit ColumnGrid(QWidget* parent = nullptr);
    ~ColumnGrid() override;

    // The string grid itself.
    int ColCount() const { return int(FColWidths.size()); }
    void SetColCount(int n);
    int RowCount() const { return int(FRowHeights.size()); }
    void SetRowCount(int n);
    int FixedCols() const { return FFixedCols; }
    void SetFixedCols(int n);
    int FixedRows() const { return FFixedRows; }
    void SetFixedRows(int n);
    int DefaultColWidth() const { return FDefaultColWidth; }
    void SetDefaultColWidth(int w);
    int DefaultRowHeight() const { return FDefaultRowHeight; }
    void SetDefaultRowHeight(int h);
    int ColWidths(int col) const { return FColWidths.at(size_t(col)); }
    void SetColWidths(int col, int w);
    int RowHeights(int row) const { return FRowHeights.at(size_t(row)); }
    void SetRowHeights(int row, int h);
    int GridLineWidth() const { return FGridLineWidth; }
    void SetGridLineWidth(int w);
    QString Cells(int col, int row) const;
    void SetCells(int col, int row, const QString& text);
    int Col() const { return FCol; }
    int Row() const { return FRow; }
    void SetCol(int col) { FocusCell(col, FRow, true); }
    void SetRow(int row) { FocusCell(FCol, row, true); }
    GridRect Selection() const { return FSelection; }
    void SetSelection(const GridRect& r);
    TGridOptions Options() const { return FOwnOptions; }
    void SetOptions(TGridOptions options);
    TScrollStyle ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle s);
    int TopRow() const { return FTopRow; }
    void SetTopRow(int row);
    int LeftCol() const { return FLeftCol; }
    void SetLeftCol(int col);
    bool Ctl3D() const { return FCtl3D; }
    void SetCtl3D(bool on) { FCtl3D = on; Repaint(); }
    QColor Color() const { return FColor; }
    void SetColor(const QColor& c) { FColor = c; Repaint(); }
    QColor FixedColor() const { return FFixedColor; }
    void SetFixedColor(const QColor& c) { FFixedColor = c; Repaint(); }
    QColor FontColor() const { return FFontColor; }
    void SetFontColor(const QColor& c) { FFontColor = c; Repaint(); }
    // The cell rectangle in viewport coordinates; empty when the cell is not visible.
    QRect CellRect(int col, int row) const;
    bool MouseToCell(const QPoint& pos, int& col, int& row) const;

    // Drawing parameters.
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment a) { FAlignment = a; Repaint(); }
    TAlignment FixedAlignment() const { return FFixedAlignment; }
    void SetFixedAlignment(TAlignment a) { FFixedAlignment = a; Repaint(); }
    TTextLayout Layout() const { return FLayout; }
    void SetLayout(TTextLayout l) { FLayout = l; Repaint(); }
    TTextLayout FixedLayout() const { return FFixedLayout; }
    void SetFixedLayout(TTextLayout l) { FFixedLayout = l; Repaint(); }
    bool FocusDraw() const { return FFocusDraw; }
    void SetFocusDraw(bool on) { FFocusDraw = on; Repaint(); }
    QColor FocusCellColor() const { return FFocusCellColor; }
    void SetFocusCellColor(const QColor& c) { FFocusCellColor = c; Repaint(); }
    QColor FocusCellFontColor() const { return FFocusCellFontColor; }
    void SetFocusCellFontColor(const QColor& c) { FFocusCellFontColor = c; Repaint(); }
    bool FocusCellFontColorEnabled() const { return FFocusCellFontColorEnabled; }
    void SetFocusCellFontColorEnabled(bool on) { FFocusCellFontColorEnabled = on; Repaint(); }
    TImeMode ImeMode() const { return FImeMode; }
    void SetImeMode(TImeMode mode);
    bool CellDivide() const { return FCellDivide; }
    void SetCellDivide(bool on) { FCellDivide = on; Repaint(); }

    // Cell parameters; the one added last wins where several cover a cell.
    int CellParamCount() const { return int(FCellParams.size()); }
    ColumnGridCellParams* CellParam(int index) const { return FCellParams.at(size_t(index)).get(); }
    ColumnGridCellParams* AddCellParam();
    void DeleteCellParam(int index);
    ColumnGridCellParams* CellParamByName(const QString& name) const;
    ColumnGridCellParams* CellParamAt(int col, int row) const;
    ColumnGridCellParams* FindCellParam(int col, int row, bool create);
    void ClearAllCellParams();

    // Named fonts.
    int FontCount() const { return int(FFonts.size()); }
    const ColumnGridCellFont& Fonts(int index) const;
    int AddFont(const QString& name = QString());
    void DeleteFont(int index);
    void RenameFont(int index, const QString& name);
    void SetFontFont(int index, const QFont& font);
    void ClearFonts();
    int FontIndexOf(const QString& name) const;

    // Per-cell properties.
    TAlignment CellAlignments(int col, int row) const;
    void SetCellAlignments(int col, int row, TAlignment a);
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

    std::function<void(ColumnGrid* sender, int oldCol, int oldRow, int newCol, int newRow)> OnCellChanged;
    std::function<void(ColumnGrid* sender, int oldCol, int newCol)> OnColChanged;
    std::function<void(ColumnGrid* sender, int oldRow, int newRow)> OnRowChanged;
    std::function<void(ColumnGrid* sender, int col, int row, bool& canSelect)> OnSelectCell;
    TOutCellTextEvent<ColumnGrid> OnOutCellText;
    TDrawTextOneLineEvent<ColumnGrid> OnDrawTextOneLine;
    TDrawCellEvent<ColumnGrid> OnDrawCell;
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
    virtual bool SelectCell(int col, int row);

private:
    friend class ColumnGridCellParams;
    void CheckCell(int col, int row) const;
    void CheckFontWidth(int col, int row, int w) const;
    static QStringList TextLines(const QString& text);
    ColumnGridCellParams* ParamFor(int col, int row) const;
    void Render(QImage& image);
    struct TFocusFrame {
        QRect Rect;
        bool Left = true, Right = true;
    };
    void DrawCell(QPainter& p, int col, int row, const QRect& rect, TGridDrawState state,
                  std::vector<TFocusFrame>& focusFrames);
    void DrawGridLines(QPainter& p);
    static void DrawFocusFrame(QImage& image, const TFocusFrame& frame);
    void FocusCell(int col, int row, bool moveAnchor);
    void MakeVisible(int col, int row);
    void UpdateScrollBars();
    void Repaint();
    int ColLine(int col) const;
    int RowLine(int row) const;
    int ColLeft(int col) const;
    int RowTop(int row) const;

    std::vector<std::vector<QString>> FCells; // [row][col]
    std::vector<int> FColWidths;
    std::vector<int> FRowHeights;
    int FFixedCols = 1, FFixedRows = 1;
    int FDefaultColWidth = 64, FDefaultRowHeight = 24;
    int FGridLineWidth = 1;
    int FCol = 1, FRow = 1;
    int FAnchorCol = 1, FAnchorRow = 1;
    GridRect FSelection{1, 1, 1, 1};
    TGridOptions FOwnOptions;
    TGridOptions FOptions; // in effect for the current cell
    TScrollStyle FScrollBars = ssBoth;
    int FTopRow = 1, FLeftCol = 1;
    bool FCtl3D = true;
    QColor FColor, FFixedColor, FFontColor;
    bool FSelecting = false;

    TAlignment FAlignment = taLeftJustify, FFixedAlignment = taLeftJustify;
    TTextLayout FLayout = tlCenter, FFixedLayout = tlTop;
    bool FFocusDraw = true;
    QColor FFocusCellColor, FFocusCellFontColor;
    bool FFocusCellFontColorEnabled = false;
    TImeMode FImeMode = imDontCare;
    bool FCellDivide = true;
    std::vector<std::unique_ptr<ColumnGridCellParams>> FCellParams;
    std::vector<ColumnGridCellFont> FFonts;
};
