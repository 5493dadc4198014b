/*
 * Lets the user enter, change or delete one line of a cash ledger, with a calendar, three pick
 * lists and a grid of ready-made descriptions as aids. prepareNew or prepareEdit first sets the
 * mode, the date and the book names in the status panels; showing the dialog then runs fillOnShow,
 * which fills the lists and picks the page. Choices in the lists flow into the category box and
 * decide which description file the grid shows. storeEntry and deleteEntry gather what the boxes
 * and panels hold, leave the ledger change to StoreEntry and DeleteEntry, and report back through
 * onStored and onDeleted. m_categoryTag carries the chosen category row between these steps, and
 * the description file number is that row plus one.
 */
#include "views/widgets/EntryDialog.h"

#include "common/Cp932.h"
#include "common/Dates.h"
#include "common/Errors.h"
#include "common/Messages.h"
#include "common/WorkPaths.h"
#include "components/GradientPanel.h"
#include "components/NumberEdit.h"
#include "components/ColumnGrid.h"
#include "ledger/Books.h"
#include "views/logic/CalendarModel.h"
#include "views/logic/Masters.h"
#include "views/widgets/CalendarWidget.h"
#include "views/widgets/DialogTitle.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>
#include <utility>

namespace {

constexpr int DialogWidth = 972;
constexpr int DialogHeight = 440;
constexpr int GridRows = DescriptionRows;
constexpr int GridVisibleColumns = 3;
constexpr int GridColumnWidth = 140;
constexpr int GridRowHeight = 20;
// The grid's column 0 has no width: it holds the two cells the file keeps past the visible 36.
constexpr int HiddenColumn = 0;
// Far below the 64-bit limit of a stored amount, so that a pasted number cannot overflow it.
constexpr long double AmountLimit = 99999999999999.0L;

const QString RegisterTitleSuffix = QStringLiteral("5-Zenicho Version5");
const QString CategoryMissing = QStringLiteral("科目を選択してください");


// Beeps at a key typed into a box that only shows: the key goes nowhere, and the user hears so.
class BeepOnTyping final : public QObject {
public:
    using QObject::QObject;

protected:
    // The event goes on to the base filter, so the box still handles the key itself. Keys without
    // printable text, such as the arrows, make no sound.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const QString typed = static_cast<QKeyEvent*>(event)->text();
            if (!typed.isEmpty() && typed[0].isPrint())
                QApplication::beep();
        }
        return QObject::eventFilter(watched, event);
    }
};

// The date and category boxes are set by the calendar and the lists, never typed into. They look
// read-only, and a click takes the focus so that keys typed next cannot land in an amount box.
void MakeShowOnly(QLineEdit* e)
{
    // With click focus only, Tab passes over these boxes and runs through the fields that can be
    // typed into.
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::ClickFocus);
    QPalette look = e->palette();
    look.setColor(QPalette::Base, look.color(QPalette::Window));
    e->setPalette(look);
    // The filter is a child of the edit it watches, so it is deleted together with it.
    e->installEventFilter(new BeepOnTyping(e));
}

QLineEdit* MakeDateEdit(const QString& name, int width, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    MakeShowOnly(e);
    e->setAlignment(Qt::AlignCenter);
    e->setFixedWidth(width);
    return e;
}

NumberEdit* MakeAmountEdit(const QString& name, QWidget* parent)
{
    auto* e = new NumberEdit(parent);
    e->setObjectName(name);
    e->SetZeroVisible(false);
    // The same bound holds for both signs. In units of 1/10000 it is 999,999,999,999,990,000,
    // which still fits the 64-bit result of llround in AmountOf.
    e->SetMax(AmountLimit);
    e->SetMin(-AmountLimit);
    e->SetLimit(true);
    e->SetRefuseBeyondLimits(true);
    e->SetValue(0);
    e->setFixedWidth(116);
    return e;
}

// The amount of an edit in 1/10000 units (the edit's value rounded).
Currency AmountOf(const NumberEdit* edit)
{
    // An edit value of 1234.5 gives 12345000. llround has no defined result for an infinity or a
    // NaN, so those count as 0.
    const long double v = edit->Value() * Currency::Scale;
    return Currency::fromRaw(std::isfinite(v) ? std::llround(v) : 0);
}

