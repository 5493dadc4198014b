// The category dialog (CategoryDialog), which edits the category master or picks a category for the
// category search, and the one-field edit dialog (CategoryEditDialog) it opens for a cell.
#pragma once

#include "views/logic/Masters.h"

#include <QDialog>
#include <QFont>

class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QVBoxLayout;
class ColumnGrid;

// One category: at most 16 bytes of code page 932 (8 full-width characters). "実　行" closes with
// mrYes, "キャンセル" and Esc with mrNo.
class CategoryEditDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int MaxBytes = 16;

    explicit CategoryEditDialog(QWidget* parent = nullptr);
    void setText(const QString& text);
    QString text() const;
    // Only the size is taken: the edit shows the text as large as the grid does.
    void setEditFontSize(const QFont& font);
    QLineEdit* edit() const { return m_edit; }

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void onNameEdited();
    void confirm();

    QLineEdit* m_edit;
};

enum class CategoryDialogMode { Master = 0, Search = 1 };

// Shows the master file `masterPath` in a 4 x 15 grid. Master mode: a double-click edits a cell,
// "更　新" writes the file. Search mode: a double-click picks the cell's text as the search key.
// Created for one use; the opener reads the results after exec().
class CategoryDialog : public QDialog {
    Q_OBJECT
public:
    // `bookTitle` is shown in master mode only.
    CategoryDialog(CategoryDialogMode mode, const QString& masterPath, const QString& bookTitle,
                QWidget* parent = nullptr);

    // The ledger listing's font size and default row height, for the grid and the edit dialog.
    void setGridLook(const QFont& listingFont, int rowHeight);

    CategoryDialogMode mode() const { return m_mode; }
    // Search mode: a cell was double-clicked, and its text (empty for an empty cell: no category search).
    bool keyChosen() const { return m_keyChosen; }
    QString chosenKey() const { return m_chosenKey; }
    // Closed with "キャンセル" (or Esc, or the close box): in search mode the window unticks its date filter.
    bool cancelled() const { return m_cancelled; }
    // Master mode: "更　新" wrote the file.
    bool updated() const { return m_updated; }

    // The data cells as they stand (edits not yet written included).
    CategoryCells cells() const;
    ColumnGrid* grid() const { return m_grid; }

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillOnShow();
    void useCell();
    void saveMaster();

    CategoryDialogMode m_mode;
    QString m_masterPath;
    bool m_loaded = false;
    bool m_keyChosen = false;
    bool m_cancelled = false;
    bool m_updated = false;
    QString m_chosenKey;
    int m_clickCol = -1; // the cell under the last double-click, -1 outside the cells
    int m_clickRow = -1;
    QFont m_editFont;

    QLabel* m_title;
    QVBoxLayout* m_body;
    ColumnGrid* m_grid;
    QPushButton* m_update;
    QPushButton* m_cancel;
    QStatusBar* m_status;
    QLabel* m_panels[3];
};
