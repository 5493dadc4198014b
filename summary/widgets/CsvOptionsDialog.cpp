/*
 * Lets the user choose what a CSV export contains and edit the code kept for each category.
 * Showing the dialog loads the code table from the work folder, merges the category list into it
 * and fills the grid, so both must be set beforehand. Edits, moves and deletions go into m_table,
 * and the grid is refilled from it after a move or deletion. Both buttons leave through done(),
 * which writes the table back whichever was pressed, so cancelling the export still keeps the
 * edited codes.
 */
#include "summary/widgets/CsvOptionsDialog.h"

#include "common/Errors.h"
#include "common/Messages.h"
#include "components/GradientPanel.h"
#include "views/widgets/DialogTitle.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Gives the code column the width the category column leaves in the table's viewport.
class CodeColumnFitter final : public QObject {
public:
    // The grid is the parent and deletes the filter along with itself.
    explicit CodeColumnFitter(QTableWidget* grid) : QObject(grid), m_grid(grid) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // With a viewport 200 wide and a category column of 104 the code column gets 96. The floor
        // of 40 equals the header's minimum section size and applies when the viewport is very
        // narrow.
        if (event->type() == QEvent::Resize)
            m_grid->setColumnWidth(1, std::max(40, m_grid->viewport()->width() - m_grid->columnWidth(0)));
        return QObject::eventFilter(watched, event);
    }

private:
    QTableWidget* m_grid;
};

// A caption's position is its index in CsvOptions::columns: the constructor gives caption c to
// check box c, and options() reads that box into columns[c]. Reordering the captions alone would
// make a box switch a different column.
const std::array<const char16_t*, CsvColumnCount> ColumnCaptions{
    u"種   別", u"帳簿名", u"相手種別", u"相手帳簿名", u"日　付", u"科　目", u"摘　要", u"収　入", u"支　出", u"残　高"};

} // namespace

CsvOptionsDialog::CsvOptionsDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CsvOptionsDialog"));
    setWindowTitle(ApplicationTitle());
    setModal(true);
    setFixedSize(ClientWidth, ClientHeight);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    GradientPanel* bar = MakeDialogTitleBar(this, QStringLiteral("Panel1"), QStringLiteral("CSV出力設定"), m_caption);

    auto* fields = new QGroupBox(QStringLiteral("出力フィールド"), this);
    fields->setObjectName(QStringLiteral("GroupBox1"));
    auto* fieldGrid = new QGridLayout(fields);
    for (int c = 0; c < CsvColumnCount; ++c) {
        auto* box = new QCheckBox(QString::fromUtf16(ColumnCaptions[static_cast<size_t>(c)]), fields);
        box->setObjectName(QStringLiteral("cb%1").arg(c + 1));
        box->setChecked(true);
        // Five boxes to a column, filled downwards: index 7 goes to row 2 of the second column.
        fieldGrid->addWidget(box, c % 5, c / 5);
        m_columns[static_cast<size_t>(c)] = box;
    }

    auto* opts = new QGroupBox(QStringLiteral("出力オプション"), this);
    opts->setObjectName(QStringLiteral("GroupBox3"));
    auto* optLayout = new QVBoxLayout(opts);
    m_codes = new QCheckBox(QStringLiteral("科目をコードに変換して出力する"), opts);
    m_codes->setObjectName(QStringLiteral("CheckBox3"));
    m_title = new QCheckBox(QStringLiteral("タイトル行を入れる"), opts);
    m_title->setObjectName(QStringLiteral("CheckBox1"));
    m_title->setChecked(true);
    optLayout->addWidget(m_codes);
    optLayout->addWidget(m_title);

    auto* codes = new QGroupBox(QStringLiteral("科目"), this);
    codes->setObjectName(QStringLiteral("GroupBox2"));
    auto* codeLayout = new QVBoxLayout(codes);
    m_grid = new QTableWidget(0, 2, codes);
    m_grid->setObjectName(QStringLiteral("ValueListEditor1"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("科目"), QStringLiteral("コード")});
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(20);
    m_grid->horizontalHeader()->setMinimumSectionSize(40);
    m_grid->setColumnWidth(0, 104);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The code column takes what is left, and the table never scrolls sideways: making a code current
    // scrolled the categories' first characters out of sight.
    m_grid->viewport()->installEventFilter(new CodeColumnFitter(m_grid));
    // A hidden scroll bar still moves when the view brings a cell into sight, so any offset is set
    // back at once. That raises valueChanged again with 0, where the test ends it.
    connect(m_grid->horizontalScrollBar(), &QScrollBar::valueChanged, m_grid, [this](int value) {
        if (value != 0)
            m_grid->horizontalScrollBar()->setValue(0);
    });
    m_grid->setMinimumWidth(200);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    codeLayout->addWidget(m_grid);
    // Carries an edited code into m_table, the copy that gets saved. Changes made by fillGrid or
    // in the category column are ignored; a refused code is reported and the last accepted one is
    // put back.
    connect(m_grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (m_filling || item->column() != 1)
            return;
        const auto row = static_cast<size_t>(item->row());
        // A negative row becomes a huge size_t, so this one comparison covers both ends.
        if (row >= m_table.rows.size())
            return;
        const QString refusal = CodeTable::CodeRefusal(item->text());
        if (!refusal.isEmpty()) {
            InfoMessage(QStringLiteral("確認してください。"), refusal);
            // Without the blocker, restoring the text would raise itemChanged and run this handler
            // again on the old code.
            const QSignalBlocker block(m_grid);
            item->setText(m_table.rows[row].code);
            return;
        }
        m_table.rows[row].code = item->text();
    });

    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("PopupMenu1"));
    connect(m_popup->addAction(QStringLiteral("上へ移動")), &QAction::triggered, this, &CsvOptionsDialog::moveUp);
    connect(m_popup->addAction(QStringLiteral("下へ移動")), &QAction::triggered, this, &CsvOptionsDialog::moveDown);
    connect(m_popup->addAction(QStringLiteral("削　除(出納帳データに該当項目が存在する場合は自動的に復活します)")),
            &QAction::triggered, this, &CsvOptionsDialog::deleteRow);
    // The position arrives in viewport coordinates, so the viewport has to map it to the screen.
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { m_popup->popup(m_grid->viewport()->mapToGlobal(pos)); });

    m_run = new QPushButton(QStringLiteral("実　行"), this);
    m_run->setObjectName(QStringLiteral("Button1"));
    m_cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    m_cancel->setObjectName(QStringLiteral("Button2"));
    m_run->setDefault(true);
    connect(m_run, &QPushButton::clicked, this, [this] { done(1); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { done(0); });

    auto* left = new QVBoxLayout;
    left->addWidget(fields);
    left->addWidget(opts);
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(codes, 1);
    auto* body = new QHBoxLayout;
    body->setContentsMargins(8, 8, 8, 0);
    body->addLayout(left);
    body->addLayout(right, 1);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(8, 4, 8, 8);
    buttons->addStretch(1);
    buttons->addWidget(m_run);
    buttons->addWidget(m_cancel);
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    top->addWidget(bar);
    top->addLayout(body, 1);
    top->addLayout(buttons);
}