// Runs a step of a button: a file or conversion error is shown and ends the step, and never
// unwinds through the dialog's event loop.
template <class F>
void Guarded(F&& step)
{
    // After a caught error the caller simply goes on behind the Guarded call. A step that has a
    // result must therefore write it to a captured variable, whose initial value then stands for
    // the failed case.
    try {
        step();
    } catch (const AppError& e) {
        ErrorMessage(e.message());
    } catch (const std::exception& e) {
        ErrorMessage(QString::fromLocal8Bit(e.what()));
    }
}

int SelectedRow(const QListWidget* list)
{
    // The selection is asked, not the current row, because Qt keeps the two apart: a list can have
    // a current row while nothing is selected. The result is -1 without a selection.
    const QList<QListWidgetItem*> items = list->selectedItems();
    return items.isEmpty() ? -1 : list->row(items.first());
}

// Selects `row` (none for -1) without running the click handlers.
void SelectRow(QListWidget* list, int row)
{
    // currentRowChanged is connected to chooseFromList, which would overwrite the category box and
    // reload the grid. Callers that need those effects must bring them about themselves, as
    // fillOnShow does.
    const QSignalBlocker block(list);
    if (row < 0) {
        list->setCurrentRow(-1);
        list->clearSelection();
    } else {
        list->setCurrentRow(row);
    }
}

QColor ColorOf(int value)
{
    // Red sits in the lowest byte and blue in the third: 0xC08040 gives red 64, green 128, blue
    // 192.
    return QColor(value & 0xff, (value >> 8) & 0xff, (value >> 16) & 0xff);
}

// Cell k of a description file: visible column k / 12 + 1; the two past 36 sit in the hidden column.
void CellOf(size_t k, int& col, int& row)
{
    // With 12 rows, k = 0 lands in column 1, row 0; k = 13 in column 2, row 1; k = 35 in column 3,
    // row 11. The last two, k = 36 and 37, go to rows 0 and 1 of the hidden column. Reading and
    // writing a file both use this mapping, so a change here moves the cells in both directions.
    const int i = static_cast<int>(k);
    if (i < GridVisibleColumns * GridRows) {
        col = i / GridRows + 1;
        row = i % GridRows;
    } else {
        col = HiddenColumn;
        row = i - GridVisibleColumns * GridRows;
    }
}

} // namespace

