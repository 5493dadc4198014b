// Bad year files: each is refused with a message naming file, line and field, or loads as the format allows.
#include "badfiles/BadInputs.h"
#include "common/Errors.h"
#include "ledger/YearFile.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using namespace bad;

// A year from April 2024: two cash entries, a transfer of 5000 to the petty-cash book 予備.
QString YearText()
{
    QString text = QStringLiteral("d04=,2024/04/01,0,売上,店頭売上,1500,0,,現金,現金出納帳,現金,現金出納帳,\r\n"
                                  "d04=,2024/04/05,1,消耗品費,文具,0,300,,現金,現金出納帳,現金,現金出納帳,\r\n"
                                  "d05=,2024/05/10,2,小口現金,補充,0,5000,,現金,現金出納帳,小口,予備,\r\n"
                                  "z,小口,予備,0,\r\n");
    for (int m = 1; m <= 12; ++m) {
        const QDate first(m >= 4 ? 2024 : 2025, m, 1);
        text += QStringLiteral("f,%1,%2,0\r\n").arg(DateToShort(first), DateToShort(first.addMonths(1).addDays(-1)));
    }
    return text + QStringLiteral("g,100000,4,1,2024,\r\n");
}

// The year that is open when the bad file is chosen: 2023 from January, opening balance 7000.
QString OpenYearText()
{
    QString text = QStringLiteral("d01=,2023/01/10,0,雑費,前,0,50,,現金,現金出納帳,現金,現金出納帳,\r\n");
    for (int m = 1; m <= 12; ++m) {
        const QDate first(2023, m, 1);
        text += QStringLiteral("f,%1,%2,0\r\n").arg(DateToShort(first), DateToShort(first.addMonths(1).addDays(-1)));
    }
    return text + QStringLiteral("g,7000,1,1,2023,\r\n");
}

QString Books(const LedgerData& ld)
{
    QStringList names;
    for (const LightStringList* list : {&ld.pettyBooks, &ld.bankBooks}) {
        for (int i = 0; i < list->Count(); ++i) {
            const QStringList f = (*list)[i].split(u',');
            names << f.value(1) + u':' + Show(f.value(2));
        }
    }
    return names.join(u' ');
}

