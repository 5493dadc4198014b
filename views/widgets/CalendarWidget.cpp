/*
 * Draws a month as fixed label panels and turns mouse presses on them into signals. The
 * constructor creates the panels once; showDate then builds a new page and writes its captions,
 * tags and colours into them. That page is the shared state: the month buttons start from its
 * shown date, and a click is looked up in its cells by panel index. A clicked day is merely
 * reported, so the owner must call showDate if the shown date is to follow it.
 */
#include "views/widgets/CalendarWidget.h"

#include "common/Messages.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <algorithm>

namespace {

// The sizes below must add up to this width: the day columns start at 27 and take 7 * 30 + 6 * 1 =
// 216 pixels, ending at 243, which leaves 2 pixels of margin.
constexpr int CalendarWidth = 245;
constexpr int CalendarHeight = 192;
constexpr int DayWidth = 30;
constexpr int DayHeight = 20;
constexpr int Gap = 1;
constexpr int WeekX = 1;
constexpr int WeekWidth = 24;
constexpr int DaysX = WeekX + WeekWidth + 2;
constexpr int TopHeight = 22;
constexpr int HeaderY = 1 + TopHeight + 2;
constexpr int HeaderHeight = 18;
constexpr int RowsY = HeaderY + HeaderHeight + Gap;
// Worked through, HeaderY is 25, RowsY is 44 and this is 44 + 120 + 5 + 2 = 171. The today line
// then ends at 191, one pixel inside CalendarHeight.
constexpr int TodayY = RowsY + 6 * DayHeight + 5 * Gap + 2;

// Colour values are stored as 0x00BBGGRR.
QColor ColorOf(int value)
{
    // Red is the lowest byte, so 0x0000FF gives pure red and 0xFF0000 pure blue.
    return QColor(value & 0xff, (value >> 8) & 0xff, (value >> 16) & 0xff);
}

// The Window colour shows only because MakePanel turns on autoFillBackground; a label without it
// would change its text colour alone.
void Paint(QLabel* label, int background, int text)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, ColorOf(background));
    pal.setColor(QPalette::WindowText, ColorOf(text));
    label->setPalette(pal);
}

QLabel* MakePanel(QWidget* parent, const QString& name, const QString& caption, const QRect& geometry,
                  int background, int text)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignCenter);
    label->setAutoFillBackground(true);
    label->setTextFormat(Qt::PlainText);
    Paint(label, background, text);
    return label;
}

} // namespace

