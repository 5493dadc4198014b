/*
 * Lets the user send each category to a line of the income statement and name the free expense
 * lines, with a warning beside rows that are unmapped or sit on the wrong side. The mapping last
 * loaded stays untouched in m_base while the widgets hold the edits, and mapping() merges the two.
 * Loading categories or a mapping refills the rows from m_base, so it discards choices not yet
 * saved. Row i of the table stands for m_categories[i] throughout, and the refresh methods rely on
 * that.
 */
#include "summary/widgets/TaxMappingDialog.h"

#include "common/Messages.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

TaxMappingDialog::TaxMappingDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("決算書の科目対応"));
    resize(620, 640);
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(QStringLiteral("科目ごとに、青色申告決算書（一般用）の損益計算書のどの行に集計するかを選びます。"
                                            "\n振替（帳簿間の転記）は集計しません。「対象外」の科目も集計しません。"),
                             this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    auto* freeBox = new QGroupBox(QStringLiteral("追加の経費の行（%1行まで）").arg(MaxFreeLines), this);
    auto* freeGrid = new QGridLayout(freeBox);
    // Three label and edit pairs fit on a grid row: slot i = 4 goes to row 1, with its label in
    // column 2 and its edit in column 3.
    for (int i = 0; i < MaxFreeLines; ++i) {
        auto* edit = new QLineEdit(freeBox);
        edit->setObjectName(QStringLiteral("freeLine%1").arg(i + 1));
        edit->setMaxLength(16);
        m_freeLines[static_cast<size_t>(i)] = edit;
        freeGrid->addWidget(new QLabel(QString::number(i + 1), freeBox), i / 3, (i % 3) * 2);
        freeGrid->addWidget(edit, i / 3, (i % 3) * 2 + 1);
        // Waiting for the end of the edit matters: refreshing on each keystroke would compare the
        // rows with half-typed names and drop them to the unmapped choice.
        connect(edit, &QLineEdit::editingFinished, this, [this] { refreshTargets(); });
    }
    layout->addWidget(freeBox);

    m_table = new QTableWidget(0, ColumnCount, this);
    m_table->setObjectName(QStringLiteral("taxMappingTable"));
    m_table->setHorizontalHeaderLabels({QStringLiteral("科目"), QStringLiteral("決算書の行"), QStringLiteral("注意")});
    m_table->verticalHeader()->setVisible(false);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setColumnWidth(CategoryColumn, 140);
    m_table->setColumnWidth(LineColumn, 170);
    m_table->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_table, 1);

    auto* buttons = new QDialogButtonBox(this);
    auto* defaults = buttons->addButton(QStringLiteral("初期設定に戻す"), QDialogButtonBox::ResetRole);
    defaults->setObjectName(QStringLiteral("defaultsButton"));
    auto* save = buttons->addButton(QStringLiteral("更　新"), QDialogButtonBox::AcceptRole);
    save->setObjectName(QStringLiteral("saveButton"));
    auto* cancel = buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    connect(defaults, &QPushButton::clicked, this, [this] { restoreDefaults(); });
    connect(save, &QPushButton::clicked, this, [this] { acceptIfValid(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// Blank names are dropped and a repeated name keeps its first place, so A, blank, A, B becomes A,
// B. One row per name lets warningOf find its row by name and gives mapping() a single entry to
// write for each.
void TaxMappingDialog::setCategories(const QStringList& categories, const QHash<QString, TaxSide>& sides)
{
    m_categories.clear();
    for (const QString& c : categories)
        if (!c.trimmed().isEmpty() && !m_categories.contains(c))
            m_categories << c;
    m_sides = sides;
    fillRows();
}

void TaxMappingDialog::setMapping(const TaxMapping& mapping)
{
    m_base = mapping;
    // Slots beyond the mapping's free lines are emptied. setText does not emit editingFinished, so
    // the new names reach the choices only through fillRows below.
    for (int i = 0; i < MaxFreeLines; ++i)
        m_freeLines[static_cast<size_t>(i)]->setText(i < mapping.freeLines.size() ? mapping.freeLines[i] : QString());
    fillRows();
}

// Gives null for a row that has no combo box yet, which is how fillRows tells new rows from kept
// ones.
QComboBox* TaxMappingDialog::lineChoice(int row) const
{
    return qobject_cast<QComboBox*>(m_table->cellWidget(row, LineColumn));
}

void TaxMappingDialog::fillRows()
{
    m_table->setRowCount(static_cast<int>(m_categories.size()));
    for (int row = 0; row < m_categories.size(); ++row) {
        m_table->setItem(row, CategoryColumn, new QTableWidgetItem(m_categories[row]));
        m_table->setItem(row, WarningColumn, new QTableWidgetItem);
        // Kept across fills: a replaced cell widget would linger until the event loop deletes it.
        if (lineChoice(row))
            continue;
        auto* choice = new QComboBox(m_table);
        m_table->setCellWidget(row, LineColumn, choice);
        connect(choice, &QComboBox::currentIndexChanged, this, [this] { refreshWarnings(); });
    }
    // The lists must hold the current free lines before a saved target can be looked up by its
    // text.
    refreshTargets();
    for (int row = 0; row < m_categories.size(); ++row) {
        const QString target = m_base.targetOf(m_categories[row]);
        QComboBox* choice = lineChoice(row);
        // Signals are blocked so that the warnings are computed once after the loop, not once per
        // row.
        const QSignalBlocker block(choice);
        // Entry 0 is the unmapped choice. findText returns -1 for a target that is not on offer,
        // and max turns that into 0.
        choice->setCurrentIndex(target.isEmpty() ? 0 : std::max(0, choice->findText(target)));
    }
    refreshWarnings();
}

// The choices follow the free lines' names; a row on a free line that was renamed or removed falls
// back to 未対応, so that nothing is sent to a line that no longer exists.
void TaxMappingDialog::refreshTargets()
{
    TaxMapping current;
    for (QLineEdit* edit : m_freeLines)
        if (!edit->text().trimmed().isEmpty())
            current.freeLines << edit->text().trimmed();
    const QStringList targets = current.targets();
    for (int row = 0; row < m_table->rowCount(); ++row) {
        QComboBox* choice = lineChoice(row);
        // The choice is remembered by text and read before clear(), because its index can shift
        // when a free line is added or removed.
        const QString was = choice->currentIndex() > 0 ? choice->currentText() : QString();
        const QSignalBlocker block(choice);
        choice->clear();
        choice->addItem(UnmappedChoice);
        choice->addItems(targets);
        choice->setCurrentIndex(was.isEmpty() ? 0 : std::max(0, choice->findText(was)));
    }
    refreshWarnings();
}

void TaxMappingDialog::refreshWarnings()
{
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const QString& category = m_categories[row];
        QComboBox* choice = lineChoice(row);
        QString warning;
        if (choice->currentIndex() <= 0) {
            warning = QStringLiteral("集計されません");
        } else {
            const QString line = choice->currentText();
            // A category without a side is simply absent from m_sides, so the lookup must not
            // insert one. The test for the end comes before the iterator is dereferenced.
            const auto side = m_sides.constFind(category);
            if (line != TaxLineName::NotCounted && side != m_sides.cend() && *side != SideOfLine(line))
                warning = TaxWarning{category, line}.text();
        }
        QTableWidgetItem* item = m_table->item(row, WarningColumn);
        item->setText(warning);
        item->setToolTip(warning);
        // Grey marks a row that is not counted, red a line on the other side. A row without a
        // warning also gets red, but its text is empty.
        item->setForeground(choice->currentIndex() <= 0 ? QColor(128, 128, 128) : QColor(Qt::red));
    }
}

QString TaxMappingDialog::warningOf(const QString& category) const
{
    const qsizetype row = m_categories.indexOf(category);
    return row < 0 ? QString() : m_table->item(static_cast<int>(row), WarningColumn)->text();
}

TaxMapping TaxMappingDialog::mapping() const
{
    // Starting from m_base carries over the entries of categories that have no row here. Listed
    // categories are then rewritten from their rows.
    TaxMapping m = m_base;
    m.freeLines.clear();
    for (QLineEdit* edit : m_freeLines)
        if (!edit->text().trimmed().isEmpty())
            m.freeLines << edit->text().trimmed();
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const QString& category = m_categories[row];
        QComboBox* choice = lineChoice(row);
        const QString line = choice->currentIndex() > 0 ? choice->currentText() : QString();
        // The old entry goes first, and a new one is written only where the choice differs from
        // what the category gets by itself. For a category X with a line X, choosing X stores
        // nothing, while the unmapped choice stores an empty entry.
        m.lineOf.remove(category);
        // A category named like its line needs no entry; an empty entry keeps such a category off.
        if (line != TaxMapping{m.freeLines, {}}.targetOf(category))
            m.lineOf.insert(category, line);
    }
    // Entries of categories not listed here that point at a free line now gone would make the file unreadable.
    const QStringList targets = m.targets();
    // Empty entries survive because they mean a deliberate "no line". erase already returns the
    // following iterator, so the loop advances only when it keeps an entry.
    for (auto it = m.lineOf.begin(); it != m.lineOf.end();)
        it = !it->isEmpty() && !targets.contains(*it) ? m.lineOf.erase(it) : std::next(it);
    return m;
}

void TaxMappingDialog::acceptIfValid()
{
    // A free line may still hold text whose editingFinished has not fired. Refreshing first makes
    // the choices agree with the names that mapping() is about to read.
    refreshTargets();
    const QString problem = TaxMappingProblem(mapping());
    if (!problem.isEmpty()) {
        InfoMessage(QStringLiteral("確認してください。"), problem);
        return;
    }
    accept();
}

void TaxMappingDialog::restoreDefaults()
{
    // This replaces m_base too, so entries of unlisted categories also come from the defaults from
    // here on. The dialog stays open, and the result still has to pass acceptIfValid.
    setMapping(DefaultTaxMapping());
}
