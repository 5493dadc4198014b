/*
 * Lists history records in a table and shows the text before and after the selected one.
 * setHistory takes pointers to the saved and pending records and passes on to applyFilter, which
 * reads the filter fields, has HistoryRows build the rows and puts them into HistoryModel.
 * Selecting a row, by the user or by applyFilter, runs showSelected, which fills the two text
 * panes. The rows point at records the caller owns, so those records must stay where they are
 * while they are listed. Printing, CSV output and loading older records are handed to the owner
 * through callbacks.
 */
#include "views/widgets/HistoryDialog.h"

#include "common/Dates.h"
#include "common/Messages.h"
#include "views/widgets/DialogTitle.h"

#include <QColor>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>
#include <tuple>

namespace {

} // namespace

// Replaces the rows inside a model reset, which makes every earlier index invalid and drops the
// view's selection. applyFilter therefore selects a row again afterwards.
void HistoryModel::setRows(std::vector<HistoryRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int HistoryModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int HistoryModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant HistoryModel::data(const QModelIndex& index, int role) const
{
    // An invalid index has row -1, so this test catches it as well as a row past the end.
    if (index.row() < 0 || index.row() >= rowCount())
        return {};
    const HistoryRow& row = m_rows[static_cast<size_t>(index.row())];
    // The red applies to the one cell in the Late column, not to the whole row.
    if (role == Qt::ForegroundRole && index.column() == Late && row.late)
        return QColor(192, 0, 0);
    // The tooltip gives the same text as the cell, so text cut off by a narrow column can be read
    // by hovering; the view does not wrap words.
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    const HistoryRowTexts t = HistoryRowText(row);
    switch (index.column()) {
    case Number: return t.number;
    case Time: return t.time;
    case Operation: return t.operation;
    // User and host share one column: user "a" on host "b" shows as "a@b", and without a host just
    // as "a".
    case User: return t.host.isEmpty() ? t.user : t.user + u'@' + t.host;
    case Late: return t.late;
    case Change: return ChangeSummary(row.record->change);
    default: return {};
    }
}

QVariant HistoryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // The titles are indexed by section, so they must keep the order of the Column enum, one for
    // each value before ColumnCount.
    static const char16_t* const Titles[] = {u"番号", u"日時", u"操作", u"利用者", u"遅延", u"変更"};
    return section >= 0 && section < ColumnCount ? QString::fromUtf16(Titles[section]) : QVariant();
}