CalendarWidget::CalendarWidget(QWidget* parent) : QWidget(parent)
{
    setFixedSize(CalendarWidth, CalendarHeight);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ColorOf(CalendarColor::Calendar));
    setPalette(pal);
    QFont small = font();
    small.setPointSize(9);
    setFont(small);

    const int buttonWidth = DayWidth;
    m_prev = new QPushButton(QStringLiteral("<<"), this);
    m_prev->setObjectName(QStringLiteral("bfmonth"));
    m_prev->setGeometry(DaysX, 1, buttonWidth, TopHeight);
    // Without a focus policy the button leaves the keyboard focus where it was when it is clicked.
    m_prev->setFocusPolicy(Qt::NoFocus);
    m_next = new QPushButton(QStringLiteral(">>"), this);
    m_next->setObjectName(QStringLiteral("nxmonth"));
    // Stands over the seventh day column: 27 + 6 * 31 = 213.
    m_next->setGeometry(DaysX + 6 * (DayWidth + Gap), 1, buttonWidth, TopHeight);
    m_next->setFocusPolicy(Qt::NoFocus);
    const int captionX = DaysX + buttonWidth + Gap;
    // Fills the space between the two buttons, from x = 58 with a width of 213 - 1 - 58 = 154.
    m_caption = MakePanel(this, QStringLiteral("monthpl"), QString(),
                          QRect(captionX, 1, m_next->x() - Gap - captionX, TopHeight), CalendarColor::White,
                          CalendarColor::Black);

    MakePanel(this, QStringLiteral("wkp"), QStringLiteral("Wk"), QRect(WeekX, HeaderY, WeekWidth, HeaderHeight),
              CalendarColor::WeekNumber, CalendarColor::Black);
    static const char16_t* const weekdays[7] = {u"日", u"月", u"火", u"水", u"木", u"金", u"土"};
    for (int i = 0; i < 7; ++i) {
        const int text = i == 0 ? CalendarColor::Sunday : i == 6 ? CalendarColor::Saturday : CalendarColor::Black;
        MakePanel(this, QStringLiteral("dy%1").arg(i + 1), QString::fromUtf16(weekdays[i]),
                  QRect(DaysX + i * (DayWidth + Gap), HeaderY, DayWidth, HeaderHeight), CalendarColor::WeekNumber,
                  text);
    }

    for (int r = 0; r < 6; ++r) {
        const int y = RowsY + r * (DayHeight + Gap);
        m_weeks[size_t(r)] = MakePanel(this, QStringLiteral("wk%1").arg(r + 1), QString(),
                                       QRect(WeekX, y, WeekWidth, DayHeight), CalendarColor::WeekNumber,
                                       CalendarColor::Black);
        for (int c = 0; c < 7; ++c) {
            // The index runs row by row and must match the order of m_page.cells, while object
            // names count from 1. Row 2, column 3 gives k = 17 and the name "day18".
            const int k = r * 7 + c;
            QLabel* day = MakePanel(this, QStringLiteral("day%1").arg(k + 1), QString(),
                                    QRect(DaysX + c * (DayWidth + Gap), y, DayWidth, DayHeight), CalendarColor::White,
                                    CalendarColor::Black);
            // A QLabel has no clicked signal, so eventFilter recognises the clicks.
            day->installEventFilter(this);
            m_days[size_t(k)] = day;
        }
    }

    m_todayPanel = MakePanel(this, QStringLiteral("Panel1"), QStringLiteral("今日:"),
                             QRect(DaysX, TodayY, 2 * DayWidth + Gap, DayHeight), CalendarColor::WeekNumber,
                             CalendarColor::Black);
    m_todayPanel->setCursor(Qt::PointingHandCursor);
    m_todayPanel->installEventFilter(this);
    m_todayDate = MakePanel(this, QStringLiteral("MonthCalendar2"), QString(),
                            QRect(DaysX + 2 * (DayWidth + Gap), TodayY, 3 * DayWidth + 2 * Gap, DayHeight),
                            CalendarColor::White, CalendarColor::Black);

    connect(m_prev, &QPushButton::clicked, this, [this] {
        const QDate shown = shownDate();
        if (!shown.isValid())
            return;
        if (m_yearLimits && shown.year() == 1900) {
            Beep();
            return;
        }
        // Stepping from the first of the month avoids short months cutting the day: 31 March leads
        // to 1 February, and January leads to December of the year before.
        showDate(QDate(shown.year(), shown.month(), 1).addMonths(-1));
        // Emitted after the redraw, so a receiver that asks for shownDate() or page() gets the new
        // month.
        emit monthChanged(shownDate());
    });
    connect(m_next, &QPushButton::clicked, this, [this] {
        const QDate shown = shownDate();
        if (!shown.isValid())
            return;
        if (m_yearLimits && shown.year() == 2100) {
            Beep();
            return;
        }
        showDate(QDate(shown.year(), shown.month(), 1).addMonths(1));
        emit monthChanged(shownDate());
    });

    const QDate now = QDate::currentDate();
    setToday(now);
    showDate(now);
}

void CalendarWidget::setHolidays(const HolidayList* holidays)
{
    // The pointer is kept, not a copy of the list, so the list must outlive its use here. After
    // the list's contents change, call this again or showDate to redraw; null means no holidays.
    m_holidays = holidays;
    if (m_page.shown.isValid())
        showDate(m_page.shown);
}

void CalendarWidget::setYearLimits(bool on)
{
    m_yearLimits = on;
}

