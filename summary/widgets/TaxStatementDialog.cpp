/*
 * Builds the tax statement from the ledger, the mapping, the chosen book and three typed amounts,
 * and shows it in two tables with notes below. The setters and refillBooks only store their
 * values, so the owner calls rebuild() after them; picking a book or changing an amount rebuilds
 * by itself. rebuild() stores the result in m_statement, which feeds the tables and also decides
 * what a double-click opens. A clicked cell is turned into a line name, and openDetail shows that
 * line in a nested modal dialog. Editing the mapping, printing and exporting are handed to the
 * owner through callbacks.
 */
#include "summary/widgets/TaxStatementDialog.h"

#include "common/Messages.h"
#include "components/NumberEdit.h"
#include "summary/widgets/MonthlyPage.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr int MonthRows = 12;
// These rows follow the twelve months at 0 to 11. MonthTotalRow must stay the last, because the
// table is created with MonthTotalRow + 1 = 15 rows.
constexpr int HomeUseRow = 12, OtherIncomeRow = 13, MonthTotalRow = 14;

QString Shown(const CheckedTotal& total)
{
    return FormatYen(total);
}

// The item has no owner until setItem takes it. setItem also deletes the item it replaces, so the
// tables can be filled again on every rebuild.
QTableWidgetItem* Cell(const QString& text, bool amount)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(amount ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    return item;
}

NumberEdit* AmountEdit(const QString& name, QWidget* parent)
{
    auto* edit = new NumberEdit(parent);
    edit->setObjectName(name);
    edit->SetMaxLength(12);
    edit->SetComma(true);
    // The limit is twelve nines, the largest number that fits the twelve digits allowed above.
    edit->SetMax(999999999999);
    edit->SetLimitOptions(loMax);
    edit->SetLimit(true);
    edit->setFixedWidth(130);
    return edit;
}

Currency ValueOf(const NumberEdit* edit)
{
    return Currency::fromYen(edit->AsInt64());
}

QTableWidget* Table(int rows, const QStringList& headers, const QString& name, QWidget* parent)
{
    auto* t = new QTableWidget(rows, static_cast<int>(headers.size()), parent);
    t->setObjectName(name);
    t->setHorizontalHeaderLabels(headers);
    t->verticalHeader()->setVisible(false);
    t->verticalHeader()->setDefaultSectionSize(20);
    // With editing off, a double-click is free to open the drill-down.
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    return t;
}

} // namespace

