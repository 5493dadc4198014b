// What the preview needs to know of the printer's page.
#pragma once

#include "print/logic/PageGeometry.h"

class QPrinter;

// The printer's resolution and page in whole millimetres, with the screen's resolution beside them.
PrinterMetrics MeasurePrinter(QPrinter& printer, int screenDpiX, int screenDpiY);