// Builds and connects the widgets once; the values come later from prepareNew or prepareEdit and
// from fillOnShow. The ledger and the holiday list are used throughout the dialog's life and must
// outlive it. Without a holiday list a shift-click on a day acts like a plain click.
EntryDialog::EntryDialog(LedgerData& ld, HolidayList* holidays, QWidget* parent)
    : QDialog(parent), m_ld(ld), m_holidays(holidays)
{
    setObjectName(QStringLiteral("EntryDialog"));
    setWindowTitle(ApplicationTitle());
    setFixedSize(DialogWidth, DialogHeight);

    QLabel* titleText = nullptr;
    m_title = MakeDialogTitleBar(this, QStringLiteral("panel1"), QStringLiteral("出納帳入力"), titleText);

    // Calendar and date.
    m_calendar = new CalendarWidget(this);
    m_calendar->setObjectName(QStringLiteral("calendar"));
    m_calendar->setHolidays(holidays);
    m_calendar->todayPanel()->setObjectName(QStringLiteral("Panel2"));
    // The label is looked up by its object name inside the calendar. prepareNew and prepareEdit
    // use the pointer without a test, so the calendar must keep a label of that name.
    m_storedDatePanel = m_calendar->findChild<QLabel*>(QStringLiteral("MonthCalendar2"));
    // A shift-click first passes the day to sdateset, with month and day unpadded ("3" and "5" for
    // March 5). The day is drawn afterwards even when that step throws, so the click still chooses
    // the date.
    connect(m_calendar, &CalendarWidget::dayClicked, this, [this](const QDate& date, bool shift) {
        if (shift && m_holidays) {
            try {
                sdateset(*m_holidays, QString::number(date.month()), QString::number(date.day()),
                         WorkPaths::Holidays(m_workFolder));
            } catch (const AppError& e) {
                ErrorMessage(e.message());
            }
        }
        drawDate(date);
    });
    connect(m_calendar, &CalendarWidget::todayClicked, this, [this] { drawDate(m_calendar->today()); });
    // The shown date goes back through drawDate so that the year, month and day boxes follow the
    // calendar.
    connect(m_calendar, &CalendarWidget::monthChanged, this, [this](const QDate& shown) { drawDate(shown); });

    m_year = MakeDateEdit(QStringLiteral("s_year"), 48, this);
    m_month = MakeDateEdit(QStringLiteral("s_Month"), 32, this);
    m_day = MakeDateEdit(QStringLiteral("s_day"), 32, this);
    auto* dateRow = new QHBoxLayout;
    dateRow->setSpacing(3);
    dateRow->addWidget(new QLabel(QStringLiteral("日　付"), this));
    dateRow->addSpacing(6);
    dateRow->addWidget(m_year);
    dateRow->addWidget(new QLabel(QStringLiteral("年"), this));
    dateRow->addWidget(m_month);
    dateRow->addWidget(new QLabel(QStringLiteral("月"), this));
    dateRow->addWidget(m_day);
    dateRow->addWidget(new QLabel(QStringLiteral("日"), this));
    dateRow->addStretch();

    m_continuous = new QCheckBox(QStringLiteral("連続入力"), this);
    m_continuous->setObjectName(QStringLiteral("CheckBox1"));
    m_continuous->setChecked(true);

    auto* left = new QVBoxLayout;
    left->setSpacing(6);
    left->addWidget(m_calendar);
    left->addLayout(dateRow);
    left->addWidget(m_continuous);
    left->addStretch();
    m_calendar->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    // The three lists.
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    QFont pageFont = m_pages->font();
    pageFont.setPointSize(10);
    m_pages->setFont(pageFont);
    // The order of the tabs must match the values of EntryPage: page() casts the tab index to it,
    // and m_lists is indexed by the same number.
    static const char16_t* const sheetCaptions[3] = {u"科目リスト", u"小口現金", u"預金帳"};
    for (int i = 0; i < 3; ++i) {
        auto* sheet = new QWidget;
        sheet->setObjectName(QStringLiteral("TabSheet%1").arg(i + 1));
        auto* list = new QListWidget(sheet);
        list->setObjectName(QStringLiteral("ListBox%1").arg(i + 1));
        auto* sheetLayout = new QVBoxLayout(sheet);
        sheetLayout->setContentsMargins(2, 2, 2, 2);
        sheetLayout->addWidget(list);
        m_pages->addTab(sheet, QString::fromUtf16(sheetCaptions[i]));
        m_lists[static_cast<size_t>(i)] = list;
        const auto page = static_cast<EntryPage>(i);
        // A click, and the arrow keys moving the selection, both choose the item.
        connect(list, &QListWidget::itemClicked, this, [this, page] { chooseFromList(page); });
        // chooseFromList reads the selection itself and ignores the row in the signal. itemClicked
        // is needed as well because a click on the row that is already current changes no row.
        connect(list, &QListWidget::currentRowChanged, this, [this, page] { chooseFromList(page); });
    }
    m_pages->setFixedWidth(256);
    connect(m_pages, &QTabWidget::currentChanged, this, [this] { onPageChanged(); });

    // The description list.
    auto* gridLabel = new QLabel(QStringLiteral("摘要リスト[登録はダブルクリック]"), this);
    m_grid = new ColumnGrid(this);
    m_grid->setObjectName(QStringLiteral("StrColGrid2"));
    // One column more than the visible ones, for the hidden column 0.
    m_grid->SetColCount(GridVisibleColumns + 1);
    m_grid->SetRowCount(GridRows);
    m_grid->SetFixedCols(0);
    m_grid->SetFixedRows(0);
    m_grid->SetDefaultRowHeight(GridRowHeight);
    m_grid->SetColWidths(HiddenColumn, 0);
    for (int c = 1; c <= GridVisibleColumns; ++c)
        m_grid->SetColWidths(c, GridColumnWidth);
    // The fixed size below shows the visible cells completely, so nothing needs scrolling.
    m_grid->SetScrollBars(ssNone);
    m_grid->SetOptions(GridOptions(goFixedVertLine) | goFixedHorzLine | goVertLine | goHorzLine
                       | goDrawFocusSelected);
    m_grid->SetFocusCellFontColorEnabled(true);
    m_grid->SetLayout(tlTop);
    m_grid->setToolTip(QStringLiteral("登録はshiftキ－を押しながら左クリック"));
    const int frame = 2 * m_grid->frameWidth();
    // One pixel is added to each column and row, and one more to the width. Three columns of 140
    // give 3 * 141 + 1 = 424 pixels, twelve rows of 20 give 12 * 21 = 252, both plus the frame.
    m_grid->setFixedSize(GridVisibleColumns * (GridColumnWidth + 1) + 1 + frame, GridRows * (GridRowHeight + 1) + frame);
    connect(m_grid, &ColumnGrid::OnClick, this, [this] { takeDescription(); });
    connect(m_grid, &ColumnGrid::OnDblClick, this, [this] { registerDescription(); });
    auto* right = new QVBoxLayout;
    right->setSpacing(2);
    right->addWidget(gridLabel);
    right->addWidget(m_grid);
    right->addStretch();

    auto* body = new QHBoxLayout;
    body->setSpacing(0);
    body->addLayout(left);
    body->addSpacing(16);
    body->addWidget(m_pages);
    body->addStretch();
    body->addLayout(right);

    // The fields.
    m_boxLabel = new QLabel(QStringLiteral("科目"), this);
    m_boxLabel->setObjectName(QStringLiteral("BoxLabel3"));
    m_category = new QLineEdit(this);
    m_category->setObjectName(QStringLiteral("dkamoku"));
    MakeShowOnly(m_category);
    m_category->setFixedWidth(170);
    m_description = new QLineEdit(this);
    m_description->setObjectName(QStringLiteral("dtekiyou"));
    // Descriptions are typed in Japanese: the input method stays on here, off in the amounts.
    m_description->setAttribute(Qt::WA_InputMethodEnabled, true);
    m_description->setMinimumWidth(240);
    // Enter jumps straight to the expense box, while Tab goes through the income box first.
    // m_expense is created only further down, which is fine because the lambda reads the member
    // when Enter is pressed.
    connect(m_description, &QLineEdit::returnPressed, this, [this] { m_expense->setFocus(Qt::TabFocusReason); });
    m_income = MakeAmountEdit(QStringLiteral("dkingaku"), this);
    m_expense = MakeAmountEdit(QStringLiteral("gkingaku"), this);
    for (NumberEdit* amount : {m_income, m_expense})
        connect(amount, &NumberEdit::PasteRefused, this, [] {
            ErrorMessage(QStringLiteral("貼り付けた金額は扱える範囲（99,999,999,999,999 まで）を超えています。"));
        });
    // Enter in either amount box stores the line, so a series can be entered without the mouse.
    connect(m_income, &QLineEdit::returnPressed, this, &EntryDialog::store);
    connect(m_expense, &QLineEdit::returnPressed, this, &EntryDialog::store);

    m_store = MakeDialogButton(QStringLiteral("登　録"), QStringLiteral("Button1"), this);
    m_delete = MakeDialogButton(QStringLiteral("削  除"), QStringLiteral("Button2"), this);
    m_close = MakeDialogButton(QStringLiteral("閉じる"), QStringLiteral("Button3"), this);
    for (QPushButton* b : {m_store, m_delete, m_close})
        b->setFixedWidth(72);
    connect(m_store, &QPushButton::clicked, this, &EntryDialog::store);
    connect(m_delete, &QPushButton::clicked, this, &EntryDialog::deleteEntry);
    connect(m_close, &QPushButton::clicked, this, &EntryDialog::reject);

    // What a screen reader says for each field: the label above it, or the unit beside the date's parts.
    m_boxLabel->setBuddy(m_category);
    const std::pair<QWidget*, const char16_t*> spoken[] = {{m_year, u"年"}, {m_month, u"月"}, {m_day, u"日"},
                                                           {m_description, u"摘要"}, {m_income, u"収入"},
                                                           {m_expense, u"支出"}};
    for (const auto& [field, name] : spoken)
        field->setAccessibleName(QString::fromUtf16(name));

    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    fields->setVerticalSpacing(2);
    fields->addWidget(m_boxLabel, 0, 0);
    fields->addWidget(m_category, 1, 0);
    fields->addWidget(new QLabel(QStringLiteral("摘　要"), this), 0, 1);
    fields->addWidget(m_description, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("収　入"), this), 0, 2);
    fields->addWidget(m_income, 1, 2);
    fields->addWidget(new QLabel(QStringLiteral("支　出"), this), 0, 3);
    fields->addWidget(m_expense, 1, 3);
    fields->setColumnStretch(1, 1);
    // Column 4 holds no widget; it only keeps a small gap between the expense box and the buttons
    // in column 5.
    fields->setColumnMinimumWidth(4, 4);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->addWidget(m_store);
    buttons->addWidget(m_delete);
    buttons->addWidget(m_close);
    fields->addLayout(buttons, 1, 5);

    // Status bar: own book (0, 1) and, in edit mode, the partner book (2, 3).
    m_status = new QStatusBar(this);
    m_status->setObjectName(QStringLiteral("StatusBar2"));
    m_status->setSizeGripEnabled(false);
    // The last panel has no minimum width and gets the stretch, so it takes the rest of the bar
    // and keeps the first four to the left.
    static const int panelWidths[5] = {60, 160, 60, 160, 0};
    for (int i = 0; i < 5; ++i) {
        auto* panel = new QLabel(m_status);
        panel->setObjectName(QStringLiteral("StatusBar2Panel%1").arg(i));
        panel->setMinimumWidth(panelWidths[i]);
        m_status->addWidget(panel, i == 4 ? 1 : 0);
        m_panels[static_cast<size_t>(i)] = panel;
    }

    auto* content = new QVBoxLayout;
    content->setContentsMargins(8, 8, 8, 4);
    content->setSpacing(8);
    content->addLayout(body, 1);
    content->addLayout(fields);
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    top->addWidget(m_title);
    top->addLayout(content, 1);
    top->addWidget(m_status);

    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("PopupMenu1"));
    QAction* cancel = m_menu->addAction(QStringLiteral("キャンセル"), this, &EntryDialog::reject);
    cancel->setShortcut(QKeySequence(Qt::Key_Escape));
    // The action is added to the dialog as well, since a shortcut that lives only in a popup menu
    // does not work while that menu is closed.
    addAction(cancel);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { m_menu->popup(mapToGlobal(pos)); });

    // The chain starts at the description because the date and category boxes take focus only by a
    // click.
    setTabOrder(m_description, m_income);
    setTabOrder(m_income, m_expense);
    setTabOrder(m_expense, m_store);
    setTabOrder(m_store, m_delete);
    setTabOrder(m_delete, m_close);
}

