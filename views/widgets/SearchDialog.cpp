/*
 * Gathers search conditions from a form, turns them into one criteria record and shows the
 * matching ledger entries in a table that ends with a totals row. search() reads and checks the
 * fields, and stores the criteria only when all of them pass; searchAgain() reruns the stored
 * criteria without looking at the fields, which is how the table catches up after a double-clicked
 * row was edited. Both hand their result to showResult(), which keeps the model, the count label
 * and the print and CSV buttons in step. The ledger is held by reference, so it must outlive the
 * dialog.
 */
#include "views/widgets/SearchDialog.h"

#include "common/Dates.h"
#include "common/Formats.h"
#include "common/Messages.h"
#include "ledger/Books.h"
#include "ledger/Entries.h"
#include "views/widgets/DialogTitle.h"

#include <QButtonGroup>
#include <QCalendarWidget>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace {

// A zero amount gives a blank cell, so a found row shows a figure only on the side that has one.
// The totals row calls FormatYen directly and therefore shows its zeros.
QString AmountCell(Currency amount)
{
    return amount == Currency() ? QString() : FormatYen(amount);
}


// A typed date: empty is no bound. False, with the message shown, for anything unreadable.
bool ReadDateField(const QLineEdit* edit, const QString& fieldName, QDate& out)
{
    const QString text = edit->text().trimmed();
    // A null date is the "no bound" value, so it is set before the early return for an empty
    // field.
    out = QDate();
    if (text.isEmpty() || TryParseShortDate(text, out))
        return true;
    InfoMessage(CheckHeading, QStringLiteral("%1は yyyy/mm/dd の形で入力してください: %2").arg(fieldName, text));
    return false;
}

// The text goes to ParseAmountBound untrimmed, and that function alone decides what counts as a
// bound. As with the dates, false means the user has already been told, so the caller adds no
// message of its own.
bool ReadAmountField(const QLineEdit* edit, const QString& fieldName, std::optional<Currency>& out)
{
    if (ParseAmountBound(edit->text(), out))
        return true;
    InfoMessage(CheckHeading, QStringLiteral("%1は 0 以上の金額を入力してください: %2").arg(fieldName, edit->text()));
    return false;
}

} // namespace

// ---------------------------------------------------------------------------------------------------

void SearchResultModel::setResult(SearchResult result)
{
    // The reset pair makes attached views drop their old row count and their selection, which is
    // why editRow() has to select a row again afterwards.
    beginResetModel();
    m_result = std::move(result);
    endResetModel();
}

// With 3 found rows, rows 0 to 2 give an entry, while row 3 (the totals) and -1 (an invalid index)
// give nullptr. The pointer leads into m_result, so the next setResult() makes it dangle.
const SearchRow* SearchResultModel::rowAt(int row) const
{
    return row >= 0 && row < static_cast<int>(m_result.rows.size()) ? &m_result.rows[static_cast<size_t>(row)] : nullptr;
}

int SearchResultModel::rowCount(const QModelIndex& parent) const
{
    // The extra row is the totals row, so the count is 1 even when nothing was found. A valid
    // parent has no children, because the table is flat.
    return parent.isValid() ? 0 : static_cast<int>(m_result.rows.size()) + 1;
}

int SearchResultModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant SearchResultModel::data(const QModelIndex& index, int role) const
{
    const int column = index.column();
    // Answered before the row is looked up, so the totals line up under the amounts above them.
    if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(column == Income || column == Expense ? Qt::AlignRight | Qt::AlignVCenter
                                                                         : Qt::AlignLeft | Qt::AlignVCenter);
    }
    const SearchRow* row = rowAt(index.row());
    // No found row behind the index means the totals row: bold, with text only in the description
    // and the two amount columns, and no tooltip.
    if (!row) {
        if (role == Qt::FontRole) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        if (role != Qt::DisplayRole)
            return {};
        switch (column) {
        case Description: return QStringLiteral("【合  計】");
        case Income: return FormatYen(m_result.income);
        case Expense: return FormatYen(m_result.expense);
        default: return {};
        }
    }
    // The tooltip repeats the cell's text, so a description the view has cut short with an
    // ellipsis can still be read in full.
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    switch (column) {
    case Date: return SearchRowDate(*row);
    // The main book goes by its name alone; the name of any other book follows its kind and a
    // space, so two books of different kinds with the same name stay apart.
    case Book: return row->bookKind == BookKind::Main ? row->bookName : row->bookKind + u' ' + row->bookName;
    case Category: return row->category;
    case Description: return row->description;
    case Income: return AmountCell(row->income);
    case Expense: return AmountCell(row->expense);
    default: return {};
    }
}

