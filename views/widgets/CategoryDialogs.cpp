/*
 * Shows the category master in a grid, either to edit it or to pick one key from it. The first
 * show reads the file into the grid. A double-click, Enter or Space records a cell and runs
 * useCell, which in Search mode accepts with that cell's text and otherwise opens the small name
 * dialog. Edited names stay in the grid until saveMaster writes the cells back, so cancelling
 * leaves the file alone. Reading and writing share one cell order, given by CellIndex.
 */
#include "views/widgets/CategoryDialogs.h"

#include "common/Cp932.h"
#include "common/Errors.h"
#include "common/Messages.h"
#include "components/GradientPanel.h"
#include "components/ColumnGrid.h"
#include "ledger/Books.h"
#include "views/widgets/DialogTitle.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

namespace {

constexpr int DialogWidth = 640;
constexpr int DialogHeight = 512;
constexpr int FixedColWidth = 50;
constexpr int DataColWidth = 140;
constexpr int DefaultRowHeight = 20;
constexpr int TitleBarHeight = 34;
constexpr int BodyMargin = 10;


// Copies the size alone; family, weight and the other attributes of the target font stay.
void CopyFontSize(const QFont& from, QFont& to)
{
    // The program font may be set in pixels, where the point size reads -1.
    if (from.pixelSize() > 0)
        to.setPixelSize(from.pixelSize());
    else
        to.setPointSizeF(from.pointSizeF());
}

void CentreOn(QWidget* dialog)
{
    // Centres on the parent's top-level window, or on the usable screen area when there is no
    // parent. With neither, the rectangle is invalid and the dialog is not moved.
    const QRect area = dialog->parentWidget() ? dialog->parentWidget()->window()->geometry()
                     : dialog->screen()      ? dialog->screen()->availableGeometry()
                                             : QRect();
    if (area.isValid())
        dialog->move(area.center() - dialog->rect().center());
}

int CellIndex(int col, int row)
{
    // Column and row count from 1 and the cells run down each column first: column 1, row 1 is
    // index 0, and column 2, row 3 is CategoryRows + 2. Changing this order would move names to
    // other places in the file.
    return (col - 1) * CategoryRows + (row - 1);
}

} // namespace

// ---------------------------------------------------------------------------------------------------

CategoryEditDialog::CategoryEditDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CategoryEditDialog"));
    setWindowTitle(ApplicationTitle());

    auto* label = new QLabel(QStringLiteral("科目登録(全角8文字以内)"), this);
    label->setObjectName(QStringLiteral("Label1"));
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("Edit1"));
    label->setBuddy(m_edit);
    // textChanged also fires for setText, so a name handed in by the caller goes through the same
    // filter as a typed one.
    connect(m_edit, &QLineEdit::textChanged, this, &CategoryEditDialog::onNameEdited);

    QPushButton* run = MakeDialogButton(QStringLiteral("実　行"), QStringLiteral("Button1"), this);
    QPushButton* cancel = MakeDialogButton(QStringLiteral("キャンセル"), QStringLiteral("Button2"), this);
    // Enter in the name field presses this button and so goes through confirm.
    run->setDefault(true);
    connect(run, &QPushButton::clicked, this, &CategoryEditDialog::confirm);
    connect(cancel, &QPushButton::clicked, this, &CategoryEditDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(run);
    buttons->addWidget(cancel);
    auto* top = new QVBoxLayout(this);
    // The dialog's size follows its layout, so it grows when setEditFontSize widens the name
    // field.
    top->setSizeConstraint(QLayout::SetFixedSize);
    top->addWidget(label);
    top->addWidget(m_edit);
    top->addSpacing(8);
    top->addLayout(buttons);
    setEditFontSize(font());
}

void CategoryEditDialog::setText(const QString& text)
{
    m_edit->setText(text);
}

QString CategoryEditDialog::text() const
{
    return m_edit->text();
}

void CategoryEditDialog::setEditFontSize(const QFont& font)
{
    QFont f = m_edit->font();
    CopyFontSize(font, f);
    m_edit->setFont(f);
    // Room for the 8 full-width characters the label promises.
    m_edit->setMinimumWidth(QFontMetrics(f).horizontalAdvance(QString(8, QChar(0x3000))) + 16);
}