TEST(BadYearFiles, EachIsRefusedWithFileLineAndFieldOrLoadsAsTheFormatSays)
{
    TempDir t;
    const QString open = t.write("open.exv", Cp932(OpenYearText()));
    const QByteArray year = Cp932(YearText());
    const QString text = YearText();
    LoadContext ctx;
    ctx.today = QDate(2024, 6, 15);

    const QString notice = "; notice " + PeriodSettingsNotice;
    // Bytes that are no code page 932 character: the first place is named.
    const auto undecodable = [](int line, int byte) {
        return QStringLiteral("; notice FILE / %1 行目の %2 バイト目ほかに Shift-JIS の文字として読めないバイトがあります。"
                              "途中で切れた文字は「〓」に置き換え、定義のない文字はそのまま残します。")
            .arg(line)
            .arg(byte);
    };
    const QString nothingReadFrom = QStringLiteral("0 entries; books []; g 7000/1/1/2023; balance 7000");
    const QString good = QStringLiteral("3 entries; books [小口:予備]; g 100000/4/1/2024; balance 96200");
    const QString nothingRead = nothingReadFrom + notice;
    const QString refused = QStringLiteral("refused: FILE / ");
    const std::vector<Row> rows = {
        {{"good", year}, good},
        {{"empty", {}}, nothingRead},
        {{"header only", "g,100000,4,1,2024,\r\n"}, nothingRead},
        {{"binary noise", Noise()}, nothingReadFrom + undecodable(1, 5) + notice + "; modified; lines "},
        // A line that does not begin with "d" is no entry: the second entry is dropped.
        {{"NUL bytes before line 2", InsertAtLine(year, 2, QByteArray("\0\0", 2))},
         "2 entries; books [小口:予備]; g 100000/4/1/2024; balance 96500"},
        {{"10 MB amount", Replace(year, ",0,300,", ",0," + QByteArray(10'000'000, '9') + ",")},
         refused + "2 行目が長すぎます（1 MB を超える行は読み込めません）。"},
        {{"long amount", Replace(year, ",0,300,", ",0," + QByteArray(100'000, '9') + ",")},
         refused + "2 行目の支出「" + QString(40, u'9') + "…」を読み取れません。"},
        {{"cut in a line", CutAfter(year, "\r\nd04=,2024/04/0")}, refused + "2 行目の日付「2024/04/0」を読み取れません。"},
        // The book line's name is a cut character, read as 〓; no period block, so the open year's header stays.
        {{"cut in a character", CutInCharAfter(year, Cp932("z,小口,"))},
         "3 entries; books [小口:〓]; g 7000/1/1/2023; balance 3200" + undecodable(4, 8) + notice
             + "; modified; lines 店頭売上|文具|補充"},
        // Read as code page 932: the book words are no longer 現金 or 小口, so no line is in the main book.
        {{"UTF-8", Utf8(text)}, "3 entries; books []; g 100000/4/1/2024; balance 100000" + undecodable(1, 24)
                                     + "; modified; lines *"},
        {{"UTF-8 with BOM", Utf8Bom(text)}, "2 entries; books []; g 100000/4/1/2024; balance 100000" + undecodable(1, 1)
                                              + "; modified; lines *"},
        {{"UTF-16", Utf16(text)}, nothingReadFrom + undecodable(3, 23) + notice + "; modified; lines "},
        {{"1,000 fields", Replace(year, "\r\nd05", QByteArray("x,").repeated(988) + "\r\nd05")},
         good},
        {{"2024/02/30", Replace(year, "2024/04/05", "2024/02/30")}, refused + "2 行目の日付「2024/02/30」を読み取れません。"},
        {{"9999/99/99", Replace(year, "f,2025/01/01", "f,9999/99/99")},
         refused + "5 行目の1月の開始日「9999/99/99」を読み取れません。"},
        {{"1e400", Replace(year, ",1500,", ",1e400,")}, refused + "1 行目の収入「1e400」を読み取れません。"},
        {{"--5", Replace(year, ",0,300,", ",0,--5,")}, refused + "2 行目の支出「--5」を読み取れません。"},
        {{"１２３", Replace(year, ",1500,", Cp932(QStringLiteral(",１２３,")))},
         refused + "1 行目の収入「１２３」を読み取れません。"},
        {{"25 digits", Replace(year, "g,100000,", "g,1234567890123456789012345,")},
         refused + "17 行目の前年度繰越「1234567890123456789012345」を読み取れません。"},
        // A header cut before its mode would open the cash book as an allowance book and hide its lines.
        {{"header without mode", Replace(year, "g,100000,4,1,2024,", "g,100000,4")},
         refused + "17 行目の年度の設定に帳簿の種類がありません。"},
        {{"header with an empty mode", Replace(year, "g,100000,4,1,2024,", "g,100000,4,")},
         refused + "17 行目の年度の設定に帳簿の種類がありません。"},
        // The reader makes a NUL a blank: the message never holds one.
        {{"NUL in an amount", Replace(year, ",0,300,", QByteArray(",0,3\0000,", 7))},
         refused + "2 行目の支出「3 0」を読み取れません。"},
        // The book line comes first: the fourth line of the file is the third entry.
        {{"balance out of range",
          Cp932(QStringLiteral("z,小口,予備,0,\r\n"))
              + Replace(Replace(Replace(year, Cp932(QStringLiteral("z,小口,予備,0,\r\n")), ""), ",0,300,", ",0,900000000000000,"),
                        ",0,5000,", ",0,900000000000000,")},
         refused + "4 行目で差引残高が扱える金額の範囲を超えました。"},
        // Lines are written unquoted: a quoted field is cleaned as a store cleans it, and saved at the next save.
        {{"quoted fields", Replace(Replace(year, Cp932(QStringLiteral("文具")), Cp932(QStringLiteral("\"文,具\""))),
                                   Cp932(QStringLiteral("店頭売上")), Cp932(QStringLiteral("店頭\t売上")))},
         "3 entries; books [小口:予備]; g 100000/4/1/2024; balance 96200; notice FILE / "
         "1 行目ほか全 2 行の項目から「\"」「,」と改行などの制御文字を取り除きました。; modified; "
         "lines 店頭 売上|文具|補充"},
    };

    RunTable("year file", t.path("bad.exv"), rows, [&](const QString& path) {
        LedgerData ld;
        EXPECT_TRUE(LoadYearFile(ld, open, ctx).loaded);
        ld.modified = 1;
        const QByteArray before = YearFileBytes(ld, open);
        try {
            const LoadResult r = LoadYearFile(ld, path, ctx);
            QString out = QStringLiteral("%1 entries; books [%2]; g %3/%4/%5/%6; balance %7")
                              .arg(ld.dataLines.Count())
                              .arg(Books(ld), AmountToText(ld.openingBalance))
                              .arg(ld.startMonth)
                              .arg(ld.bookMode)
                              .arg(ld.fiscalYear)
                              .arg(AmountToText(ld.bookBalance));
            for (const Notice& n : r.notices)
                out += "; notice " + QString(n.text).replace(path, QStringLiteral("FILE")).replace(QStringLiteral("\r\n"), QStringLiteral(" / "));
            if (ld.modified == 1) {
                // What the cleaned lines hold, as a save would write them.
                QStringList texts;
                for (int i = 0; i < ld.dataLines.Count(); ++i)
                    texts << ld.dataLines[i].split(u',').value(4);
                out += "; modified; lines " + texts.join(u'|');
            }
            return r.loaded ? out : "not loaded: " + out;
        } catch (const AppError& e) {
            // A refusal leaves the open year as it was, its unsaved changes included.
            EXPECT_EQ(YearFileBytes(ld, open), before);
            EXPECT_EQ(ld.currentFile, open);
            EXPECT_EQ(ld.modified, 1);
            return "refused: " + QString(e.message()).replace(path, QStringLiteral("FILE")).replace(QStringLiteral("\r\n"), QStringLiteral(" / "));
        }
    });
}

// Files that are no year file at all are refused before a byte is read: a FIFO would block the open,
// and a 1 GB file would take the memory of a year many times over.
TEST(BadYearFiles, NoRegularFileOrAHugeOneIsRefusedAtOnce)
{
    TempDir t;
    const QString fifo = t.path("pipe.exv");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString huge = t.path("huge.exv");
    {
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize((qint64(1) << 30) + 1)); // sparse: no disk space taken
    }
    const QString folder = t.path("folder.exv");
    ASSERT_TRUE(QDir().mkpath(folder));
    const std::pair<QString, QString> cases[] = {
        {fifo, "通常のファイルではありません: " + fifo},
        {folder, "通常のファイルではありません: " + folder},
        {huge, huge + "\r\nファイルが大きすぎます（1 GB を超えるファイルは読み込めません）。"},
    };
    for (const auto& [path, message] : cases) {
        LedgerData ld;
        try {
            LoadYearFile(ld, path);
            ADD_FAILURE() << "loaded " << path.toStdString();
        } catch (const AppError& e) {
            EXPECT_EQ(e.message(), message);
        }
    }
}

} // namespace
