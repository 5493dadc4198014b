// The settings of a fiscal year and of the program as the settings dialog edits them: the period
// rows, their automatic generation, the checks before they are taken over, and "zenicho.conf".
// Qt Core only, so that it is tested without widgets.
#pragma once

#include "common/Currency.h"
#include "common/Dates.h"
#include "common/Messages.h"
#include "ledger/LedgerData.h"

#include <QString>
#include <array>
#include <optional>

inline const QString ZenichoVersionTitle = QStringLiteral("現金出納帳-Zenicho Version5");

// "zenicho.conf": what the settings dialog writes (the first six keys) and what is set there by hand
// ("[LATE_ENTRY_DAYS]", "[ONLINE_HELP]"). The start-up, the dialog, the help command and the history
// page all read it through ReadConfigFile.
struct ConfigFile {
    QString fileDir;          // "[FILE_DIR]"
    QString companyName;      // "[COMPANY_NAME]"
    bool negativeRed = false; // "[OPTION2]"
    int fontType = 0;         // "[OPTION3]": 1 ゴシック体, 2 明朝体, 0 nothing selected (no line)
    int fontSize = 0;         // "[FONT_SIZE]": 9..12, 0 nothing selected (no line)
    int startOption = 1;      // "[Start_Opt_1]": 1 the last file, 2 the start file
    int lateEntryDays = 60;   // "[LATE_ENTRY_DAYS]": an entry put in later than this after its date is marked
    QString onlineHelp;       // "[ONLINE_HELP]", trimmed

    // Which of the keys the file holds (a flag only as a whole line, "[OPTION2]=TRUE"): a reader that
    // starts from values of its own keeps those the file does not set.
    bool hasFileDir = false, hasCompanyName = false, hasNegativeRed = false, hasStartOption = false,
         hasLateEntryDays = false;
};

// A missing file gives the defaults.
ConfigFile ReadConfigFile(const QString& path);
// Writes the dialog's six keys, each in the place of its line (new keys at the end), and keeps every
// other line as it stands; whole or not at all. Throws IoError when it cannot be written.
void WriteConfigFile(const QString& path, const ConfigFile& conf);
// The address of "[ONLINE_HELP]"; empty when the file or the key is missing.
QString OnlineHelpAddress(const QString& path);

// The calendar months in fiscal order from `startMonth`.
std::array<int, 12> FiscalMonths(int startMonth);

struct PeriodRows {
    MonthDates start{};
    MonthDates end{};
};

// Whole calendar months from `startMonth` of `year`, the year rising after December.
void WholeMonthPeriods(PeriodRows& rows, int year, int startMonth);

// Each month after `startMonth` starts the day after the previous month's end and ends on the same
// day number one month later. Refused (the notice returned) once a start or end day of the
// month it builds from lies above the 28th; the months set until then stay set.
std::optional<Notice> ClosingDayPeriods(PeriodRows& rows, int startMonth);

// The dialog's values at "適用", whole numbers already cut.
struct ConfigInput {
    int fiscalYear = 0;
    Currency openingBalance;
    int startMonth = 1;
    PeriodRows rows;
    MonthInts lock{};
    int bookMode = 1;
    ConfigFile file;
};

// The checks of applying, in the order the user meets them. All are made before anything is taken
// over, so that a refusal leaves the year as it was.
struct ApplyPlan {
    std::optional<Notice> refusal;       // the start year or a period longer than a year
    bool askChange = false;              // start month or opening balance changes: ask first
    std::optional<Notice> orderRefusal;  // months out of order or apart, told after the question
    std::optional<Notice> rangeRefusal;  // the opening balance takes a balance out of range, told last
};
ApplyPlan PlanApply(const LedgerData& ld, const ConfigInput& in);

// Writes the settings file, then takes the values over into the year and sets the main book's mode:
// a file that cannot be written (IoError) leaves the ledger as it was.
void CommitConfig(LedgerData& ld, const ConfigInput& in, const QString& confPath);

// Every entry line whose own or partner main book carries the other mode's title gets `bookTitle`.
void RenameMainBookByMode(LedgerData& ld);
