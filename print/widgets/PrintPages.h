// The two print pages of the main window: the preview page (month tabs, the preview, the page and
// zoom buttons) and the settings page. They show a PrintSession's state and pass the user's actions
// back as signals; the window does the rest.
#pragma once

#include "print/logic/PrintSession.h"

#include <QWidget>
#include <array>

class PreviewPane;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;
class QStackedWidget;
class QTabBar;
class GradientButton;

// TabSheet3 "印刷プレビュー".
class PrintPreviewPage : public QWidget {
    Q_OBJECT
public:
    explicit PrintPreviewPage(QWidget* parent = nullptr);

    // The month tabs (captions, the one selected; -1 none) without a tabChosen signal.
    void setTabs(const QStringList& captions, int current);
    // Selects tab `index` without a tabChosen signal.
    void selectTab(int index);
    void setTitle(const QString& title);
    void setPageButtonsVisible(bool on);
    void setPageShown(int page);
    // "印　刷　中・・・" in place of the preview while a run lasts.
    void setPrinting(bool on);

    PreviewPane* pane() const { return m_pane; }
    QTabBar* tabs() const { return m_tabs; }
    QPushButton* nextButton() const { return m_next; }
    QPushButton* backButton() const { return m_back; }
    QPushButton* firstButton() const { return m_first; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* pageLabel() const { return m_page; }
    GradientButton* zoomButton(int i) const { return m_zoom[static_cast<size_t>(i)]; }
    bool printingShown() const;

signals:
    // "帳簿に戻る": back to what was shown before the preview (the window's Esc does the same).
    void backRequested();
    void nextPage();
    void firstPage();
    void tabChosen(int index);
    void zoomChosen(int percent);

private:
    QTabBar* m_tabs = nullptr;      // TabControl2
    QPushButton* m_back = nullptr;
    QLabel* m_title = nullptr;      // Label5
    QPushButton* m_first = nullptr; // Button5 "←"
    QPushButton* m_next = nullptr;  // Button6 "→"
    QLabel* m_page = nullptr;       // Label18 "Page"
    std::array<GradientButton*, 4> m_zoom{};
    QStackedWidget* m_stack = nullptr;
    PreviewPane* m_pane = nullptr;
    QLabel* m_busy = nullptr;
};

// TabSheet5 "印刷".
class PrintSettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit PrintSettingsPage(QWidget* parent = nullptr);

    // Every control from the session, without signals.
    void showSession(const PrintSession& session);
    // The header offsets as the boxes show them.
    StyleHeaderValues offsets() const;

    QComboBox* paperSel() const { return m_paper; }
    QComboBox* fontSel() const { return m_font; }
    QComboBox* kamokuSel() const { return m_column; }
    QComboBox* colorSel() const { return m_colour; }
    QSlider* trackBar() const { return m_zoom; }
    QCheckBox* monthBox(int fiscalIndex) const { return m_months[static_cast<size_t>(fiscalIndex)]; }
    QRadioButton* pagesButton(int i) const;
    QRadioButton* kokuyoButton(int i) const;
    QDoubleSpinBox* offsetBox(int i) const { return m_offsets[static_cast<size_t>(i)]; } // ofx1, ofy1, ofx2, ofy2
    QLabel* oddCaption() const { return m_oddCaption; }
    QCheckBox* evenFirstBox() const { return m_evenFirst; }
    QPushButton* confirmButton() const { return m_confirm; }
    QPushButton* printerButton() const { return m_printer; }
    QPushButton* runButton() const { return m_run; }

signals:
    void paperChanged(int index);
    void fontChanged(int index);
    void columnChanged(int index);
    void colourChanged(int index);
    void zoomChanged(int percent);
    void monthToggled(int month, bool on);
    void pagesChanged(int choice);
    void kokuyoChanged(int opt);
    void offsetsEdited();
    void confirmOffsets();
    void evenFirstToggled(bool on);
    void printerSetup();
    void runPrint();

private:
    QComboBox* m_paper = nullptr;  // paper_sel
    QComboBox* m_font = nullptr;   // font_sel
    QComboBox* m_column = nullptr; // kamoku_sel
    QComboBox* m_colour = nullptr; // Color_Sel
    QSlider* m_zoom = nullptr;     // TrackBar1
    QGroupBox* m_monthGroup = nullptr;
    std::array<QCheckBox*, 12> m_months{}; // month_select
    std::array<int, 12> m_monthOf{};
    QGroupBox* m_pagesGroup = nullptr;     // PanelRadioGroup1
    QButtonGroup* m_pages = nullptr;
    QGroupBox* m_kokuyoGroup = nullptr;    // kokuyoOpt
    QButtonGroup* m_kokuyo = nullptr;
    std::array<QDoubleSpinBox*, 4> m_offsets{};
    QLabel* m_oddCaption = nullptr;
    QWidget* m_evenRow = nullptr;
    QCheckBox* m_evenFirst = nullptr;      // CheckBox2
    QPushButton* m_confirm = nullptr;      // Button1
    QPushButton* m_printer = nullptr;      // Button4
    QPushButton* m_run = nullptr;          // Button7
};
