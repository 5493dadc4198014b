/*
 * Builds the modal settings window, fills it from the ledger year and the settings file, and
 * writes nothing back until the user applies. The controls themselves hold the edits: fillOnShow
 * copies values in, input collects them, and rows and showRows move the twelve periods between the
 * date pickers and a PeriodRows for the period calculations. Arrays are indexed by calendar month
 * 1 to 12, with slot 0 left null, while m_order gives the month shown in each row. apply runs the
 * checks of PlanApply and then hands everything to CommitConfig, so closing discards whatever was
 * typed.
 */
#include "app/SettingsDialog.h"

#include "common/Errors.h"
#include "components/GradientPanel.h"
#include "components/NumberEdit.h"
#include "views/widgets/DialogTitle.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>
#include <cmath>

namespace {

constexpr int RowHeight = 30;

// Cuts toward zero, so 12.9 becomes 12 and -3.7 becomes -3. Infinity and NaN give 0, because
// converting them to an integer type, as the callers do next, is undefined.
long double WholePart(long double v) { return std::isfinite(v) ? std::trunc(v) : 0; }

bool AskTask(const QString& question)
{
    // Anything but Yes counts as a refusal, whichever way the message was ended.
    return TaskMessage(ApplicationTitle(), question, IconQuestion, BtnYes | BtnNo, QString()) == mrYes;
}

QPushButton* MakeButton(const QString& caption, const QString& name, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

QRadioButton* MakeRadio(const QString& caption, const QString& name, QWidget* parent)
{
    auto* r = new QRadioButton(caption, parent);
    r->setObjectName(name);
    return r;
}

} // namespace

// The ledger is held by reference and must outlive the dialog. All controls are created first,
// because fillOnShow at the end writes to them and ArrangeRows looks some up by name.
SettingsDialog::SettingsDialog(LedgerData& ld, const QString& confPath, QWidget* parent)
    : QDialog(parent), m_ld(ld), m_confPath(confPath)
{
    setObjectName(QStringLiteral("fclconfig"));
    setWindowTitle(ApplicationTitle());
    // No caption-bar buttons: the dialog ends through its own two buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    QLabel* caption = nullptr;
    GradientPanel* bar = MakeDialogTitleBar(this, QStringLiteral("titleBar"), QStringLiteral("環境設定"), caption);

    // Start year, start month, opening balance.
    auto* yearBox = new QGroupBox(QStringLiteral("開始月年度"), this);
    m_year = new NumberEdit(yearBox);
    m_year->setObjectName(QStringLiteral("NValEdit2"));
    m_year->SetComma(false);
    m_year->SetMaxLength(4);
    m_year->SetMin(1900);
    m_year->SetMax(2100);
    m_year->SetLimit(true);
    m_year->setFixedWidth(70);
    auto* yearRow = new QHBoxLayout(yearBox);
    yearRow->addWidget(new QLabel(QStringLiteral("開始年"), yearBox));
    yearRow->addWidget(m_year);
    yearRow->addWidget(new QLabel(QStringLiteral("年度"), yearBox));
    yearRow->addStretch();

    auto* monthBox = new QGroupBox(QStringLiteral("開始月"), this);
    auto* monthGrid = new QGridLayout(monthBox);
    auto* monthGroup = new QButtonGroup(this);
    for (int m = 1; m <= 12; ++m) {
        m_month[m] = MakeRadio(QStringLiteral("%1月").arg(m), QStringLiteral("month_%1").arg(m), monthBox);
        monthGroup->addButton(m_month[m], m);
        // Two rows of six: month 6 lands in row 0, column 5, and month 7 in row 1, column 0.
        monthGrid->addWidget(m_month[m], (m - 1) / 6, (m - 1) % 6);
        // A click, not a programmatic check: filling the dialog must not regenerate the periods.
        connect(m_month[m], &QRadioButton::clicked, this, [this, m] { selectMonth(m); });
    }

    auto* openingBox = new QGroupBox(QStringLiteral("開始月残高"), this);
    m_opening = new NumberEdit(openingBox);
    m_opening->setObjectName(QStringLiteral("NValEdit1"));
    m_opening->SetMaxLength(9);
    m_opening->SetComma(true);
    m_opening->SetMax(999999999);
    m_opening->SetLimitOptions(loMax);
    m_opening->SetLimit(true);
    m_opening->setFixedWidth(120);
    auto* openingRow = new QHBoxLayout(openingBox);
    openingRow->addWidget(m_opening);
    openingRow->addWidget(new QLabel(QStringLiteral("円"), openingBox));
    openingRow->addStretch();

    auto* typeBox = new QGroupBox(QStringLiteral("使用タイプ"), this);
    typeBox->setObjectName(QStringLiteral("opt1"));
    m_cashBook = MakeRadio(CashBookTitle, QStringLiteral("opt1_1"), typeBox);
    m_allowanceBook = MakeRadio(AllowanceBookTitle, QStringLiteral("opt1_2"), typeBox);
    auto* typeRow = new QHBoxLayout(typeBox);
    typeRow->addWidget(m_cashBook);
    typeRow->addWidget(m_allowanceBook);
    typeRow->addStretch();

    m_negativeRedCheck = new QCheckBox(QStringLiteral("残高の－を赤で表示する"), this);
    m_negativeRedCheck->setObjectName(QStringLiteral("opt2"));

    // Kept and shown back only; nothing of the program reads them.
    auto* fontBox = new QGroupBox(QStringLiteral("使用フォントタイプ"), this);
    fontBox->setObjectName(QStringLiteral("opt3"));
    m_gothic = MakeRadio(QStringLiteral("ゴシック体"), QStringLiteral("opt3_1"), fontBox);
    m_mincho = MakeRadio(QStringLiteral("明朝体"), QStringLiteral("opt3_2"), fontBox);
    auto* fontRow = new QHBoxLayout(fontBox);
    fontRow->addWidget(m_gothic);
    fontRow->addWidget(m_mincho);
    m_fontPt = new QComboBox(fontBox);
    m_fontPt->setObjectName(QStringLiteral("font_pt"));
    m_fontPt->setToolTip(QStringLiteral("使用フォントサイズ"));
    // The list order carries meaning: fillOnShow and input convert by position, index 0 being 9
    // points and index 3 being 12.
    m_fontPt->addItems({QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("12")});
    m_fontPt->setCurrentIndex(-1);
    fontRow->addWidget(m_fontPt);
    // Hiding the box hides its children too, yet their values still pass from fillOnShow to input,
    // so an apply hands the stored font choice on.
    fontBox->hide();

    auto* startBox = new QGroupBox(QStringLiteral("起動時オプション"), this);
    startBox->setObjectName(QStringLiteral("start_opt_1"));
    m_startLast = MakeRadio(QStringLiteral("前回開いたファイルを開く"), QStringLiteral("start_opt_1_1"), startBox);
    m_startFile = MakeRadio(QStringLiteral("指定されているデータを読み込む"), QStringLiteral("start_opt_1_2"), startBox);
    m_startFilePath = new QLineEdit(startBox);
    m_startFilePath->setObjectName(QStringLiteral("wdir"));
    m_chooseStartFile = MakeButton(QStringLiteral("指　定"), QStringLiteral("Button3"), startBox);
    auto* startLayout = new QGridLayout(startBox);
    startLayout->addWidget(m_startLast, 0, 0, 1, 2);
    startLayout->addWidget(m_startFile, 1, 0, 1, 2);
    startLayout->addWidget(new QLabel(QStringLiteral("起動時に読み込むデ－タ"), startBox), 2, 0, 1, 2);
    startLayout->addWidget(m_startFilePath, 3, 0);
    startLayout->addWidget(m_chooseStartFile, 3, 1);
    connect(m_startLast, &QRadioButton::toggled, this, &SettingsDialog::startOptionChanged);
    connect(m_startFile, &QRadioButton::toggled, this, &SettingsDialog::startOptionChanged);
    connect(m_chooseStartFile, &QPushButton::clicked, this, &SettingsDialog::chooseStartFile);

    auto* companyBox = new QGroupBox(QStringLiteral("会社名"), this);
    m_company = new QLineEdit(companyBox);
    m_company->setObjectName(QStringLiteral("company_name"));
    auto* companyRow = new QHBoxLayout(companyBox);
    companyRow->addWidget(m_company);

    auto* left = new QVBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{yearBox, monthBox, openingBox, typeBox, m_negativeRedCheck, fontBox,
                                                      startBox, companyBox})
        left->addWidget(w);
    left->addStretch();