// Must be set before the dialog is shown: the paths of the holiday file and the description files
// are built from this folder.
void EntryDialog::setWorkFolder(const QString& workFolder)
{
    m_workFolder = workFolder;
}

void EntryDialog::setToday(const QDate& today)
{
    m_calendar->setToday(today);
}

// The order of `items` matters: row n stands for category n + 1, the number that selects its
// description file. The remembered row is dropped because it may mean another category in the new
// list.
void EntryDialog::setCategories(const QStringList& items)
{
    QListWidget* list = categoryList();
    const QSignalBlocker block(list);
    list->clear();
    list->addItems(items);
    m_categoryTag = -1;
}

// Sets up a new line for the book given by `kind` and `name`. The first two status panels are more
// than display: fillOnShow, storeEntry and deleteEntry read the book back from their text. The
// entry boxes are emptied later, when the dialog is shown.
void EntryDialog::prepareNew(const QDate& date, const QString& kind, const QString& name)
{
    m_editMode = false;
    m_editIndex = -1;
    m_storedDate = QDate();
    m_storedDatePanel->setToolTip(QString());
    drawDate(date);
    m_panels[0]->setText(kind);
    m_panels[1]->setText(name);
    m_panels[2]->clear();
    m_panels[3]->clear();
    SelectRow(categoryList(), -1);
    m_categoryTag = -1;
}

