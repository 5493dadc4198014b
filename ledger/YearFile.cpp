#include "ledger/YearFile.h"

#include "common/ConfFile.h"
#include "common/Errors.h"
#include "common/Fields.h"
#include "ledger/BookBalances.h"
#include "ledger/History.h"
#include "ledger/LineFields.h"
#include "ledger/Recalc.h"

#include <QDir>
#include <QFileInfo>

namespace {

[[noreturn]] void badField(const QString& path, int lineNo, const QString& what, QStringView text)
{
    throw ConvertError(QStringLiteral("%1\r\n%2 行目の%3「%4」を読み取れません。")
                           .arg(QDir::toNativeSeparators(path))
                           .arg(lineNo)
                           .arg(what, TextForMessage(text)));
}

QDate dateField(const QString& path, int lineNo, const QString& what, QStringView text)
{
    QDate d;
    if (!TryParseShortDate(text, d))
        badField(path, lineNo, what, text);
    return d;
}

Currency amountField(const QString& path, int lineNo, const QString& what, QStringView text)
{
    Currency c;
    if (!TryTextToAmount(text, c))
        badField(path, lineNo, what, text);
    return c;
}

int numberOrZero(QStringView text)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    return ok ? n : 0;
}

QString withExtension(const QString& path, const QString& ext)
{
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    if (suffix.isEmpty())
        return path + u'.' + ext;
    return path.left(path.size() - suffix.size()) + ext;
}

// Reads the twelve period lines and the header line at the end of the list and removes them.
// Returns false when the period block is missing or broken.
bool readPeriodsAndHeader(LedgerData& ld, const QString& path, const QDate& today)
{
    LightStringList& lines = ld.dataLines;
    // Blank lines after the header (an editor's extra line break) would shift every month by one.
    int end = lines.Count();
    while (end > 0 && lines[end - 1].isEmpty())
        --end;
    const int p = end - 13;
    if (p < 0)
        return false;
    LineFields s;
    for (int m = 1; m <= 12; ++m) {
        const int lineNo = p + m; // 1-based line number in the file
        SplitLine(lines[p], s);
        if (s[0] != u"f")
            return false;
        ld.periodStart[m] = dateField(path, lineNo, QStringLiteral("%1月の開始日").arg(m), s[1]);
        ld.periodEnd[m] = dateField(path, lineNo, QStringLiteral("%1月の終了日").arg(m), s[2]);
        ld.monthLock[m] = numberOrZero(s[3]) == 1 ? 1 : 0;
        lines.Delete(p);
    }
    const QString header = lines[p];
    SplitLine(header, s);
    if (s[0] != u"g")
        return true;
    const int lineNo = p + 13;
    // Without its mode the year would open as an allowance book and hide the cash book's entries.
    if (s.count < 4 || s[3].trimmed().isEmpty())
        throw ConvertError(QStringLiteral("%1\r\n%2 行目の年度の設定に帳簿の種類がありません。")
                               .arg(QDir::toNativeSeparators(path))
                               .arg(lineNo));
    ld.openingBalance = amountField(path, lineNo, QStringLiteral("前年度繰越"), s[1]);
    ld.startMonth = numberOrZero(s[2]);
    ld.bookMode = numberOrZero(s[3]);
    bool ok = false;
    const int year = GetField(header, u',', 5).toInt(&ok);
    ld.fiscalYear = ok ? year : today.year();
    if (ld.startMonth < 1 || ld.startMonth > 12)
        return false; // the caller keeps the notice; the month is made usable below
    if (ld.fiscalYear < 1900)
        ld.fiscalYear = ld.periodStart[ld.startMonth].year();
    lines.Delete(p);
    return true;
}

} // namespace

QString UndecodableBytesNotice(const QString& path, const LightStringList::UndecodableBytes& place)
{
    return QStringLiteral("%1\r\n%2 行目の %3 バイト目ほかに Shift-JIS の文字として読めないバイトがあります。"
                          "途中で切れた文字は「〓」に置き換え、定義のない文字はそのまま残します。")
        .arg(QDir::toNativeSeparators(path))
        .arg(place.line)
        .arg(place.byte);
}