    // The period rows, placed by hand in fiscal order.
    auto* periodBox = new QGroupBox(QStringLiteral("締日とデータのロック設定"), this);
    // This panel has no layout, so its children stay where ArrangeRows puts them. The width of 370
    // leaves room for the lock boxes, which end at 304 + 60 = 364.
    m_rowsPanel = new QWidget(periodBox);
    m_rowsPanel->setFixedSize(370, RowHeight * 12);
    for (int m = 1; m <= 12; ++m) {
        m_periodLabels[m] = new QLabel(QStringLiteral("%1月度").arg(m), m_rowsPanel);
        m_periodLabels[m]->setObjectName(QStringLiteral("p%1").arg(m));
        m_periodLabels[m]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto makeDate = [&](const QString& name) {
            auto* d = new QDateEdit(m_rowsPanel);
            d->setObjectName(name);
            d->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
            d->setCalendarPopup(true);
            return d;
        };
        m_periodStarts[m] = makeDate(QStringLiteral("s%1").arg(m));
        m_periodEnds[m] = makeDate(QStringLiteral("e%1").arg(m));
        auto* tilde = new QLabel(QStringLiteral("～"), m_rowsPanel);
        // ArrangeRows finds the tilde by this name, as no member points to it, so both places must
        // use the same pattern.
        tilde->setObjectName(QStringLiteral("tilde%1").arg(m));
        m_monthLocks[m] = new QCheckBox(QStringLiteral("Lock"), m_rowsPanel);
        m_monthLocks[m]->setObjectName(QStringLiteral("l%1").arg(m));
    }
    QPushButton* monthEndButton = MakeButton(QStringLiteral("自動設定（月末締）"), QStringLiteral("Button1"), periodBox);
    QPushButton* closingDayButton = MakeButton(QStringLiteral("自動設定(任意)"), QStringLiteral("Button2"), periodBox);
    connect(monthEndButton, &QPushButton::clicked, this, &SettingsDialog::setMonthEndPeriods);
    connect(closingDayButton, &QPushButton::clicked, this, &SettingsDialog::setClosingDayPeriods);
    auto* periodLayout = new QVBoxLayout(periodBox);
    periodLayout->addWidget(m_rowsPanel);
    auto* autoRow = new QHBoxLayout;
    autoRow->addWidget(monthEndButton);
    autoRow->addWidget(closingDayButton);
    periodLayout->addLayout(autoRow);
    periodLayout->addStretch();

    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addWidget(periodBox);