QVariant SearchResultModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // Indexed by section, so the titles must keep the order and the number of the Column enum.
    static const char16_t* const Titles[] = {u"日付", u"帳簿", u"科目", u"摘要", u"収入", u"支出"};
    return section >= 0 && section < ColumnCount ? QString::fromUtf16(Titles[section]) : QVariant();
}

// ---------------------------------------------------------------------------------------------------

SearchDialog::SearchDialog(LedgerData& ld, QWidget* parent)
    : QDialog(parent), m_ld(ld), m_model(new SearchResultModel(this))
{
    setObjectName(QStringLiteral("SearchDialog"));
    setWindowTitle(QStringLiteral("詳細検索"));
    resize(900, 600);

    auto* conditions = new QGroupBox(QStringLiteral("検索条件"), this);
    auto* grid = new QGridLayout(conditions);

    grid->addWidget(new QLabel(QStringLiteral("日付"), conditions), 0, 0);
    auto* dates = new QHBoxLayout;
    // dateField() also sets m_from through its reference parameter, so it must run before the
    // field is connected further down.
    dates->addWidget(dateField(m_from, QStringLiteral("from")));
    dates->addWidget(new QLabel(QStringLiteral("～"), conditions));
    dates->addWidget(dateField(m_to, QStringLiteral("to")));
    dates->addStretch();
    grid->addLayout(dates, 0, 1);

    grid->addWidget(new QLabel(QStringLiteral("金額"), conditions), 1, 0);
    auto* amounts = new QHBoxLayout;
    m_least = new QLineEdit(conditions);
    m_least->setObjectName(QStringLiteral("least"));
    m_most = new QLineEdit(conditions);
    m_most->setObjectName(QStringLiteral("most"));
    for (QLineEdit* e : {m_least, m_most}) {
        e->setAlignment(Qt::AlignRight);
        e->setFixedWidth(130);
    }
    m_least->setPlaceholderText(QStringLiteral("下限"));
    m_most->setPlaceholderText(QStringLiteral("上限"));
    amounts->addWidget(m_least);
    amounts->addWidget(new QLabel(QStringLiteral("～"), conditions));
    amounts->addWidget(m_most);
    amounts->addSpacing(24);
    m_income = new QRadioButton(QStringLiteral("収入"), conditions);
    m_expense = new QRadioButton(QStringLiteral("支出"), conditions);
    m_both = new QRadioButton(QStringLiteral("両方"), conditions);
    // Starts with neither side excluded; clearFields() goes back to the same state.
    m_both->setChecked(true);
    auto* sides = new QButtonGroup(this);
    for (QRadioButton* b : {m_income, m_expense, m_both}) {
        sides->addButton(b);
        amounts->addWidget(b);
    }
    amounts->addStretch();
    grid->addLayout(amounts, 1, 1);

    grid->addWidget(new QLabel(QStringLiteral("文字"), conditions), 2, 0);
    auto* texts = new QHBoxLayout;
    m_text = new QLineEdit(conditions);
    m_text->setObjectName(QStringLiteral("text"));
    m_text->setPlaceholderText(QStringLiteral("科目か摘要に含む文字 (全角半角・大小文字を区別しません)"));
    texts->addWidget(m_text, 1);
    texts->addWidget(new QLabel(QStringLiteral("科目"), conditions));
    m_category = new QComboBox(conditions);
    m_category->setObjectName(QStringLiteral("category"));
    // Editable, because search() takes the text of the box and not its index: a category missing
    // from the list can be typed.
    m_category->setEditable(true);
    m_category->setMinimumWidth(170);
    texts->addWidget(m_category);
    grid->addLayout(texts, 2, 1);

    grid->addWidget(new QLabel(QStringLiteral("帳簿"), conditions), 3, 0);
    auto* books = new QHBoxLayout;
    m_book = new QComboBox(conditions);
    m_book->setObjectName(QStringLiteral("book"));
    m_book->setMinimumWidth(220);
    books->addWidget(m_book);
    books->addStretch();
    QPushButton* run = MakeDialogButton(QStringLiteral("検　索"), QStringLiteral("run"), conditions);
    run->setDefault(true);
    QPushButton* clear = MakeDialogButton(QStringLiteral("クリア"), QStringLiteral("clear"), conditions);
    books->addWidget(run);
    books->addWidget(clear);
    grid->addLayout(books, 3, 1);
    grid->setColumnStretch(1, 1);

    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("result"));
    // The model is attached before the header is set up, since the header has a section to stretch
    // or size only once the model has reported its columns.
    m_view->setModel(m_model);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setWordWrap(false);
    m_view->setTextElideMode(Qt::ElideRight);
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    QHeaderView* header = m_view->horizontalHeader();
    // The description takes whatever width the fixed columns leave over.
    header->setSectionResizeMode(SearchResultModel::Description, QHeaderView::Stretch);
    m_view->setColumnWidth(SearchResultModel::Date, 100);
    m_view->setColumnWidth(SearchResultModel::Book, 150);
    m_view->setColumnWidth(SearchResultModel::Category, 130);
    m_view->setColumnWidth(SearchResultModel::Income, 110);
    m_view->setColumnWidth(SearchResultModel::Expense, 110);

    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("count"));
    m_print = MakeDialogButton(QStringLiteral("印　刷"), QStringLiteral("print"), this);
    m_csv = MakeDialogButton(QStringLiteral("CSV出力"), QStringLiteral("csv"), this);
    QPushButton* close = MakeDialogButton(QStringLiteral("閉じる"), QStringLiteral("close"), this);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_count, 1);
    bottom->addWidget(m_print);
    bottom->addWidget(m_csv);
    bottom->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(conditions);
    layout->addWidget(m_view, 1);
    layout->addLayout(bottom);

    connect(run, &QPushButton::clicked, this, [this] { search(); });
    connect(clear, &QPushButton::clicked, this, &SearchDialog::clearFields);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    for (QLineEdit* e : {m_from, m_to, m_least, m_most, m_text})
        connect(e, &QLineEdit::returnPressed, this, [this] { search(); });
    connect(m_view, &QTableView::doubleClicked, this, &SearchDialog::editRow);
    // The callback is tested at the click and not here, because the owner can assign it only after
    // construction. Calling an empty std::function would throw.
    connect(m_print, &QPushButton::clicked, this, [this] {
        if (onPrintRequested)
            onPrintRequested();
    });
    connect(m_csv, &QPushButton::clicked, this, [this] {
        if (onCsvRequested)
            onCsvRequested();
    });
    // These two come last because they use the book box, the model, the label and the buttons made
    // above. The empty result sets the opening state: a count of 0, with printing and CSV
    // disabled.
    refillBooks();
    showResult({});
}

