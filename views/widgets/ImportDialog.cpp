/*
 * Turns a bank statement file into a preview of ledger entries and hands the finished plan to the
 * owner for storing. setStatement parses the bytes into m_table, applyProfile finds which column
 * plays which role, and replan reads the rows and plans them against the chosen book and the
 * import rules. A change of book, column, rule or category ends in replan, which replaces the
 * model's plan and sets the messages and buttons. m_filling is raised while combo boxes are filled
 * by code, so that their signals do not start a replan halfway. Nothing here changes the ledger:
 * it is held as const and the store button calls onStoreRequested.
 */
#include "views/widgets/ImportDialog.h"

#include "common/Errors.h"
#include "common/Messages.h"
#include "components/WindowPlacement.h"
#include "ledger/Books.h"

#include <QColor>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The order in which the column boxes are laid out. The boxes are stored in m_columns by the
// role's own value, so changing the order here moves them on screen without mixing them up.
constexpr ColumnRole Roles[] = {ColumnRole::Date, ColumnRole::Text, ColumnRole::Out,
                                ColumnRole::In, ColumnRole::Amount, ColumnRole::Balance};

// A zero amount gives an empty cell, so a row shows a figure on the side where money moved and not
// a 0 on the other.
QString YenOrEmpty(Currency amount)
{
    return amount == Currency() ? QString() : FormatYen(amount);
}

} // namespace

namespace {

// The category cell: the category master to pick from, or a category typed.
class CategoryChoice : public QStyledItemDelegate {
public:
    CategoryChoice(const QStringList& categories, QObject* parent) : QStyledItemDelegate(parent), m_categories(categories) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* box = new QComboBox(parent);
        box->setEditable(true);
        // A typed category is used for the cell but not added to the drop-down list.
        box->setInsertPolicy(QComboBox::NoInsert);
        box->addItems(m_categories);
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        // The box is editable, so setCurrentText writes the cell's text even when the list does
        // not contain it.
        static_cast<QComboBox*>(editor)->setCurrentText(index.data(Qt::EditRole).toString());
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        // Goes through ImportPreviewModel::setData, which trims the text, refuses an empty one and
        // starts the replan.
        model->setData(index, static_cast<QComboBox*>(editor)->currentText(), Qt::EditRole);
    }

private:
    const QStringList& m_categories; // the dialog's, which outlives its view
};

} // namespace

void ImportPreviewModel::setPlan(ImportPlan plan)
{
    // The reset invalidates all indexes and clears the selection, which is why replan notes the
    // selected row before calling this.
    beginResetModel();
    m_plan = std::move(plan);
    endResetModel();
}

int ImportPreviewModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_plan.rows.size());
}

int ImportPreviewModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ImportPreviewModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const PlannedRow& r = m_plan.rows[static_cast<size_t>(index.row())];
    // At most one row is marked as the mismatch, the one the plan names.
    const bool mismatchRow = m_plan.mismatch && m_plan.mismatch->row == index.row();
    // Display and edit share one text, so the category editor opens with what the cell shows.
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        switch (index.column()) {
        case Date: return DateToShort(r.source.date);
        case Description: return r.description;
        case Income: return YenOrEmpty(r.income);
        case Expense: return YenOrEmpty(r.expense);
        case Category: return r.category;
        // A balance is optional and is tested for presence, not for zero: a balance of 0 is shown,
        // while a missing one leaves the cell empty. Income and expense treat zero as empty
        // instead.
        case StatementBalance: return r.source.balance ? FormatYen(*r.source.balance) : QString();
        case BookBalance: return r.bookBalance ? FormatYen(*r.bookBalance) : QString();
        // The mismatch text takes the place of the row's own mark.
        case Mark: return mismatchRow ? QStringLiteral("残高不一致") : RowMarkText(r.mark);
        }
    }
    if (role == Qt::TextAlignmentRole && (index.column() == Income || index.column() == Expense
                                          || index.column() == StatementBalance || index.column() == BookBalance))
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    // Rows that will not be stored are grey, whatever the reason in their mark.
    if (role == Qt::ForegroundRole && r.mark != RowMark::Store)
        return QColor(Qt::gray);
    if (role == Qt::BackgroundRole && mismatchRow)
        return QColor(255, 220, 220);
    // Where the planned description differs from the statement's text, hovering shows the
    // statement's own wording.
    if (role == Qt::ToolTipRole && index.column() == Description && r.description != r.source.text)
        return r.source.text;
    return {};
}