    QPushButton* applyButton = MakeButton(QStringLiteral("適用(&A)"), QStringLiteral("Button4"), this);
    QPushButton* closeButton = MakeButton(QStringLiteral("閉じる"), QStringLiteral("Button5"), this);
    // A QDialog makes its push buttons auto-default. Turning that off here keeps Enter in a field
    // from pressing these two.
    applyButton->setAutoDefault(false);
    closeButton->setAutoDefault(false);
    connect(applyButton, &QPushButton::clicked, this, &SettingsDialog::apply);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(applyButton);
    buttons->addWidget(closeButton);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(10, 8, 10, 10);
    body->addLayout(columns);
    body->addLayout(buttons);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(bar);
    outer->addLayout(body);

    fillOnShow();
}

// Called from the constructor, so the controls hold the ledger's and the file's values before the
// dialog is first shown; hiding and showing it again does not refill them.
void SettingsDialog::fillOnShow()
{
    PeriodRows r;
    for (int m = 1; m <= 12; ++m) {
        r.start[m] = m_ld.periodStart[m];
        r.end[m] = m_ld.periodEnd[m];
        m_monthLocks[m]->setChecked(m_ld.monthLock[m] == 1);
    }
    showRows(r);
    // A start month outside 1 to 12 falls back to January, as it would otherwise index past
    // m_month or hit its empty slot 0.
    const int start = m_ld.startMonth >= 1 && m_ld.startMonth <= 12 ? m_ld.startMonth : 1;
    m_month[start]->setChecked(true);
    // The raw amount is scaled by Currency::Scale. Converting it before the division keeps any
    // fraction, which input later cuts off.
    m_opening->SetValue(static_cast<Extended>(m_ld.openingBalance.raw()) / Currency::Scale);
    m_year->SetValue(m_ld.fiscalYear);
    ArrangeRows(start);

    const ConfigFile conf = ReadConfigFile(m_confPath);
    m_negativeRedCheck->setChecked(conf.negativeRed);
    m_gothic->setChecked(conf.fontType == 1);
    m_mincho->setChecked(conf.fontType == 2);
    // Size 11 selects index 2; a size outside 9 to 12 selects nothing.
    m_fontPt->setCurrentIndex(conf.fontSize >= 9 && conf.fontSize <= 12 ? conf.fontSize - 9 : -1);
    (conf.startOption == 2 ? m_startFile : m_startLast)->setChecked(true);
    m_startFilePath->setText(conf.fileDir);
    m_company->setText(conf.companyName);
    (m_ld.mode() == BookMode::Cash ? m_cashBook : m_allowanceBook)->setChecked(true);
    // toggled fires on a change alone, so the enabled state of the path field is also set here
    // directly.
    startOptionChanged();
}

void SettingsDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // The frame geometry includes the title bar and borders, and move() positions that same
        // outer corner, so the whole window is centred, not just its contents. The available
        // geometry leaves out space such as the taskbar.
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

// Puts the rows in the order of FiscalMonths(first) and rebuilds the tab order to match. Dates and
// lock marks travel with their month, because widgets move and no values are copied.
void SettingsDialog::ArrangeRows(int first)
{
    m_order = FiscalMonths(first);
    for (int row = 0; row < 12; ++row) {
        const int m = m_order[static_cast<size_t>(row)];
        // Row 0 starts at 3 and row 11 at 333; with a height of 24 the last row ends at 357,
        // inside the 360-pixel panel.
        const int top = row * RowHeight + 3;
        m_periodLabels[m]->setGeometry(0, top, 52, 24);
        m_periodStarts[m]->setGeometry(58, top, 110, 24);
        m_rowsPanel->findChild<QLabel*>(QStringLiteral("tilde%1").arg(m))->setGeometry(170, top, 16, 24);
        m_periodEnds[m]->setGeometry(188, top, 110, 24);
        m_monthLocks[m]->setGeometry(304, top, 60, 24);
    }
    // Keyboard order: the two pickers row by row, then the lock boxes.
    QWidget* previous = m_periodStarts[m_order[0]];
    auto chain = [&](QWidget* next) {
        setTabOrder(previous, next);
        previous = next;
    };
    chain(m_periodEnds[m_order[0]]);
    for (size_t row = 1; row < 12; ++row) {
        chain(m_periodStarts[m_order[row]]);
        chain(m_periodEnds[m_order[row]]);
    }
    for (int m : m_order)
        chain(m_monthLocks[m]);
}

PeriodRows SettingsDialog::rows() const
{
    PeriodRows r;
    for (int m = 1; m <= 12; ++m) {
        r.start[m] = m_periodStarts[m]->date();
        r.end[m] = m_periodEnds[m]->date();
    }
    return r;
}

void SettingsDialog::showRows(const PeriodRows& r)
{
    for (int m = 1; m <= 12; ++m) {
        // An invalid date is skipped and the picker keeps the date it shows, as it cannot display
        // an empty one; rows() then returns that shown date.
        if (r.start[m].isValid())
            m_periodStarts[m]->setDate(r.start[m]);
        if (r.end[m].isValid())
            m_periodEnds[m]->setDate(r.end[m]);
    }
}

int SettingsDialog::selectedMonth() const
{
    for (int m = 1; m <= 12; ++m)
        if (m_month[m]->isChecked())
            return m;
    return 1;
}