LoadResult LoadYearFile(LedgerData& ld, const QString& path, const LoadContext& ctx)
{
    LoadResult result;
    if (!QFileInfo::exists(path)) {
        result.notices.push_back({QStringLiteral("確認"),
                                  QStringLiteral("現在のインストールフォルダー\r\n") + ctx.programFolder});
        return result;
    }

    LedgerData fresh;
    fresh.workFolder = ld.workFolder;
    fresh.openingBalance = ld.openingBalance;
    fresh.startMonth = ld.startMonth;
    fresh.bookMode = ld.bookMode;
    fresh.fiscalYear = ld.fiscalYear;
    fresh.ResetPeriods(ctx.today.year());
    fresh.currentFile = path;
    LightStringList::UndecodableBytes undecodable;
    fresh.dataLines.LoadFromFile(path, &undecodable);
    // Every such text still saves; the user should know that one does not read as written (an editor
    // cut a character, or the file is no year).
    if (undecodable.line > 0)
        result.notices.push_back({QStringLiteral("確認"), UndecodableBytesNotice(path, undecodable)});
    result.saveTarget = withExtension(path, QStringLiteral("exv"));

    if (!readPeriodsAndHeader(fresh, path, ctx.today))
        result.notices.push_back({QStringLiteral("確認"), PeriodSettingsNotice});
    if (fresh.startMonth < 1 || fresh.startMonth > 12) {
        // Everything after the load counts months from the start month; a broken one starts in January.
        fresh.startMonth = 1;
    }
    // A year kept from before the load may be unset (a ledger never loaded): the header's own rule
    // gives it, so that the next open of the saved file reads the same year.
    if (fresh.fiscalYear < 1900)
        fresh.fiscalYear = fresh.periodStart[fresh.startMonth].year();
    fresh.bookTitle = BookTitleForMode(fresh.bookMode);

    // Entry lines are converted and checked, book lines moved to their lists, all else dropped, in
    // one pass that gathers the entry lines at the front of the list, so that a large file is neither
    // shifted line by line nor held twice.
    const QString& title = fresh.bookTitle;
    // Only the two known modes rename the main book of older lines.
    const QString otherTitle = fresh.bookMode == static_cast<int>(BookMode::Cash)        ? AllowanceBookTitle
                             : fresh.bookMode == static_cast<int>(BookMode::Allowance) ? CashBookTitle
                                                   : QString();
    LightStringList& lines = fresh.dataLines;
    const int fileLines = lines.Count();
    fresh.parsed.reserve(fileLines);
    // The file's line of each entry line kept, for messages about it.
    std::vector<int> fileLineOf;
    fileLineOf.reserve(static_cast<size_t>(fileLines));
    // Lines are written unquoted: a quoted field, or a control character, would read back as other
    // fields after a save. Such a field is cleaned as a store cleans it, and the user told once.
    int cleanedLines = 0, firstCleaned = 0;
    std::array<QString, EntryFieldCount> cleaned;
    int kept = 0;
    LineFields s;
    for (int i = 0; i < fileLines; ++i) {
        QString line = lines[i];
        SplitLine(line, s);
        const bool entry = s[0].startsWith(u'd');
        const bool book = s[0].startsWith(u'z');
        const bool wasCleaned = !s.unquoted && (entry || book);
        if (wasCleaned) {
            if (cleanedLines++ == 0)
                firstCleaned = i + 1;
            for (size_t f = 0; f < cleaned.size(); ++f) {
                cleaned[f] = CleanRecordText(s.f[f]);
                s.f[f] = cleaned[f];
            }
            if (book)
                line = QStringLiteral("z,%1,%2,%3,").arg(s[1], s[2], s[3]);
        }
        if (entry) {
            std::array<QStringView, EntryFieldCount> fields = s.f;
            bool changed = wasCleaned;
            if (s.count <= 8) {
                fields[F_BookKind] = BookKind::Main;
                fields[F_BookName] = CashBookTitle;
                fields[F_PartnerKind] = BookKind::Main;
                fields[F_PartnerName] = CashBookTitle;
                changed = true;
            }
            // Only the main book is renamed: a petty-cash or bank book may bear the other title.
            for (auto [kind, f] : {std::pair{F_BookKind, F_BookName}, std::pair{F_PartnerKind, F_PartnerName}}) {
                if (!otherTitle.isEmpty() && fields[f] == otherTitle && fields[kind] == BookKind::Main) {
                    fields[f] = title;
                    changed = true;
                }
            }
            if (changed) {
                LineFields rebuilt;
                rebuilt.f = fields;
                lines.Put(kept, JoinEntryFields(rebuilt));
                SplitLine(lines[kept], s);
            } else if (kept != i) {
                lines.Put(kept, line);
            }
            // Every date and amount the recalculation reads is checked before anything is replaced;
            // this parse is the one the recalculation then uses. The balance field is not among them:
            // the recalculation below writes it anew.
            fresh.parsed.appendLine(lines[kept], s);
            const ParsedLine& p = fresh.parsed[kept];
            if (!p.dateOk || !p.incomeOk || !p.expenseOk) {
                dateField(path, i + 1, EntryFieldName(F_Date), s[F_Date]);
                for (int f : {F_Income, F_Expense})
                    amountField(path, i + 1, EntryFieldName(f), s[f]);
            }
            fileLineOf.push_back(i + 1);
            ++kept;
        } else if (book) {
            if (s[1] == BookKind::Petty)
                fresh.pettyBooks.Add(line);
            else if (s[1] == BookKind::Bank)
                fresh.bankBooks.Add(line);
        }
    }
    lines.SetCount(kept);
    lines.SetCapacity(kept);
    fresh.parsed.sync(lines);

    fresh.currentMonth = ctx.today.month();
    fresh.ClearMonthFigures();
    fresh.RebuildMonthOrder();
    // Refused here rather than by the recalculation, which knows neither the file nor its lines.
    if (const int bad = FirstLineOutOfRange(fresh); bad >= 0)
        throw ConvertError(QDir::toNativeSeparators(path) + QStringLiteral("\r\n")
                           + BalanceOutOfRangeText(fileLineOf[static_cast<size_t>(bad)] - 1));
    RecalculateBooks(fresh, BookKind::Main, fresh.bookTitle);
    // A cleaned line, or a cut character made "〓", differs from the file until the year is saved.
    fresh.modified = cleanedLines > 0 || undecodable.substituted ? 1 : 0;
    if (cleanedLines > 0)
        result.notices.push_back(
            {QStringLiteral("確認"),
             QStringLiteral("%1\r\n%2 行目ほか全 %3 行の項目から「\"」「,」と改行などの制御文字を取り除きました。")
                 .arg(QDir::toNativeSeparators(path))
                 .arg(firstCleaned)
                 .arg(cleanedLines)});

    ld = std::move(fresh);
    result.loaded = true;
    // Remembering the file is a convenience: the open itself has succeeded whatever happens here.
    if (ctx.rememberFileDir && !ctx.settingsFile.isEmpty()) {
        try {
            UpdateConfValue(QStringLiteral("[FILE_DIR]"), path, ctx.settingsFile);
        } catch (const AppError& e) {
            result.notices.push_back({QStringLiteral("確認"), e.message()});
        }
    }
    return result;
}