QVariant ImportPreviewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    // The captions are indexed by section and must stay in the order of the model's Column enum.
    static const char* const Captions[] = {"日付", "摘要", "収入", "支出", "科目", "明細の残高", "帳簿の残高", "状態"};
    return section >= 0 && section < ColumnCount ? QString::fromUtf8(Captions[section]) : QVariant();
}

Qt::ItemFlags ImportPreviewModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() == Category)
        f |= Qt::ItemIsEditable;
    return f;
}

bool ImportPreviewModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.column() != Category || role != Qt::EditRole || index.row() >= rowCount())
        return false;
    // Takes a copy of its own, because the callback below leads to setPlan, which replaces every
    // row of the plan.
    const QString category = value.toString().trimmed();
    // A blank entry is refused and the row keeps the category it had.
    if (category.isEmpty())
        return false;
    m_plan.rows[static_cast<size_t>(index.row())].category = category;
    emit dataChanged(index, index);
    // The callback comes last: the dialog replans within it and resets the model, after which
    // index no longer refers to anything valid.
    if (onCategoryPicked)
        onCategoryPicked(index.row(), category);
    return true;
}

ImportDialog::ImportDialog(const LedgerData& ld, const QString& workFolder, QWidget* parent)
    : QDialog(parent), m_ld(ld), m_workFolder(workFolder)
{
    setWindowTitle(QStringLiteral("明細の取込"));
    resize(980, 520);
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    m_file = new QLabel(this);
    top->addWidget(m_file, 1);
    top->addWidget(new QLabel(QStringLiteral("取込先の帳簿:"), this));
    m_book = new QComboBox(this);
    top->addWidget(m_book);
    top->addWidget(new QLabel(QStringLiteral("列の設定:"), this));
    m_profile = new QComboBox(this);
    top->addWidget(m_profile);
    layout->addLayout(top);

    auto* columns = new QHBoxLayout;
    // One box per role. The handler captures the role and looks its box up in m_columns, so all
    // the boxes can share the same code.
    for (const ColumnRole role : Roles) {
        columns->addWidget(new QLabel(ColumnRoleName(role), this));
        auto* box = new QComboBox(this);
        m_columns[static_cast<size_t>(role)] = box;
        columns->addWidget(box, 1);
        connect(box, &QComboBox::currentIndexChanged, this, [this, role](int) {
            if (m_filling)
                return;
            m_map[role] = m_columns[static_cast<size_t>(role)]->currentData().toInt();
            // Other columns make other rows: a category picked for a row must not land on another.
            m_picked.clear();
            replan();
        });
    }
    m_saveProfile = new QPushButton(QStringLiteral("列の設定を保存"), this);
    columns->addWidget(m_saveProfile);
    layout->addLayout(columns);

    m_sample = new QTableWidget(this);
    m_sample->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_sample->setSelectionMode(QAbstractItemView::NoSelection);
    m_sample->verticalHeader()->setDefaultSectionSize(20);
    // 6 * 20 + 28 is 148 pixels. fillSample shows at most five records of 20 pixels each, 100 in
    // all, so 48 remain for the header and a scroll bar.
    m_sample->setMaximumHeight(6 * 20 + 28);
    m_sample->hide();
    layout->addWidget(m_sample);

    m_model = new ImportPreviewModel(this);
    // Picks are kept by row number, apart from the plan, because each replan builds the plan anew.
    // A pick in row 4 of an empty list grows it to five entries and fills the last.
    m_model->onCategoryPicked = [this](int row, const QString& category) {
        if (static_cast<size_t>(row) >= m_picked.size())
            m_picked.resize(static_cast<size_t>(row) + 1);
        m_picked[static_cast<size_t>(row)] = category;
        replan(Replan::CategoryPicked);
    };
    m_view = new QTableView(this);
    m_view->setModel(m_model);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed);
    m_view->horizontalHeader()->setSectionResizeMode(ImportPreviewModel::Description, QHeaderView::Stretch);
    m_view->verticalHeader()->setDefaultSectionSize(22);
    // The delegate keeps a reference to m_categories, so a list given later through setCategories
    // reaches the next editor that is opened.
    m_view->setItemDelegateForColumn(ImportPreviewModel::Category, new CategoryChoice(m_categories, m_view));
    layout->addWidget(m_view, 1);

    m_problem = new QLabel(this);
    m_problem->setStyleSheet(QStringLiteral("color: #c00000;"));
    m_problem->setWordWrap(true);
    layout->addWidget(m_problem);

    auto* bottom = new QHBoxLayout;
    m_summary = new QLabel(this);
    bottom->addWidget(m_summary, 1);
    m_rule = new QPushButton(QStringLiteral("ルールに登録"), this);
    m_rule->setToolTip(QStringLiteral("選んだ行の摘要と科目を取込ルールに加えます"));
    bottom->addWidget(m_rule);
    m_rulesButton = new QPushButton(QStringLiteral("取込ルール…"), this);
    bottom->addWidget(m_rulesButton);
    m_store = new QPushButton(QStringLiteral("取込"), this);
    bottom->addWidget(m_store);
    auto* close = new QPushButton(QStringLiteral("閉じる"), this);
    bottom->addWidget(close);
    layout->addLayout(bottom);

    connect(m_book, &QComboBox::currentIndexChanged, this, [this](int) {
        if (!m_filling)
            replan();
    });
    connect(m_profile, &QComboBox::currentIndexChanged, this, [this](int) {
        if (!m_filling)
            applyProfile();
    });
    connect(m_saveProfile, &QPushButton::clicked, this, [this] { saveProfile(); });
    connect(m_rule, &QPushButton::clicked, this, [this] { addRuleForSelectedRow(); });
    connect(m_rulesButton, &QPushButton::clicked, this, [this] { editRules(); });
    // Hands over the plan on display, with the picked categories in it. Storing, and closing the
    // dialog afterwards, are left to the owner.
    connect(m_store, &QPushButton::clicked, this, [this] {
        if (onStoreRequested)
            onStoreRequested(plan());
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    // If reading throws, m_rules is not assigned and stays empty; the user is told and the dialog
    // still opens.
    try {
        m_rules = ReadImportRules(ImportRulesPath(m_workFolder));
    } catch (const AppError& e) {
        InfoMessage(QStringLiteral("取込ルール"), e.message());
    }
    // Both run under m_filling, so no plan is made here. The first one comes with setStatement, or
    // with a later choice in one of the boxes.
    fillBooks();
    fillProfiles();
}

void ImportDialog::fillBooks()
{
    // Adding the first item makes it current and emits the change signal. Without the flag that
    // would replan before the list is complete.
    m_filling = true;
    m_book->clear();
    // Each item carries its kind and name as data. replan reads them back in that order, so every
    // item must have both.
    m_book->addItem(m_ld.bookTitle, QStringList{BookKind::Main, m_ld.bookTitle});
    for (const QString& kind : {BookKind::Petty, BookKind::Bank})
        for (const BookEntry& b : BooksOfKind(m_ld, kind))
            m_book->addItem(BookChoice{kind, b.name}.shown(), QStringList{kind, b.name});
    m_filling = false;
}

void ImportDialog::selectBook(const QString& kind, const QString& name)
{
    // Searches by kind and name together, so a petty cash book and a bank book of the same name
    // are told apart. A book not in the list leaves the choice as it was.
    const int i = m_book->findData(QStringList{kind, name});
    if (i >= 0)
        m_book->setCurrentIndex(i);
}

void ImportDialog::fillProfiles()
{
    m_filling = true;
    m_profile->clear();
    // The built-in profile is item 0; applyProfile and saveProfile take any index above 0 for a
    // saved one.
    m_profile->addItem(BuiltInColumns().name);
    m_profile->addItems(ProfileNames(m_workFolder));
    m_filling = false;
}

void ImportDialog::setStatement(const QByteArray& bytes, const QString& fileName)
{
    m_file->setText(QStringLiteral("明細: %1").arg(fileName));
    // Picks belong to row numbers of the previous file and would land on unrelated rows of this
    // one.
    m_picked.clear();
    StatementProblem problem;
    m_readable = ReadStatementCsv(bytes, m_table, problem);
    if (!m_readable) {
        // Emptying the table and the map makes the column boxes and the preview empty too, instead
        // of leaving those of the file before.
        m_table = {};
        m_map = {};
        m_problem->setText(problem.message());
    }
    applyProfile();
}

void ImportDialog::applyProfile()
{
    // Without a readable table there are no columns to look for. The boxes and the preview are
    // still refreshed, so that they show nothing.
    if (!m_readable) {
        fillColumnBoxes();
        replan();
        return;
    }
    // Starts from the built-in columns. When ReadProfile throws, the assignment does not happen
    // and the built-in ones are used after the message.
    ColumnProfile profile = BuiltInColumns();
    if (m_profile->currentIndex() > 0) {
        try {
            profile = ReadProfile(m_workFolder, m_profile->currentText());
        } catch (const AppError& e) {
            InfoMessage(QStringLiteral("列の設定"), e.message());
        }
    }
    // If the profile fits nothing, an empty map is used, and the user can still choose the columns
    // by hand in the boxes.
    m_map = FindColumns(m_table, profile).value_or(ColumnMap{});
    m_picked.clear();
    fillColumnBoxes();
    replan();
}

void ImportDialog::fillColumnBoxes()
{
    // The choices name each column by its header cell, or by its first cells when there is no header.
    int count = 0;
    // Records may differ in length, so the widest one decides: lengths 1, 5 and 4 give five
    // choices.
    for (const CsvRecord& r : m_table.records)
        count = std::max(count, static_cast<int>(r.cells.size()));
    const CsvRecord* header = m_map.header >= 0 ? &m_table.records[static_cast<size_t>(m_map.header)] : nullptr;
    m_filling = true;
    for (const ColumnRole role : Roles) {
        QComboBox* box = m_columns[static_cast<size_t>(role)];
        box->clear();
        // The data -1 stands for no column. replan tests the date column for a negative value in
        // the same way.
        box->addItem(QStringLiteral("なし"), -1);
        // The choices stop at 100 columns, which keeps a malformed, very wide record from flooding
        // every box.
        for (int c = 0; c < count && c < 100; ++c) {
            const QString name = header ? header->cell(c) : QString();
            // The label counts from 1 while the data holds the index from 0: the first column
            // under a header cell "日付" reads "1列目 日付" and carries 0.
            box->addItem(name.isEmpty() ? QStringLiteral("%1列目").arg(c + 1) : QStringLiteral("%1列目 %2").arg(c + 1).arg(name), c);
        }
        // findData gives -1 for a column that is not among the choices, and max turns this into
        // item 0, "なし".
        box->setCurrentIndex(std::max(0, box->findData(m_map[role])));
    }
    m_filling = false;
    // With a header the column names suffice, so 0 is passed and the sample is hidden; otherwise
    // it shows the same columns as the boxes, 100 at most.
    fillSample(header ? 0 : std::min(count, 100));
}

void ImportDialog::fillSample(int columnCount)
{
    // Without a header a column is only a number: its first cells show what it holds.
    m_sample->setVisible(columnCount > 0);
    if (columnCount == 0)
        return;
    constexpr int SampleRecords = 5;
    const int rows = std::min<int>(SampleRecords, static_cast<int>(m_table.records.size()));
    m_sample->clear();
    m_sample->setColumnCount(columnCount);
    m_sample->setRowCount(rows);
    QStringList captions;
    for (int c = 0; c < columnCount; ++c)
        captions << QStringLiteral("%1列目").arg(c + 1);
    m_sample->setHorizontalHeaderLabels(captions);
    QStringList lines;
    for (int r = 0; r < rows; ++r) {
        const CsvRecord& record = m_table.records[static_cast<size_t>(r)];
        // The row caption uses the line recorded with the record, not the row's position in the
        // sample.
        lines << QStringLiteral("%1行目").arg(record.line);
        // columnCount comes from the widest record, so cell() is also asked for columns a shorter
        // record does not have.
        for (int c = 0; c < columnCount; ++c)
            m_sample->setItem(r, c, new QTableWidgetItem(record.cell(c)));
    }
    m_sample->setVerticalHeaderLabels(lines);
    m_sample->resizeColumnsToContents();
}

void ImportDialog::replan(Replan why)
{
    // An unreadable file keeps the reason setStatement showed.
    if (m_readable)
        m_problem->clear();
    // The plan stays empty unless every step below succeeds, so a failure clears the preview
    // rather than leaving old rows on display.
    ImportPlan plan;
    bool ok = m_readable;
    std::vector<StatementRow> rows;
    if (ok) {
        StatementProblem problem;
        ok = ReadStatementRows(m_table, m_map, rows, problem);
        if (!ok)
            m_problem->setText(m_map[ColumnRole::Date] < 0
                                   ? QStringLiteral("日付の列が見つかりません。日付・摘要・出金・入金 (または金額)・残高の列を選んでください。")
                                   : problem.message());
    }
    if (ok) {
        const QStringList book = m_book->currentData().toStringList();
        ImportOptions options;
        options.bookKind = book.value(0);
        // value() gives an empty string instead of failing when the box has no current item.
        options.bookName = book.value(1);
        options.pickedCategory = m_picked;
        plan = PlanImport(m_ld, rows, m_rules, options);
        // A picked category moves no balance: the book that agrees stays the one found (a plan per book).
        if (!plan.mismatch)
            m_agreeingBook.reset();
        else if (why != Replan::CategoryPicked)
            m_agreeingBook = BookWhoseBalancesAgree(m_ld, rows, m_rules, options);
        // A refusal comes before a mismatch, as the label holds one message. The line breaks of
        // the mismatch text become spaces so that it runs on in the label.
        if (plan.refusal)
            m_problem->setText(plan.refusal->message());
        else if (plan.mismatch)
            m_problem->setText(MismatchDetail(plan, m_agreeingBook).replace(u'\n', QStringLiteral("  ")));
    }
    // A category typed into a row replans every row: the row stays selected.
    const QModelIndexList selected = m_view->selectionModel() ? m_view->selectionModel()->selectedRows() : QModelIndexList();
    const int selectedRow = selected.isEmpty() ? -1 : selected.first().row();
    // The plan is moved into the model and must not be read after this; the lines below use the
    // model's copy.
    m_model->setPlan(std::move(plan));
    if (selectedRow >= 0 && selectedRow < m_model->rowCount())
        m_view->selectRow(selectedRow);
    const ImportPlan& shown = m_model->plan();
    m_summary->setText(ok ? shown.summary() : QString());
    // Storing needs a plan without refusal and at least one row to store. A mismatch alone does
    // not disable the button, and a plan whose rows are all marked otherwise does.
    m_store->setEnabled(ok && !shown.refusal && shown.count(RowMark::Store) > 0);
    m_rule->setEnabled(ok && !shown.rows.empty());
    // Depends on the columns and not on ok: a usable column setting can be saved even when the
    // rows could not be read or planned.
    m_saveProfile->setEnabled(m_readable && m_map.usable());
}

void ImportDialog::addRuleForSelectedRow()
{
    const QModelIndexList selected = m_view->selectionModel() ? m_view->selectionModel()->selectedRows() : QModelIndexList();
    if (selected.isEmpty()) {
        InfoMessage(QStringLiteral("確認してください。"), QStringLiteral("ルールにする行を選んでください。"));
        return;
    }
    const PlannedRow& row = plan().rows[static_cast<size_t>(selected.first().row())];
    // Proposes the statement's own text as the pattern, not the planned description, which a rule
    // may already have changed.
    ImportRule proposed{row.source.text, row.category, QString()};
    // When a rule already decided this row, its description is carried into the proposal. row.rule
    // indexes m_rules, and it stays valid because keepRules replans after each change.
    if (row.rule >= 0)
        proposed.description = m_rules[static_cast<size_t>(row.rule)].description;
    ImportRuleDialog dialog(proposed, m_categories, this);
    if (!runRuleDialog(dialog))
        return;
    // Works on a copy, so m_rules stays unchanged if keepRules cannot write the file.
    std::vector<ImportRule> rules = m_rules;
    PutImportRule(rules, dialog.rule());
    keepRules(std::move(rules));
}

void ImportDialog::editRules()
{
    ImportRulesDialog dialog(m_rules, m_categories, this);
    if (runRulesDialog(dialog))
        keepRules(dialog.rules());
}

void ImportDialog::keepRules(std::vector<ImportRule> rules)
{
    // The file is written before m_rules is replaced. When writing fails, the dialog goes on with
    // the rules it had and the preview stays as it is.
    try {
        WriteImportRules(ImportRulesPath(m_workFolder), rules);
    } catch (const AppError& e) {
        InfoMessage(QStringLiteral("取込ルール"), e.message());
        return;
    }
    m_rules = std::move(rules);
    replan();
}

void ImportDialog::saveProfile()
{
    // The name of a saved profile is proposed for saving again; with the built-in one chosen the
    // field starts empty.
    QString name = m_profile->currentIndex() > 0 ? m_profile->currentText() : QString();
    if (!InputBox(QStringLiteral("列の設定を保存"), QStringLiteral("列の設定の名前"), name))
        return;
    name = name.trimmed();
    if (!IsValidProfileName(name)) {
        InfoMessage(QStringLiteral("確認してください。"),
                    QStringLiteral("列の設定の名前に使えない文字があります: %1").arg(name));
        return;
    }
    try {
        WriteProfile(m_workFolder, ProfileOfMap(name, m_map));
    } catch (const AppError& e) {
        InfoMessage(QStringLiteral("列の設定"), e.message());
        return;
    }
    // The list is read again to include the new name, which puts the box back on item 0. The name
    // is then selected under m_filling, because applyProfile would otherwise search for the
    // columns again and drop the picked categories.
    fillProfiles();
    m_filling = true;
    m_profile->setCurrentText(name);
    m_filling = false;
}

void ImportDialog::showEvent(QShowEvent* event)
{
    PlaceOverParent(this);
    QDialog::showEvent(event);
}

QString ImportDialog::mismatchDetail() const
{
    return MismatchDetail(plan(), m_agreeingBook);
}

void ImportDialog::setCategories(const QStringList& categories)
{
    // Editors opened from now on offer the new list; one already open keeps the items it was
    // filled with.
    m_categories = categories;
}
