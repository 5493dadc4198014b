/*
 * Turns a report kind and the user's choices into the names the print code works with, and keeps
 * those choices in small key and value files. ReadPrintSettings fills a PrintSettings,
 * StyleFileName builds a file name from it, and FindStyleFile makes that name a path. The printer
 * index lives apart from the settings, in a file named after kind and paper choice, so the paper
 * has to be known before that file can be named. The functions share no state; what ties them
 * together is the kind numbers and the meaning of the setting values.
 */
#include "print/logic/PrintSettings.h"

#include "common/ConfFile.h"
#include "common/LightStringList.h"

#include <QDir>

// A kind added here also needs its cases in StyleFileName and SettingsFileName, which give an
// empty name for a kind they do not list.
bool IsKnownReport(int kind)
{
    switch (kind) {
    case 2: case 3: case 5: case 6: case 7: case 8: case 9: case 10: case 20: case 30: case 40: case 50: case 60: case 70:
        return true;
    default:
        return false;
    }
}

bool PrintsByMonth(int kind)
{
    return kind == 2 || kind == 3 || kind == 7 || kind == 8 || kind == 9 || kind == 10;
}

bool IsMonthlyList(int kind)
{
    return kind == MonthlyListReport || kind == MonthlyDetailReport;
}

bool IsTableReport(int kind)
{
    return kind == SearchReport || kind == HistoryReport || kind == TaxReport;
}

// The position in the list is the number stored as the paper setting and tested in StyleFileName.
// Reordering the entries would make saved settings pick another style.
QStringList PaperChoices(int kind)
{
    switch (kind) {
    case 2: case 3: case 7: case 8:
        return {QStringLiteral("A4用紙"), QStringLiteral("コクヨ出納帳"), QStringLiteral("コクヨ経費帳")};
    case 9: case 10:
        return {QStringLiteral("A4用紙"), QStringLiteral("コクヨ勘定帳"), QStringLiteral("コクヨ経費帳")};
    case 5: case 6:
        return {QStringLiteral("A4"), QStringLiteral("B4")};
    default:
        return {QStringLiteral("A4")};
    }
}

QString StyleFileName(int kind, const PrintSettings& s)
{
    const QString font = s.font == 1 ? QStringLiteral("_明朝") : QStringLiteral("_ゴシック");
    static const char16_t* const colours[] = {u"g", u"b", u"p", u""};
    // The settings file may hold any number, so a colour outside 0 to 3 falls back to index 0 and
    // the array is not read out of bounds. Colour 7 gives "g"; colour 3 gives no letter at all.
    const QString colour = QString::fromUtf16(colours[s.colour >= 0 && s.colour <= 3 ? s.colour : 0]);
    const QString column = s.column == 1 ? QStringLiteral("_月分2") : QStringLiteral("_月分1");
    // For these three kinds the column setting has no effect on A4: the fixed category part takes
    // its place in the name.
    const bool search = kind == 3 || kind == 8 || kind == 10;
    // Ledger papers 1 and 2 have one style each, so font, column and colour drop out. On A4, kind
    // 2 with font 1, column 0 and colour 1 gives "a4現金出納帳_月分1_明朝b.sle".
    auto book = [&](const QString& prefix, const QString& ledger1) {
        if (s.paper == 1)
            return ledger1;
        if (s.paper == 2)
            return QStringLiteral("コクヨ経費明細帳_リ-113");
        return prefix + (search ? QStringLiteral("_科目指定") : column) + font + colour;
    };
    switch (kind) {
    case 2: case 3: return book(QStringLiteral("a4現金出納帳"), QStringLiteral("コクヨ金銭出納帳_リ-101")) + QStringLiteral(".sle");
    case 7: case 8: return book(QStringLiteral("a4経費明細帳"), QStringLiteral("コクヨ金銭出納帳_リ-101")) + QStringLiteral(".sle");
    case 9: case 10: return book(QStringLiteral("a4銀行勘定帳"), QStringLiteral("コクヨ銀行勘定帳_リ-108")) + QStringLiteral(".sle");
    case 5: case 6:
        return (s.paper == 1 ? QStringLiteral("b4") : QStringLiteral("a4"))
             + (kind == 5 ? QStringLiteral("月別一覧表_科目") : QStringLiteral("月別一覧表_摘要")) + font + colour
             + QStringLiteral(".slf");
    case 20: return QStringLiteral("入出金集計表.sle");
    case 30: return QStringLiteral("月別帳簿別残高一覧表.sle");
    case 40: return QStringLiteral("入出金集計グラフ.sle");
    case 50: return QStringLiteral("詳細検索結果.sle");
    case 60: return QStringLiteral("変更履歴.sle");
    case 70: return QStringLiteral("決算書.sle");
    default: return {};
    }
}