HistoryDialog::HistoryDialog(QWidget* parent) : QDialog(parent), m_model(new HistoryModel(this))
{
    setObjectName(QStringLiteral("HistoryDialog"));
    setWindowTitle(QStringLiteral("変更履歴"));
    resize(1000, 640);

    auto* filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("日付"), this));
    m_from = new QLineEdit(this);
    m_from->setObjectName(QStringLiteral("from"));
    m_to = new QLineEdit(this);
    m_to->setObjectName(QStringLiteral("to"));
    for (QLineEdit* e : {m_from, m_to}) {
        e->setPlaceholderText(QStringLiteral("yyyy/mm/dd"));
        e->setFixedWidth(110);
    }
    filters->addWidget(m_from);
    filters->addWidget(new QLabel(QStringLiteral("～"), this));
    filters->addWidget(m_to);
    filters->addSpacing(16);
    filters->addWidget(new QLabel(QStringLiteral("操作"), this));
    m_operation = new QComboBox(this);
    m_operation->setObjectName(QStringLiteral("operation"));
    // Each item carries its filter value as data. applyFilter reads that data, not the caption, so
    // this entry's caption never reaches the filter.
    m_operation->addItem(QStringLiteral("すべて"), QString());
    for (const QString& op : HistoryOp::All())
        m_operation->addItem(op, op);
    filters->addWidget(m_operation);
    QPushButton* run = MakeDialogButton(QStringLiteral("絞り込み"), QStringLiteral("run"), this);
    run->setDefault(true);
    filters->addWidget(run);
    filters->addStretch();

    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("records"));
    m_view->setModel(m_model);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setWordWrap(false);
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // The change column takes the width the others leave: 64 + 150 + 80 + 150 + 70 = 514 pixels
    // are given to the other five, so at the opening width of 1000 a little under half remains.
    m_view->horizontalHeader()->setSectionResizeMode(HistoryModel::Change, QHeaderView::Stretch);
    m_view->setColumnWidth(HistoryModel::Number, 64);
    m_view->setColumnWidth(HistoryModel::Time, 150);
    m_view->setColumnWidth(HistoryModel::Operation, 80);
    m_view->setColumnWidth(HistoryModel::User, 150);
    m_view->setColumnWidth(HistoryModel::Late, 70);

    // The lines a record replaced beside the lines it put in their place.
    m_before = new QPlainTextEdit(this);
    m_before->setObjectName(QStringLiteral("before"));
    m_after = new QPlainTextEdit(this);
    m_after->setObjectName(QStringLiteral("after"));
    auto* sides = new QHBoxLayout;
    // Both panes are built by the same steps, so they keep the same settings and stand side by
    // side under their captions.
    for (auto [edit, caption] : {std::pair{m_before, QStringLiteral("変更前")}, std::pair{m_after, QStringLiteral("変更後")}}) {
        edit->setReadOnly(true);
        // Without wrapping, one line of a record stays one line in the pane, which keeps the two
        // sides comparable.
        edit->setLineWrapMode(QPlainTextEdit::NoWrap);
        auto* column = new QVBoxLayout;
        column->addWidget(new QLabel(caption, this));
        column->addWidget(edit);
        sides->addLayout(column);
    }
    // The entries touched, field by field; the year lines as stored on request.
    m_storedLines = new QCheckBox(QStringLiteral("元の行を表示"), this);
    m_storedLines->setObjectName(QStringLiteral("storedLines"));
    auto* detailLayout = new QVBoxLayout;
    detailLayout->setContentsMargins(0, 0, 0, 0);
    detailLayout->addLayout(sides);
    detailLayout->addWidget(m_storedLines);
    auto* detail = new QWidget(this);
    detail->setLayout(detailLayout);
    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(m_view);
    split->addWidget(detail);
    // Height is shared 3 to 2 between table and detail: of 100 pixels added to the dialog, about
    // 60 go to the table.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);

    m_chain = new QLabel(this);
    m_chain->setObjectName(QStringLiteral("chain"));
    m_count = new QLabel(this);
    // The seal of the last saved record, to be kept apart from the history (printed, sent to the
    // adviser): a history rewritten whole no longer holds it.
    m_seal = new QLineEdit(this);
    m_seal->setObjectName(QStringLiteral("seal"));
    m_seal->setReadOnly(true);
    m_seal->setToolTip(QStringLiteral("封印: 最後に保存した記録のハッシュです。変更履歴とは別に控えておくと、"
                                      "zenicho5-cli history FILE --verify --seal で履歴全体の書き換えも見つけられます。"));
    QPushButton* copySeal = MakeDialogButton(QStringLiteral("封印をコピー"), QStringLiteral("copySeal"), this);
    // Years of records open at once: the newest first, older ones on request.
    m_older = MakeDialogButton(QStringLiteral("さらに古い記録"), QStringLiteral("older"), this);
    // Hidden until setHistory is told that older records are still unread.
    m_older->setVisible(false);
    QPushButton* print = MakeDialogButton(QStringLiteral("印刷"), QStringLiteral("print"), this);
    QPushButton* csv = MakeDialogButton(QStringLiteral("CSV出力"), QStringLiteral("csv"), this);
    QPushButton* close = MakeDialogButton(QStringLiteral("閉じる"), QStringLiteral("close"), this);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_chain, 1);
    bottom->addWidget(new QLabel(QStringLiteral("封印"), this));
    bottom->addWidget(m_seal, 1);
    bottom->addWidget(copySeal);
    bottom->addWidget(m_count);
    bottom->addWidget(m_older);
    bottom->addWidget(print);
    bottom->addWidget(csv);
    bottom->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(split, 1);
    layout->addLayout(bottom);

    connect(run, &QPushButton::clicked, this, [this] { applyFilter(); });
    for (QLineEdit* e : {m_from, m_to})
        connect(e, &QLineEdit::returnPressed, this, [this] { applyFilter(); });
    // activated fires on a choice by the user, not when code changes the index, so setting the box
    // from code does not relist by itself.
    connect(m_operation, &QComboBox::activated, this, [this] { applyFilter(); });
    // The selection model exists only once setModel has run, so this connection must come after
    // it. Giving the view another model would replace the selection model and lose the connection;
    // setRows keeps the model and changes its contents.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &HistoryDialog::showSelected);
    // Toggling the box redraws the record already selected in the other form.
    connect(m_storedLines, &QCheckBox::toggled, this, &HistoryDialog::showSelected);
    connect(print, &QPushButton::clicked, this, [this] {
        // Calling an empty std::function throws, so each callback is tested first. m_filter is the
        // filter last applied, which matches the listed rows even if the fields have been edited
        // since.
        if (onPrintRequested)
            onPrintRequested(m_model->rows(), m_filter);
    });
    connect(csv, &QPushButton::clicked, this, [this] {
        if (onCsvRequested)
            onCsvRequested(m_model->rows());
    });
    connect(m_older, &QPushButton::clicked, this, [this] {
        if (onOlderRequested)
            onOlderRequested();
    });
    connect(copySeal, &QPushButton::clicked, this, [this] { QGuiApplication::clipboard()->setText(m_seal->text()); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void HistoryDialog::setHistory(const HistoryFile* saved, const std::vector<HistoryRecord>* pending, int lateDays,
                               bool olderUnread)
{
    m_older->setVisible(olderUnread);
    // The pointers are kept, not the records. Either may be null, and applyFilter then treats that
    // list as empty.
    m_saved = saved;
    m_pending = pending;
    m_lateDays = lateDays;
    m_chain->setText(saved ? HistoryChainState(*saved, olderUnread) : HistoryChainState({}));
    m_seal->setText(saved ? HistorySeal(*saved) : QString());
    // Puts the cursor at the start so that a seal longer than the field shows its beginning.
    m_seal->setCursorPosition(0);
    // The empty style sheet takes away the red left by an earlier history whose chain did not
    // hold. With no saved history there is nothing to mark.
    m_chain->setStyleSheet(saved && !saved->chainHolds() ? QStringLiteral("color: #c00000; font-weight: bold;") : QString());
    applyFilter();
}

bool HistoryDialog::applyFilter()
{
    // The fields are read into a local filter, and m_filter is replaced after both dates have
    // passed. An early return thus leaves the listed rows and the filter handed to printing in
    // step.
    HistoryFilter f;
    for (auto [edit, date, name] : {std::tuple{m_from, &f.from, QStringLiteral("開始日")}, std::tuple{m_to, &f.to, QStringLiteral("終了日")}}) {
        const QString text = edit->text().trimmed();
        // A blank field is no error and leaves its bound as HistoryFilter sets it, so a range can
        // be open at either end.
        if (!text.isEmpty() && !TryParseShortDate(text, *date)) {
            InfoMessage(QStringLiteral("確認してください。"), QStringLiteral("%1は yyyy/mm/dd の形で入力してください: %2").arg(name, text));
            return false;
        }
    }
    f.operation = m_operation->currentData().toString();
    m_filter = f;
    // A named static list lets both conditionals below yield a reference to an existing vector. A
    // temporary would make them copy the records, and the rows would then point into a copy that
    // is gone after the statement.
    static const std::vector<HistoryRecord> none;
    m_model->setRows(HistoryRows(m_saved ? m_saved->records : none, m_pending ? *m_pending : none, f, m_lateDays));
    m_count->setText(QStringLiteral("%1 件").arg(m_model->rowCount()));
    // The model reset clears the selection without emitting currentRowChanged, so the panes would
    // keep the text of a record no longer listed. With no rows nothing below refills them.
    m_before->clear();
    m_after->clear();
    // Making row 0 current triggers showSelected, which fills the panes.
    if (m_model->rowCount() > 0)
        m_view->selectRow(0);
    return true;
}

void HistoryDialog::showSelected()
{
    // With nothing selected the row is -1. This happens, for example, when the check box is
    // toggled over an empty list.
    const int row = m_view->currentIndex().row();
    if (row < 0 || row >= m_model->rowCount())
        return;
    const HistoryRecord& r = *m_model->rows()[static_cast<size_t>(row)].record;
    // Checked, the panes show the record's lines joined as they are held in the change; otherwise
    // EntriesTouched turns the same change into readable entries.
    if (m_storedLines->isChecked()) {
        m_before->setPlainText(r.change.before.join(u'\n'));
        m_after->setPlainText(r.change.after.join(u'\n'));
        return;
    }
    const TouchedEntries t = EntriesTouched(r.change);
    m_before->setPlainText(t.before.join(u'\n'));
    m_after->setPlainText(t.after.join(u'\n'));
}
