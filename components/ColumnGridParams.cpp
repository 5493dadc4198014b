// Cell parameters, named fonts and per-cell properties of the column grid.
#include "components/ColumnGrid.h"

#include <QApplication>

namespace {

const QString kCellOutOfRange = QStringLiteral("ｾﾙ位置がｸﾞﾘｯﾄﾞの範囲を超えました。");
const QString kIndexOutOfRange = QStringLiteral("ｲﾝﾃﾞｯｸｽが範囲を超えました。");

} // namespace

// ---- ColumnGridCellFont, ColumnGridCellParams

QString ColumnGridCellFont::DisplayName() const
{
    return QString::asprintf("%s( %s, %d )", Name.toUtf8().constData(), Font.family().toUtf8().constData(),
                             Font.pointSize());
}

ColumnGridCellParams::ColumnGridCellParams(ColumnGrid* grid) : m_grid(grid)
{
    const QPalette pal = QApplication::palette();
    CellColor = pal.color(QPalette::Base);
    FontColor = pal.color(QPalette::Text);
    Options = grid->Options();
}

QString ColumnGridCellParams::DisplayName() const
{
    return QString::asprintf("%s (%3d,%3d)-(%3d,%3d)", m_name.toUtf8().constData(), m_col, m_row, m_colMax, m_rowMax);
}

bool ColumnGridCellParams::Covers(int col, int row) const
{
    // The range includes both corners. With Col 2, Row 1, ColMax 4 and RowMax 3 the cell (4,3) is
    // covered; with the range off the same parameter covers (2,1) and ColMax and RowMax have no
    // effect.
    if (m_rangeEnabled)
        return col >= m_col && col <= m_colMax && row >= m_row && row <= m_rowMax;
    return col == m_col && row == m_row;
}

void ColumnGridCellParams::Changed() { m_grid->Repaint(); }

// Setters pass the new value together with the stored ones, before storing it, so a refused value
// leaves the parameter as it was. Since the order is tested at each step, an enabled range of
// columns 2 to 4 moves to 6 to 8 by setting ColMax to 8 first; Col 6 first would throw, as 4 < 6.
void ColumnGridCellParams::CheckRange(int col, int row, int colMax, int rowMax, bool enabled) const
{
    if (enabled && (colMax < col || rowMax < row))
        throw ColumnGridError(QStringLiteral("範囲が不正です"));
}

void ColumnGridCellParams::SetCol(int v)
{
    if (v < 0)
        throw ColumnGridError(DisplayName() + QStringLiteral(".Col の値が 0 を下まわりました"));
    CheckRange(v, m_row, m_colMax, m_rowMax, m_rangeEnabled);
    m_col = v;
    Changed();
}

void ColumnGridCellParams::SetRow(int v)
{
    if (v < 0)
        throw ColumnGridError(DisplayName() + QStringLiteral(".Row の値が 0 を下まわりました"));
    CheckRange(m_col, v, m_colMax, m_rowMax, m_rangeEnabled);
    m_row = v;
    Changed();
}

void ColumnGridCellParams::SetColMax(int v)
{
    CheckRange(m_col, m_row, v, m_rowMax, m_rangeEnabled);
    m_colMax = v;
    Changed();
}

void ColumnGridCellParams::SetRowMax(int v)
{
    CheckRange(m_col, m_row, m_colMax, v, m_rangeEnabled);
    m_rowMax = v;
    Changed();
}

void ColumnGridCellParams::SetRangeEnabled(bool on)
{
    // The bounds are tested with the new flag, not the stored one: they may have been set in any
    // order while the range was off, and this is where a reversed pair is caught. Switching off
    // passes whatever the bounds are.
    CheckRange(m_col, m_row, m_colMax, m_rowMax, on);
    m_rangeEnabled = on;
    Changed();
}

void ColumnGridCellParams::SetFontName(const QString& name)
{
    // An empty name means no named font and is accepted; any other must already be in the grid's
    // font list.
    if (!name.isEmpty() && m_grid->FontIndexOf(name) < 0)
        throw ColumnGridError(QStringLiteral("CellParams で指定されたフォント名が Fonts に登録されていません"));
    m_fontName = name;
    Changed();
}

void ColumnGridCellParams::SetFontWidth(int v)
{
    if (v < 0)
        throw ColumnGridError(DisplayName() + QStringLiteral(".FontWidth の値が範囲を超えました"));
    m_fontWidth = v;
    Changed();
}

// ---- parameter collection

