/*
 * Draws a year's monthly figures and paired bars on one canvas from a flat list of named fields.
 * The GraphPage constructor lays out that list once, with places, colours and fonts; showFigures()
 * then looks fields up by name and changes their text, hint, font size and bar rectangles before
 * asking for a repaint. The canvas paints the list in order and answers tooltips from the same
 * rectangles. Field names therefore tie the constructor to showFigures() and must change in both
 * together.
 */
#include "summary/widgets/GraphPage.h"

#include "components/GradientPanel.h"
#include "components/FittedText.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

const QColor Slate(83, 85, 108);
const QColor IncomeColour(128, 128, 192);
const QColor ExpenseColour(64, 128, 128);

// Left edge of a month's column; k counts from 1, so month 1 starts at 93 and month 12 at 1149.
int MonthX(int k)
{
    return 93 + 96 * (k - 1);
}

QFont PixelFont(const QString& family)
{
    QFont f(family);
    f.setPixelSize(13);
    return f;
}

QFont WindowFont()
{
    return PixelFont(QStringLiteral("ＭＳ Ｐゴシック"));
}

QFont MeiryoFont()
{
    return PixelFont(QStringLiteral("メイリオ"));
}

// One table row: the stem plus a month number names its twelve cells, so "tincome" gives
// "tincome1" to "tincome12".
struct RowLook {
    const char* stem;
    const char* caption;
    int top;
    QColor background;
    bool white; // white text in メイリオ, else the window font on the window colour
};

// The window colour comes in as an argument because the running-total rows blend into the page. It
// is copied into the fields, so a later palette change does not reach them.
std::vector<RowLook> Rows(const QColor& window)
{
    return {{"month", "月名", 358, Slate, true},           {"tincome", "収入金額", 376, IncomeColour, true},
            {"rincome", "収入累計", 401, window, false},   {"texpenses", "支出金額", 436, ExpenseColour, true},
            {"rexpenses", "支出累計", 461, window, false}, {"sagaku", "差引金額", 502, Slate, true},
            {"rsagaku", "差引累計", 527, window, false}};
}

} // namespace

GraphCanvas::GraphCanvas(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(1260, 560);
    setAutoFillBackground(true);
}

// List order is stacking order: the bars come last in the list, so a tall bar covers the rule
// lines it crosses.
void GraphCanvas::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    for (const GraphField& f : m_fields) {
        if (f.bar) {
            // A negative month has no bar that stands on the base line; it is left undrawn.
            if (f.rect.height() > 0)
                p.fillRect(f.rect, f.background);
            continue;
        }
        if (f.outline) {
            p.setPen(Qt::black);
            p.setBrush(Qt::white);
            // The outline is drawn one pixel beyond the rectangle's width and height, hence the
            // -1. A rule 3 pixels high becomes two black lines with a white one between.
            p.drawRect(f.rect.adjusted(0, 0, -1, -1));
            continue;
        }
        p.fillRect(f.rect, f.background);
        p.setPen(f.textColour);
        p.setFont(f.font);
        DrawFittedText(p, f.rect.adjusted(2, 0, -2, 0), static_cast<int>(f.align), f.text);
    }
}

// Field rectangles are in canvas coordinates, as is the event's position, so they compare
// directly. Away from a hinted field an open tip is closed, and the event counts as handled either
// way.
bool GraphCanvas::event(QEvent* e)
{
    if (e->type() == QEvent::ToolTip) {
        const QPoint pos = static_cast<QHelpEvent*>(e)->pos();
        for (const GraphField& f : m_fields)
            if (!f.hint.isEmpty() && f.rect.contains(pos)) {
                QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), f.hint, this);
                return true;
            }
        QToolTip::hideText();
        return true;
    }
    return QWidget::event(e);
}