// Only a reference to the ledger is kept, so it must outlive the dialog. No statement is built
// here: the line table starts with no rows until the first rebuild().
TaxStatementDialog::TaxStatementDialog(const LedgerData& ld, QWidget* parent) : QDialog(parent), m_ld(ld)
{
    setWindowTitle(QStringLiteral("決算書集計"));
    resize(900, 720);
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    m_bookChoice = new QComboBox(this);
    m_bookChoice->setObjectName(QStringLiteral("taxBookChoice"));
    m_bookChoice->setMinimumWidth(180);
    top->addWidget(new QLabel(QStringLiteral("帳簿選択"), this));
    top->addWidget(m_bookChoice);
    top->addSpacing(20);
    auto* title = new QLabel(QStringLiteral("青色申告決算書（一般用）の金額"), this);
    QFont big = title->font();
    big.setPixelSize(18);
    big.setBold(true);
    title->setFont(big);
    top->addWidget(title, 1);
    layout->addLayout(top);

    auto* inputBox = new QGroupBox(QStringLiteral("入力する金額"), this);
    auto* inputRow = new QHBoxLayout(inputBox);
    m_stockStart = AmountEdit(QStringLiteral("stockStart"), inputBox);
    m_stockEnd = AmountEdit(QStringLiteral("stockEnd"), inputBox);
    m_homeUse = AmountEdit(QStringLiteral("homeUse"), inputBox);
    // The captions are the statement's own line names, so a field and its line read the same. All
    // three fields share one handler, which compares the amounts as a set.
    for (const auto& [caption, edit] : {std::pair{TaxLineName::StockStart, m_stockStart},
                                        std::pair{TaxLineName::StockEnd, m_stockEnd},
                                        std::pair{TaxLineName::HomeUse, m_homeUse}}) {
        inputRow->addWidget(new QLabel(caption, inputBox));
        inputRow->addWidget(edit);
        connect(edit, &NumberEdit::OnExit, this, [this] { inputsEdited(); });
    }
    inputRow->addStretch(1);
    layout->addWidget(inputBox);

    auto* tables = new QHBoxLayout;
    auto* page1 = new QGroupBox(QStringLiteral("損益計算書"), this);
    auto* page1Layout = new QVBoxLayout(page1);
    m_lines = Table(0, {QString(), QStringLiteral("科　目"), QStringLiteral("金額（円）")}, QStringLiteral("taxLines"), page1);
    m_lines->setColumnWidth(NumberColumn, 34);
    m_lines->setColumnWidth(NameColumn, 170);
    m_lines->setColumnWidth(AmountColumn, 120);
    page1Layout->addWidget(m_lines);
    tables->addWidget(page1, 1);

    auto* page2 = new QGroupBox(QStringLiteral("月別売上(収入)金額及び仕入金額"), this);
    auto* page2Layout = new QVBoxLayout(page2);
    m_months = Table(MonthTotalRow + 1, {QStringLiteral("月"), TaxLineName::Sales, TaxLineName::Purchases},
                     QStringLiteral("taxMonths"), page2);
    m_months->setColumnWidth(MonthNameColumn, 80);
    m_months->setColumnWidth(SalesColumn, 130);
    m_months->setColumnWidth(PurchasesColumn, 120);
    page2Layout->addWidget(m_months);
    tables->addWidget(page2, 1);
    layout->addLayout(tables, 1);

    m_notes = new QLabel(this);
    m_notes->setObjectName(QStringLiteral("taxNotes"));
    m_notes->setWordWrap(true);
    m_notes->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0);"));
    layout->addWidget(m_notes);

    auto* buttons = new QDialogButtonBox(this);
    auto* mappingButton = buttons->addButton(QStringLiteral("決算書の科目対応"), QDialogButtonBox::ActionRole);
    mappingButton->setObjectName(QStringLiteral("mappingButton"));
    auto* printButton = buttons->addButton(QStringLiteral("印刷"), QDialogButtonBox::ActionRole);
    printButton->setObjectName(QStringLiteral("printButton"));
    auto* csvButton = buttons->addButton(QStringLiteral("CSVファイルへ出力"), QDialogButtonBox::ActionRole);
    csvButton->setObjectName(QStringLiteral("csvButton"));
    auto* closeButton = buttons->addButton(QStringLiteral("閉じる"), QDialogButtonBox::RejectRole);
    // The callbacks are tested at the click, not here, so the owner can set them after
    // construction. A button whose callback is unset does nothing.
    connect(mappingButton, &QPushButton::clicked, this, [this] {
        if (onMappingRequested)
            onMappingRequested();
    });
    connect(printButton, &QPushButton::clicked, this, [this] {
        if (onPrintRequested)
            onPrintRequested();
    });
    connect(csvButton, &QPushButton::clicked, this, [this] {
        if (onCsvRequested)
            onCsvRequested();
    });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);

    // activated fires only for a choice made by the user, so refilling the selector from code does
    // not trigger a rebuild on a half-filled list.
    connect(m_bookChoice, &QComboBox::activated, this, [this] { rebuild(); });
    // The column is ignored here, since the whole row belongs to one line. In the monthly table
    // below the column decides between sales and purchases.
    connect(m_lines, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        const QString line = lineAtRow(row);
        if (line.isEmpty())
            Beep();
        else
            openDetail(line);
    });
    connect(m_months, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        const QString line = lineAtMonthCell(row, column);
        if (line.isEmpty())
            Beep();
        else
            openDetail(line);
    });
}

// m_bookKinds runs parallel to the selector's entries, and options() reads both with one index, so
// the two must be cleared and filled together.
void TaxStatementDialog::refillBooks()
{
    m_bookChoice->clear();
    m_bookKinds.clear();
    for (const SummaryBook& b : SummaryBooks(m_ld)) {
        m_bookChoice->addItem(b.name);
        m_bookKinds << b.kind;
    }
    m_bookChoice->setCurrentIndex(0);
}

void TaxStatementDialog::setMapping(const TaxMapping& mapping)
{
    m_mapping = mapping;
}

void TaxStatementDialog::setInputs(const TaxInputs& in)
{
    // raw() counts in units of 1/Scale yen, so dividing by Scale gives the yen the field shows: a
    // raw value of 500 × Scale appears as 500.
    m_stockStart->SetValue(static_cast<Extended>(in.stockStart.raw()) / Currency::Scale);
    m_stockEnd->SetValue(static_cast<Extended>(in.stockEnd.raw()) / Currency::Scale);
    m_homeUse->SetValue(static_cast<Extended>(in.homeUse.raw()) / Currency::Scale);
    // Read back from the fields rather than copied from the argument, so that a value the fields
    // hold differently is not mistaken for an edit at the next focus-out.
    m_keptInputs = inputs();
}