void CategoryEditDialog::reject()
{
    // Escape and the window's close button arrive here too. Ending with mrNo gives exec() one
    // answer for refusal instead of QDialog's own Rejected.
    done(mrNo);
}

void CategoryEditDialog::showEvent(QShowEvent* event)
{
    setWindowTitle(ApplicationTitle());
    QDialog::showEvent(event);
    CentreOn(this);
    m_edit->setFocus();
    // With the whole name selected, typing replaces it at once.
    m_edit->selectAll();
}

void CategoryEditDialog::onNameEdited()
{
    const QString text = m_edit->text();
    QString s;
    s.reserve(text.size());
    // A pasted line break would split the master file and renumber every later category.
    for (const QChar c : text)
        if (c.unicode() >= u' ')
            s += c;
    // The limit counts CP932 bytes, not characters: a full-width character takes two bytes and an
    // ASCII character one. Control characters are removed first, so they use up none of it.
    s = CutToCp932Bytes(s, MaxBytes);
    // Text that needs no correction returns here, which leaves the cursor where the user is
    // typing.
    if (s == text)
        return;
    // Without the blocker, setText would emit textChanged and enter this method again.
    const QSignalBlocker block(m_edit);
    m_edit->setText(s);
    m_edit->setCursorPosition(static_cast<int>(s.size()));
}

void CategoryEditDialog::confirm()
{
    const QString text = m_edit->text();
    // An empty notice means the name can be stored. Otherwise the dialog stays open and the
    // selection shows what to correct.
    const QString notice = StorableTextNotice(text);
    if (!notice.isEmpty()) {
        InfoMessage(CheckHeading, notice);
        const qsizetype at = FirstUnencodable(text);
        // No single character is to blame, so the whole name is selected.
        if (at < 0) {
            m_edit->setFocus();
            m_edit->selectAll();
            return;
        }
        m_edit->setFocus();
        // A character outside the basic plane takes two QChars; selecting one would mark half of a
        // surrogate pair.
        m_edit->setSelection(static_cast<int>(at), text[at].isHighSurrogate() ? 2 : 1);
        return;
    }
    done(mrYes);
}

// ---------------------------------------------------------------------------------------------------

CategoryDialog::CategoryDialog(CategoryDialogMode mode, const QString& masterPath, const QString& bookTitle,
                         QWidget* parent)
    : QDialog(parent), m_mode(mode), m_masterPath(masterPath)
{
    setObjectName(QStringLiteral("CategoryDialog"));
    setWindowTitle(ApplicationTitle());
    setFixedSize(DialogWidth, DialogHeight);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    GradientPanel* bar = MakeDialogTitleBar(this, QStringLiteral("titleBar"),
                                       mode == CategoryDialogMode::Master ? QStringLiteral("科目設定")
                                                                          : QStringLiteral("科目検索"),
                                       m_title);

    m_grid = new ColumnGrid(this);
    m_grid->setObjectName(QStringLiteral("StrColGrid2"));
    // One column and one row more than the data: index 0 is the fixed heading in both directions,
    // so data cells count from 1.
    m_grid->SetColCount(1 + CategoryColumns);
    m_grid->SetRowCount(1 + CategoryRows);
    m_grid->SetFixedCols(1);
    m_grid->SetFixedRows(1);
    m_grid->SetColWidths(0, FixedColWidth);
    for (int c = 1; c <= CategoryColumns; ++c)
        m_grid->SetColWidths(c, DataColWidth);
    m_grid->SetColor(Qt::white);
    // No cell shows as chosen until the user picks one.
    m_grid->SetFocusDraw(false);
    // In a scroll area mouse events reach the viewport and key events the grid itself, so both
    // need the filter.
    m_grid->viewport()->installEventFilter(this);
    m_grid->installEventFilter(this);
    // useCell reads the cell from m_clickCol and m_clickRow. The event filter fills them before
    // the grid handles the double-click.
    connect(m_grid, &ColumnGrid::OnDblClick, this, &CategoryDialog::useCell);

    m_update = MakeDialogButton(QStringLiteral("更　新"), QStringLiteral("Button1"), this);
    m_cancel = MakeDialogButton(QStringLiteral("キャンセル"), QStringLiteral("Button2"), this);
    // In Search mode the button is hidden but still exists, because setGridLook asks for its size
    // hint.
    m_update->setVisible(mode == CategoryDialogMode::Master);
    connect(m_update, &QPushButton::clicked, this, &CategoryDialog::saveMaster);
    connect(m_cancel, &QPushButton::clicked, this, &CategoryDialog::reject);

    m_status = new QStatusBar(this);
    m_status->setObjectName(QStringLiteral("StatusBar1"));
    m_status->setSizeGripEnabled(false);
    for (int i = 0; i < 3; ++i) {
        m_panels[i] = new QLabel(m_status);
        m_panels[i]->setObjectName(QStringLiteral("StatusBar1Panel%1").arg(i));
        m_status->addWidget(m_panels[i], i == 2 ? 1 : 0);
    }
    m_panels[0]->setMinimumWidth(40);
    m_panels[1]->setMinimumWidth(100);
    if (mode == CategoryDialogMode::Master) {
        m_panels[0]->setText(QStringLiteral("登録"));
        m_panels[1]->setText(bookTitle);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_update);
    buttons->addWidget(m_cancel);
    m_body = new QVBoxLayout;
    // Narrow sides: the grid with a vertical scroll bar still fits the width.
    m_body->setContentsMargins(4, BodyMargin, 4, BodyMargin);
    m_body->addWidget(m_grid, 0, Qt::AlignHCenter);
    m_body->addStretch(1);
    m_body->addLayout(buttons);
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    top->addWidget(bar);
    top->addLayout(m_body, 1);
    top->addWidget(m_status);
    // Comes last because it measures the status bar, the body layout and both buttons.
    setGridLook(font(), DefaultRowHeight);
}

