// The rules "取込ルール" as the user keeps them: one rule asked for (the text to look for, the category,
// the description to store) and the whole table seen, edited, reordered and deleted.
#pragma once

#include "import/ImportRules.h"

#include <QDialog>
#include <QStringList>
#include <functional>
#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

// "取込ルールに登録": OK keeps the dialog open, with the reason, for a rule that cannot be kept.
class ImportRuleDialog : public QDialog {
    Q_OBJECT
public:
    ImportRuleDialog(const ImportRule& proposed, const QStringList& categories, QWidget* parent = nullptr);
    ImportRule rule() const;

    QLineEdit* containsEdit() const { return m_contains; }
    QComboBox* categoryBox() const { return m_category; }
    QLineEdit* descriptionEdit() const { return m_description; }
    QPushButton* okButton() const { return m_ok; }

private:
    QLineEdit* m_contains = nullptr;
    QComboBox* m_category = nullptr;
    QLineEdit* m_description = nullptr;
    QPushButton* m_ok = nullptr;
};

// "取込ルール": the rules in the order they are tried (the first whose text a description contains
// wins). OK hands the edited table back through rules(); cancel leaves the file as it was.
class ImportRulesDialog : public QDialog {
    Q_OBJECT
public:
    ImportRulesDialog(std::vector<ImportRule> rules, const QStringList& categories, QWidget* parent = nullptr);
    const std::vector<ImportRule>& rules() const { return m_rules; }

    QTableWidget* table() const { return m_table; }
    QPushButton* editButton() const { return m_edit; }
    QPushButton* upButton() const { return m_up; }
    QPushButton* downButton() const { return m_down; }
    QPushButton* deleteButton() const { return m_delete; }
    // How a rule is asked for; tests answer in place of the user.
    std::function<bool(ImportRuleDialog&)> runRuleDialog = [](ImportRuleDialog& d) { return d.exec() == Accepted; };

    void editSelected();
    void moveSelected(int by);
    void deleteSelected();

private:
    void fill(int select);
    int selected() const;

    std::vector<ImportRule> m_rules;
    QStringList m_categories;
    QTableWidget* m_table = nullptr;
    QPushButton* m_edit = nullptr;
    QPushButton* m_up = nullptr;
    QPushButton* m_down = nullptr;
    QPushButton* m_delete = nullptr;
};