void EntryDialog::openNew(const QDate& date, const QString& kind, const QString& name)
{
    prepareNew(date, kind, name);
    exec();
}

bool EntryDialog::prepareEdit(int index)
{
    LineValues v;
    if (index < 0 || index >= m_ld.dataLines.Count() || !ReadLineValues(m_ld, index, v)) {
        ErrorMessage(QStringLiteral("%1 行目の日付または金額を読み取れません。").arg(index + 1));
        return false;
    }
    m_editMode = true;
    m_editIndex = index;
    // The date the line had when it was loaded is kept apart from the calendar, because the user
    // may move the calendar before storing and storeEntry passes on both dates.
    m_storedDate = v.date;
    m_storedDatePanel->setToolTip(DateToShort(v.date));
    drawDate(v.date);
    m_category->setText(v.category);
    m_description->setText(v.description);
    m_panels[0]->setText(v.bookKind);
    m_panels[1]->setText(v.bookName);
    m_panels[2]->setText(v.partnerKind);
    m_panels[3]->setText(v.partnerName);
    // The cast comes before the division so that the fraction survives: a raw 12345000 becomes
    // 1234.5, where integer division would give 1234.
    m_income->SetValue(static_cast<long double>(v.income.raw()) / Currency::Scale);
    m_expense->SetValue(static_cast<long double>(v.expense.raw()) / Currency::Scale);
    return true;
}

// True means that the line could be read and the dialog was shown, not that anything was stored.
// Changes are reported through onStored and onDeleted.
bool EntryDialog::openEdit(int index)
{
    if (!prepareEdit(index))
        return false;
    exec();
    return true;
}

