// The denomination calculator's window: counts of the ten denominations, their values
// and the total, Clear, the print hand-off and Exit.
#pragma once

#include "tallycoin/logic/Calculation.h"

#include <QDate>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>

class QPushButton;
class IconButton;
class NumberEdit;

struct TallycoinEnvironment {
    QString dataFolder;    // the calculator's data folder (calcDataFolder)
    QString programFolder;   // the program folder: the shipped template
    QString programsFolder;  // the folder of the executables: the print runner
    // Starts a program without arguments and without waiting; its failure is ignored.
    std::function<void(const QString& program)> startProgram;
    std::function<QDate()> today;
    // The running system's: the data folder of the data home, the program and executable folders, the
    // shell start.
    static TallycoinEnvironment System();
};

class CalculatorWindow : public QWidget {
    Q_OBJECT
public:
    explicit CalculatorWindow(TallycoinEnvironment env, QWidget* parent = nullptr);
    ~CalculatorWindow() override;

    const QString& calcDataFolder() const { return m_calcDataFolder; }

    std::array<NumberEdit*, DenominationCount> m_countEdits{};
    std::array<NumberEdit*, DenominationCount> m_valueEdits{};
    NumberEdit* m_totalEdit = nullptr;
    QPushButton* m_calculateButton = nullptr;
    IconButton* m_clearButton = nullptr; // Clear
    IconButton* m_printButton = nullptr; // PRINT
    IconButton* m_exitButton = nullptr;  // Exit

    void calculate();
    void clear();
    void print();
    void exit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    // False when a count was refused: it is back at its accepted count, the values and total unchanged.
    bool Calculate();
    int CountIndexOf(const QObject* field) const;

    TallycoinEnvironment m_env;
    QString m_calcDataFolder;
    bool m_altDone = false;
    CountValues m_acceptedCounts{}; // the counts the values and total now show
};