TaxInputs TaxStatementDialog::inputs() const
{
    return {ValueOf(m_stockStart), ValueOf(m_stockEnd), ValueOf(m_homeUse)};
}

TaxOptions TaxStatementDialog::options() const
{
    TaxOptions o;
    const int i = m_bookChoice->currentIndex();
    // Entry 0 stands for all books and leaves the kind and name at their defaults, as does -1 from
    // an empty selector. Entry 2 takes m_bookKinds[2] and its own text as the name.
    if (i > 0 && i < m_bookKinds.size()) {
        o.kindSel = m_bookKinds[i];
        o.nameSel = m_bookChoice->itemText(i);
    }
    o.inputs = inputs();
    return o;
}

void TaxStatementDialog::rebuild()
{
    // The statement is stored before it is shown, because showStatement asks lineAtRow, which
    // reads m_statement.
    m_statement = BuildTaxStatement(m_ld, m_mapping, options());
    showStatement();
}

// Every focus-out lands here: only a changed figure is kept, so that passing through the fields never
// rewrites the file (a file with one unreadable figure keeps its others until the user types).
void TaxStatementDialog::inputsEdited()
{
    const TaxInputs typed = inputs();
    if (typed == m_keptInputs)
        return;
    // Updated before the callback runs, so that another focus-out during it, for instance when a
    // message box opens, finds nothing changed and does not report the same figures twice.
    m_keptInputs = typed;
    if (onInputsChanged)
        onInputsChanged(typed);
    rebuild();
}

// Needs a built statement with twelve months and with the Sales and Purchases lines, whose amounts
// are read through the pointer line() returns. Table row i shows st.lines[i], the same index
// lineAtRow uses to go back from a click.
void TaxStatementDialog::showStatement()
{
    const TaxStatement& st = m_statement;
    m_lines->setRowCount(static_cast<int>(st.lines.size()));
    for (int row = 0; row < static_cast<int>(st.lines.size()); ++row) {
        const TaxStatementLine& line = st.lines[static_cast<size_t>(row)];
        m_lines->setItem(row, NumberColumn, Cell(CircledNumber(line.number), false));
        m_lines->setItem(row, NameColumn, Cell(line.name, false));
        m_lines->setItem(row, AmountColumn, Cell(Shown(line.amount), true));
        // The computed lines stand out, as the form's boxes of sums do.
        const bool computed = lineAtRow(row).isEmpty();
        // The tint follows the double-click rule exactly: a tinted row is one that beeps instead
        // of opening, and that includes lines whose amount is typed in.
        for (int col = 0; col < 3; ++col)
            m_lines->item(row, col)->setBackground(computed ? QColor(232, 232, 244) : QColor(Qt::white));
    }
    // The rows follow the order of the ledger's year, not January to December. If
    // calendarMonths[0] is 4, row 0 reads 4月 and takes its amounts from index 0 of both month
    // arrays.
    for (int k = 0; k < MonthRows; ++k) {
        m_months->setItem(k, MonthNameColumn, Cell(QStringLiteral("%1月").arg(st.calendarMonths[static_cast<size_t>(k)]), false));
        m_months->setItem(k, SalesColumn, Cell(Shown(st.monthSales[static_cast<size_t>(k)]), true));
        m_months->setItem(k, PurchasesColumn, Cell(Shown(st.monthPurchases[static_cast<size_t>(k)]), true));
    }
    // Home use and other income belong to the sales side, so their purchases cells stay blank.
    m_months->setItem(HomeUseRow, MonthNameColumn, Cell(TaxLineName::HomeUse, false));
    m_months->setItem(HomeUseRow, SalesColumn, Cell(Shown(st.homeUse), true));
    m_months->setItem(HomeUseRow, PurchasesColumn, Cell(QString(), true));
    m_months->setItem(OtherIncomeRow, MonthNameColumn, Cell(TaxLineName::OtherIncome, false));
    m_months->setItem(OtherIncomeRow, SalesColumn, Cell(Shown(st.otherIncome), true));
    m_months->setItem(OtherIncomeRow, PurchasesColumn, Cell(QString(), true));
    // Only the label comes from ExpenseTotal. The amounts are those of the Sales and Purchases
    // lines in the other table, not a sum of the cells above.
    m_months->setItem(MonthTotalRow, MonthNameColumn, Cell(TaxLineName::ExpenseTotal, false));
    m_months->setItem(MonthTotalRow, SalesColumn, Cell(Shown(st.line(TaxLineName::Sales)->amount), true));
    m_months->setItem(MonthTotalRow, PurchasesColumn, Cell(Shown(st.line(TaxLineName::Purchases)->amount), true));

    // Each warning gets its own line, while all unmapped categories share one final line, each
    // with its net total taken on its own side.
    QStringList notes;
    for (const TaxWarning& w : st.warnings)
        notes << w.text();
    QStringList unmapped;
    for (const TaxCategory* c : st.unmapped())
        unmapped << QStringLiteral("%1 %2").arg(c->name, FormatYen(c->netTotal(c->side())));
    if (!unmapped.isEmpty())
        notes << QStringLiteral("決算書の行が決まっていない科目（集計していません）: ") + unmapped.join(QStringLiteral("、"));
    m_notes->setText(notes.join(u'\n'));
    // A hidden label takes no space in the layout, so the tables get the room when there is
    // nothing to report.
    m_notes->setVisible(!notes.isEmpty());
}

