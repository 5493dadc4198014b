/*
 * Lets the user list, choose, add, change and delete the books of one kind. The list dialog owns a
 * single details dialog, fills it before each use and acts only when it closes with mrYes. Edits
 * go to the shared ledger first, then the grid is rebuilt from it, and then the owner is told
 * through the callbacks. The kind has to be set before the list is shown, because showing it reads
 * the books of that kind. The chosen row is kept in step across the grid, a hidden list box and
 * m_choice.
 */
#include "views/widgets/BookDialogs.h"

#include "common/Cp932.h"
#include "common/Messages.h"
#include "components/GradientPanel.h"
#include "components/NumberEdit.h"
#include "ledger/Books.h"
#include "ledger/Entries.h"
#include "views/widgets/BookGrids.h"
#include "views/widgets/DialogTitle.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr int NameMaxChars = 16;
// Both limits apply. Ten full-width characters take 20 bytes in code page 932, so a name of 12
// passes the character limit and is then cut to 10, while 16 half-width characters fit in both.
constexpr int NameMaxBytes = 20;


void ShowRefusal(BookEdit result)
{
    // Done is passed over silently, so a caller may hand in any result.
    if (result != BookEdit::Done)
        InfoMessage(QStringLiteral("確認してください。"), BookEditRefusal(result));
}

} // namespace

// ---------------------------------------------------------------------------------------------------

BookDetailsDialog::BookDetailsDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("BookDetailsDialog"));
    setWindowTitle(ApplicationTitle());

    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("noteName"));
    m_name->setMaxLength(NameMaxChars);
    m_name->setMinimumWidth(170);
    connect(m_name, &QLineEdit::textChanged, this, &BookDetailsDialog::bookNameChange);

    m_balance = new NumberEdit(this);
    m_balance->setObjectName(QStringLiteral("zandaka"));
    m_balance->SetMaxLength(9);
    m_balance->SetMax(999999999);
    // Only the upper bound: an overdrawn account may be carried into the year.
    m_balance->SetLimitOptions(loMax);
    m_balance->SetLimit(true);
    m_balance->SetFigure(0);
    m_balance->setFixedWidth(120);

    auto* nameLabel = new QLabel(QStringLiteral("帳簿名称"), this);
    auto* hint = new QLabel(QStringLiteral("(全角10文字以内)"), this);
    auto* balanceLabel = new QLabel(QStringLiteral("残　高"), this);
    nameLabel->setBuddy(m_name);
    balanceLabel->setBuddy(m_balance);

    QPushButton* run = MakeDialogButton(QStringLiteral("実　行"), QStringLiteral("Button1"), this);
    QPushButton* cancel = MakeDialogButton(QStringLiteral("キャンセル"), QStringLiteral("Button2"), this);
    run->setDefault(true);
    // Closes with mrYes rather than Accepted, because the list dialog compares the result of
    // exec() with mrYes.
    connect(run, &QPushButton::clicked, this, [this] { done(mrYes); });
    connect(cancel, &QPushButton::clicked, this, &BookDetailsDialog::reject);

    auto* grid = new QGridLayout;
    grid->addWidget(nameLabel, 0, 0);
    grid->addWidget(m_name, 0, 1);
    grid->addWidget(hint, 0, 2);
    grid->addWidget(balanceLabel, 1, 0);
    grid->addWidget(m_balance, 1, 1, Qt::AlignLeft);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(run);
    buttons->addWidget(cancel);
    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addSpacing(8);
    top->addLayout(buttons);
    setFixedSize(sizeHint());
}

void BookDetailsDialog::setValues(const QString& name, Currency balance)
{
    // Setting the text runs bookNameChange when it differs from the text already there, so a name
    // handed in is held to the same limits as a typed one.
    m_name->setText(name);
    // The division drops any fraction of a yen; m_given keeps the full amount.
    m_balance->SetAsInt64(balance.raw() / Currency::Scale);
    m_given = balance;
    // Read back from the edit instead of computed, so that it is the figure the edit reports for
    // this balance even if that differs from the one set. balance() compares against it to tell
    // whether the user changed anything.
    m_shownYen = m_balance->AsInt64();
}

