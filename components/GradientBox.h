// Background box painted as a banded two-colour gradient.
#pragma once

#include <QColor>
#include <QWidget>

enum TGradDirection { gdHorizontal, gdVertical };

class GradientBox : public QWidget {
    Q_OBJECT
public:
    explicit GradientBox(QWidget* parent = nullptr);

    QColor StartColor() const { return FStartColor; }
    void SetStartColor(const QColor& c);
    QColor EndColor() const { return FEndColor; }
    void SetEndColor(const QColor& c);
    // Number of steps; a negative count is refused (it would divide by zero) and the old one stays.
    int GradStep() const { return FGradStep; }
    void SetGradStep(int steps);
    TGradDirection Direction() const { return FDirection; }
    void SetDirection(TGradDirection d);

signals:
    void OnChange();

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void Changed();

    QColor FStartColor = Qt::white;
    QColor FEndColor = Qt::black;
    int FGradStep = 128;
    TGradDirection FDirection = gdVertical;
};