GraphPage::GraphPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("入出金グラフ"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_titleBar = new GradientPanel(this);
    m_titleBar->setFixedHeight(30);
    m_titleBar->SetCaption(QStringLiteral("入出金集計表"));
    m_titleBar->SetBackGroundEffect(bdRight);
    auto* bar = new QHBoxLayout(m_titleBar);
    bar->setContentsMargins(200, 0, 10, 0);
    m_range = new QLabel(m_titleBar);
    m_range->setObjectName(QStringLiteral("range"));
    bar->addWidget(m_range);
    bar->addStretch(1);
    column->addWidget(m_titleBar);
    m_canvas = new GraphCanvas(this);
    column->addWidget(m_canvas, 1);

    const QColor window = palette().color(QPalette::Window);
    // The entries below are filled by position, in the member order of GraphField; a member
    // inserted in the middle of that struct would shift the values after it.
    std::vector<GraphField>& fields = m_canvas->fields();
    for (int top : {33, 195, 349, 493})
        fields.push_back({QStringLiteral("rule%1").arg(top), QRect(2, top, 1250, 3), {}, {}, Qt::white, Qt::black, {},
                          {}, false, true});
    for (const char* scale : {"maxlevel", "divlevel"})
        fields.push_back({QString::fromLatin1(scale), QRect(2, scale[0] == 'm' ? 13 : 177, 78, 18), {}, {}, Qt::white,
                          Qt::black, WindowFont(), Qt::AlignRight | Qt::AlignVCenter});
    for (const RowLook& r : Rows(window)) {
        const QFont font = r.white ? MeiryoFont() : WindowFont();
        const QColor ink = r.white ? QColor(Qt::white) : QColor(Qt::black);
        fields.push_back({QString::fromUtf8(r.caption), QRect(2, r.top, 78, 20), QString::fromUtf8(r.caption), {},
                          r.background, ink, font, Qt::AlignCenter});
        // The twelve cells stand under each other in the columns given by MonthX. Only the "month"
        // stem starts with m, which is what centres the month names and right-aligns the figures.
        for (int k = 1; k <= 12; ++k)
            fields.push_back({QString::fromLatin1(r.stem) + QString::number(k), QRect(MonthX(k), r.top, 78, 20), {}, {},
                              r.background, ink, font,
                              r.stem[0] == 'm' ? Qt::AlignCenter : Qt::AlignRight | Qt::AlignVCenter});
    }
    // Each pair shares a month's column: for month 1 income covers x 93 to 127 and expenses 134 to
    // 168. The height of 0 keeps a bar undrawn until setBar() gives it one.
    for (int k = 1; k <= 12; ++k) {
        fields.push_back({QStringLiteral("income%1").arg(k), QRect(MonthX(k), 0, 35, 0), {}, {}, IncomeColour, {}, {},
                          {}, true});
        fields.push_back({QStringLiteral("expenses%1").arg(k), QRect(MonthX(k) + 41, 0, 35, 0), {}, {}, ExpenseColour,
                          {}, {}, {}, true});
    }
}

// The pointer leads into the canvas's vector and holds only until that vector grows.
GraphField* GraphPage::find(const QString& name)
{
    for (GraphField& f : m_canvas->fields())
        if (f.name == name)
            return &f;
    return nullptr;
}

// Shares find() by casting const away, but hands the field out read-only; an unknown name gives
// nullptr.
const GraphField* GraphPage::field(const QString& name) const
{
    return const_cast<GraphPage*>(this)->find(name);
}

// The name must be one the constructor created, since the result of find() is used directly. A
// fittedSize of 0 or less leaves the font alone; a positive one replaces the pixel size with a
// point size.
void GraphPage::setText(const QString& name, const QString& text, int fittedSize)
{
    GraphField* f = find(name);
    f->text = text;
    // A field once made smaller stays so: a later short figure keeps the small size.
    if (fittedSize > 0)
        f->font.setPointSize(fittedSize);
}

void GraphPage::setBar(const QString& name, int height, int top)
{
    GraphField* f = find(name);
    // setTop moves the top edge and leaves the bottom, so the height has to be set after it. Top
    // 249 and height 100 fill 249 to 348, just above the rule at 349; in the reverse order a fresh
    // bar would end up with a negative height.
    f->rect.setTop(top);
    f->rect.setHeight(height);
}

void GraphPage::showFigures(const GraphFigures& g)
{
    m_figures = g;
    for (int k = 1; k <= 12; ++k) {
        const GraphMonth& m = g.months[static_cast<size_t>(k - 1)];
        const QString n = QString::number(k);
        // The month field is written directly because it also takes a hint and keeps its font.
        GraphField* month = find(QStringLiteral("month") + n);
        month->text = m.month;
        month->hint = m.monthHint;
        const std::pair<const char*, const QString*> figures[] = {
            {"tincome", &m.tincome},     {"rincome", &m.rincome}, {"texpenses", &m.texpenses},
            {"rexpenses", &m.rexpenses}, {"sagaku", &m.sagaku},   {"rsagaku", &m.rsagaku}};
        for (const auto& [stem, text] : figures)
            setText(QString::fromLatin1(stem) + n, *text, FigureFontSize(*text));
        setBar(QStringLiteral("income") + n, m.incomeHeight, m.incomeTop);
        setBar(QStringLiteral("expenses") + n, m.expenseHeight, m.expenseTop);
    }
    setText(QStringLiteral("maxlevel"), g.maxlevel, ScaleFontSize(g.maxlevel));
    setText(QStringLiteral("divlevel"), g.divlevel, ScaleFontSize(g.divlevel));
    // One repaint after all the fields are set, so no half-updated graph is painted.
    m_canvas->update();
}

// Goes through showFigures(), so figures() returns the reset values too; the range label stays as
// it was.
void GraphPage::resetGraph(int currentYear)
{
    showFigures(ResetGraphFigures(currentYear));
}

void GraphPage::setRange(const QString& range)
{
    m_range->setText(range);
}

QString GraphPage::range() const
{
    return m_range->text();
}