// Reads the check boxes at the time of the call, so it still works once the dialog has closed.
// Showing the dialog again does not reset them; only the tag and the table start afresh.
CsvOptions CsvOptionsDialog::options() const
{
    CsvOptions o;
    for (int c = 0; c < CsvColumnCount; ++c)
        o.columns[static_cast<size_t>(c)] = m_columns[static_cast<size_t>(c)]->isChecked();
    o.titleRow = m_title->isChecked();
    o.codes = m_codes->isChecked();
    return o;
}

void CsvOptionsDialog::showEvent(QShowEvent* event)
{
    setWindowTitle(ApplicationTitle());
    m_tag = 0;
    loadTable();
    // Centres the client area: on a 1920 x 1040 area the centres are (959, 519) and (229, 194),
    // which puts the dialog at (730, 325). Moving it before the base handler matters, because
    // QDialog positions a dialog itself only if it has not been moved.
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
}

// m_tableRead turns true only after Load has returned, and saveTable() depends on it. After a
// failed read the rows are emptied and the category list is still merged, so the dialog stays
// usable, but its codes are not written over the unreadable file.
void CsvOptionsDialog::loadTable()
{
    m_tableRead = false;
    try {
        m_table.Load(CodeTable::FilePath(m_workFolder));
        m_tableRead = true;
    } catch (const AppError& e) {
        m_table.rows.clear();
        ErrorMessage(e.message());
    }
    m_table.MergeMaster(m_master, 0);
    fillGrid(m_table.rows.empty() ? -1 : 0);
}

// Rebuilds the grid from m_table. m_filling is set meanwhile because writing cells raises
// itemChanged, which would otherwise be taken for user edits. A selectRow outside the grid, such
// as -1 for an empty table, leaves the current cell alone.
void CsvOptionsDialog::fillGrid(int selectRow)
{
    m_filling = true;
    m_grid->setRowCount(static_cast<int>(m_table.rows.size()));
    for (int r = 0; r < static_cast<int>(m_table.rows.size()); ++r) {
        const CodeRow& row = m_table.rows[static_cast<size_t>(r)];
        auto* key = new QTableWidgetItem(row.category);
        key->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable); // the category is fixed
        m_grid->setItem(r, 0, key);
        m_grid->setItem(r, 1, new QTableWidgetItem(row.code));
    }
    m_filling = false;
    if (selectRow >= 0 && selectRow < m_grid->rowCount())
        m_grid->setCurrentCell(selectRow, 1);
}

// The grid is refilled only if the table accepted the move, and the current cell goes along to the
// row's new place, so repeating the command carries the same row further.
void CsvOptionsDialog::moveUp()
{
    const int row = m_grid->currentRow();
    if (m_table.MoveUp(row))
        fillGrid(row - 1);
}

void CsvOptionsDialog::moveDown()
{
    const int row = m_grid->currentRow();
    if (m_table.MoveDown(row))
        fillGrid(row + 1);
}

void CsvOptionsDialog::deleteRow()
{
    const int row = m_grid->currentRow();
    // Selects the row that took the deleted one's place, or the new last row: deleting row 4 of
    // five selects row 3. Deleting the only row gives -1 and selects nothing.
    if (m_table.Remove(row))
        fillGrid(std::min(row, static_cast<int>(m_table.rows.size()) - 1));
}

// Committing an open editor goes through the itemChanged handler, so a half-typed code is checked
// like any other and reaches m_table before Save. The call is made by name because commitData is
// protected in the view.
void CsvOptionsDialog::saveTable()
{
    // A table file that could not be read is left as it is.
    if (!m_tableRead)
        return;
    // A code still being typed counts.
    if (QWidget* editor = m_grid->indexWidget(m_grid->currentIndex()))
        QMetaObject::invokeMethod(m_grid, "commitData", Q_ARG(QWidget*, editor));
    // A failed save is reported and goes no further, so the dialog still closes.
    try {
        m_table.Save(CodeTable::FilePath(m_workFolder));
    } catch (const AppError& e) {
        ErrorMessage(e.message());
    }
}

// Any result other than 1 counts as 0. The table is saved before the base class closes the dialog,
// and exec() returns the same value as tag().
void CsvOptionsDialog::done(int result)
{
    m_tag = result == 1 ? 1 : 0;
    saveTable();
    QDialog::done(m_tag);
}
