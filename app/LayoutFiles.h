// The screen layout files: "config/display.dat" (listing and left pane) and "ini/display2.dat"
// (monthly summary columns).
#pragma once

#include <QString>
#include <array>

struct DisplayLayout {
    int leftPanelWidth = 255;                                      // Panel12
    std::array<int, 8> listColWidths{30, 115, 254, 169, 121, 106, 123, 133}; // AdvStringGrid1
    int bookGridColumn1 = 118;                                          // NOTESGRID column 1
    int bookGridColumn2 = 97;                                           // NOTESGRID column 2
    int leftPagesWidth = 255;                                      // PageControl2
};

// Applies every known line of the file onto `layout` (a value that is no number gives the file's
// default); false when there is no file. Column 7 is left as read: the grid hides it anyway.
bool ReadDisplayLayout(const QString& path, DisplayLayout& layout);
// Writes the whole file (atomically); throws IoError when it cannot be written.
void WriteDisplayLayout(const QString& path, const DisplayLayout& layout);

struct MonthlyLayout {
    // Columns 0..14 of monthlyGrid; the file's line 15 holds the grid's default width.
    std::array<int, 15> colWidths{30, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100};
    int defaultWidth = 64;
};

bool ReadMonthlyLayout(const QString& path, MonthlyLayout& layout);
// Write errors are ignored (this runs on every close question); false when it failed.
bool WriteMonthlyLayout(const QString& path, const MonthlyLayout& layout);