QString BookDetailsDialog::name() const
{
    return m_name->text();
}

Currency BookDetailsDialog::balance() const
{
    const qint64 yen = m_balance->AsInt64();
    // A carried-over balance beyond what the edit can show must survive a change of the name alone.
    return yen == m_shownYen ? m_given : Currency::fromYen(yen);
}

void BookDetailsDialog::reject()
{
    // Cancel and the Escape key both end up here, so either closes the dialog with mrNo.
    done(mrNo);
}

void BookDetailsDialog::showEvent(QShowEvent* event)
{
    setWindowTitle(ApplicationTitle());
    QDialog::showEvent(event);
    m_name->setFocus();
}

void BookDetailsDialog::bookNameChange()
{
    const QString text = m_name->text();
    QString s = text;
    // A character the year file cannot hold is refused where it is typed.
    bool refused = false;
    // The search starts again from the beginning after each removal, until no unencodable
    // character is left, so pasted text with several of them is handled in one pass.
    for (qsizetype i = FirstUnencodable(s); i >= 0; i = FirstUnencodable(s)) {
        // A character outside the basic plane takes two QChars; removing just the first would
        // leave half a pair behind.
        s.remove(i, s[i].isHighSurrogate() && i + 1 < s.size() ? 2 : 1);
        refused = true;
    }
    // Cut after the removals, so that characters which are dropped anyway do not use up any of the
    // 20 bytes.
    s = CutToCp932Bytes(s, NameMaxBytes);
    if (s == text)
        return;
    // Without the block, setText would emit textChanged and enter this slot again.
    const QSignalBlocker block(m_name);
    m_name->setText(s);
    m_name->setCursorPosition(static_cast<int>(s.size()));
    // The beep is for a refused character; a name that was merely too long is shortened without a
    // sound.
    if (refused)
        Beep();
}

// ---------------------------------------------------------------------------------------------------

BookListDialog::BookListDialog(LedgerData& ld, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_ld(ld)
{
    setObjectName(QStringLiteral("BookListDialog"));
    setWindowTitle(ApplicationTitle());
    setFixedSize(371, 442);

    GradientPanel* bar = MakeDialogTitleBar(this, QStringLiteral("titleBar"), QString(), m_title);

    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("NOTESGRID"));
    PrepareBookGrid(m_grid, 212, 103, QStringLiteral("帳簿名"), QStringLiteral("前年度残"));
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid, &QTableWidget::cellClicked, this, [this](int row, int) { setChoice(row); });
    // Arrow keys move the highlight without a click; the choice must follow what is highlighted.
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int row, int) {
        // setChoice moves the current cell itself, which brings the signal back here. It sets
        // m_choice first, so the returning signal finds an equal row and stops.
        if (row >= 0 && row != m_choice)
            setChoice(row);
    });
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        // The choice is set before accept(), so the dialog closes with the row that was
        // double-clicked.
        setChoice(row);
        accept();
    });

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("ListBox1"));
    m_list->hide();

    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("PopupMenu1"));
    m_menu->addAction(QStringLiteral("新規追加"), this, &BookListDialog::addBook);
    m_menu->addAction(QStringLiteral("名称・残高変更"), this, &BookListDialog::changeBook);
    m_menu->addAction(QStringLiteral("削　除"), this, &BookListDialog::deleteBook);
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { m_menu->popup(m_grid->viewport()->mapToGlobal(pos)); });

    QPushButton* add = MakeDialogButton(QStringLiteral("新規追加"), QStringLiteral("Button3"), this);
    QPushButton* choose = MakeDialogButton(QStringLiteral("選　択"), QStringLiteral("Button1"), this);
    QPushButton* cancel = MakeDialogButton(QStringLiteral("キャンセル"), QStringLiteral("Button2"), this);
    connect(add, &QPushButton::clicked, this, &BookListDialog::addBook);
    connect(choose, &QPushButton::clicked, this, &BookListDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &BookListDialog::reject);

    m_status = new QStatusBar(this);
    m_status->setObjectName(QStringLiteral("StatusBar1"));
    m_status->setSizeGripEnabled(false);
    m_kindPanel = new QLabel(m_status);
    m_kindPanel->setObjectName(QStringLiteral("StatusBar1Panel0"));
    m_kindPanel->setMinimumWidth(60);
    m_status->addWidget(m_kindPanel);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addStretch();
    buttons->addWidget(choose);
    buttons->addWidget(cancel);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 8, 8, 4);
    body->addWidget(m_grid, 1);
    body->addLayout(buttons);
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    top->addWidget(bar);
    top->addLayout(body, 1);
    top->addWidget(m_status);

    // One details dialog serves both adding and changing, so setValues has to replace its contents
    // before each exec().
    m_data = new BookDetailsDialog(this);
}

