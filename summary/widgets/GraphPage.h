// The "入出金グラフ" page: the year's monthly income, expense and difference with their running totals and
// a pair of bars per month, drawn on one surface. Every named field (month1, tincome3, income3, maxlevel …)
// stays readable as text, hint, rectangle and font, for the printing of the table and the graph.
#pragma once

#include "summary/logic/GraphFigures.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QWidget>
#include <vector>

class QLabel;
class GradientPanel;

struct GraphField {
    QString name;       // stem and fiscal month ("tincome3"), a bar ("income3"), a caption or a scale field
    QRect rect;         // on the panel below the title bar
    QString text;
    QString hint;       // the month fields: the first day of the month
    QColor background;
    QColor textColour;
    QFont font;
    Qt::Alignment align = Qt::AlignRight | Qt::AlignVCenter;
    bool bar = false;   // a bar: rect is its height and top, no text
    bool outline = false;
};

class GraphCanvas : public QWidget {
    Q_OBJECT
public:
    explicit GraphCanvas(QWidget* parent = nullptr);
    std::vector<GraphField>& fields() { return m_fields; }
    const std::vector<GraphField>& fields() const { return m_fields; }

protected:
    void paintEvent(QPaintEvent*) override;
    bool event(QEvent* e) override;

private:
    std::vector<GraphField> m_fields;
};

class GraphPage : public QWidget {
    Q_OBJECT
public:
    explicit GraphPage(QWidget* parent = nullptr);

    // The graph fill: the figures of the last summary run.
    void showFigures(const GraphFigures& figures);
    // The graph reset when a year file is opened or created: zero figures, calendar months of `currentYear`.
    void resetGraph(int currentYear);
    // The range label of the title bar.
    void setRange(const QString& range);
    QString range() const;

    const GraphField* field(const QString& name) const;
    const std::vector<GraphField>& fields() const { return m_canvas->fields(); }
    const GraphFigures& figures() const { return m_figures; }
    GraphCanvas* canvas() const { return m_canvas; }

private:
    GraphField* find(const QString& name);
    void setText(const QString& name, const QString& text, int fittedSize);
    void setBar(const QString& name, int height, int top);

    GradientPanel* m_titleBar = nullptr;
    QLabel* m_range = nullptr;
    GraphCanvas* m_canvas = nullptr;
    GraphFigures m_figures;
};
