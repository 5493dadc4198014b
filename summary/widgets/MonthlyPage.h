// The "月別一覧表" page: the book selector, the title and the summary grid, with drill-down and Back.
#pragma once

#include "summary/logic/MonthlySummary.h"

#include <QStringList>
#include <QTableWidget>
#include <QWidget>
#include <functional>

class QComboBox;
class QLabel;

// The summary grid: row 0 and column 0 are the fixed header and marker column. The month row and the
// label columns stay in place while the body scrolls under them.
class MonthlyGrid : public QTableWidget {
    Q_OBJECT
public:
    static constexpr int InitialRows = 50;
    static constexpr int FrozenColumns = 2; // the marker and the label
    explicit MonthlyGrid(QWidget* parent = nullptr);
    QString cell(int col, int row) const;
    void setCell(int col, int row, const QString& text);
    void setNegativeRed(bool on);
    bool negativeRed() const { return m_negativeRed; }

    // The views over the same cells that hold the month row, the label columns and their corner.
    QTableView* frozenRow() const { return m_frozenRow; }
    QTableView* frozenColumns() const { return m_frozenColumns; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void updateGeometries() override;

private:
    QTableView* makeFrozenView(const QString& name);
    void placeFrozenViews();

    bool m_negativeRed = false;
    QTableView* m_frozenRow = nullptr;
    QTableView* m_frozenColumns = nullptr;
    QTableView* m_frozenCorner = nullptr;
};

class MonthlyPage : public QWidget {
    Q_OBJECT
public:
    explicit MonthlyPage(QWidget* parent = nullptr);

    // Runs a summary for the current choice and level: the window builds the table from its year and
    // hands it back through showTable (and the graph its figures).
    void setRebuild(std::function<void()> rebuild) { m_rebuild = std::move(rebuild); }

    // fillBookChoice: "全帳簿", the main book, the petty-cash and bank books; selects "全帳簿".
    void fillBookChoice(const LedgerData& ld);
    // The selected book, the level and the detailed category.
    SummaryOptions options() const;
    int summaryLevel() const { return m_level; }
    QString detailCategory() const { return m_detailCategory; }
    // Back to the categories (a choice in the selector, the monthly sum and every entry point).
    void resetLevel();
    void refresh();
    // Header, cells and title of a built table; the grid grows to the rows it needs and never shrinks.
    void showTable(const SummaryTable& table);
    const SummaryTable& table() const { return m_table; }

    // Double-click on `row`: a category row drills down to its descriptions, any other row beeps.
    void drillDown(int row);
    // Back one level; `printPageShown` when the left-hand panel shows its print page.
    void back(bool printPageShown);

    QComboBox* bookChoice() const { return m_bookChoice; }
    QStringList bookKinds() const { return m_bookKinds; }
    QLabel* titleLabel() const { return m_title; }
    QString title() const;
    MonthlyGrid* grid() const { return m_grid; }

private:
    QComboBox* m_bookChoice = nullptr; // notes_select
    QStringList m_bookKinds;            // notes_link: the kind of each book of notes_select
    QLabel* m_title = nullptr;          // Label2
    MonthlyGrid* m_grid = nullptr;      // monthlyGrid
    int m_level = 0;                    // summaryLevel
    QString m_detailCategory;
    SummaryTable m_table;
    std::function<void()> m_rebuild;
};