ConfigInput SettingsDialog::input() const
{
    ConfigInput in;
    // Fractions are cut before the conversion: a year of 2024.7 gives 2024.
    in.fiscalYear = static_cast<int>(WholePart(m_year->Value()));
    in.openingBalance = Currency::fromYen(static_cast<int64_t>(WholePart(m_opening->Value())));
    in.startMonth = selectedMonth();
    in.rows = rows();
    for (int m = 1; m <= 12; ++m)
        in.lock[m] = m_monthLocks[m]->isChecked() ? 1 : 0;
    in.bookMode = m_allowanceBook->isChecked() ? 2 : 1;
    in.file.fileDir = m_startFilePath->text();
    in.file.companyName = m_company->text();
    in.file.negativeRed = m_negativeRedCheck->isChecked();
    in.file.fontType = m_gothic->isChecked() ? 1 : m_mincho->isChecked() ? 2 : 0;
    // The reverse of fillOnShow: index 2 gives 11 points, and no selection gives 0.
    in.file.fontSize = m_fontPt->currentIndex() >= 0 ? m_fontPt->currentIndex() + 9 : 0;
    in.file.startOption = m_startFile->isChecked() ? 2 : 1;
    return in;
}

void SettingsDialog::startOptionChanged()
{
    // The path and its button can be used only while the fixed file is chosen. The text stays when
    // they are disabled, and input still collects it.
    const bool fixedFile = m_startFile->isChecked();
    m_startFilePath->setEnabled(fixedFile);
    m_chooseStartFile->setEnabled(fixedFile);
}

void SettingsDialog::selectMonth(int month)
{
    // A click has checked the button already; this serves direct callers and makes selectedMonth
    // agree with the argument, which must lie within 1 to 12.
    m_month[month]->setChecked(true);
    ArrangeRows(month);
    // The periods are recalculated without a question, unlike the two buttons, and replace the
    // dates in the pickers alone; the ledger changes on apply.
    PeriodRows r = rows();
    WholeMonthPeriods(r, static_cast<int>(WholePart(m_year->Value())), month);
    showRows(r);
}

void SettingsDialog::setMonthEndPeriods()
{
    if (!AskTask(QStringLiteral("月末締に自動設定をしますか？")))
        return;
    PeriodRows r = rows();
    WholeMonthPeriods(r, static_cast<int>(WholePart(m_year->Value())), selectedMonth());
    showRows(r);
}

void SettingsDialog::setClosingDayPeriods()
{
    if (!AskTask(QStringLiteral("開始月を基準に自動設定をしますか？")))
        return;
    PeriodRows r = rows();
    // The rows are passed in and changed in place, and a refusal comes back as a value. They are
    // shown before the notice, so the user reads it with the rows ClosingDayPeriods left behind
    // it.
    const std::optional<Notice> refusal = ClosingDayPeriods(r, selectedMonth());
    showRows(r);
    if (refusal)
        InfoMessage(refusal->heading, refusal->text);
}

void SettingsDialog::chooseStartFile()
{
    FileChoice choice;
    choice.filter = QStringLiteral("現金出納帳-Zenicho Version5 (*.exv)");
    choice.defaultSuffix = QStringLiteral("exv");
    const QString path = ChooseOpenFile(choice);
    if (!path.isEmpty())
        m_startFilePath->setText(path);
}

// Works in the order plan, question, checks, commit. Until CommitConfig each way out returns with
// the dialog still open, so the user can correct the values and try again.
void SettingsDialog::apply()
{
    const ConfigInput in = input();
    const ApplyPlan plan = PlanApply(m_ld, in);
    if (plan.refusal) {
        InfoMessage(plan.refusal->heading, plan.refusal->text);
        return;
    }
    if (plan.askChange && !AskTask(QStringLiteral("開始月、開始残高を変更していいですか？")))
        return;
    // Checked before anything is taken over, so that a refusal leaves the year as it was.
    for (const std::optional<Notice>& refusal : {plan.orderRefusal, plan.rangeRefusal}) {
        // The order refusal comes first in the list, so when both exist the range refusal waits
        // until the next attempt.
        if (refusal) {
            InfoMessage(refusal->heading, refusal->text);
            return;
        }
    }
    try {
        CommitConfig(m_ld, in, m_confPath);
    } catch (const AppError& e) {
        ErrorMessage(e.message());
        return;
    }
    m_applied = true;
    InfoMessage(ZenichoVersionTitle, QStringLiteral("環境設定を登録しました。"));
    accept();
}
