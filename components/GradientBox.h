// Background box painted as a banded two-colour gradient.
#pragma once

#include <QColor>
#include <QWidget>

enum GradientDirection { gdHorizontal, gdVertical };

class GradientBox : public QWidget {
    Q_OBJECT
public:
    explicit GradientBox(QWidget* parent = nullptr);

    QColor StartColor() const { return m_startColor; }
    void SetStartColor(const QColor& c);
    QColor EndColor() const { return m_endColor; }
    void SetEndColor(const QColor& c);
    // Number of steps; a negative count is refused (it would divide by zero) and the old one stays.
    int GradStep() const { return m_gradStep; }
    void SetGradStep(int steps);
    GradientDirection Direction() const { return m_direction; }
    void SetDirection(GradientDirection d);

signals:
    void OnChange();

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void Changed();

    QColor m_startColor = Qt::white;
    QColor m_endColor = Qt::black;
    int m_gradStep = 128;
    GradientDirection m_direction = gdVertical;
};
