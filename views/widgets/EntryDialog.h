// The entry dialog (EntryDialog): types in a new entry line or changes or deletes one, with the date
// from its own calendar, the category or partner book from three lists and ready-made descriptions.
#pragma once

#include "ledger/Entries.h"
#include "ledger/LedgerData.h"

#include <QDate>
#include <QDialog>
#include <QStringList>
#include <array>
#include <functional>

class CalendarWidget;
class HolidayList;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QStatusBar;
class QTabWidget;
class GradientPanel;
class NumberEdit;
class ColumnGrid;

class EntryDialog : public QDialog {
    Q_OBJECT
public:
    // `holidays` is the main window's list, drawn and toggled by Shift+click (may be null: no toggles).
    EntryDialog(LedgerData& ld, HolidayList* holidays, QWidget* parent = nullptr);

    // The folder of the description files and the holiday file.
    void setWorkFolder(const QString& workFolder);
    // "今日:" and the date beside it.
    void setToday(const QDate& today);
    // The category list (ListBox1), one item per category number.
    void setCategories(const QStringList& items);

    // A new entry for the book (kind, name) dated `date`; shows modally and returns when closed.
    void openNew(const QDate& date, const QString& kind, const QString& name);
    // Edit mode on line `index` of dataLines. A line whose date or amounts cannot be read is reported
    // and not opened (false).
    bool openEdit(int index);
    // The same openings without the modal loop; show() then runs the showing steps.
    void prepareNew(const QDate& date, const QString& kind, const QString& name);
    bool prepareEdit(int index);

    // After each store (the window lists result.month and moves its calendar to `date`).
    std::function<void(const StoreResult& result, const QDate& date)> onStored;
    // After a delete (the window relists).
    std::function<void()> onDeleted;

    // "登　録", "削  除".
    void store();
    void deleteEntry();

    bool editMode() const { return m_editMode; }
    int editIndex() const { return m_editIndex; }
    QDate storedDate() const { return m_storedDate; }
    // The entry date: the calendar's shown date.
    QDate entryDate() const;
    // Index of the chosen category in ListBox1, -1 after a page change without one.
    int categoryTag() const { return m_categoryTag; }
    EntryPage page() const;

    std::array<QLineEdit*, 3> dateEdits() const { return {m_year, m_month, m_day}; }
    QLineEdit* categoryEdit() const { return m_category; }
    QLineEdit* descriptionEdit() const { return m_description; }
    NumberEdit* incomeEdit() const { return m_income; }
    NumberEdit* expenseEdit() const { return m_expense; }
    QTabWidget* pages() const { return m_pages; }
    QListWidget* categoryList() const { return m_lists[0]; }
    QListWidget* pettyList() const { return m_lists[1]; }
    QListWidget* bankList() const { return m_lists[2]; }
    QLabel* categoryCaption() const { return m_boxLabel; }
    ColumnGrid* descriptionGrid() const { return m_grid; }
    QCheckBox* continuousBox() const { return m_continuous; }
    QPushButton* storeButton() const { return m_store; }
    QPushButton* deleteButton() const { return m_delete; }
    QPushButton* closeButton() const { return m_close; }
    CalendarWidget* calendar() const { return m_calendar; }
    QLabel* statusPanel(int i) const { return m_panels[static_cast<size_t>(i)]; }
    QMenu* popupMenu() const { return m_menu; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fillOnShow();
    void storeEntry();
    void drawDate(const QDate& date);
    void onPageChanged();
    void chooseFromList(EntryPage page);
    void takeDescription();
    void registerDescription();
    void clearDescriptions();
    void loadDescriptions(EntryPage page, int categoryNumber);
    QString descriptionPath(EntryPage page, int categoryNumber) const;
    // Fills ListBox2 or ListBox3 with the books of its kind, all but `leaveOut`.
    void fillBookList(QListWidget* list, const QStringList& names);

    LedgerData& m_ld;
    HolidayList* m_holidays;
    QString m_workFolder;
    bool m_editMode = false;
    int m_editIndex = -1;
    QDate m_storedDate;
    QDate m_openDate;
    int m_categoryTag = -1;

    GradientPanel* m_title;
    CalendarWidget* m_calendar;
    QLabel* m_storedDatePanel;
    QLineEdit* m_year;
    QLineEdit* m_month;
    QLineEdit* m_day;
    QLabel* m_boxLabel;
    QLineEdit* m_category;
    QLineEdit* m_description;
    NumberEdit* m_income;
    NumberEdit* m_expense;
    QTabWidget* m_pages;
    std::array<QListWidget*, 3> m_lists{};
    ColumnGrid* m_grid;
    QCheckBox* m_continuous;
    QPushButton* m_store;
    QPushButton* m_delete;
    QPushButton* m_close;
    QStatusBar* m_status;
    std::array<QLabel*, 5> m_panels{};
    QMenu* m_menu;
};
