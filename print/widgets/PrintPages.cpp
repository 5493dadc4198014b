/*
 * Builds the two print pages and carries values between their controls and the window. The preview
 * page turns clicks into signals and swaps its preview pane for a busy label during a run. The
 * settings page is filled by showSession, which has to run before its state means anything: until
 * then the paper list is empty and no radio button is checked. User actions leave as signals with
 * an index, a month or a percentage, while the print offsets are read back through offsets().
 * Updates made by the program block signals where they would otherwise pass for user actions.
 */
#include "print/widgets/PrintPages.h"

#include "common/Currency.h"
#include "components/GradientButton.h"
#include "components/GradientPanel.h"
#include "print/widgets/PreviewPane.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

// The widgets belong to the page through their Qt parents, so the member pointers are for access
// and nothing here deletes them.
PrintPreviewPage::PrintPreviewPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TabSheet3"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("TabControl2"));
    m_tabs->setExpanding(false);
    m_tabs->setDrawBase(true);
    column->addWidget(m_tabs);

    auto* bar = new GradientPanel(this);
    bar->setFixedHeight(30);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 1, 8, 1);
    m_back = new QPushButton(QStringLiteral("帳簿に戻る"), bar);
    m_back->setObjectName(QStringLiteral("backToBook"));
    m_back->setToolTip(QStringLiteral("印刷プレビューを閉じて、前の画面に戻ります (Esc)"));
    row->addWidget(m_back);
    row->addSpacing(8);
    m_title = new QLabel(bar);
    m_title->setObjectName(QStringLiteral("Label5"));
    QFont titleFont = m_title->font();
    titleFont.setPixelSize(15);
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    row->addWidget(m_title);
    row->addStretch(1);
    m_first = new QPushButton(QStringLiteral("←"), bar);
    m_first->setObjectName(QStringLiteral("Button5"));
    m_next = new QPushButton(QStringLiteral("→"), bar);
    m_next->setObjectName(QStringLiteral("Button6"));
    m_page = new QLabel(QStringLiteral("Page"), bar);
    m_page->setObjectName(QStringLiteral("Label18"));
    m_page->setMinimumWidth(60);
    for (QPushButton* b : {m_first, m_next})
        b->setFixedWidth(36);
    row->addWidget(m_first);
    row->addWidget(m_next);
    row->addWidget(m_page);
    row->addSpacing(12);
    // The position in this table is also the index that zoomButton takes: zoomButton(2) is the 150
    // percent button.
    static const int Percents[] = {50, 100, 150, 200};
    for (int i = 0; i < 4; ++i) {
        auto* b = new GradientButton(bar);
        b->setObjectName(QStringLiteral("GradBtn%1").arg(i + 1));
        b->setText(QStringLiteral("%1%").arg(Percents[i]));
        b->SetBeginColor(QColor(255, 255, 255));
        b->SetEndColor(QColor(176, 200, 232));
        b->setFixedSize(52, 24);
        row->addWidget(b);
        m_zoom[static_cast<size_t>(i)] = b;
        // The lambda runs long after the loop has ended, so it holds its own copy of the
        // percentage.
        const int percent = Percents[i];
        connect(b, &QAbstractButton::clicked, this, [this, percent] { emit zoomChosen(percent); });
    }
    column->addWidget(bar);

    m_stack = new QStackedWidget(this);
    m_pane = new PreviewPane(m_stack);
    m_busy = new QLabel(QStringLiteral("印　刷　中・・・"), m_stack);
    m_busy->setObjectName(QStringLiteral("printingPanel"));
    m_busy->setAlignment(Qt::AlignCenter);
    QFont busyFont = m_busy->font();
    busyFont.setPixelSize(24);
    m_busy->setFont(busyFont);
    // Both widgets stay in the stack for the life of the page; setPrinting only chooses which one
    // is in front, so the preview keeps its page and zoom during a run.
    m_stack->addWidget(m_pane);
    m_stack->addWidget(m_busy);
    column->addWidget(m_stack, 1);

    connect(m_back, &QPushButton::clicked, this, &PrintPreviewPage::backRequested);
    connect(m_first, &QPushButton::clicked, this, &PrintPreviewPage::firstPage);
    connect(m_next, &QPushButton::clicked, this, &PrintPreviewPage::nextPage);
    // tabBarClicked comes from the mouse and not from setCurrentIndex, and it also comes for the
    // tab already selected. A click on the bar beside the tabs gives -1, which is dropped here.
    connect(m_tabs, &QTabBar::tabBarClicked, this, [this](int index) {
        if (index >= 0)
            emit tabChosen(index);
    });
}