// Builds a date field with a drop-down calendar. The returned box goes into the layout, while the
// line edit itself is handed back through `edit`.
QWidget* SearchDialog::dateField(QLineEdit*& edit, const QString& name)
{
    auto* box = new QWidget(this);
    box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    edit = new QLineEdit(box);
    edit->setObjectName(name);
    edit->setPlaceholderText(QStringLiteral("yyyy/mm/dd"));
    edit->setFixedWidth(110);
    auto* pick = new QToolButton(box);
    pick->setObjectName(name + QStringLiteral("Calendar"));
    pick->setText(QStringLiteral("▼"));
    pick->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(pick);
    auto* calendar = new QCalendarWidget(menu);
    // Month and day names in Japanese, the week from Sunday, as the window's own calendar shows them.
    calendar->setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
    calendar->setFirstDayOfWeek(Qt::Sunday);
    // A menu holds actions, not widgets, so the calendar is wrapped in one; the action takes
    // ownership of it.
    auto* holder = new QWidgetAction(menu);
    holder->setDefaultWidget(calendar);
    menu->addAction(holder);
    pick->setMenu(menu);
    QLineEdit* target = edit;
    // The calendar opens on the typed date, or on the year's first day.
    connect(menu, &QMenu::aboutToShow, this, [this, target, calendar] {
        QDate shown;
        // An empty or unreadable field falls back to the start of the first period. A startMonth
        // of 4 reads periodStart[4]; one outside 1 to 12, such as 0, reads periodStart[1] and so
        // stays off a bad index.
        if (!TryParseShortDate(target->text().trimmed(), shown))
            shown = m_ld.periodStart[static_cast<size_t>(m_ld.startMonth >= 1 && m_ld.startMonth <= 12 ? m_ld.startMonth : 1)];
        if (shown.isValid())
            calendar->setSelectedDate(shown);
    });
    // A click only fills in the field and does not search. The menu is closed by hand, because a
    // click inside the embedded calendar triggers no menu action.
    connect(calendar, &QCalendarWidget::clicked, this, [target, menu](const QDate& date) {
        target->setText(DateToShort(date));
        menu->close();
    });
    row->addWidget(edit);
    row->addWidget(pick);
    return box;
}

