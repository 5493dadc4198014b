// "明細の取込": the preview of a statement stored into a book. The rows each get a category (from
// the rules "取込ルール", picked here, or "未分類"), rows left out are marked, the balance check's
// first difference is shown; storing belongs to the window, which onStoreRequested reaches.
#pragma once

#include "import/ImportPlan.h"
#include "ledger/LedgerData.h"
#include "views/widgets/ImportRuleDialogs.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <array>
#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;
class QTableWidget;

// The planned rows; the category column can be edited.
class ImportPreviewModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Date, Description, Income, Expense, Category, StatementBalance, BookBalance, Mark, ColumnCount };
    using QAbstractTableModel::QAbstractTableModel;

    void setPlan(ImportPlan plan);
    const ImportPlan& plan() const { return m_plan; }
    // Called with the row and the category the user typed into its cell.
    std::function<void(int row, const QString& category)> onCategoryPicked;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
    ImportPlan m_plan;
};

class ImportDialog : public QDialog {
    Q_OBJECT
public:
    ImportDialog(const LedgerData& ld, const QString& workFolder, QWidget* parent = nullptr);

    // Reads the statement; a file that cannot be read is named in the dialog and nothing can be stored.
    void setStatement(const QByteArray& bytes, const QString& fileName);
    // Selects the book (kind, name) in the book box.
    void selectBook(const QString& kind, const QString& name);
    // The categories the category cell offers (the category master); another may still be typed.
    void setCategories(const QStringList& categories);
    // The plan as shown; the window stores it.
    const ImportPlan& plan() const { return m_model->plan(); }
    // The first day whose balances differ, and the book whose balances agree, if one does.
    QString mismatchDetail() const;
    std::function<void(const ImportPlan& plan)> onStoreRequested;

    QComboBox* bookBox() const { return m_book; }
    QComboBox* profileBox() const { return m_profile; }
    QComboBox* columnBox(ColumnRole role) const { return m_columns[static_cast<size_t>(role)]; }
    ImportPreviewModel* model() const { return m_model; }
    QTableView* view() const { return m_view; }
    QLabel* summaryLabel() const { return m_summary; }
    // The file's first records under their column numbers, shown while no header names the columns.
    QTableWidget* sampleTable() const { return m_sample; }
    QLabel* problemLabel() const { return m_problem; }
    QPushButton* storeButton() const { return m_store; }
    QPushButton* ruleButton() const { return m_rule; }
    QPushButton* saveProfileButton() const { return m_saveProfile; }

    // "ルールに登録": a rule asked for, proposed from the selected row's statement text and category,
    // put in place of a rule for the same text.
    void addRuleForSelectedRow();
    // "取込ルール": the whole table to see, edit, reorder and delete.
    void editRules();
    QPushButton* rulesButton() const { return m_rulesButton; }
    // How the rule dialogs are run; tests answer in place of the user.
    std::function<bool(ImportRuleDialog&)> runRuleDialog = [](ImportRuleDialog& d) { return d.exec() == QDialog::Accepted; };
    std::function<bool(ImportRulesDialog&)> runRulesDialog = [](ImportRulesDialog& d) { return d.exec() == QDialog::Accepted; };
    // "列の設定を保存": the column boxes as a named profile.
    void saveProfile();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fillBooks();
    void fillProfiles();
    void applyProfile();
    void fillColumnBoxes();
    void fillSample(int columnCount);
    enum class Replan { Everything, CategoryPicked };
    void replan(Replan why = Replan::Everything);
    void keepRules(std::vector<ImportRule> rules);

    const LedgerData& m_ld;
    QStringList m_categories;
    QString m_workFolder;
    StatementTable m_table;
    bool m_readable = false;
    ColumnMap m_map;
    std::vector<ImportRule> m_rules;
    std::vector<QString> m_picked;
    std::optional<BookChoice> m_agreeingBook;
    bool m_filling = false;

    QLabel* m_file = nullptr;
    QComboBox* m_book = nullptr;
    QComboBox* m_profile = nullptr;
    std::array<QComboBox*, ColumnRoleCount> m_columns{};
    QPushButton* m_saveProfile = nullptr;
    QTableWidget* m_sample = nullptr;
    ImportPreviewModel* m_model = nullptr;
    QTableView* m_view = nullptr;
    QLabel* m_summary = nullptr;
    QLabel* m_problem = nullptr;
    QPushButton* m_rule = nullptr;
    QPushButton* m_rulesButton = nullptr;
    QPushButton* m_store = nullptr;
};