ColumnGridCellParams* ColumnGrid::AddCellParam()
{
    // The list owns the parameter, so the returned pointer ends with DeleteCellParam or
    // ClearAllCellParams. The local is empty after the move, hence back() for the result.
    auto param = std::make_unique<ColumnGridCellParams>(this);
    param->m_name = QStringLiteral("パラメータ") + QString::number(m_cellParams.size() + 1);
    m_cellParams.push_back(std::move(param));
    Repaint();
    return m_cellParams.back().get();
}

void ColumnGrid::DeleteCellParam(int index)
{
    if (index < 0 || index >= CellParamCount())
        throw ColumnGridError(kIndexOutOfRange);
    m_cellParams.erase(m_cellParams.begin() + index);
    Repaint();
}

ColumnGridCellParams* ColumnGrid::ParamFor(int col, int row) const
{
    // Searched from the newest to the oldest, so a later parameter overrides an earlier one where
    // they overlap: a range over (0,0)-(5,5) followed by one for (2,2) gives the second at (2,2)
    // and the first at (3,3).
    for (auto it = m_cellParams.rbegin(); it != m_cellParams.rend(); ++it)
        if ((*it)->Covers(col, row))
            return it->get();
    return nullptr;
}

ColumnGridCellParams* ColumnGrid::FindCellParam(int col, int row, bool create)
{
    // A covering parameter is returned as it is, even one with a range. A cell setter then changes
    // every cell that takes its values from that parameter, not just the one named.
    if (ColumnGridCellParams* p = ParamFor(col, row))
        return p;
    if (!create)
        return nullptr;
    ColumnGridCellParams* p = AddCellParam();
    // The new parameter starts from the grid's colours, so setting just an alignment does not
    // bring in the palette colours of the constructor. With one fixed column, cell (0,5) takes
    // m_fixedColor.
    const bool fixed = col < m_fixedCols || row < m_fixedRows;
    p->FontColor = m_fontColor;
    p->CellColor = fixed ? m_fixedColor : m_color;
    p->FontColorEnabled = true;
    p->CellColorEnabled = true;
    // Written directly to skip SetCol and SetRow with their repaints. Nothing here tests the
    // position, so callers check the cell first.
    p->m_col = col;
    p->m_row = row;
    return p;
}

ColumnGridCellParams* ColumnGrid::CellParamByName(const QString& name) const
{
    for (const auto& p : m_cellParams)
        if (p->Name() == name)
            return p.get();
    throw ColumnGridError(name + QStringLiteral(" はセルパラメータの中にありません"));
}

ColumnGridCellParams* ColumnGrid::CellParamAt(int col, int row) const
{
    if (ColumnGridCellParams* p = ParamFor(col, row))
        return p;
    throw ColumnGridError(QString::asprintf("列 %d, 行%d にはセルパラメータがありません", col, row));
}

void ColumnGrid::ClearAllCellParams()
{
    m_cellParams.clear();
    m_options = m_ownOptions;
    Repaint();
}

// ---- fonts

int ColumnGrid::FontIndexOf(const QString& name) const
{
    if (name.isEmpty())
        return -1;
    for (size_t i = 0; i < m_fonts.size(); ++i)
        if (m_fonts[i].Name == name)
            return int(i);
    return -1;
}

const ColumnGridCellFont& ColumnGrid::Fonts(int index) const
{
    if (index < 0 || index >= FontCount())
        throw ColumnGridError(kIndexOutOfRange);
    return m_fonts[size_t(index)];
}

int ColumnGrid::AddFont(const QString& name)
{
    QString n = name;
    if (n.isEmpty()) {
        // Numbering starts after the current count and steps over names in use: with two fonts,
        // one of them フォント3, the new one becomes フォント4. The isEmpty test makes the first pass run.
        for (int k = FontCount() + 1; n.isEmpty() || FontIndexOf(n) >= 0; ++k)
            n = QStringLiteral("フォント") + QString::number(k);
    } else if (FontIndexOf(n) >= 0) {
        throw ColumnGridError(QStringLiteral("このフォント名はすでに使用されています"));
    }
    m_fonts.push_back({n, font()});
    return FontCount() - 1;
}

void ColumnGrid::DeleteFont(int index)
{
    // Fonts() checks the index before anything is touched. Names are compared because parameters
    // hold font names, not indices, so erasing an entry shifts the later indices without
    // disturbing them.
    const QString name = Fonts(index).Name;
    for (const auto& p : m_cellParams)
        if (p->FontName() == name)
            throw ColumnGridError(QStringLiteral("使用中のﾌｫﾝﾄを削除しようとしました。"));
    m_fonts.erase(m_fonts.begin() + index);
    Repaint();
}

