// The print workflow of the main window without its widgets: the report open for printing, its
// settings, the page shown and the style behind it, the offsets, the printer and settings files, and
// the pages a print run sends. The window shows this state and passes the user's actions in.
#pragma once

#include "print/logic/PrintRun.h"
#include "print/logic/PrintSettings.h"
#include "print/logic/StyleFile.h"

#include <QString>
#include <QStringList>
#include <array>
#include <memory>

// The file dialog that asks for a style when the named one does not exist.
struct StyleQuestion {
    QString title;         // empty for the kinds the dialog keeps as it was
    QString defaultSuffix;
    QString filter;        // Qt's form
    QString folder;
};

// Which controls the print pages enable, show and caption for the open report.
struct PrintControls {
    QStringList paperChoices;
    QString title;                      // the preview's title; the listing's for a book report
    bool pageButtons = true;            // "←", "→", "Page"
    bool months = true;
    bool pagesChoice = true;
    bool colour = true;
    bool font = true;
    bool column = true;
    bool kokuyoOpt = true;
    bool evenOffsets = false;           // the even-page row and "偶数から開始"
    QString oddOffsetsCaption;          // "全体位置調整" or "奇数ページ"
    std::array<int, 12> monthCaptions{}; // calendar months in fiscal order
};

class PrintSession {
public:
    enum class Outcome {
        Shown,        // a page was composed and can be drawn
        MissingStyle, // the style file does not exist: ask with styleQuestion(), then useStyle()
        Problem,      // the style's header could not be read: problem() says why
        NoReport,     // nothing is open
    };

    PrintSession(QString workFolder, ReportSource* source);
    void setSource(ReportSource* source) { m_source = source; }

    // The kind `printnote` opens for the current book kind ("現金", "全帳簿", "小口", "預金").
    static int BookReportKind(const QString& bookKind, bool categorySearch);

    // Opens a report: `reportMonth` is the listed calendar month (AllMonthsReport for all months),
    // `fiscalMonths` the calendar months of the fiscal year in order. Reads the kind's settings file
    // and printer file; page 1, side 0, the blank style. Call chooseStyle() next.
    void open(int kind, int reportMonth, const std::array<int, 12>& fiscalMonths);
    // Back to no report (the print pages were left).
    void close();
    bool isOpen() const { return m_kind != 0; }
    // The settings handlers do nothing until a report has been opened since the program started.
    bool everOpened() const { return m_everOpened; }

    // The style path for the settings (found letter case aside), page 1, then loadAndCompose.
    Outcome chooseStyle();
    // Loads and composes page pageNumber() from `path`; the side turns by the page rule.
    Outcome loadAndCompose(const QString& path);
    // A style the user picked after MissingStyle: side 0, then loadAndCompose.
    Outcome useStyle(const QString& path);
    StyleQuestion styleQuestion() const;

    // "→": the next page, page 1 after the last. "←": page 1.
    Outcome nextPage();
    Outcome firstPage();
    // A month tab or the run: that calendar month's pages from page 1, side 0.
    Outcome selectPrintMonth(int month);
    // The page shown, composed again on the same side from the ledger as it is now.
    Outcome recompose();

    // Settings of the settings page. Paper, font, column and colour choose the style anew; the pages
    // choice and the ledger-paper sign go back to page 1; the others change only what they name.
    Outcome setPaper(int paper);
    Outcome setFont(int font);
    Outcome setColumn(int column);
    Outcome setColour(int colour);
    Outcome setPagesChoice(PagesChoice pages);
    Outcome setKokuyoOpt(int opt);
    void setZoom(int zoom);
    void setEvenFirst(bool on) { m_settings.evenFirst = on; }
    void setMonthTicked(int month, bool on);

    // The offset boxes as shown. applyOffsets rebuilds the header in memory only; saveOffsets writes it
    // into the style file ("確　定") and shows page 1 again. Throws IoError when the file cannot be saved.
    // The four offsets of `offsets` change; every other header value stays as the template has it.
    void applyOffsets(const StyleHeaderValues& offsets);
    Outcome saveOffsets(const StyleHeaderValues& offsets);
    // The header values of the boxes and the hidden paper lists, with the zoom and the printer.
    StyleHeaderValues headerValues() const { return m_values; }

    // The printer setup dialog was confirmed: the printer file gets `printerIndex`, the paper follows
    // the printer, and a loaded style gets the new header (page 1 again). Throws IoError.
    Outcome printerChosen(int printerIndex, int paperSize, int orientation, int paperSource);
    // The kind's settings file, written whole (confirmed or cancelled).
    void writeSettingsFile() const;
    int printerIndex() const { return m_values.printerIndex; }
    QString printerFilePath() const;
    QString settingsFilePath() const;

    // The pages "印刷実行" sends: by month with the ticked months (all months for the all-months
    // listing), every page of the composition, or the page shown.
    RunPlan runPlan();
    // Composes a planned page as the run draws it. A run marks itself under way meanwhile.
    ReportPage composeRunPage(const RunPage& page);
    void setRunning(bool on) { m_running = on; }
    bool running() const { return m_running; }
    // The months the by-month run takes, in fiscal order.
    std::vector<int> tickedMonths() const;

    int kind() const { return m_kind; }
    int reportMonth() const { return m_reportMonth; }
    int month() const { return m_month; }
    int pageNumber() const { return m_pageNumber; }
    int pageSide() const { return m_pageSide; }
    // The page the preview shows (pageNumber() is 0 after the last page).
    int shownPage() const { return m_shownPage; }
    const PrintSettings& settings() const { return m_settings; }
    bool monthTicked(int month) const { return month >= 1 && month <= 12 && m_ticked[static_cast<size_t>(month)]; }
    const QString& stylePath() const { return m_stylePath; }
    const StyleLines& styleLines() const { return m_lines; }
    const StyleHeader& header() const { return m_header; }
    const QString& problem() const { return m_problem; }
    // "確認" when the problem is a notice rather than an error.
    const QString& problemHeading() const { return m_problemHeading; }
    // The style loaded for the settings is drawable.
    bool drawable() const { return m_drawable; }
    PrintControls controls() const;

private:
    // The header values shown, with the four offsets of `offsets`.
    StyleHeaderValues WithOffsets(const StyleHeaderValues& offsets) const;
    Outcome compose(const QString& path);
    Outcome rechoose();
    // A page from the report's pages: each month's data and the style are taken once per report,
    // settings and style path, and again after forgetData(), so that paging through a month lists the
    // ledger once.
    ReportPage composePage(int month, int pageNumber);
    ReportPages& pages();
    void forgetData() { m_pages.reset(); }
    void readHeaderValues();

    QString m_work;
    ReportSource* m_source;
    int m_kind = 0;
    int m_reportMonth = 1;
    int m_month = 1;
    std::array<int, 12> m_fiscalMonths{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    std::array<bool, 13> m_ticked{};
    PrintSettings m_settings;
    StyleHeaderValues m_values;
    int m_pageNumber = 1;
    int m_pageSide = 0;
    int m_shownPage = 1;
    QString m_stylePath;
    StyleLines m_lines = NewBlankStyle();
    StyleHeader m_header;
    QString m_problem;
    QString m_problemHeading;
    bool m_drawable = false;
    bool m_everOpened = false;
    bool m_running = false;
    std::unique_ptr<ReportPages> m_pages;
};