void PrintPreviewPage::setTabs(const QStringList& captions, int current)
{
    // Removing and adding tabs moves the current index, and the bar would emit currentChanged for
    // the steps in between to anyone connected through tabs().
    const QSignalBlocker block(m_tabs);
    while (m_tabs->count() > 0)
        m_tabs->removeTab(0);
    for (const QString& c : captions)
        m_tabs->addTab(c);
    if (current >= 0 && current < m_tabs->count())
        m_tabs->setCurrentIndex(current);
}

void PrintPreviewPage::selectTab(int index)
{
    // An index outside the bar leaves the selection as it is.
    const QSignalBlocker block(m_tabs);
    if (index >= 0 && index < m_tabs->count())
        m_tabs->setCurrentIndex(index);
}

void PrintPreviewPage::setTitle(const QString& title) { m_title->setText(title); }

void PrintPreviewPage::setPageButtonsVisible(bool on)
{
    m_first->setVisible(on);
    m_next->setVisible(on);
    m_page->setVisible(on);
}

void PrintPreviewPage::setPageShown(int page) { m_page->setText(QStringLiteral("Page %1").arg(page)); }

// The two branches have different pointer types, and the cast to QWidget gives the conditional a
// common one.
void PrintPreviewPage::setPrinting(bool on) { m_stack->setCurrentWidget(on ? static_cast<QWidget*>(m_busy) : m_pane); }

// Read from the stack itself, so there is no separate flag to keep in step with setPrinting.
bool PrintPreviewPage::printingShown() const { return m_stack->currentWidget() == m_busy; }

namespace {

QComboBox* Choice(QWidget* parent, const char* name, const QStringList& items)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->addItems(items);
    return box;
}

// Adding the content to the layout makes the group its parent, whatever parent it was created
// with. Disabling or hiding the group therefore acts on the content too.
QGroupBox* Group(QWidget* parent, const QString& title, QWidget* content)
{
    auto* group = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(4, 2, 4, 4);
    layout->addWidget(content);
    return group;
}

} // namespace

