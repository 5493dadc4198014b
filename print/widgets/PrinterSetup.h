// "プリンター設定": the system's print dialog over the window's printer.
#pragma once

class QPrinter;
class QWidget;

// Shows the print dialog on `printer`, which starts from the template's paper and orientation. On
// confirmation the printer holds the queue and settings chosen; a paper and orientation the user left
// alone stay the template's. False when cancelled (the printer is as it was).
bool RunPrinterSetup(QPrinter& printer, QWidget* parent);
