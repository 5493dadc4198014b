/*
 * Lays out the denomination form by hand and handles its clicks and keys. Calculate() is the
 * centre: the button, Enter in a count field and printing go through it, and it reads the m
 * fields, then writes the v fields and sum. FAcceptedCounts holds the last counts that passed,
 * which is what a refused field falls back to. FormCreate must finish before any handler runs, as
 * the handlers use the control pointers unchecked.
 */
#include "tallycoin/Utallycoin.h"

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

QFont PixelFont(int pixels, bool bold = false)
{
    QFont f = QApplication::font();
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// The parent owns the label, so callers may drop the returned pointer without a leak.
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

// Folders are looked up once, here, but today is called afresh for each print. The result of
// startDetached is dropped, so a failed start goes unnoticed.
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

TFtallycoin::TFtallycoin(TallycoinEnvironment env, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      FEnv(std::move(env))
{
    // A caller may leave either function empty; both are filled in before FormCreate, so the
    // handlers can call them without a test.
    if (!FEnv.startProgram)
        FEnv.startProgram = [](const QString&) {};
    if (!FEnv.today)
        FEnv.today = [] { return QDate::currentDate(); };
    FormCreate();
}

TFtallycoin::~TFtallycoin()
{
    // Takes the form out of the application's filters while its members still exist.
    qApp->removeEventFilter(this);
}

void TFtallycoin::FormCreate()
{
    setObjectName(QStringLiteral("TFtallycoin"));
    setWindowTitle(CalculatorTitle);
    setFixedSize(ClientWidth, ClientHeight);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    FcalcDataFolder = FEnv.dataFolder;
    PrepareCalcDataFolder(FcalcDataFolder, FEnv.programFolder);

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
        // The left column takes k = 0 to 6 and the right one restarts at row 0. For k = 9 that is
        // row 2 at y = 166, whose caption ends at 214, above the calculate button at 226.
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
        count->installEventFilter(this);
        m[k] = count;

        Text(this, QStringLiteral("="), QRect(x + 140, y + 5, 18, 25), fieldFont, Qt::AlignCenter);

        auto* value = new NumberEdit(this);
        value->setObjectName(QStringLiteral("v%1").arg(k + 1));
        value->setGeometry(x + 160, y + 5, 112, 25);
        value->setFont(fieldFont);
        value->SetReadOnly(true);
        // Click focus alone keeps the read-only results out of the Tab order.
        value->setFocusPolicy(Qt::ClickFocus);
        v[k] = value;

        Text(this, QString::fromUtf16(d.caption), QRect(x + 74, y + 31, 198, 17), captionFont);
    }

    Button1 = new QPushButton(QStringLiteral("計　算"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(412, 226, 198, 32);
    Button1->setFont(PixelFont(15, true));
    Button1->setAutoDefault(false);
    connect(Button1, &QPushButton::clicked, this, &TFtallycoin::Button1Click);

    Text(this, QStringLiteral("合　計"), QRect(338, 270, 70, 34), PixelFont(17, true));
    sum = new NumberEdit(this);
    sum->setObjectName(QStringLiteral("sum"));
    sum->setGeometry(412, 270, 198, 34);
    sum->setFont(PixelFont(20, true));
    sum->SetReadOnly(true);
    sum->setFocusPolicy(Qt::ClickFocus);

    // Each row holds the address of the pointer it fills, so one loop creates, connects and stores
    // all three buttons. Those pointers are used by the tab chain further down, which therefore
    // has to come later.
    const struct {
        IconButton** button;
        const char* name;
        const char* label;
        QIcon icon;
        void (TFtallycoin::*click)();
    } buttons[] = {
        {&IconButton9, "IconButton9", "Clear", ClearIcon(), &TFtallycoin::IconButton9Click},
        {&ib5, "ib5", "PRINT", PrintIcon(), &TFtallycoin::ib5Click},
        {&IconButton8, "IconButton8", "Exit", ExitIcon(), &TFtallycoin::IconButton8Click},
    };
    // Buttons 50 wide stand at x = 424, 488 and 552. A caption is 70 wide and starts 10 further
    // left, so both share a centre: 414 + 35 = 424 + 25 = 449.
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
    QWidget* previous = m[0];
    for (QWidget* w : {static_cast<QWidget*>(m[1]), static_cast<QWidget*>(m[2]), static_cast<QWidget*>(m[3]),
                       static_cast<QWidget*>(m[4]), static_cast<QWidget*>(m[5]), static_cast<QWidget*>(m[6]),
                       static_cast<QWidget*>(m[7]), static_cast<QWidget*>(m[8]), static_cast<QWidget*>(m[9]),
                       static_cast<QWidget*>(Button1), static_cast<QWidget*>(IconButton9),
                       static_cast<QWidget*>(ib5), static_cast<QWidget*>(IconButton8)}) {
        setTabOrder(previous, w);
        previous = w;
    }
    m[0]->setFocus();

    // Without a screen the position is left to Qt. A free area of 1920 by 1040 at the origin has
    // its centre at (959, 519); less 327 and 224, the form goes to (632, 295).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(ClientWidth / 2, ClientHeight / 2));

    // The window sees the keys before the focused control: the Alt key from any of its controls.
    qApp->installEventFilter(this);
}

// The typed counts are judged as a set, so v and sum are either all updated or all left alone. On
// a refusal just the flagged fields are reset, and first remembers the lowest of them for the
// focus; it stays -1, and the focus unmoved, if none is flagged.
bool TFtallycoin::Calculate()
{
    CountValues typed{};
    for (int k = 0; k < DenominationCount; ++k)
        typed[k] = m[k]->Value();
    const CheckedCalculation c = CalculateWithinAmounts(typed, FAcceptedCounts);
    if (c.refusal) {
        int first = -1;
        for (int k = 0; k < DenominationCount; ++k)
            if (c.refused[k]) {
                m[k]->SetValue(FAcceptedCounts[k]);
                if (first < 0)
                    first = k;
            }
        InfoMessage(c.refusal->heading, c.refusal->text);
        if (first >= 0) {
            m[first]->setFocus(Qt::OtherFocusReason);
            m[first]->selectAll(); // the field may have had the focus already
        }
        return false;
    }
    // From here on these are the counts that v and sum belong to, so the three must change
    // together.
    FAcceptedCounts = typed;
    for (int k = 0; k < DenominationCount; ++k)
        v[k]->SetValue(c.result.values[k]);
    sum->SetValue(c.result.sum);
    return true;
}

void TFtallycoin::Button1Click() { Calculate(); }

void TFtallycoin::IconButton9Click()
{
    for (int k = 0; k < DenominationCount; ++k) {
        v[k]->SetValue(0);
        m[k]->SetValue(0);
    }
    sum->SetValue(0);
    // The memory is cleared along with the fields, or the next refusal would restore a count the
    // user had wiped.
    FAcceptedCounts = {};
    // The click left the focus on the button, where typed digits would go nowhere.
    m[0]->setFocus(Qt::OtherFocusReason);
}

void TFtallycoin::ib5Click()
{
    // The sheet must show the counts as typed with their own values, not those of the last calculation.
    if (!Calculate())
        return;
    // Filled from the fields that Calculate() has just updated, so the sheet agrees with what is
    // on screen.
    CountValues counts{};
    CountResult result;
    for (int k = 0; k < DenominationCount; ++k) {
        counts[k] = m[k]->Value();
        result.values[k] = v[k]->Value();
    }
    result.sum = sum->Value();
    SheetFigures figures;
    if (!SheetFiguresOf(counts, result, figures)) {
        InfoMessage(QStringLiteral("確認してください。"), QStringLiteral("金額が大きすぎるため印刷できません。"));
        return;
    }
    // The runner is started after the write because it is given no data, just a program path; a
    // failed write has to end here.
    try {
        WriteCountSheet(FcalcDataFolder, FEnv.programFolder, figures, FEnv.today());
    } catch (const AppError& e) {
        ErrorMessage(e.message());
        return;
    }
    FEnv.startProgram(CalcPaths::PrintRunner(FEnv.programsFolder));
}

void TFtallycoin::IconButton8Click() { close(); }

// Runs first as the application's filter and then, for a count field, again as that field's own.
// Enter is swallowed in the first pass, and the zero selected there stops the second from
// selecting anew.
bool TFtallycoin::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Alt && !FAltDone) {
        const auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->window() == this) {
            // Set only once the key reaches a control of this form, so Alt pressed in another
            // window does not use up the single jump to Button1.
            FAltDone = true;
            Button1->setFocus(Qt::ShortcutFocusReason);
        }
        return false;
    }
    const int k = CountIndexOf(watched);
    if (k < 0)
        return QWidget::eventFilter(watched, event);
    // Enter acts as calculate and next field in one: from k = 3 the focus goes to 4, from k = 9
    // back to 0.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        // After a refusal the focus stays on the refused count for another try.
        if (Calculate())
            m[(k + 1) % DenominationCount]->setFocus(Qt::TabFocusReason);
        return true;
    }
    // A selected character is replaced by the next one typed, so a 0 at the returned index gives
    // way to the new digit. A negative index means there is nothing to replace, and the key is
    // then typed as usual.
    if (!m[k]->hasSelectedText() && !(key->modifiers() & Qt::ControlModifier)) {
        const qsizetype zero = ZeroReplacedByTyping(m[k]->text(), key->text());
        if (zero >= 0)
            m[k]->setSelection(static_cast<int>(zero), 1);
    }
    return QWidget::eventFilter(watched, event);
}

// Also the test for whether a key belongs to a count field at all: -1 sends it on untouched.
int TFtallycoin::CountIndexOf(const QObject* field) const
{
    for (int k = 0; k < DenominationCount; ++k)
        if (field == m[k])
            return k;
    return -1;
}