// The calendar is the one source of the date; the year, month and day boxes only repeat it.
QDate EntryDialog::entryDate() const
{
    return m_calendar->shownDate();
}

EntryPage EntryDialog::page() const
{
    return static_cast<EntryPage>(m_pages->currentIndex());
}

void EntryDialog::showEvent(QShowEvent* event)
{
    // Coming back from a minimized window is no new showing.
    if (!event->spontaneous()) {
        fillOnShow();
        // The centre of the dialog's own rectangle is subtracted from that of the free screen
        // area. On a free area of 1920 x 1040 at the origin, (959, 519) minus (485, 219) puts the
        // dialog at (474, 300).
        if (const QScreen* s = screen())
            move(s->availableGeometry().center() - rect().center());
    }
    QDialog::showEvent(event);
}

// Completes what prepareNew or prepareEdit began, so one of them must have run before. A new line
// starts with empty boxes. In edit mode the boxes must stay as they are, because the category text
// is needed below to find the page.
void EntryDialog::fillOnShow()
{
    setWindowTitle(ApplicationTitle());
    drawDate(entryDate());
    clearDescriptions();
    if (!m_editMode) {
        m_category->clear();
        m_description->clear();
        m_income->SetValue(0);
        m_expense->SetValue(0);
    }

    const QString kind = m_panels[0]->text();
    const QString name = m_panels[1]->text();
    // Both lists are rebuilt at each showing, since the books offered depend on the ledger and on
    // the own book named in the panels.
    fillBookList(pettyList(), PartnerChoices(m_ld, kind, name, EntryPage::Petty));
    fillBookList(bankList(), PartnerChoices(m_ld, kind, name, EntryPage::Bank));

    // No cell is chosen: the focus cell sits in the hidden column.
    m_grid->SetSelection({HiddenColumn, 0, HiddenColumn, 0});
    {
        // Without the blocker a change of tab would run onPageChanged, which empties the category
        // and description that prepareEdit has just filled in.
        const QSignalBlocker block(m_pages);
        m_pages->setCurrentIndex(static_cast<int>(EntryPage::Category));
    }
    if (kind == BookKind::Main)
        m_pages->setTabText(static_cast<int>(EntryPage::Category), QStringLiteral("科目"));

    if (m_editMode) {
        // The own book, the partner book and the category text together decide on which page the
        // line belongs and which item is to be selected there.
        const EditPage ep = PageForLine(kind, name, m_panels[2]->text(), m_panels[3]->text(), m_category->text());
        if (ep.page == EntryPage::Category) {
            const QList<QListWidgetItem*> found = categoryList()->findItems(m_category->text(), Qt::MatchExactly);
            // A category that is no longer in the list gives -1: nothing is selected and the grid
            // stays empty, but the category box keeps the line's text.
            const int row = found.isEmpty() ? -1 : categoryList()->row(found.first());
            SelectRow(categoryList(), row);
            // SelectRow keeps chooseFromList from running, so the remembered row and the
            // descriptions are set here by hand. Row 4, for example, loads the file of category 5.
            m_categoryTag = row;
            if (row >= 0)
                loadDescriptions(EntryPage::Category, row + 1);
        } else {
            {
                const QSignalBlocker block(m_pages);
                m_pages->setCurrentIndex(static_cast<int>(ep.page));
            }
            m_categoryTag = -1;
            // On a book page the box shows the item found by PageForLine in place of the category
            // text read from the line.
            m_category->setText(ep.item);
            QListWidget* list = m_lists[static_cast<size_t>(ep.page)];
            const QList<QListWidgetItem*> found = list->findItems(ep.item, Qt::MatchExactly);
            SelectRow(list, found.isEmpty() ? -1 : list->row(found.first()));
            loadDescriptions(ep.page, 0);
        }
    }
    // Resets the label, which chooseFromList may have changed to the name of a book during an
    // earlier showing.
    m_boxLabel->setText(QStringLiteral("科目"));
    m_description->setFocus();
}

void EntryDialog::fillBookList(QListWidget* list, const QStringList& names)
{
    // Emptying and refilling can move the current row, which would otherwise run chooseFromList in
    // the middle of the change.
    const QSignalBlocker block(list);
    list->clear();
    list->addItems(names);
}