void ColumnGrid::RenameFont(int index, const QString& name)
{
    // A copy, since the entry is overwritten before the parameters are searched for the old name.
    const QString old = Fonts(index).Name;
    if (name.isEmpty())
        throw ColumnGridError(QStringLiteral("フォント名は空にできません"));
    const int other = FontIndexOf(name);
    if (other >= 0 && other != index)
        throw ColumnGridError(QStringLiteral("このフォント名はすでに使用されています"));
    m_fonts[size_t(index)].Name = name;
    // Parameters refer to fonts by name and must follow the rename, or FontIndexOf would give -1
    // for them. The field is set directly so that one repaint serves all.
    for (const auto& p : m_cellParams)
        if (p->m_fontName == old)
            p->m_fontName = name;
    Repaint();
}

void ColumnGrid::SetFontFont(int index, const QFont& font)
{
    Fonts(index);
    m_fonts[size_t(index)].Font = font;
    Repaint();
}

void ColumnGrid::ClearFonts()
{
    m_fonts.clear();
    // Fonts in use are no obstacle here, unlike in DeleteFont; the names are emptied so that no
    // parameter refers to a font that is gone.
    for (const auto& p : m_cellParams)
        p->m_fontName.clear();
    Repaint();
}

// ---- per-cell properties

void ColumnGrid::CheckCell(int col, int row) const
{
    if (col < 0 || col >= ColCount() || row < 0 || row >= RowCount())
        throw ColumnGridError(kCellOutOfRange);
}

TextAlignment ColumnGrid::CellAlignments(int col, int row) const
{
    CheckCell(col, row);
    const ColumnGridCellParams* p = ParamFor(col, row);
    return p ? p->Alignment : m_alignment;
}

void ColumnGrid::SetCellAlignments(int col, int row, TextAlignment a)
{
    // The cell is checked first, or FindCellParam would add a parameter for a cell outside the
    // grid. With create set it does not return null.
    CheckCell(col, row);
    FindCellParam(col, row, true)->Alignment = a;
    InvalidateCell(col, row);
}

QColor ColumnGrid::CellFontColors(int col, int row) const
{
    CheckCell(col, row);
    const ColumnGridCellParams* p = ParamFor(col, row);
    return p ? p->FontColor : m_fontColor;
}

void ColumnGrid::SetCellFontColors(int col, int row, const QColor& c)
{
    CheckCell(col, row);
    ColumnGridCellParams* p = FindCellParam(col, row, true);
    p->FontColor = c;
    p->FontColorEnabled = true;
    InvalidateCell(col, row);
}

int ColumnGrid::CellFontWidths(int col, int row) const
{
    CheckCell(col, row);
    const ColumnGridCellParams* p = ParamFor(col, row);
    return p ? p->FontWidth() : 1;
}

void ColumnGrid::SetCellFontWidths(int col, int row, int w)
{
    CheckCell(col, row);
    CheckFontWidth(col, row, w); // before a parameter is made for the cell
    // No InvalidateCell is needed: SetFontWidth repaints the whole grid through Changed().
    FindCellParam(col, row, true)->SetFontWidth(w);
}

void ColumnGrid::CheckFontWidth(int col, int row, int w) const
{
    if (w < 0) {
        const ColumnGridCellParams* p = ParamFor(col, row);
        throw ColumnGridError((p ? p->DisplayName() : QString()) + QStringLiteral(".FontWidth の値が範囲を超えました"));
    }
}

QColor ColumnGrid::CellColors(int col, int row) const
{
    CheckCell(col, row);
    const ColumnGridCellParams* p = ParamFor(col, row);
    return p ? p->CellColor : m_color;
}

void ColumnGrid::SetCellColors(int col, int row, const QColor& c)
{
    CheckCell(col, row);
    ColumnGridCellParams* p = FindCellParam(col, row, true);
    p->CellColor = c;
    p->CellColorEnabled = true;
    InvalidateCell(col, row);
}

bool ColumnGrid::CellBrushEnabled(int col, int row) const
{
    CheckCell(col, row);
    const ColumnGridCellParams* p = ParamFor(col, row);
    return p && p->BrushEnabled;
}