QString FindStyleFile(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    // The exact spelling is tried first, so it wins where a folder holds two names that differ in
    // letter case alone.
    if (dir.exists(name))
        return dir.filePath(name);
    // Windows names are not case sensitive; a user's copy may say "A4" where we ship "a4".
    const QStringList all = dir.entryList(QDir::Files);
    for (const QString& candidate : all)
        if (candidate.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(candidate);
    return dir.filePath(name);
}

QString ReportTitle(int kind)
{
    switch (kind) {
    case 5: case 6: return QStringLiteral("月別一覧表");
    case 20: return QStringLiteral("入出金集計表");
    case 30: return QStringLiteral("月別帳簿別残高一覧表");
    case 40: return QStringLiteral("入出金集計グラフ");
    case 50: return QStringLiteral("詳細検索結果");
    case 60: return QStringLiteral("変更履歴");
    case 70: return QStringLiteral("決算書");
    default: return QStringLiteral("出納帳");
    }
}

QString SettingsFileName(int kind)
{
    switch (kind) {
    case 2: return QStringLiteral("note1.conf");
    case 3: return QStringLiteral("note2.conf");
    case 7: return QStringLiteral("note3.conf");
    case 8: return QStringLiteral("note4.conf");
    case 9: return QStringLiteral("note5.conf");
    case 10: return QStringLiteral("note6.conf");
    // Both monthly lists share one file, so settings saved for one are read back for the other.
    case 5: case 6: return QStringLiteral("table1.conf");
    case 20: return QStringLiteral("total1.conf");
    case 30: return QStringLiteral("total2.conf");
    case 40: return QStringLiteral("total3.conf");
    case 50: return QStringLiteral("search1.conf");
    case 60: return QStringLiteral("history1.conf");
    case 70: return QStringLiteral("tax1.conf");
    default: return {};
    }
}

void ReadPrintSettings(const QString& path, PrintSettings& s)
{
    // These flags tell an absent key from a stored 0. Paper and colour go back to 0 when their key
    // is absent, while font, column and zoom keep what the caller passed in.
    bool paperSet = false, colourSet = false;
    ReadConfFile(path, [&](QStringView key, QStringView value) {
        bool ok = false;
        const int v = value.toInt(&ok);
        if (key == u"[Paper_Sel]") {
            s.paper = ok ? v : 0;
            paperSet = true;
        } else if (key == u"[Font_Sel]") {
            s.font = ok ? v : 0;
        } else if (key == u"[Kamoku_Sel]") {
            s.column = ok ? v : 0;
        } else if (key == u"[Color_Sel]") {
            s.colour = ok ? v : 0;
            colourSet = true;
        } else if (key == u"[TrackBar1]") {
            s.zoom = ok ? v : 50;
        }
    });
    if (!paperSet)
        s.paper = 0;
    if (!colourSet)
        s.colour = 0;
}

void WritePrintSettings(const QString& path, const PrintSettings& s)
{
    // The keys must stay spelled as ReadPrintSettings compares them. The pages choice, the
    // ledger-paper sign and the even-first flag are not written, so they do not outlast the
    // struct.
    LightStringList file;
    file.Add(QStringLiteral("[Paper_Sel]=%1").arg(s.paper));
    file.Add(QStringLiteral("[Font_Sel]=%1").arg(s.font));
    file.Add(QStringLiteral("[Kamoku_Sel]=%1").arg(s.column));
    file.Add(QStringLiteral("[Color_Sel]=%1").arg(s.colour));
    file.Add(QStringLiteral("[TrackBar1]=%1").arg(s.zoom));
    file.SaveToFile(path);
}

QString PrinterFileName(int kind, int paper)
{
    return QStringLiteral("%1-%2.conf").arg(kind).arg(paper);
}

int ReadPrinterIndex(const QString& path)
{
    int index = -1;
    ReadConfFile(path, [&](QStringView key, QStringView value) {
        bool ok = false;
        const int v = value.toInt(&ok);
        // A value that is not a number leaves the index as it was, so the result is then the same
        // -1 as for a missing key.
        if (key == u"[PrinterIndex]" && ok)
            index = v;
    });
    return index;
}

void WritePrinterIndex(const QString& path, int index)
{
    LightStringList file;
    file.Add(QStringLiteral("[PrinterIndex]=%1").arg(index));
    file.SaveToFile(path);
}