void SearchDialog::setCategories(const QStringList& categories)
{
    // clear() also empties the edit text, so what the user typed is saved here and put back at the
    // end, whether or not the new list contains it.
    const QString typed = m_category->currentText();
    m_category->clear();
    // The blank first entry lets the user go back to no category.
    m_category->addItem(QString());
    for (const QString& c : categories)
        if (!c.trimmed().isEmpty() && m_category->findText(c) < 0)
            m_category->addItem(c);
    m_category->setCurrentText(typed);
}

void SearchDialog::refillBooks()
{
    // The choice is remembered by its kind and name and not by its index, which shifts when books
    // are added or removed.
    const QStringList chosen = m_book->currentData().toStringList();
    m_book->clear();
    // The data of an entry is either an empty list, for all books, or exactly {kind, name};
    // search() tells them apart by the size.
    m_book->addItem(BookKind::All, QStringList());
    m_book->addItem(m_ld.bookTitle, QStringList{BookKind::Main, m_ld.bookTitle});
    for (const QString& kind : {BookKind::Petty, BookKind::Bank})
        for (const BookEntry& b : BooksOfKind(m_ld, kind))
            m_book->addItem(kind + u' ' + b.name, QStringList{kind, b.name});
    // A book that is gone or renamed is not found, and the choice falls back to all books. The
    // first call finds entry 0, because an empty box yields an empty list.
    const int again = m_book->findData(chosen);
    m_book->setCurrentIndex(again >= 0 ? again : 0);
}

bool SearchDialog::search()
{
    // Filled as a local and copied to m_criteria only after every check, so that after a failed
    // search the stored criteria still belong to the rows on show.
    SearchCriteria c;
    // The chain stops at the first unreadable field, so the user gets one message at a time.
    if (!ReadDateField(m_from, QStringLiteral("開始日"), c.from) || !ReadDateField(m_to, QStringLiteral("終了日"), c.to)
        || !ReadAmountField(m_least, QStringLiteral("金額の下限"), c.least)
        || !ReadAmountField(m_most, QStringLiteral("金額の上限"), c.most))
        return false;
    c.text = m_text->text().trimmed();
    c.category = m_category->currentText().trimmed();
    const QStringList book = m_book->currentData().toStringList();
    // For all books the list is empty, and the kind and name keep their defaults.
    if (book.size() == 2) {
        c.bookKind = book[0];
        c.bookName = book[1];
    }
    c.side = m_income->isChecked() ? SearchSide::Income : m_expense->isChecked() ? SearchSide::Expense : SearchSide::Both;
    // Each field was readable by itself; this checks the criteria as a whole, and a non-empty text
    // is the reason for refusing them.
    if (const QString problem = SearchCriteriaProblem(c); !problem.isEmpty()) {
        InfoMessage(CheckHeading, problem);
        return false;
    }
    m_criteria = c;
    showResult(SearchEntries(m_ld, m_criteria));
    return true;
}

// Ignores fields changed since the last successful search. Before the first one, it runs with
// default-constructed criteria.
void SearchDialog::searchAgain()
{
    showResult(SearchEntries(m_ld, m_criteria));
}

// Resets the fields only: the rows on show and the stored criteria stay until the next search.
void SearchDialog::clearFields()
{
    for (QLineEdit* e : {m_from, m_to, m_least, m_most, m_text})
        e->clear();
    m_category->setCurrentText(QString());
    m_book->setCurrentIndex(0);
    m_both->setChecked(true);
}

void SearchDialog::showResult(SearchResult result)
{
    // Counted before the move, after which `result` can no longer be relied on. The totals row is
    // not included, so an empty result disables both buttons although the table still has a row.
    const size_t found = result.rows.size();
    m_model->setResult(std::move(result));
    m_count->setText(QStringLiteral("%1 件").arg(found));
    m_print->setEnabled(found > 0);
    m_csv->setEnabled(found > 0);
}

void SearchDialog::editRow(const QModelIndex& index)
{
    const SearchRow* row = m_model->rowAt(index.row());
    // A double click on the totals row has no entry to edit.
    if (!row || !onEditRequested)
        return;
    const SearchRow chosen = *row; // the callback's changes may replace the result
    onEditRequested(chosen);
    // Runs as soon as the callback returns, so the callback must have finished its changes to the
    // ledger by then.
    searchAgain();
    // The new result may be shorter, so the row is capped at the last one. If the fifth of 5
    // entries (index 4) no longer matches, 4 entries and the totals make 5 rows, and min(4, 4)
    // selects the totals row.
    m_view->selectRow(std::min(index.row(), m_model->rowCount() - 1));
}
