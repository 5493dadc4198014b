/*
 * Carries settings between the lines of the settings file, the value structs that a dialog fills
 * and the open year in LedgerData. Reading and writing the file both rely on SplitConfLine to
 * recognise a key, and the period generators and the order check all walk the months through
 * FiscalMonths. PlanApply only reads the ledger and gathers refusals, while CommitConfig makes no
 * checks of its own, so a caller has to act on the plan before committing. CommitConfig sets the
 * book title but leaves the entry lines alone; RenameMainBookByMode takes that title as its target
 * and so has to run afterwards.
 */
#include "app/ConfigLogic.h"

#include "common/ConfFile.h"
#include "common/Fields.h"
#include "common/LightStringList.h"
#include "ledger/Entries.h"
#include "ledger/LineFields.h"

#include <QFileInfo>
#include <algorithm>
#include <iterator>

namespace {

const QString CheckHeading = QStringLiteral("確認してください。");

int NextMonth(int m) { return m == 12 ? 1 : m + 1; }

} // namespace

// Each match assigns again, so when a key occurs twice the last accepted line wins. A flag or
// number outside its accepted form leaves the field and its has-flag as they were.
ConfigFile ReadConfigFile(const QString& path)
{
    ConfigFile conf;
    if (!QFileInfo::exists(path))
        return conf;
    LightStringList lines;
    lines.LoadFromLocalFile(path);
    for (int i = 0; i < lines.Count(); ++i) {
        const QString& line = lines[i];
        // Flags count only as whole lines: "[OPTION2]=TRUE " is no flag.
        if (line == u"[OPTION2]=TRUE" || line == u"[OPTION2]=FALSE") {
            conf.negativeRed = line == u"[OPTION2]=TRUE";
            conf.hasNegativeRed = true;
        } else if (line == u"[OPTION3]=1" || line == u"[OPTION3]=2") {
            // The comparison above lets through only lines ending in 1 or 2, so digitValue cannot
            // return -1 here.
            conf.fontType = line.back().digitValue();
        } else if (line == u"[Start_Opt_1]=1" || line == u"[Start_Opt_1]=2") {
            conf.startOption = line.back().digitValue();
            conf.hasStartOption = true;
        }
        for (int size = 9; size <= 12; ++size)
            if (line == QStringLiteral("[FONT_SIZE]=%1").arg(size))
                conf.fontSize = size;

        // Both are views into the text of the line, so whatever is kept must be copied out with
        // toString.
        QStringView key, value;
        if (!SplitConfLine(line, key, value))
            continue;
        if (key == u"[FILE_DIR]") {
            conf.fileDir = value.toString();
            conf.hasFileDir = true;
        } else if (key == u"[COMPANY_NAME]") {
            conf.companyName = value.toString();
            conf.hasCompanyName = true;
        } else if (key == u"[LATE_ENTRY_DAYS]") {
            bool ok = false;
            // Zero days is accepted. Text that is no int, or a negative number such as -5, keeps
            // the value held so far.
            const int days = value.toInt(&ok);
            if (ok && days >= 0) {
                conf.lateEntryDays = days;
                conf.hasLateEntryDays = true;
            }
        } else if (key == u"[ONLINE_HELP]") {
            conf.onlineHelp = value.trimmed().toString();
        }
    }
    return conf;
}

// The old file is read again and serves as the template. The late entry days and the help address
// in conf are therefore not written: their lines pass through with the other keys that are not
// owned here.
void WriteConfigFile(const QString& path, const ConfigFile& conf)
{
    // The dialog's keys with the line each gets; an empty line means the key has no line.
    const QString owned[] = {QStringLiteral("[FILE_DIR]"), QStringLiteral("[COMPANY_NAME]"), QStringLiteral("[OPTION2]"),
                             QStringLiteral("[OPTION3]"), QStringLiteral("[FONT_SIZE]"), QStringLiteral("[Start_Opt_1]")};
    // Runs parallel to the list above: entry k is the line for key k, so both need the same order
    // and length. A font size of 13 gives an empty entry, which removes an existing line, whereas
    // a start option other than 2 is written as 1.
    const QString wanted[] = {
        QStringLiteral("[FILE_DIR]=") + conf.fileDir,
        // The name is printed on every page; a line break would also split this file.
        QStringLiteral("[COMPANY_NAME]=") + CleanRecordText(conf.companyName),
        conf.negativeRed ? QStringLiteral("[OPTION2]=TRUE") : QStringLiteral("[OPTION2]=FALSE"),
        conf.fontType == 1 || conf.fontType == 2 ? QStringLiteral("[OPTION3]=%1").arg(conf.fontType) : QString(),
        conf.fontSize >= 9 && conf.fontSize <= 12 ? QStringLiteral("[FONT_SIZE]=%1").arg(conf.fontSize) : QString(),
        QStringLiteral("[Start_Opt_1]=%1").arg(conf.startOption == 2 ? 2 : 1)};
    constexpr int OwnedCount = static_cast<int>(std::size(owned));

    LightStringList old;
    if (QFileInfo::exists(path))
        old.LoadFromLocalFile(path);
    LightStringList lines;
    bool written[OwnedCount] = {};
    for (int i = 0; i < old.Count(); ++i) {
        QStringView key, value;
        // An unknown key makes find return the end, whose distance is OwnedCount, the same value a
        // line that does not split gets. A "[COMPANY_NAME]" line gives 1.
        const int k = SplitConfLine(old[i], key, value)
                        ? static_cast<int>(std::find(std::begin(owned), std::end(owned), key) - std::begin(owned))
                        : OwnedCount;
        if (k == OwnedCount) {
            lines.Add(old[i]);
        } else if (!written[k]) {
            // The first line of a key takes its new value; a second one would contradict it.
            written[k] = true;
            if (!wanted[k].isEmpty())
                lines.Add(wanted[k]);
        }
    }
    // Keys that had no line are appended in the order of the list; with no old file this loop
    // writes the whole content.
    for (int k = 0; k < OwnedCount; ++k)
        if (!written[k] && !wanted[k].isEmpty())
            lines.Add(wanted[k]);
    lines.SaveToLocalFile(path);
}