// Creates the controls first and connects them at the end, so the starting values set on the way,
// such as the slider's 100, send no signals from this page.
PrintSettingsPage::PrintSettingsPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TabSheet5"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The settings are taller than a small window: they scroll rather than squeeze.
    auto* scroll = new QScrollArea(this);
    // The inner widget follows the width of the view and scrolls when its content needs more
    // height than there is.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    auto* inner = new QWidget(scroll);
    scroll->setWidget(inner);
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(4, 2, 4, 2);
    column->setSpacing(2);

    // Laid out to fit the left panel at the window's designed size without scrolling: short choices
    // share rows, the months take two rows of six, the buttons one row.
    const auto row = [inner](std::initializer_list<QWidget*> widgets) {
        auto* line = new QWidget(inner);
        auto* layout = new QHBoxLayout(line);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(4);
        for (QWidget* w : widgets) {
            w->setParent(line);
            // Equal stretch shares the row evenly between the widgets, as far as their minimum
            // sizes allow.
            layout->addWidget(w, 1);
        }
        return line;
    };
    // Left empty because the paper choices depend on the session; showSession fills them in.
    m_paper = Choice(inner, "paper_sel", {});
    column->addWidget(Group(inner, QStringLiteral("用　紙"), m_paper));
    // The position of an entry is the value the settings hold: showSession selects by index and
    // the signals send the index. Reordering the entries of this box or the next two would change
    // what a stored setting means.
    m_font = Choice(inner, "font_sel", {QStringLiteral("ゴシック"), QStringLiteral("明　朝")});
    m_column = Choice(inner, "kamoku_sel", {QStringLiteral("あり"), QStringLiteral("なし")});
    m_colour = Choice(inner, "Color_Sel", {QStringLiteral("GRAY"), QStringLiteral("BLUE"), QStringLiteral("PINK"),
                                           QStringLiteral("WHITE")});
    column->addWidget(row({Group(inner, QStringLiteral("フォント"), m_font), Group(inner, QStringLiteral("科目列"), m_column)}));
    m_zoom = new QSlider(Qt::Horizontal, inner);
    m_zoom->setObjectName(QStringLiteral("TrackBar1"));
    // The same limits as PreviewPane::setZoom, so a slider value is not clamped again there.
    m_zoom->setRange(5, 200);
    m_zoom->setValue(100);
    column->addWidget(row({Group(inner, QStringLiteral("見出しカラー"), m_colour), Group(inner, QStringLiteral("プレビュー倍率"), m_zoom)}));

    auto* months = new QWidget(inner);
    months->setObjectName(QStringLiteral("month_select"));
    auto* monthGrid = new QGridLayout(months);
    monthGrid->setContentsMargins(0, 0, 0, 0);
    monthGrid->setHorizontalSpacing(0);
    monthGrid->setVerticalSpacing(2);
    for (int i = 0; i < 12; ++i) {
        auto* box = new QCheckBox(QString::number(i + 1), months);
        box->setObjectName(QStringLiteral("month_select%1").arg(i + 1));
        // Two rows of six: the ninth box has i = 8 and goes to row 1, column 2.
        monthGrid->addWidget(box, i / 6, i % 6);
        m_months[static_cast<size_t>(i)] = box;
        // Calendar order to begin with; showSession replaces it with the order of the session's
        // months.
        m_monthOf[static_cast<size_t>(i)] = i + 1;
        // The lambda keeps the position and looks up the month when the box is toggled. If
        // showSession has put April first, box 0 sends 4, although it was created as month 1.
        connect(box, &QCheckBox::toggled, this, [this, i](bool on) { emit monthToggled(m_monthOf[static_cast<size_t>(i)], on); });
    }
    m_monthGroup = Group(inner, QStringLiteral("印刷月"), months);
    column->addWidget(m_monthGroup);

    // Makes a titled box of radio buttons and stores the new button group in the member passed by
    // reference. The buttons take their position in the captions as id, and the group belongs to
    // the box.
    auto radios = [this](QWidget* parent, const QString& title, const char* name, QButtonGroup*& group,
                         const QStringList& captions, Qt::Orientation direction) {
        auto* box = new QGroupBox(title, parent);
        box->setObjectName(QString::fromLatin1(name));
        QBoxLayout* layout = direction == Qt::Vertical ? static_cast<QBoxLayout*>(new QVBoxLayout(box))
                                                       : static_cast<QBoxLayout*>(new QHBoxLayout(box));
        layout->setContentsMargins(4, 2, 4, 4);
        layout->setSpacing(2);
        group = new QButtonGroup(box);
        for (int i = 0; i < captions.size(); ++i) {
            auto* r = new QRadioButton(captions[i], box);
            layout->addWidget(r);
            // The explicit id matters: without it Qt would hand out negative ids, and both
            // button(i) and the idClicked signals rely on 0, 1, 2.
            group->addButton(r, i);
        }
        return box;
    };
    // The order has to match the numeric values of the session's pages setting, which showSession
    // casts straight to a button id.
    m_pagesGroup = radios(inner, QStringLiteral("印　刷"), "PanelRadioGroup1", m_pages,
                          {QStringLiteral("全てのページ"), QStringLiteral("奇数ページのみ"), QStringLiteral("偶数ページのみ")},
                          Qt::Vertical);
    column->addWidget(m_pagesGroup);
    m_kokuyoGroup = radios(inner, QStringLiteral("コクヨ用紙科目検索時オプション"), "kokuyoOpt", m_kokuyo,
                           {QStringLiteral("整数での表示"), QStringLiteral("マイナスでの表示")}, Qt::Vertical);
    column->addWidget(m_kokuyoGroup);

    auto* offsets = new QGroupBox(QStringLiteral("印刷位置設定(mm単位)"), inner);
    auto* grid = new QGridLayout(offsets);
    grid->setContentsMargins(4, 2, 4, 4);
    grid->setVerticalSpacing(2);
    static const char* const BoxNames[] = {"ofx1box", "ofy1box", "ofx2box", "ofy2box"};
    for (int i = 0; i < 4; ++i) {
        auto* box = new QDoubleSpinBox(offsets);
        box->setObjectName(QString::fromLatin1(BoxNames[i]));
        box->setRange(-100, 100);
        box->setDecimals(2);
        box->setSingleStep(1);
        m_offsets[static_cast<size_t>(i)] = box;
        // Comes on Enter or when the box loses focus, not on each keystroke. The signal carries no
        // value, so the receiver reads the boxes through offsets().
        connect(box, &QAbstractSpinBox::editingFinished, this, &PrintSettingsPage::offsetsEdited);
    }
    // "確　定" beside the first caption and "偶数から開始" beside the even one: two rows fewer.
    m_confirm = new QPushButton(QStringLiteral("確　定"), offsets);
    m_confirm->setObjectName(QStringLiteral("Button1"));
    m_oddCaption = new QLabel(QStringLiteral("全体位置調整"), offsets);
    grid->addWidget(m_oddCaption, 0, 0, 1, 2);
    grid->addWidget(m_confirm, 0, 2, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("横"), offsets), 1, 0);
    grid->addWidget(m_offsets[0], 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("縦"), offsets), 1, 2);
    grid->addWidget(m_offsets[1], 1, 3);
    // The even-page controls sit in a widget of their own so that showSession can hide them as
    // one.
    m_evenRow = new QWidget(offsets);
    auto* even = new QGridLayout(m_evenRow);
    even->setContentsMargins(0, 0, 0, 0);
    even->setVerticalSpacing(2);
    m_evenFirst = new QCheckBox(QStringLiteral("偶数から開始"), m_evenRow);
    m_evenFirst->setObjectName(QStringLiteral("CheckBox2"));
    even->addWidget(new QLabel(QStringLiteral("偶数ページ"), m_evenRow), 0, 0, 1, 2);
    even->addWidget(m_evenFirst, 0, 2, 1, 2);
    even->addWidget(new QLabel(QStringLiteral("横"), m_evenRow), 1, 0);
    // This box was created as a child of the outer group; the layout moves it into m_evenRow, so
    // it is hidden with the row.
    even->addWidget(m_offsets[2], 1, 1);
    even->addWidget(new QLabel(QStringLiteral("縦"), m_evenRow), 1, 2);
    even->addWidget(m_offsets[3], 1, 3);
    grid->addWidget(m_evenRow, 2, 0, 1, 4);
    column->addWidget(offsets);

    m_printer = new QPushButton(QStringLiteral("プリンター設定"), inner);
    m_printer->setObjectName(QStringLiteral("Button4"));
    m_run = new QPushButton(QStringLiteral("印刷実行"), inner);
    m_run->setObjectName(QStringLiteral("Button7"));
    m_run->setMinimumHeight(32);
    m_printer->setMinimumHeight(32);
    column->addWidget(row({m_printer, m_run}));
    column->addStretch(1);

    // activated comes when the user picks an entry, even the one already selected, and not when
    // the program sets the index.
    connect(m_paper, &QComboBox::activated, this, &PrintSettingsPage::paperChanged);
    connect(m_font, &QComboBox::activated, this, &PrintSettingsPage::fontChanged);
    connect(m_column, &QComboBox::activated, this, &PrintSettingsPage::columnChanged);
    connect(m_colour, &QComboBox::activated, this, &PrintSettingsPage::colourChanged);
    // Unlike activated, valueChanged also answers setValue, and toggled below answers setChecked.
    // That is why showSession blocks the slider and the check boxes.
    connect(m_zoom, &QSlider::valueChanged, this, &PrintSettingsPage::zoomChanged);
    connect(m_pages, &QButtonGroup::idClicked, this, &PrintSettingsPage::pagesChanged);
    connect(m_kokuyo, &QButtonGroup::idClicked, this, &PrintSettingsPage::kokuyoChanged);
    connect(m_confirm, &QPushButton::clicked, this, &PrintSettingsPage::confirmOffsets);
    connect(m_evenFirst, &QCheckBox::toggled, this, &PrintSettingsPage::evenFirstToggled);
    connect(m_printer, &QPushButton::clicked, this, &PrintSettingsPage::printerSetup);
    connect(m_run, &QPushButton::clicked, this, &PrintSettingsPage::runPrint);
}

