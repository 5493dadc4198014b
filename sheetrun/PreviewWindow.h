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
    PreviewPane* Pane() const { return FPane; }
    QPushButton* PrintButton() const { return FPrint; }

    void printSheet();

private:
    void ZoomChange();

    LoadedSheet FSheet;
    PreviewPane* FPane = nullptr;
    QPushButton* FPrint = nullptr;
    QComboBox* FZoom = nullptr;
};
