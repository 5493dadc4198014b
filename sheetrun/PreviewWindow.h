// The print runner's window: the filled page as it will print, a print button and a zoom.
#pragma once

#include "sheetrun/SheetRunner.h"

#include <QWidget>

class PreviewPane;
class QComboBox;
class QPushButton;

class PreviewWindow : public QWidget {
    Q_OBJECT
public:
    explicit PreviewWindow(LoadedSheet sheet, QWidget* parent = nullptr);

    // With no printer installed the page goes into a PDF file the user names.
    static bool HavePrinter();
    PreviewPane* Pane() const { return m_pane; }
    QPushButton* PrintButton() const { return m_print; }

    void printSheet();

private:
    void applyZoom();

    LoadedSheet m_sheet;
    PreviewPane* m_pane = nullptr;
    QPushButton* m_print = nullptr;
    QComboBox* m_zoom = nullptr;
};
