// The settings dialog: the fiscal year's start, opening balance, closing-day periods and locks, the
// main book's kind, and the program options of "zenicho.conf".
#pragma once

#include "app/ConfigLogic.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;
class NumberEdit;

class SettingsDialog : public QDialog {
    Q_OBJECT
public:
    // Edits `ld` in place when applied; `confPath` is the settings file.
    SettingsDialog(LedgerData& ld, const QString& confPath, QWidget* parent = nullptr);

    // True once "適用" took the values over and wrote the file.
    bool applied() const { return m_applied; }

    // The values the controls hold now, whole numbers cut.
    ConfigInput input() const;
    // The calendar months of the rows from top to bottom.
    std::array<int, 12> rowOrder() const { return m_order; }

    void selectMonth(int month);
    void setMonthEndPeriods();
    void setClosingDayPeriods();
    void chooseStartFile();
    void apply();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fillOnShow();
    void ArrangeRows(int first);
    PeriodRows rows() const;
    void showRows(const PeriodRows& rows);
    int selectedMonth() const;
    void startOptionChanged();

    LedgerData& m_ld;
    QString m_confPath;
    bool m_applied = false;
    std::array<int, 12> m_order{};

    NumberEdit* m_year = nullptr;    // NValEdit2
    NumberEdit* m_opening = nullptr; // NValEdit1
    std::array<QRadioButton*, 13> m_month{};
    std::array<QLabel*, 13> m_periodLabels{};
    std::array<QDateEdit*, 13> m_periodStarts{};
    std::array<QDateEdit*, 13> m_periodEnds{};
    std::array<QCheckBox*, 13> m_monthLocks{};
    QWidget* m_rowsPanel = nullptr;
    QRadioButton* m_cashBook = nullptr;      // opt1
    QRadioButton* m_allowanceBook = nullptr; // opt1
    QCheckBox* m_negativeRedCheck = nullptr;
    QRadioButton* m_gothic = nullptr;        // opt3
    QRadioButton* m_mincho = nullptr;        // opt3
    QComboBox* m_fontPt = nullptr;
    QRadioButton* m_startLast = nullptr;     // start_opt_1
    QRadioButton* m_startFile = nullptr;     // start_opt_1
    QLineEdit* m_startFilePath = nullptr;
    QPushButton* m_chooseStartFile = nullptr;
    QLineEdit* m_company = nullptr;
};