void BookListDialog::setKind(const QString& kind, const QString& title)
{
    // The label is also where the kind is kept: kind() reads it back for every query and edit, so
    // its text must be the exact kind and carry no decoration.
    m_kindPanel->setText(kind);
    m_title->setText(title);
}

QString BookListDialog::kind() const
{
    return m_kindPanel->text();
}

void BookListDialog::relist()
{
    const std::vector<BookEntry> books = BooksOfKind(m_ld, kind());
    m_grid->clearContents();
    m_grid->setRowCount(static_cast<int>(books.size()));
    m_list->clear();
    for (int r = 0; r < static_cast<int>(books.size()); ++r) {
        // Grid rows follow the order of BooksOfKind, which lets changeBook and deleteBook use a
        // grid row as an index into a freshly read list.
        const BookEntry& b = books[static_cast<size_t>(r)];
        // The record keeps the program's symbol; the cell draws it as the yen sign.
        m_grid->setItem(r, 0, new QTableWidgetItem(b.name + u';' + FormatCurrencySymbol(b.opening) + u';'));
        m_grid->setItem(r, 1, new QTableWidgetItem(b.name));
        m_grid->setItem(r, 2, new QTableWidgetItem(FormatCurrencySymbol(b.opening, ShownCurrencySymbol)));
        m_list->addItem(b.name);
    }
    // Every rebuild puts the choice on the first book, or on -1 when there is none; a caller that
    // wants another row must set it afterwards.
    setChoice(books.empty() ? -1 : 0);
}

void BookListDialog::setChoice(int choice)
{
    // Assigned before the grid is touched, because the current-cell handler compares against it.
    m_choice = choice;
    m_list->setCurrentRow(choice);
    // With -1 or a row past the end, the grid's highlight is left alone. Column 1 is used because
    // column 0 holds the hidden-style record text, not the name.
    if (choice >= 0 && choice < m_grid->rowCount())
        m_grid->setCurrentCell(choice, 1);
}

void BookListDialog::reject()
{
    // The highlight alone must not count as a choice after a cancel, so the choice is cleared
    // before the dialog closes.
    m_choice = -1;
    m_list->setCurrentRow(-1);
    QDialog::reject();
}

void BookListDialog::showEvent(QShowEvent* event)
{
    setWindowTitle(ApplicationTitle());
    // Read anew at each showing, so changes to the ledger or the kind since the last time are
    // seen.
    relist();
    const QRect area = parentWidget() ? parentWidget()->window()->geometry()
                     : screen()      ? screen()->availableGeometry()
                                     : QRect();
    // Centres the dialog on the parent's window, or on the screen without a parent: an area
    // centred at (500, 400) puts this 371 x 442 dialog at (315, 180). With neither, its position
    // is left as it is.
    if (area.isValid())
        move(area.center() - rect().center());
    QDialog::showEvent(event);
}