// An id without a button gives null, which the cast passes on.
QRadioButton* PrintSettingsPage::pagesButton(int i) const { return qobject_cast<QRadioButton*>(m_pages->button(i)); }
QRadioButton* PrintSettingsPage::kokuyoButton(int i) const { return qobject_cast<QRadioButton*>(m_kokuyo->button(i)); }

// Copies in one direction, from the session to the controls, and can be called again whenever the
// session has changed. The choices and enabled states come from controls(), the values from
// settings(), and the offset texts from headerValues().
void PrintSettingsPage::showSession(const PrintSession& session)
{
    const PrintControls c = session.controls();
    const PrintSettings& s = session.settings();
    // These last until the function returns, so they also cover m_evenFirst, which is set much
    // further down.
    const QSignalBlocker b1(m_paper), b2(m_font), b3(m_column), b4(m_colour), b5(m_zoom), b6(m_evenFirst);
    // Clearing the list loses the selection, so the index is set again once the new entries are
    // in.
    m_paper->clear();
    m_paper->addItems(c.paperChoices);
    m_paper->setCurrentIndex(std::clamp(s.paper, 0, int(c.paperChoices.size()) - 1));
    m_font->setCurrentIndex(s.font);
    m_column->setCurrentIndex(s.column);
    m_colour->setCurrentIndex(s.colour);
    m_zoom->setValue(s.zoom);
    m_font->setEnabled(c.font);
    m_column->setEnabled(c.column);
    m_colour->setEnabled(c.colour);
    m_monthGroup->setEnabled(c.months);
    for (int i = 0; i < 12; ++i) {
        QCheckBox* box = m_months[static_cast<size_t>(i)];
        // Without this, setChecked would emit monthToggled and the session's own state would come
        // back as a user action.
        const QSignalBlocker block(box);
        // The boxes keep their places and change their month: with captions starting at April, box
        // 0 shows 4 and box 9 shows 1. The tick is looked up by month, not by position.
        const int month = c.monthCaptions[static_cast<size_t>(i)];
        m_monthOf[static_cast<size_t>(i)] = month;
        box->setText(QString::number(month));
        box->setChecked(session.monthTicked(month));
    }
    m_pagesGroup->setEnabled(c.pagesChoice);
    // The value has to be one of the ids 0 to 2, since button() gives null for others. No blocker
    // is needed, as idClicked does not answer setChecked.
    m_pages->button(static_cast<int>(s.pages))->setChecked(true);
    m_kokuyoGroup->setEnabled(c.kokuyoOpt);
    // Any value other than 0 selects the second button.
    m_kokuyo->button(s.kokuyoOpt == 0 ? 0 : 1)->setChecked(true);
    m_oddCaption->setText(c.oddOffsetsCaption);
    // The even values are still filled in below while the row is hidden, so offsets() returns them
    // as well.
    m_evenRow->setVisible(c.evenOffsets);
    m_evenFirst->setVisible(c.evenOffsets);
    m_evenFirst->setChecked(s.evenFirst);
    const StyleHeaderValues v = session.headerValues();
    // The same order as m_offsets: odd x, odd y, even x, even y. offsets() reads the boxes back by
    // these positions.
    const QString texts[] = {v.oddX, v.oddY, v.evenX, v.evenY};
    for (int i = 0; i < 4; ++i) {
        const QSignalBlocker block(m_offsets[static_cast<size_t>(i)]);
        // Text that is empty or not a number becomes 0. The box rounds to its two decimals and
        // holds the value within -100 to 100, so "1.234" shows as 1.23.
        m_offsets[static_cast<size_t>(i)]->setValue(texts[i].toDouble());
    }
}

// Returns the boxes as they stand, including edits the session has not taken over yet. Only the
// four offsets are filled in; the rest of the structure keeps its defaults.
StyleHeaderValues PrintSettingsPage::offsets() const
{
    StyleHeaderValues v;
    // The shortest form, as a header written by hand says it: "0", "2", "-1.5".
    auto text = [this](int i) {
        // The fixed two decimals match the precision of the box, and the trip through an amount
        // then shortens the text: -1.5 is first written "-1.50" and comes out as "-1.5".
        return AmountToText(TextToAmount(QString::number(m_offsets[static_cast<size_t>(i)]->value(), 'f', 2)));
    };
    v.oddX = text(0);
    v.oddY = text(1);
    v.evenX = text(2);
    v.evenY = text(3);
    return v;
}
