// "変更履歴": the records of the year's history, newest first, filtered by date and operation, with
// the lines a record replaced beside the lines it put in, late entries marked and the chain's state.
#pragma once

#include "ledger/History.h"
#include "views/logic/HistoryListing.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;

class HistoryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Number, Time, Operation, User, Late, Change, ColumnCount };
    using QAbstractTableModel::QAbstractTableModel;

    void setRows(std::vector<HistoryRow> rows);
    const std::vector<HistoryRow>& rows() const { return m_rows; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<HistoryRow> m_rows;
};

class HistoryDialog : public QDialog {
    Q_OBJECT
public:
    explicit HistoryDialog(QWidget* parent = nullptr);

    // The history as saved, the session's changes not saved yet, and the days after which an entry
    // counts as put in late. The records must outlive the dialog's showing.
    // `olderUnread`: only the newest saved records are in `saved`; "さらに古い記録" asks for more.
    void setHistory(const HistoryFile* saved, const std::vector<HistoryRecord>* pending, int lateDays,
                    bool olderUnread = false);
    // Called by "さらに古い記録"; it reads the next older records and calls setHistory again.
    std::function<void()> onOlderRequested;
    // Reads the filter fields and lists again; a date that cannot be read is named and nothing changes.
    bool applyFilter();

    // Called with the listed rows and the filter that listed them for "印刷".
    std::function<void(const std::vector<HistoryRow>& rows, const HistoryFilter& filter)> onPrintRequested;
    // Called with the listed rows for "CSV出力".
    std::function<void(const std::vector<HistoryRow>& rows)> onCsvRequested;

    QLineEdit* fromEdit() const { return m_from; }
    QLineEdit* toEdit() const { return m_to; }
    QComboBox* operationBox() const { return m_operation; }
    QTableView* view() const { return m_view; }
    QPlainTextEdit* beforeText() const { return m_before; }
    QPlainTextEdit* afterText() const { return m_after; }
    QCheckBox* storedLinesBox() const { return m_storedLines; }
    QPushButton* olderButton() const { return m_older; }
    QLabel* chainLabel() const { return m_chain; }
    QLineEdit* sealText() const { return m_seal; }
    const HistoryModel* model() const { return m_model; }

private:
    void showSelected();

    const HistoryFile* m_saved = nullptr;
    const std::vector<HistoryRecord>* m_pending = nullptr;
    int m_lateDays = DefaultLateEntryDays;
    HistoryFilter m_filter;
    HistoryModel* m_model;
    QLineEdit* m_from;
    QLineEdit* m_to;
    QComboBox* m_operation;
    QTableView* m_view;
    QPlainTextEdit* m_before;
    QPlainTextEdit* m_after;
    QCheckBox* m_storedLines;
    QLabel* m_chain;
    QLineEdit* m_seal;
    QLabel* m_count;
    QPushButton* m_older;
};