void BookListDialog::booksChanged()
{
    if (onBooksChanged)
        onBooksChanged();
}

void BookListDialog::addBook()
{
    m_data->setValues(QString(), Currency());
    if (m_data->exec() != mrYes)
        return;
    const BookEdit result = AddBook(m_ld, kind(), m_data->name(), m_data->balance());
    // A refused book leaves grid and owner untouched, as there is nothing new to show.
    if (result != BookEdit::Done) {
        ShowRefusal(result);
        return;
    }
    relist();
    booksChanged();
}

void BookListDialog::changeBook()
{
    const int row = m_grid->currentRow();
    const std::vector<BookEntry> books = BooksOfKind(m_ld, kind());
    // The row is -1 when no cell is current, and the list is empty when the kind has no books;
    // both end here without a message.
    if (row < 0 || row >= static_cast<int>(books.size()))
        return;
    setChoice(row);
    // A copy, since the old name is still needed for the comparison after the ledger has changed.
    const BookEntry old = books[static_cast<size_t>(row)];
    m_data->setValues(old.name, old.opening);
    if (m_data->exec() != mrYes)
        return;
    BookEdit result = BookEdit::Done;
    // The change can fail in two ways: a notice when a balance would leave its range, or a
    // BookEdit refusal through `result`. The lambda must work on the ledger it is handed, not on
    // m_ld directly.
    const std::optional<Notice> outOfRange = ChangeWithinRange(
        m_ld, [&](LedgerData& ld) { result = ChangeBook(ld, kind(), row, m_data->name(), m_data->balance()); });
    if (outOfRange) {
        InfoMessage(outOfRange->heading, outOfRange->text);
        return;
    }
    if (result != BookEdit::Done) {
        ShowRefusal(result);
        return;
    }
    // Read back from the ledger, so that the owner is told the name as stored, which need not be
    // the text as typed.
    const QString newName = BooksOfKind(m_ld, kind())[static_cast<size_t>(row)].name;
    relist();
    // relist() has just moved the choice to the first row; this puts it back on the changed book.
    setChoice(row);
    // The rename is reported before the general change, so an owner that follows the book by name
    // can update it before it rebuilds anything.
    if (newName != old.name && onBookRenamed)
        onBookRenamed(kind(), old.name, newName);
    booksChanged();
}

void BookListDialog::deleteBook()
{
    const int row = m_grid->currentRow();
    const std::vector<BookEntry> books = BooksOfKind(m_ld, kind());
    if (row < 0 || row >= static_cast<int>(books.size()))
        return;
    setChoice(row);
    const QString name = books[static_cast<size_t>(row)].name;
    const QString title = ApplicationTitle();
    // Any answer but yes, including closing the message, leaves the ledger as it is.
    if (TaskMessage(title, title, IconQuestion, BtnYes | BtnNo, name + QStringLiteral("を削除していいですか？")) != mrYes)
        return;
    const QString k = kind();
    // A transfer gone from the other books may take one of them out of range: tried on a copy first,
    // since the window relists between the two steps.
    LedgerData trial = m_ld;
    DeleteBookLines(trial, k, name);
    if (const std::optional<Notice> outOfRange = BalanceRangeRefusal(trial)) {
        InfoMessage(outOfRange->heading, outOfRange->text);
        return;
    }
    // The same removal as on the trial copy, now on the real ledger, once the balances are known
    // to stay in range.
    DeleteBookLines(m_ld, k, name);
    if (onBookLinesDeleted)
        onBookLinesDeleted(k, name);
    // The entry lines go first and the book's own line last, so the book is still listed while the
    // owner reacts to the callback above.
    DeleteBookLine(m_ld, k, row);
    relist();
    booksChanged();
}