void CategoryDialog::setGridLook(const QFont& listingFont, int rowHeight)
{
    QFont f = m_grid->font();
    CopyFontSize(listingFont, f);
    m_grid->setFont(f);
    m_editFont = f;
    m_grid->SetDefaultRowHeight(rowHeight);
    // Columns are put back to their standard widths before the sums below read them.
    for (int c = 0; c < m_grid->ColCount(); ++c)
        m_grid->SetColWidths(c, c == 0 ? FixedColWidth : DataColWidth);
    // As large as its cells, each with its grid line; a row height too tall for the dialog scrolls.
    int w = 2 * m_grid->frameWidth(), h = 2 * m_grid->frameWidth();
    for (int c = 0; c < m_grid->ColCount(); ++c)
        w += m_grid->ColWidths(c) + m_grid->GridLineWidth();
    for (int r = 0; r < m_grid->RowCount(); ++r)
        h += m_grid->RowHeights(r) + m_grid->GridLineWidth();
    // The height left for the grid: 512 - 34 - 2 * 10 = 458, less the status bar, one layout gap
    // and the taller of the two buttons.
    const int room = DialogHeight - TitleBarHeight - m_status->sizeHint().height() - 2 * BodyMargin
                     - m_body->spacing() - std::max(m_update->sizeHint().height(), m_cancel->sizeHint().height());
    // Scroll bars shown while the grid is still small would keep its viewport too small for the cells.
    m_grid->SetScrollBars(h > room ? ssVertical : ssNone);
    // The scroll bar takes its width from the viewport; without this addition the last column
    // would be partly covered.
    if (h > room)
        w += m_grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_grid);
    m_grid->setFixedSize(w, std::min(h, room));
}

CategoryCells CategoryDialog::cells() const
{
    // The reverse of the fill in fillOnShow: the headings in row 0 and column 0 are left out.
    CategoryCells out;
    for (int c = 1; c <= CategoryColumns; ++c)
        for (int r = 1; r <= CategoryRows; ++r)
            out[static_cast<size_t>(CellIndex(c, r))] = m_grid->Cells(c, r);
    return out;
}

void CategoryDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    CentreOn(this);
    if (!m_loaded) {
        // Set before the fill, which can open a message box. Later shows skip the read and so keep
        // edits not yet saved.
        m_loaded = true;
        fillOnShow();
    }
}