QString OnlineHelpAddress(const QString& path)
{
    return ReadConfigFile(path).onlineHelp;
}

// A start month outside 1 to 12 counts as January. Start month 4 gives 4, 5, ... 12, 1, 2, 3.
std::array<int, 12> FiscalMonths(int startMonth)
{
    std::array<int, 12> months{};
    int m = startMonth >= 1 && startMonth <= 12 ? startMonth : 1;
    for (int& out : months) {
        out = m;
        m = NextMonth(m);
    }
    return months;
}

// The rows are indexed by calendar month, not by fiscal position. With year 2024 and start month
// 4, row 12 ends on 2024-12-31 and row 1 starts on 2025-01-01.
void WholeMonthPeriods(PeriodRows& rows, int year, int startMonth)
{
    for (int m : FiscalMonths(startMonth)) {
        const QDate first(year, m, 1);
        rows.start[m] = first;
        rows.end[m] = first.addDays(first.daysInMonth() - 1);
        if (m == 12)
            ++year;
    }
}

// Only the start month's row is input; the other eleven are overwritten from it. If April runs
// from 3/21 to 4/20, May becomes 4/21 to 5/20 and June 5/21 to 6/20.
std::optional<Notice> ClosingDayPeriods(PeriodRows& rows, int startMonth)
{
    const auto months = FiscalMonths(startMonth);
    int p = months[0];
    for (size_t i = 1; i < months.size(); ++i) {
        const int b = months[i];
        // A closing day of 28 passes at first but is refused later: April 1 to 28 gives May 4/29
        // to 5/28, and the next pass stops at the start day 29.
        if (rows.start[p].day() > 28 || rows.end[p].day() > 28)
            return Notice{ZenichoVersionTitle,
                          QStringLiteral("28日以降の場合は自動設定できません。各月をクリックして設定して下さい")};
        const QDate closing = rows.end[p];
        rows.start[b] = closing.addDays(1);
        // The day is 28 or less, so it exists in every month.
        rows.end[b] = closing.addMonths(1);
        p = b;
    }
    return std::nullopt;
}

