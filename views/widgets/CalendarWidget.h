// The month calendar drawn from fixed panels, shared by the main window and the entry dialog.
#pragma once

#include "views/logic/CalendarModel.h"

#include <QWidget>
#include <array>

class QLabel;
class QPushButton;

class CalendarWidget : public QWidget {
    Q_OBJECT
public:
    explicit CalendarWidget(QWidget* parent = nullptr);

    // The holiday list drawn in red (not owned; the main window's list).
    void setHolidays(const HolidayList* holidays);
    // Years outside 1900..2100 refused with a beep on "<<" and ">>" (the main calendar).
    void setYearLimits(bool on);
    // Draws the month of `date` with `date` as the shown date.
    void showDate(const QDate& date);
    QDate shownDate() const;
    const CalendarPage& page() const { return m_page; }
    // Today's date shown beside "今日:".
    void setToday(const QDate& today);
    QDate today() const { return m_today; }

    // For tests and the owner: the day panel k (1..42), the buttons.
    QLabel* dayPanel(int k) const;
    QPushButton* previousButton() const;
    QPushButton* nextButton() const;
    QLabel* todayPanel() const;

signals:
    // A day of the shown month was clicked (a neighbouring month's day is ignored).
    void dayClicked(const QDate& date, bool shift);
    void todayClicked();
    // "<<" or ">>" drew another month.
    void monthChanged(const QDate& shown);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const HolidayList* m_holidays = nullptr;
    bool m_yearLimits = false;
    QObject* m_pressed = nullptr; // the panel of the last left press that may become a click
    QDate m_today;
    CalendarPage m_page;
    // ... the panels, set up by the implementation
    std::array<QLabel*, 42> m_days{};
    std::array<QLabel*, 6> m_weeks{};
    QLabel* m_caption = nullptr;
    QLabel* m_todayPanel = nullptr;
    QLabel* m_todayDate = nullptr;
    QPushButton* m_prev = nullptr;
    QPushButton* m_next = nullptr;
};