void CategoryDialog::fillOnShow()
{
    setWindowTitle(ApplicationTitle());
    m_panels[2]->setText(m_masterPath);
    m_panels[2]->setToolTip(m_masterPath);
    try {
        // The read finishes before the first cell is set, so a failure leaves the grid as it was
        // instead of half filled.
        const CategoryCells read = ReadCategoryCells(m_masterPath);
        for (int c = 1; c <= CategoryColumns; ++c)
            for (int r = 1; r <= CategoryRows; ++r)
                m_grid->SetCells(c, r, read[static_cast<size_t>(CellIndex(c, r))]);
    } catch (const AppError& e) {
        ErrorMessage(e.message());
        // An empty grid must not be written over a master that only could not be read.
        m_update->setEnabled(false);
    }
    // Focus starts outside the grid, where Enter or Space would already act on a cell.
    m_cancel->setFocus();
}

bool CategoryDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter or Space on the cell under the cursor does what a double-click on it does.
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            m_clickCol = m_grid->Col();
            m_clickRow = m_grid->Row();
            useCell();
            // Consumed here, so Enter does not travel on to the dialog and press a default button.
            return true;
        }
        // A key shows where the cursor is.
        m_grid->SetFocusDraw(true);
    }
    if (watched == m_grid->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const auto* me = static_cast<QMouseEvent*>(event);
        // A double-click outside the cells stores -1, and useCell then does nothing. The event is
        // still passed on, since the grid must see it to emit OnDblClick.
        if (!m_grid->MouseToCell(me->position().toPoint(), m_clickCol, m_clickRow))
            m_clickCol = m_clickRow = -1;
    }
    return QDialog::eventFilter(watched, event);
}

void CategoryDialog::useCell()
{
    const int col = m_clickCol, row = m_clickRow;
    // The position is used once: it is cleared before a dialog opens, so a later call without a
    // new click or key finds no cell.
    m_clickCol = m_clickRow = -1;
    if (col < 0 || row < 0)
        return;
    // A fixed cell names no category: point at the nearest data cell instead.
    if (row < m_grid->FixedRows() || col < m_grid->FixedCols()) {
        Beep();
        // The heading of column 3 (3, 0) leads to (3, 1), the row label (0, 5) to (1, 5) and the
        // corner (0, 0) to (1, 1).
        const int c = row < m_grid->FixedRows() ? std::max(col, 1) : 1;
        const int r = row < m_grid->FixedRows() ? 1 : row;
        m_grid->SetSelection({c, r, c, r});
        m_grid->setFocus();
        return;
    }
    if (m_mode == CategoryDialogMode::Search) {
        // Kept apart from the key because an empty cell can be chosen too; the text alone would
        // not tell that from no choice.
        m_keyChosen = true;
        m_chosenKey = m_grid->Cells(col, row);
        accept();
        return;
    }
    // The parent centres the dialog and the unique_ptr deletes it on leaving, so closed name
    // dialogs do not pile up under this one.
    const auto edit = std::make_unique<CategoryEditDialog>(this);
    edit->setEditFontSize(m_editFont);
    edit->setText(m_grid->Cells(col, row));
    // Any other result leaves the cell unchanged. Even mrYes changes only the grid, not the file.
    if (edit->exec() == mrYes)
        m_grid->SetCells(col, row, edit->text());
}

void CategoryDialog::saveMaster()
{
    try {
        WriteCategoryCells(m_masterPath, cells());
    } catch (const AppError& e) {
        // The edits stay in the grid: the user may free the file and press again.
        ErrorMessage(e.message());
        return;
    }
    // Reached only after a write that threw no error, so a failed attempt leaves the dialog open
    // and the flag unset.
    m_updated = true;
    TaskMessage(ApplicationTitle(), m_title->text() + QStringLiteral("を更新しました。"), IconInformation, BtnOk,
                QString());
    accept();
}

void CategoryDialog::reject()
{
    // The cancel button, Escape and closing the window end here, while choosing a key or saving
    // goes through accept and leaves the flag alone.
    m_cancelled = true;
    QDialog::reject();
}