void EntryDialog::drawDate(const QDate& date)
{
    m_calendar->showDate(date);
    // The date is read back from the calendar so that the boxes agree with entryDate. Month and
    // day are shown with two digits, so March 5 reads 03 and 05.
    const QDate d = m_calendar->shownDate();
    m_year->setText(d.toString(QStringLiteral("yyyy")));
    m_month->setText(d.toString(QStringLiteral("MM")));
    m_day->setText(d.toString(QStringLiteral("dd")));
}

// Runs when the tab changes, but not for the changes fillOnShow makes under its blockers. Category
// and description belong to the page that was left and are emptied; the amounts and the date stay.
void EntryDialog::onPageChanged()
{
    m_category->clear();
    m_description->clear();
    m_categoryTag = -1;
    switch (page()) {
    case EntryPage::Category: {
        // Cleared first because without a selected category nothing is loaded, and the
        // descriptions of the former page would remain in view.
        clearDescriptions();
        const int row = SelectedRow(categoryList());
        if (row >= 0) {
            // The category list keeps its selection while another page is open, so the box, the
            // remembered row and the grid are restored from it.
            m_category->setText(categoryList()->item(row)->text());
            m_categoryTag = row;
            loadDescriptions(EntryPage::Category, row + 1);
        }
        break;
    }
    case EntryPage::Petty:
    case EntryPage::Bank:
        loadDescriptions(page(), 0);
        break;
    }
}

// Copies the selected item to the category box. Each category has its own descriptions, so they
// are reloaded here; a book page has one set for all its books, loaded when the page was opened,
// so only the label changes.
void EntryDialog::chooseFromList(EntryPage which)
{
    QListWidget* list = m_lists[static_cast<size_t>(which)];
    const int row = SelectedRow(list);
    if (row < 0)
        return;
    m_category->setText(list->item(row)->text());
    switch (which) {
    case EntryPage::Category:
        m_boxLabel->setText(QStringLiteral("科　目"));
        m_categoryTag = row;
        loadDescriptions(EntryPage::Category, row + 1);
        break;
    case EntryPage::Petty:
        m_boxLabel->setText(QStringLiteral("小口現金帳簿"));
        break;
    case EntryPage::Bank:
        m_boxLabel->setText(QStringLiteral("預金出納帳簿"));
        break;
    }
}

QString EntryDialog::descriptionPath(EntryPage which, int categoryNumber) const
{
    // Categories are numbered from 1, and the book pages pass 0. The page and whether the ledger
    // is in cash mode also take part in the choice.
    return DescriptionFile(m_workFolder, which, m_ld.mode() == BookMode::Cash, categoryNumber);
}

// Empties the hidden column too. registerDescription writes all cells of the grid back, so texts
// left there would end up in the file of another category.
void EntryDialog::clearDescriptions()
{
    for (int r = 0; r < m_grid->RowCount(); ++r) {
        for (int c = 0; c < m_grid->ColCount(); ++c)
            m_grid->SetCells(c, r, QString());
        m_grid->FillCell(HiddenColumn, r, ColorOf(CalendarColor::Calendar));
    }
}

// The grid is emptied before the read, so after a failed read it shows no descriptions rather than
// those of the previous choice.
void EntryDialog::loadDescriptions(EntryPage which, int categoryNumber)
{
    clearDescriptions();
    DescriptionCells cells;
    try {
        cells = ReadDescriptionCells(descriptionPath(which, categoryNumber));
    } catch (const AppError& e) {
        ErrorMessage(e.message());
        return;
    }
    for (size_t k = 0; k < cells.size(); ++k) {
        int col = 0, row = 0;
        CellOf(k, col, row);
        m_grid->SetCells(col, row, cells[k]);
    }
}

void EntryDialog::takeDescription()
{
    const int col = m_grid->Col();
    // fillOnShow parks the focus cell in the hidden column, so being there means that no visible
    // cell has been chosen yet.
    if (col == HiddenColumn) {
        Beep();
        return;
    }
    m_description->setText(m_grid->Cells(col, m_grid->Row()));
    m_expense->setFocus(Qt::OtherFocusReason);
}