void ColumnGrid::SetCellBrushEnabled(int col, int row, bool on)
{
    CheckCell(col, row);
    FindCellParam(col, row, true)->BrushEnabled = on;
    InvalidateCell(col, row);
}

Qt::BrushStyle ColumnGrid::CellBrushStyles(int col, int row) const
{
    CheckCell(col, row);
    const ColumnGridCellParams* p = ParamFor(col, row);
    return p ? p->Brush.style() : Qt::SolidPattern;
}

void ColumnGrid::SetCellBrushStyles(int col, int row, Qt::BrushStyle s)
{
    CheckCell(col, row);
    FindCellParam(col, row, true)->Brush.setStyle(s);
    InvalidateCell(col, row);
}

QColor ColumnGrid::CellBrushColors(int col, int row) const
{
    CheckCell(col, row);
    const ColumnGridCellParams* p = ParamFor(col, row);
    return p ? p->Brush.color() : QColor(Qt::white);
}

void ColumnGrid::SetCellBrushColors(int col, int row, const QColor& c)
{
    CheckCell(col, row);
    FindCellParam(col, row, true)->Brush.setColor(c);
    InvalidateCell(col, row);
}

int ColumnGrid::CellFonts(int col, int row) const
{
    CheckCell(col, row);
    const ColumnGridCellParams* p = ParamFor(col, row);
    return p ? FontIndexOf(p->FontName()) : -1;
}

void ColumnGrid::SetCellFonts(int col, int row, int fontIndex)
{
    CheckCell(col, row);
    if (fontIndex < -1 || fontIndex >= FontCount())
        throw ColumnGridError(kIndexOutOfRange);
    FindCellParam(col, row, true)->SetFontName(fontIndex < 0 ? QString() : m_fonts[size_t(fontIndex)].Name);
}

QString ColumnGrid::CellLines(int col, int row, int line) const
{
    CheckCell(col, row);
    const QStringList lines = TextLines(Cells(col, row));
    // A line past the end, or a negative one, reads as empty text, whereas SetCellLines throws on
    // a negative one.
    return line >= 0 && line < lines.size() ? lines[line] : QString();
}

void ColumnGrid::SetCellLines(int col, int row, int line, const QString& text)
{
    CheckCell(col, row);
    if (line < 0)
        throw ColumnGridError(kIndexOutOfRange);
    QStringList lines = TextLines(Cells(col, row));
    while (lines.size() <= line)
        lines << QString();
    lines[line] = text;
    SetCells(col, row, lines.join(QStringLiteral("\r\n")));
}

void ColumnGrid::GetCellParams(CellDrawParams& params) const
{
    const int c = params.Col, r = params.Row;
    params.Alignment = CellAlignments(c, r);
    params.FontColor = CellFontColors(c, r);
    params.FontWidth = CellFontWidths(c, r);
    params.BackColor = CellColors(c, r);
    params.BrushEnabled = CellBrushEnabled(c, r);
    params.BrushStyle = CellBrushStyles(c, r);
    params.BrushColor = CellBrushColors(c, r);
    params.FontIndex = CellFonts(c, r);
}

void ColumnGrid::SetCellParams(const CellDrawParams& params)
{
    const int c = params.Col, r = params.Row;
    // Everything the setters could refuse is checked first, so a bad cell, font index or width
    // leaves the cell unchanged. The first setter makes the parameter if none covers the cell, and
    // the later ones find it.
    CheckCell(c, r);
    if (params.FontIndex < -1 || params.FontIndex >= FontCount())
        throw ColumnGridError(kIndexOutOfRange);
    CheckFontWidth(c, r, params.FontWidth);
    SetCellAlignments(c, r, params.Alignment);
    SetCellFontColors(c, r, params.FontColor);
    SetCellFontWidths(c, r, params.FontWidth);
    SetCellColors(c, r, params.BackColor);
    SetCellBrushEnabled(c, r, params.BrushEnabled);
    SetCellBrushStyles(c, r, params.BrushStyle);
    SetCellBrushColors(c, r, params.BrushColor);
    SetCellFonts(c, r, params.FontIndex);
}

void ColumnGrid::FillCell(int col, int row, const QColor& color) { SetCellColors(col, row, color); }

void ColumnGrid::InvalidateCell(int col, int row)
{
    const QRect r = CellRect(col, row);
    // A null rectangle has nothing to update. Others grow by one pixel to the right and below, so
    // a cell covering x 10 to 59 updates 10 to 60.
    if (!r.isNull())
        viewport()->update(r.adjusted(0, 0, 1, 1));
}