namespace {

// The year checks and the one-year limits, the first failure only.
std::optional<Notice> CheckYearAndSpan(const ConfigInput& in)
{
    if (in.fiscalYear > 2100)
        return Notice{CheckHeading, QStringLiteral("開始年度が大きすぎます。")};
    if (in.fiscalYear < 1900)
        return Notice{CheckHeading, QStringLiteral("開始年度が小さすぎます。")};

    const PeriodRows& r = in.rows;
    bool leap = false;
    QDate earliest = r.start[1], latest = r.end[1];
    for (int m = 1; m <= 12; ++m) {
        leap = leap || QDate::isLeapYear(r.start[m].year()) || QDate::isLeapYear(r.end[m].year());
        earliest = std::min(earliest, r.start[m]);
        latest = std::max(latest, r.end[m]);
    }
    // The limit depends on the years the dates fall in, not on whether February 29 lies between
    // them: April 2024 to March 2025 gets 366.
    const qint64 limit = leap ? 366 : 365;
    // Both ends count: April 1 to March 31 is a year, April 1 to April 1 a day too long.
    const auto tooLong = [&](const QDate& from, const QDate& to) { return from.daysTo(to) + 1 > limit; };
    const auto refuse = [](const QDate& from, const QDate& to) {
        return Notice{CheckHeading, QStringLiteral("1年以上の期間が設定されています。\r\n") + DateToShort(from)
                                        + QStringLiteral("～") + DateToShort(to)};
    };
    if (tooLong(earliest, latest))
        return refuse(earliest, latest);
    if (tooLong(r.start[1], r.end[12]))
        return refuse(r.start[1], r.end[12]);
    for (int m = 1; m <= 12; ++m)
        if (tooLong(r.start[m], r.end[m]))
            return refuse(r.start[m], r.end[m]);
    return std::nullopt;
}

// The months in fiscal order: each starts before it ends and after the month before it ends.
std::optional<Notice> CheckOrder(const ConfigInput& in)
{
    const auto months = FiscalMonths(in.startMonth);
    const PeriodRows& r = in.rows;
    for (size_t i = 0; i + 1 < months.size(); ++i) {
        const int k = months[i], next = months[i + 1];
        if (r.start[k] > r.end[k])
            return Notice{CheckHeading, QString::number(k) + QStringLiteral("月の締日設定：開始日が終了日より後になっています")};
        // An end equal to the next start passes here and is caught by the last loop, because the
        // day after the end is then not that start.
        if (r.end[k] > r.start[next])
            return Notice{CheckHeading, QString::number(next) + QStringLiteral("月の締日設定：前月より前になっています")};
    }
    // The last month too: a year whose last period ends before it starts would tag its lines nowhere.
    const int last = months[11];
    if (r.start[last] > r.end[last])
        return Notice{CheckHeading, QString::number(last) + QStringLiteral("月の締日設定：開始日が終了日より後になっています")};
    // The days of a gap would belong to no month: stored into the last one, listed in none.
    for (size_t i = 0; i + 1 < months.size(); ++i) {
        // A separate loop, so that order errors anywhere in the year are reported before a gap. An
        // end of 4/20 requires the next start to be 4/21.
        const int k = months[i], next = months[i + 1];
        if (r.end[k].addDays(1) != r.start[next])
            return Notice{CheckHeading, QString::number(next) + QStringLiteral("月の開始日は前月の締日の翌日にして下さい")};
    }
    return std::nullopt;
}

// A new opening balance must leave every balance of the main book within the range of an amount.
std::optional<Notice> CheckOpeningBalance(const LedgerData& ld, const ConfigInput& in)
{
    // An unchanged balance skips the range check, so balances already out of range do not block a
    // change to other settings.
    if (in.openingBalance == ld.openingBalance)
        return std::nullopt;
    // The trial copy takes the new balance together with the existing lines, which lets the check
    // run before the ledger is touched.
    LedgerData trial = ld;
    trial.openingBalance = in.openingBalance;
    return BalanceRangeRefusal(trial);
}

} // namespace

// A year or span refusal ends the plan at once, leaving the later fields at their defaults. The
// order and range refusals are worked out independently, so both can be set.
ApplyPlan PlanApply(const LedgerData& ld, const ConfigInput& in)
{
    ApplyPlan plan;
    plan.refusal = CheckYearAndSpan(in);
    if (plan.refusal)
        return plan;
    plan.askChange = in.openingBalance != ld.openingBalance || in.startMonth != ld.startMonth;
    plan.orderRefusal = CheckOrder(in);
    plan.rangeRefusal = CheckOpeningBalance(ld, in);
    return plan;
}

void CommitConfig(LedgerData& ld, const ConfigInput& in, const QString& confPath)
{
    WriteConfigFile(confPath, in.file);
    for (int m = 1; m <= 12; ++m) {
        ld.periodStart[m] = in.rows.start[m];
        ld.periodEnd[m] = in.rows.end[m];
        ld.monthLock[m] = in.lock[m] ? 1 : 0;
    }
    ld.startMonth = in.startMonth;
    ld.openingBalance = in.openingBalance;
    ld.fiscalYear = in.fiscalYear;
    // Any mode other than 2 is stored as 1, and the title is derived from the stored value, so the
    // two agree.
    ld.bookMode = in.bookMode == 2 ? 2 : 1;
    ld.bookTitle = BookTitleForMode(ld.bookMode);
    ld.RebuildMonthOrder();
    // OfferSave and AskDiscard test for exactly 1. It is set even when the new values equal the
    // old ones.
    ld.modified = 1;
}

// Only the two book fields are compared, so the same words elsewhere in an entry stay. A second
// run finds nothing left to rename. The modified flag is not set here.
void RenameMainBookByMode(LedgerData& ld)
{
    const QString& title = ld.bookTitle;
    const QString other = title == CashBookTitle ? AllowanceBookTitle : CashBookTitle;
    LineFields s;
    for (int i = 0; i < ld.dataLines.Count(); ++i) {
        const QString& line = ld.dataLines[i];
        SplitLine(line, s);
        if (s[F_BookName] != other && s[F_PartnerName] != other)
            continue;
        LineFields renamed = s;
        for (int f : {F_BookName, F_PartnerName})
            if (renamed.f[static_cast<size_t>(f)] == other)
                renamed.f[static_cast<size_t>(f)] = title;
        // Replaces the line at its own index, so the order and count of lines hold while the loop
        // runs.
        ld.dataLines.Put(i, JoinEntryFields(renamed));
    }
}