void EntryDialog::registerDescription()
{
    const EntryPage which = page();
    // The book pages also require a selected item, even though their file does not depend on which
    // book it is.
    if (SelectedRow(m_lists[static_cast<size_t>(which)]) < 0) {
        InfoMessage(CheckHeading, CategoryMissing);
        return;
    }
    const int col = m_grid->Col();
    const int row = m_grid->Row();
    if (col == HiddenColumn) {
        Beep();
        return;
    }
    // The input box's own edit takes Japanese input; a cancelled box leaves the text as it was.
    QString text = m_grid->Cells(col, row);
    InputBox(m_ld.bookTitle + RegisterTitleSuffix, QStringLiteral("摘要登録"), text);
    // The text is checked before the grid changes, so a refused text leaves both the grid and the
    // file as they were.
    const QString notice = StorableTextNotice(text);
    if (!notice.isEmpty()) {
        InfoMessage(CheckHeading, notice);
        return;
    }
    m_grid->SetCells(col, row, text);

    DescriptionCells cells;
    // The file is rewritten as a whole from the grid. The two hidden cells are read back as well,
    // otherwise registering one visible text would erase them.
    for (size_t k = 0; k < cells.size(); ++k) {
        int c = 0, r = 0;
        CellOf(k, c, r);
        cells[k] = m_grid->Cells(c, r);
    }
    try {
        // On the category page row 4 gives number 5. On the book pages the remembered row is -1,
        // which gives 0, the same number their descriptions were loaded with.
        WriteDescriptionCells(descriptionPath(which, m_categoryTag + 1), cells);
    } catch (const AppError& e) {
        ErrorMessage(e.message());
    }
}

void EntryDialog::store()
{
    Guarded([this] { storeEntry(); });
}

// Collects the boxes into one input and lets StoreEntry decide. A refusal, or a result that is not
// stored, returns before anything is emptied, so the user can correct the entry and try again.
void EntryDialog::storeEntry()
{
    EntryInput in;
    in.date = entryDate();
    in.ownKind = m_panels[0]->text();
    in.ownName = m_panels[1]->text();
    in.page = page();
    in.item = m_category->text();
    in.description = m_description->text();
    in.income = AmountOf(m_income);
    in.expense = AmountOf(m_expense);
    // For a new line the target keeps its default values. An edit names the line by its index and
    // adds the date it had when loaded, while in.date carries the date now shown.
    EntryTarget target;
    if (m_editMode) {
        target.index = m_editIndex;
        target.storedDate = m_storedDate;
    }
    const QString title = ApplicationTitle();
    // StoreEntry can put a question to the user through this callback; any answer other than Yes
    // counts as no.
    const StoreResult result = StoreEntry(m_ld, in, target, [&title](const QString& question) {
        return TaskMessage(title, title, IconQuestion, BtnYes | BtnNo, question) == mrYes;
    });
    if (result.refusal) {
        InfoMessage(result.refusal->heading, result.refusal->text);
        return;
    }
    if (!result.stored)
        return;
    // The boxes take over the item and description from the result before onStored runs. The
    // category stays for the next entry, while the description is emptied below.
    m_category->setText(result.item);
    m_description->setText(result.description);
    // The line is in; a listing that cannot be rebuilt is reported and the store goes on.
    if (onStored)
        Guarded([&] { onStored(result, in.date); });
    m_description->clear();
    m_income->SetValue(0);
    m_expense->SetValue(0);
    // An edit closes after one store whatever the check box says. A series of new lines keeps the
    // date, page and category, so only the description and amounts need typing again.
    if (m_editMode || !m_continuous->isChecked()) {
        accept();
        return;
    }
    // The next entry of the series starts at its description.
    m_description->setFocus(Qt::OtherFocusReason);
}

// Does nothing for a new line or for an index outside the ledger. The heading of the question is
// made from the date, category and description now in the dialog, including changes not yet
// stored.
void EntryDialog::deleteEntry()
{
    if (!m_editMode || m_editIndex < 0 || m_editIndex >= m_ld.dataLines.Count())
        return;
    LineValues shown;
    shown.date = entryDate();
    shown.category = m_category->text();
    shown.description = m_description->text();
    const QString title = ApplicationTitle();
    if (TaskMessage(title, DeleteHeading(shown), IconQuestion, BtnYes | BtnNo, DeleteQuestion) != mrYes)
        return;
    const int index = m_editIndex;
    std::optional<Notice> refusal;
    // `refusal` stays empty both on success and when Guarded has caught an error, so only an
    // explicit refusal keeps the dialog open.
    Guarded([&] { refusal = DeleteEntry(m_ld, index, m_panels[0]->text(), m_panels[1]->text()); });
    if (refusal) {
        InfoMessage(refusal->heading, refusal->text);
        return;
    }
    // The line is gone even when the recalculation after it fails: the index must not be used again.
    m_editIndex = -1;
    // The listener runs while the dialog is still open, and an error in it is shown without
    // keeping the dialog from closing.
    if (onDeleted)
        Guarded(onDeleted);
    accept();
}
