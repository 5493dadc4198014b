/*
 * Builds the calculator's fixed-size window in code and takes typed counts through to a printed
 * sheet. Button signals and an application-wide key filter both lead to Calculate(), which reads
 * the count fields, has them checked, then either fills the value fields and the total or puts
 * refused counts back. m_acceptedCounts links one run to the next: it changes only when a
 * calculation succeeds or the window is cleared. Printing calculates first, then passes the
 * figures on screen to the sheet writer and starts the print runner.
 */
#include "tallycoin/CalculatorWindow.h"

#include "common/Errors.h"
#include "common/Messages.h"
#include "common/ProgramFolder.h"
#include "components/IconButton.h"
#include "components/NumberEdit.h"
#include "tallycoin/MoneyPictures.h"
#include "tallycoin/logic/CalcFolder.h"
#include "tallycoin/logic/CountEntry.h"
#include "tallycoin/logic/CountSheet.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScreen>

namespace {

constexpr int ClientWidth = 655;
constexpr int ClientHeight = 448;

// Sized in pixels because the controls sit at fixed pixel positions; a point size would grow with
// the screen's resolution and could overflow its box.
QFont PixelFont(int pixels, bool bold = false)
{
    QFont f = QApplication::font();
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

QLabel* Text(QWidget* parent, const QString& text, const QRect& at, const QFont& font,
             Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(at);
    label->setFont(font);
    label->setAlignment(align);
    return label;
}

} // namespace

// The date is a function, not a stored value, so a window left open past midnight prints with the
// new day.
TallycoinEnvironment TallycoinEnvironment::System()
{
    TallycoinEnvironment env;
    env.dataFolder = CalcPaths::DataFolder();
    env.programFolder = ProgramFolder();
    env.programsFolder = ExecutableFolder();
    env.startProgram = [](const QString& program) { QProcess::startDetached(program, {}); };
    env.today = [] { return QDate::currentDate(); };
    return env;
}

CalculatorWindow::CalculatorWindow(TallycoinEnvironment env, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_env(std::move(env))
{
    if (!m_env.startProgram)
        m_env.startProgram = [](const QString&) {};
    if (!m_env.today)
        m_env.today = [] { return QDate::currentDate(); };
    buildWindow();
}

CalculatorWindow::~CalculatorWindow()
{
    // qApp must still exist here, so the window has to be destroyed before the application object.
    qApp->removeEventFilter(this);
}

// Order matters: the data folder is prepared before print() can write to it, the button pointers
// are filled before the tab chain uses them, and the application filter goes in last, when the
// controls that eventFilter touches exist. Qt's parent link owns the controls, so the stored
// pointers need no delete.
void CalculatorWindow::buildWindow()
{
    setObjectName(QStringLiteral("CalculatorWindow"));
    setWindowTitle(CalculatorTitle);
    setFixedSize(ClientWidth, ClientHeight);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    m_calcDataFolder = m_env.dataFolder;
    PrepareCalcDataFolder(m_calcDataFolder, m_env.programFolder);

    auto* banner = Text(this, CalculatorTitle, QRect(16, 8, 300, 38), PixelFont(26, true));
    banner->setObjectName(QStringLiteral("banner"));
    QPalette ink = banner->palette();
    ink.setColor(QPalette::WindowText, QColor(24, 56, 120));
    banner->setPalette(ink);
    auto* rule = new QLabel(this);
    rule->setGeometry(16, 46, 300, 2);
    rule->setStyleSheet(QStringLiteral("background-color: rgb(24, 56, 120);"));

    const QFont fieldFont = PixelFont(15);
    const QFont captionFont = PixelFont(12);
    for (int k = 0; k < DenominationCount; ++k) {
        // Notes and the first coins down the left, the three smallest coins at the top on the right.
        const bool left = k < 7;
        // Rows lie 55 pixels apart from y = 56. For k = 6 that is y = 386 with the caption ending
        // at 434, inside the height of 448; k = 7 restarts at the top of the right column.
        const int row = left ? k : k - 7;
        const int x = left ? 14 : 338;
        const int y = 56 + row * 55;
        const Denomination& d = Denominations[k];

        auto* picture = new QLabel(this);
        picture->setObjectName(QStringLiteral("picture%1").arg(k + 1));
        picture->setGeometry(x, y, 66, 36);
        const QSize pictureSize = d.note ? QSize(66, 34) : QSize(34, 34);
        picture->setPixmap(DenominationPicture(k, pictureSize));
        picture->setAlignment(Qt::AlignCenter);
        picture->setToolTip(QString::fromUtf16(d.caption));

        auto* count = new NumberEdit(this);
        count->setObjectName(QStringLiteral("m%1").arg(k + 1));
        count->setGeometry(x + 74, y + 5, 64, 25);
        count->setFont(fieldFont);
        // The application filter also covers these fields, so a key it lets through reaches
        // eventFilter a second time. Whatever eventFilter does must bear that repeat.
        count->installEventFilter(this);
        m_countEdits[k] = count;

        Text(this, QStringLiteral("="), QRect(x + 140, y + 5, 18, 25), fieldFont, Qt::AlignCenter);

        auto* value = new NumberEdit(this);
        value->setObjectName(QStringLiteral("v%1").arg(k + 1));
        value->setGeometry(x + 160, y + 5, 112, 25);
        value->setFont(fieldFont);
        value->SetReadOnly(true);
        value->setFocusPolicy(Qt::ClickFocus);
        m_valueEdits[k] = value;

        Text(this, QString::fromUtf16(d.caption), QRect(x + 74, y + 31, 198, 17), captionFont);
    }

    m_calculateButton = new QPushButton(QStringLiteral("計　算"), this);
    m_calculateButton->setObjectName(QStringLiteral("Button1"));
    m_calculateButton->setGeometry(412, 226, 198, 32);
    m_calculateButton->setFont(PixelFont(15, true));
    m_calculateButton->setAutoDefault(false);
    connect(m_calculateButton, &QPushButton::clicked, this, &CalculatorWindow::calculate);

    Text(this, QStringLiteral("合　計"), QRect(338, 270, 70, 34), PixelFont(17, true));
    m_totalEdit = new NumberEdit(this);
    m_totalEdit->setObjectName(QStringLiteral("sum"));
    m_totalEdit->setGeometry(412, 270, 198, 34);
    m_totalEdit->setFont(PixelFont(20, true));
    m_totalEdit->SetReadOnly(true);
    m_totalEdit->setFocusPolicy(Qt::ClickFocus);

    const struct {
        IconButton** button;
        const char* name;
        const char* label;
        QIcon icon;
        void (CalculatorWindow::*click)();
    } buttons[] = {
        {&m_clearButton, "IconButton9", "Clear", ClearIcon(), &CalculatorWindow::clear},
        {&m_printButton, "ib5", "PRINT", PrintIcon(), &CalculatorWindow::print},
        {&m_exitButton, "IconButton8", "Exit", ExitIcon(), &CalculatorWindow::exit},
    };
    int x = 424;
    for (const auto& b : buttons) {
        auto* button = new IconButton(this);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setGeometry(x, 326, 50, 50);
        button->SetIcon(b.icon);
        button->SetButtonStyle(bsRaised);
        button->setCursor(Qt::PointingHandCursor);
        connect(button, &IconButton::OnClick, this, b.click);
        *b.button = button;
        Text(this, QString::fromLatin1(b.label), QRect(x - 10, 378, 70, 18), PixelFont(12, true), Qt::AlignCenter);
        x += 64;
    }

    // Tab goes down the counts, then to the buttons.
    QWidget* previous = m_countEdits[0];
    for (QWidget* w : {static_cast<QWidget*>(m_countEdits[1]), static_cast<QWidget*>(m_countEdits[2]), static_cast<QWidget*>(m_countEdits[3]),
                       static_cast<QWidget*>(m_countEdits[4]), static_cast<QWidget*>(m_countEdits[5]), static_cast<QWidget*>(m_countEdits[6]),
                       static_cast<QWidget*>(m_countEdits[7]), static_cast<QWidget*>(m_countEdits[8]), static_cast<QWidget*>(m_countEdits[9]),
                       static_cast<QWidget*>(m_calculateButton), static_cast<QWidget*>(m_clearButton),
                       static_cast<QWidget*>(m_printButton), static_cast<QWidget*>(m_exitButton)}) {
        // Each call puts w straight after previous, so the calls have to run in chain order.
        setTabOrder(previous, w);
        previous = w;
    }
    m_countEdits[0]->setFocus();

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(ClientWidth / 2, ClientHeight / 2));

    // The window sees the keys before the focused control: the Alt key from any of its controls.
    qApp->installEventFilter(this);
}

// One refused count stops the whole calculation, while the counts that were not refused keep what
// was typed. With k = 2 and k = 5 refused, both return to their accepted counts and the focus goes
// to 2, the lower index.
bool CalculatorWindow::Calculate()
{
    CountValues typed{};
    for (int k = 0; k < DenominationCount; ++k)
        typed[k] = m_countEdits[k]->Value();
    const CheckedCalculation c = CalculateWithinAmounts(typed, m_acceptedCounts);
    if (c.refusal) {
        int first = -1;
        for (int k = 0; k < DenominationCount; ++k)
            if (c.refused[k]) {
                m_countEdits[k]->SetValue(m_acceptedCounts[k]);
                if (first < 0)
                    first = k;
            }
        InfoMessage(c.refusal->heading, c.refusal->text);
        if (first >= 0) {
            m_countEdits[first]->setFocus(Qt::OtherFocusReason);
            m_countEdits[first]->selectAll(); // the field may have had the focus already
        }
        return false;
    }
    // Stored only past the refusal check; any earlier, a bad count would become the one that a
    // later refusal restores.
    m_acceptedCounts = typed;
    for (int k = 0; k < DenominationCount; ++k)
        m_valueEdits[k]->SetValue(c.result.values[k]);
    m_totalEdit->SetValue(c.result.sum);
    return true;
}

void CalculatorWindow::calculate() { Calculate(); }

void CalculatorWindow::clear()
{
    for (int k = 0; k < DenominationCount; ++k) {
        m_valueEdits[k]->SetValue(0);
        m_countEdits[k]->SetValue(0);
    }
    m_totalEdit->SetValue(0);
    // Without this, a refusal after Clear would bring back counts from before it.
    m_acceptedCounts = {};
    // The click left the focus on the button, where typed digits would go nowhere.
    m_countEdits[0]->setFocus(Qt::OtherFocusReason);
}

void CalculatorWindow::print()
{
    // The sheet must show the counts as typed with their own values, not those of the last calculation.
    if (!Calculate())
        return;
    CountValues counts{};
    CountResult result;
    for (int k = 0; k < DenominationCount; ++k) {
        counts[k] = m_countEdits[k]->Value();
        result.values[k] = m_valueEdits[k]->Value();
    }
    result.sum = m_totalEdit->Value();
    SheetFigures figures;
    if (!SheetFiguresOf(counts, result, figures)) {
        InfoMessage(QStringLiteral("確認してください。"), QStringLiteral("金額が大きすぎるため印刷できません。"));
        return;
    }
    try {
        // Just AppError is handled here; other exceptions pass to the caller. Returning from the
        // handler keeps the print runner from starting after a failed write.
        WriteCountSheet(m_calcDataFolder, m_env.programFolder, figures, m_env.today());
    } catch (const AppError& e) {
        ErrorMessage(e.message());
        return;
    }
    m_env.startProgram(CalcPaths::PrintRunner(m_env.programsFolder));
}

void CalculatorWindow::exit() { close(); }

// As an application filter this sees events for all objects, so the type is tested before the cast
// to QKeyEvent. A key press also passes through the native window object, which is no QWidget: the
// cast below then gives null, and the Alt step waits for a control of this window.
bool CalculatorWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Alt && !m_altDone) {
        const auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->window() == this) {
            // The flag is not cleared again, so Alt moves the focus to the calculate button once
            // in the window's life. Returning false lets the key keep its usual effect.
            m_altDone = true;
            m_calculateButton->setFocus(Qt::ShortcutFocusReason);
        }
        return false;
    }
    const int k = CountIndexOf(watched);
    if (k < 0)
        return QWidget::eventFilter(watched, event);
    // Returning true swallows Enter before the field gets it. After a successful calculation the
    // modulo wraps the focus from the last count, k = 9, to k = 0.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        // After a refusal the focus stays on the refused count for another try.
        if (Calculate())
            m_countEdits[(k + 1) % DenominationCount]->setFocus(Qt::TabFocusReason);
        return true;
    }
    // Selecting the zero makes the coming keystroke replace it: with 0 in the field, 5 typed and
    // index 0 returned, the field ends as 5 and not 05 or 50. Typing replaces an existing
    // selection anyway, and that test also makes the repeated filter pass do nothing. Keys with
    // Ctrl are commands, not digits.
    if (!m_countEdits[k]->hasSelectedText() && !(key->modifiers() & Qt::ControlModifier)) {
        const qsizetype zero = ZeroReplacedByTyping(m_countEdits[k]->text(), key->text());
        if (zero >= 0)
            m_countEdits[k]->setSelection(static_cast<int>(zero), 1);
    }
    return QWidget::eventFilter(watched, event);
}

// Compares addresses, so value fields, buttons and controls of other windows give -1, and
// eventFilter leaves their keys alone.
int CalculatorWindow::CountIndexOf(const QObject* field) const
{
    for (int k = 0; k < DenominationCount; ++k)
        if (field == m_countEdits[k])
            return k;
    return -1;
}