QString TaxStatementDialog::lineAtRow(int row) const
{
    // The range check also covers a call before the first rebuild, when the statement has no lines
    // yet.
    if (row < 0 || row >= static_cast<int>(m_statement.lines.size()))
        return {};
    const TaxStatementLine& line = m_statement.lines[static_cast<size_t>(row)];
    // Only roles whose amount is gathered from categories give a name. Any other role falls to the
    // default and cannot be opened.
    switch (line.role) {
    case TaxLineRole::Sales:
    case TaxLineRole::Purchases:
    case TaxLineRole::Expense:
        return line.name;
    default:
        return {};
    }
}

// The month name column counts as sales: row 3 gives Purchases in column 2 and Sales in columns 0
// and 1. Row 13 gives OtherIncome except in its blank purchases cell, which passes both tests and
// returns empty, as does row 12 for home use.
QString TaxStatementDialog::lineAtMonthCell(int row, int column) const
{
    if (row == OtherIncomeRow && column != PurchasesColumn)
        return TaxLineName::OtherIncome;
    if (row < MonthRows || row == MonthTotalRow)
        return column == PurchasesColumn ? TaxLineName::Purchases : TaxLineName::Sales;
    return {};
}

void TaxStatementDialog::openDetail(const QString& line)
{
    // The dialog lives on the stack and owns the page and buttons, so all of them are destroyed
    // when this method returns.
    QDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("決算書集計 - %1").arg(line));
    dialog.resize(1100, 520);
    auto* layout = new QVBoxLayout(&dialog);
    auto* page = new MonthlyPage(&dialog);
    page->fillBookChoice(m_ld);
    // The index carries over because both selectors list the books in the same order. The selector
    // is then disabled, since the figures come from a statement already built for this one book.
    page->bookChoice()->setCurrentIndex(std::max(0, m_bookChoice->currentIndex()));
    page->bookChoice()->setEnabled(false);
    // The line's categories first; a double-click on one shows its descriptions as the monthly summary does.
    page->setRebuild([this, page, line] {
        // Level 0 reuses m_statement, so its categories agree with the figure that was clicked.
        // The level below is summarised afresh from the ledger, with the book and category in the
        // page's options. The line name is captured by value.
        page->showTable(page->summaryLevel() == 0 ? TaxLineDetail(m_statement, line, m_ld.startMonth)
                                                  : BuildMonthlySummary(m_ld, page->options()));
    });
    page->refresh();
    layout->addWidget(page, 1);
    auto* buttons = new QDialogButtonBox(&dialog);
    auto* back = buttons->addButton(QStringLiteral("Back"), QDialogButtonBox::ActionRole);
    back->setObjectName(QStringLiteral("back"));
    auto* close = buttons->addButton(QStringLiteral("閉じる"), QDialogButtonBox::RejectRole);
    // False because this dialog has no print page to leave, so Back only has to step up a level.
    connect(back, &QPushButton::clicked, page, [page] { page->back(false); });
    connect(close, &QPushButton::clicked, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    m_detailPage = page;
    // exec() returns only when the dialog closes, so m_detailPage is valid just during this call.
    // It is cleared afterwards, before the page is destroyed, so that it never dangles.
    dialog.exec();
    m_detailPage = nullptr;
}
