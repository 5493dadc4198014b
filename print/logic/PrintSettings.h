// The print settings of each report kind: paper choices, the style file name they build, and the
// settings and printer files that keep them.
#pragma once

#include <QString>
#include <QStringList>

// The report kinds as the print actions set them.
enum ReportKind {
    CashBookReport = 2, CashBookSearchReport = 3, MonthlyListReport = 5, MonthlyDetailReport = 6,
    PettyBookReport = 7, PettyBookSearchReport = 8, BankBookReport = 9, BankBookSearchReport = 10,
    SummaryReport = 20, BalanceReport = 30, GraphReport = 40,
    SearchReport = 50, // the detailed search's result
    HistoryReport = 60, // the change history
    TaxReport = 70,     // the tax return's statement
};
bool IsKnownReport(int kind);
// Book reports page by month and use the odd/even offsets on ledger paper.
bool PrintsByMonth(int kind);
bool IsMonthlyList(int kind);
// The search, the history and the tax return's statement print one table of rows.
bool IsTableReport(int kind);

enum class PagesChoice { All = 0, Odd = 1, Even = 2 };

struct PrintSettings {
    int paper = 0;   // index into PaperChoices
    int font = 0;    // 0 ゴシック, 1 明朝
    int column = 0;  // 0 with the category column, 1 without
    int colour = 0;  // 0 GRAY, 1 BLUE, 2 PINK, 3 WHITE
    int zoom = 100;  // preview zoom, 5–200
    PagesChoice pages = PagesChoice::All;
    int kokuyoOpt = 1;      // ledger paper: 0 whole numbers, 1 with the minus
    bool evenFirst = false; // 偶数から開始
    bool operator==(const PrintSettings&) const = default;
};

QStringList PaperChoices(int kind);
// The style file's name for the settings (no folder), as shipped: lower-case "a4"/"b4" and colour letters.
QString StyleFileName(int kind, const PrintSettings& settings);
// The file of `folder` with that name, letter case aside; the name in `folder` when none exists.
QString FindStyleFile(const QString& folder, const QString& name);
// "出納帳スタイル" for ".sle", "一覧表スタイル" for ".slf".
QString ReportTitle(int kind);

// "note1.conf" … "total3.conf".
QString SettingsFileName(int kind);
// Reads the kind's settings over `settings`; a missing file changes nothing but the paper choice
// (0) and the colour (GRAY). Values that are not numbers read as 0, the zoom as 50.
void ReadPrintSettings(const QString& path, PrintSettings& settings);
// The five lines, written whole.
void WritePrintSettings(const QString& path, const PrintSettings& settings);
// "2-1.conf": the printer of a kind and paper choice.
QString PrinterFileName(int kind, int paper);
// -1 (the default printer) when the file or its key is missing.
int ReadPrinterIndex(const QString& path);
void WritePrinterIndex(const QString& path, int index);