QByteArray YearFileBytes(LedgerData& ld, const QString& pathForMessages)
{
    LightStringList& lines = ld.dataLines;
    const int entryCount = lines.Count();
    struct Restore {
        LightStringList& lines;
        int count;
        ~Restore() { lines.SetCount(count); }
    } restore{lines, entryCount};

    for (const LightStringList* list : {&ld.pettyBooks, &ld.bankBooks})
        for (int i = 0; i < list->Count(); ++i)
            lines.Add((*list)[i]);
    for (int m = 1; m <= 12; ++m)
        lines.Add(YearPeriodLine(ld, m));
    lines.Add(YearHeaderLine(ld));
    return lines.ToFileBytes(pathForMessages);
}

QString YearPeriodLine(const LedgerData& ld, int month)
{
    return QStringLiteral("f,%1,%2,%3")
        .arg(DateToShort(ld.periodStart[month]), DateToShort(ld.periodEnd[month]))
        .arg(ld.monthLock[month]);
}

QString YearHeaderLine(const LedgerData& ld)
{
    return QStringLiteral("g,%1,%2,%3,%4,")
        .arg(AmountToText(ld.openingBalance))
        .arg(ld.startMonth)
        .arg(ld.bookMode)
        .arg(ld.fiscalYear);
}

void WriteYearFile(LedgerData& ld, const QString& path)
{
    WriteFileAtomically(path, YearFileBytes(ld, path));
}

SaveResult SaveYearFile(LedgerData& ld, const QString& path, BackupList& backups, const SaveContext& ctx)
{
    SaveResult result;
    // Encoded once, written twice: the year file and its backup copy hold the same bytes.
    const QByteArray bytes = YearFileBytes(ld, path);
    if (ctx.history)
        ctx.history->saveYear(path, bytes, ctx.author ? *ctx.author : HistoryAuthor::now());
    else
        WriteFileAtomically(path, bytes);
    ld.currentFile = path;
    ld.modified = 0;
    // Each step leaves the disk consistent if the program dies after it: the copy exists before a slot
    // names it, and the oldest copy goes only when the list on disk no longer names it.
    const QString copy = BackupCopyPath(ld.workFolder, ctx.now);
    QString dropped;
    try {
        WriteFileAtomically(copy, bytes);
        dropped = RotateBackupSlots(backups);
        backups.slot[1] = {BackupCaption(path, ctx.now), copy};
    } catch (const AppError& e) {
        result.notices.push_back({QStringLiteral("確認"), QStringLiteral("バックアップファイルを作成できません。\r\n") + e.message()});
    }
    try {
        backUpListSave(ld.workFolder, backups, ld.currentFile);
        DeleteDroppedBackupCopy(backups, ld.workFolder, dropped);
    } catch (const AppError& e) {
        result.notices.push_back({QStringLiteral("確認"), QStringLiteral("バックアップの一覧を保存できません。\r\n") + e.message()});
    }
    result.message = path + QStringLiteral("を保存しました。");
    return result;
}