void CalendarWidget::showDate(const QDate& date)
{
    // An invalid date leaves the page and the panels as they were.
    if (!date.isValid())
        return;
    static const HolidayList none;
    m_page = BuildCalendarPage(date, m_holidays ? *m_holidays : none);
    m_caption->setText(m_page.caption);
    m_caption->setToolTip(m_page.hint);
    // The buttons keep the shown year and month, as the tags of the original panels did.
    m_prev->setProperty("tag", date.year());
    m_next->setProperty("tag", date.month());
    for (size_t r = 0; r < m_weeks.size(); ++r)
        m_weeks[r]->setText(QString::number(m_page.weekNumbers[r]));
    for (size_t k = 0; k < m_days.size(); ++k) {
        const CalendarCell& cell = m_page.cells[k];
        QLabel* day = m_days[k];
        day->setText(QString::number(cell.caption));
        // A nonzero tag is the day number within the shown month, from which eventFilter builds
        // the clicked date. Zero marks a cell that cannot be chosen, hence the plain arrow cursor.
        day->setProperty("tag", cell.tag);
        day->setCursor(cell.tag != 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
        Paint(day, cell.background, cell.text);
    }
}

QDate CalendarWidget::shownDate() const
{
    return m_page.shown;
}

void CalendarWidget::setToday(const QDate& today)
{
    // Changes only the today line; the month page is not rebuilt and the shown date stays.
    m_today = today;
    m_todayDate->setText(DateToShort(today));
}

QLabel* CalendarWidget::dayPanel(int k) const
{
    // Panel 1 is m_days[0] and panel 42 is m_days[41]; a number outside that range gives null.
    return k >= 1 && k <= int(m_days.size()) ? m_days[size_t(k - 1)] : nullptr;
}

QPushButton* CalendarWidget::previousButton() const
{
    return m_prev;
}

QPushButton* CalendarWidget::nextButton() const
{
    return m_next;
}

QLabel* CalendarWidget::todayPanel() const
{
    return m_todayPanel;
}

bool CalendarWidget::eventFilter(QObject* watched, QEvent* event)
{
    // Taking the press keeps the release on the same panel.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        // Presses of other buttons pass on to the panel and do not disturb a left press in
        // progress.
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            return false;
        // The second press of a double-click is no new click: a Shift+double-click would otherwise
        // set a holiday and at once ask to take it back.
        m_pressed = event->type() == QEvent::MouseButtonDblClick ? nullptr : watched;
        return true;
    }
    if (event->type() != QEvent::MouseButtonRelease)
        return QWidget::eventFilter(watched, event);
    auto* mouse = static_cast<QMouseEvent*>(event);
    auto* panel = qobject_cast<QLabel*>(watched);
    // Compared before m_pressed is cleared below. A left release ends the press whether or not it
    // counts as a click, so no stale panel is left for the next one.
    const bool pressedHere = m_pressed == watched;
    if (mouse->button() == Qt::LeftButton)
        m_pressed = nullptr;
    // A click is a release over the panel that was pressed, as with a button.
    if (!panel || !pressedHere || mouse->button() != Qt::LeftButton
        || !panel->rect().contains(mouse->position().toPoint()))
        return QWidget::eventFilter(watched, event);
    if (panel == m_todayPanel) {
        emit todayClicked();
        return true;
    }
    const auto it = std::find(m_days.begin(), m_days.end(), panel);
    if (it == m_days.end())
        return QWidget::eventFilter(watched, event);
    // Panels and cells share one index: "day18" is index 17 and reads cells[17].
    const CalendarCell& cell = m_page.cells[size_t(it - m_days.begin())];
    // A cell with tag 0 sends no signal, yet its release is still consumed below.
    if (cell.tag != 0 && m_page.shown.isValid())
        emit dayClicked(QDate(m_page.shown.year(), m_page.shown.month(), cell.tag),
                        mouse->modifiers().testFlag(Qt::ShiftModifier));
    return true;
}
