/*
 * Two modal dialogs for import rules: one asks for a single rule, the other edits the whole
 * ordered list. The list dialog works on its own copy in m_rules; its table only mirrors that
 * copy, so each change goes to m_rules first and fill() then redraws the rows and sets the
 * selection. Editing a row opens the single-rule dialog through runRuleDialog and merges the
 * answer with ReplaceImportRule. The caller reads rule() or rules() after the dialog was accepted.
 */
#include "views/widgets/ImportRuleDialogs.h"

#include "common/Messages.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

ImportRuleDialog::ImportRuleDialog(const ImportRule& proposed, const QStringList& categories, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("取込ルールに登録"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_contains = new QLineEdit(proposed.contains, this);
    m_contains->setMinimumWidth(360);
    form->addRow(QStringLiteral("摘要に含まれる文字:"), m_contains);
    m_category = new QComboBox(this);
    m_category->setEditable(true);
    m_category->setInsertPolicy(QComboBox::NoInsert);
    m_category->addItems(categories);
    // Adding items to an empty combo box makes the first one current, so the text is set after
    // addItems. A proposal with DefaultImportCategory opens with an empty box instead.
    m_category->setCurrentText(proposed.category == DefaultImportCategory ? QString() : proposed.category);
    form->addRow(QStringLiteral("科目:"), m_category);
    m_description = new QLineEdit(proposed.description, this);
    m_description->setPlaceholderText(QStringLiteral("空欄なら明細の摘要のまま"));
    form->addRow(QStringLiteral("登録する摘要:"), m_description);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    layout->addWidget(buttons);
    // Checks the same trimmed values that rule() later gives the caller. accept() is reached only
    // when ImportRuleRefusal returns an empty text.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        const QString refusal = ImportRuleRefusal(rule());
        if (!refusal.isEmpty()) {
            InfoMessage(QStringLiteral("確認してください。"), refusal);
            return;
        }
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Built afresh from the fields on each call, so it is also valid after exec() returned, as long as
// the dialog object lives.
ImportRule ImportRuleDialog::rule() const
{
    return {m_contains->text().trimmed(), m_category->currentText().trimmed(), m_description->text().trimmed()};
}

ImportRulesDialog::ImportRulesDialog(std::vector<ImportRule> rules, const QStringList& categories, QWidget* parent)
    : QDialog(parent), m_rules(std::move(rules)), m_categories(categories)
{
    setWindowTitle(QStringLiteral("取込ルール"));
    resize(640, 420);
    auto* layout = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    m_table = new QTableWidget(0, 3, this);
    m_table->setHorizontalHeaderLabels({QStringLiteral("摘要に含まれる文字"), QStringLiteral("科目"), QStringLiteral("登録する摘要")});
    m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    // Text typed straight into a cell would never reach m_rules; changes go through
    // editSelected().
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    body->addWidget(m_table, 1);
    auto* side = new QVBoxLayout;
    m_edit = new QPushButton(QStringLiteral("修正"), this);
    m_up = new QPushButton(QStringLiteral("上へ"), this);
    m_down = new QPushButton(QStringLiteral("下へ"), this);
    m_delete = new QPushButton(QStringLiteral("削除"), this);
    for (QPushButton* b : {m_edit, m_up, m_down, m_delete})
        side->addWidget(b);
    side->addStretch(1);
    body->addLayout(side);
    layout->addLayout(body, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("保存"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_edit, &QPushButton::clicked, this, [this] { editSelected(); });
    connect(m_table, &QTableWidget::cellDoubleClicked, this, [this] { editSelected(); });
    connect(m_up, &QPushButton::clicked, this, [this] { moveSelected(-1); });
    connect(m_down, &QPushButton::clicked, this, [this] { moveSelected(1); });
    connect(m_delete, &QPushButton::clicked, this, [this] { deleteSelected(); });
    fill(m_rules.empty() ? -1 : 0);
}

// Rebuilds the rows from m_rules. The table owns its items, and setItem deletes the one it
// replaces. A select outside the rows, such as -1 for an empty list, selects nothing here.
void ImportRulesDialog::fill(int select)
{
    m_table->setRowCount(static_cast<int>(m_rules.size()));
    for (int r = 0; r < static_cast<int>(m_rules.size()); ++r) {
        const ImportRule& rule = m_rules[static_cast<size_t>(r)];
        const QString cells[] = {rule.contains, rule.category, rule.description};
        for (int c = 0; c < 3; ++c)
            m_table->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    if (select >= 0 && select < m_table->rowCount())
        m_table->selectRow(select);
    // The buttons depend only on whether there are rules; moving past either end is left to
    // moveSelected() to ignore.
    for (QPushButton* b : {m_edit, m_up, m_down, m_delete})
        b->setEnabled(!m_rules.empty());
}

int ImportRulesDialog::selected() const
{
    const QModelIndexList rows = m_table->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void ImportRulesDialog::editSelected()
{
    const int row = selected();
    if (row < 0)
        return;
    ImportRuleDialog dialog(m_rules[static_cast<size_t>(row)], m_categories, this);
    dialog.setWindowTitle(QStringLiteral("取込ルールの修正"));
    if (!runRuleDialog(dialog))
        return;
    // The row to select is the one ReplaceImportRule returns, not necessarily the row that was
    // edited.
    fill(ReplaceImportRule(m_rules, row, dialog.rule()));
}

void ImportRulesDialog::moveSelected(int by)
{
    const int row = selected();
    const int to = row + by;
    // row needs its own test: with nothing selected, row is -1 and moving down gives to = 0, which
    // looks valid.
    if (row < 0 || to < 0 || to >= static_cast<int>(m_rules.size()))
        return;
    std::swap(m_rules[static_cast<size_t>(row)], m_rules[static_cast<size_t>(to)]);
    fill(to);
}

void ImportRulesDialog::deleteSelected()
{
    const int row = selected();
    if (row < 0)
        return;
    m_rules.erase(m_rules.begin() + row);
    // Keeps the selection at the same place, or on the new last row. Deleting row 2 of three
    // selects min(2, 1) = 1; deleting the only rule gives -1.
    fill(std::min(row, static_cast<int>(m_rules.size()) - 1));
}
