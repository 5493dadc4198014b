/*
 * Paints a box in flat bands that run from one colour to another, down or across. Each accepted
 * setter call stores its value, schedules a repaint and emits OnChange, even when the value is the
 * same as before. The bands are computed afresh at each paint from the stored values and the
 * current size.
 */
#include "components/GradientBox.h"

#include <QPainter>
#include <cmath>

GradientBox::GradientBox(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(128, 128);
}

void GradientBox::Changed()
{
    update();
    emit OnChange();
}

void GradientBox::SetStartColor(const QColor& c)
{
    m_startColor = c;
    Changed();
}

void GradientBox::SetEndColor(const QColor& c)
{
    m_endColor = c;
    Changed();
}

void GradientBox::SetGradStep(int steps)
{
    if (steps < 0) {
        qWarning("GradientBox: GradStep %d refused; it must not be negative", steps);
        return;
    }
    m_gradStep = steps;
    Changed();
}

void GradientBox::SetDirection(GradientDirection d)
{
    m_direction = d;
    Changed();
}

void GradientBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const bool vertical = m_direction == gdVertical;
    const int extent = vertical ? height() : width();
    const qint64 n = qint64(m_gradStep) + 1; // GradStep may be INT_MAX
    const int band = std::max(1, int(std::lround(double(extent) / double(n))));
    const QColor s = m_startColor.toRgb(), e = m_endColor.toRgb();
    auto component = [n](int a, int b, int i) { return int(std::lround(double(b - a) / double(n) * i)) + a; };
    QColor last = s;
    int reached = 0;
    for (int i = 0; i <= n; ++i) {
        last = QColor(component(s.red(), e.red(), i), component(s.green(), e.green(), i),
                      component(s.blue(), e.blue(), i));
        const int from = i * band;
        if (from >= extent)
            break; // the remaining bands would fall outside the box
        p.fillRect(vertical ? QRect(0, from, width(), band) : QRect(from, 0, band, height()), last);
        reached = from + band;
    }
    // Rounding can leave a rest, which must be filled because the widget is marked opaque. At
    // height 300 and GradStep 128, n is 129 and band is 2, so 130 bands reach 260 and the last 40
    // pixels take the end colour.
    if (reached < extent)
        p.fillRect(vertical ? QRect(0, reached, width(), extent - reached) : QRect(reached, 0, extent - reached, height()),
                   last);
}
