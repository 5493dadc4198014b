// The count sheet: placeholders filled in table order, the template's own encoding kept, the hand-off
// files written byte for byte, and the template put back or its fault named.
#include "common/Errors.h"
#include "common/LightStringList.h"
#include "support/TempDir.h"
#include "tallycoin/logic/CalcFolder.h"
#include "tallycoin/logic/CountSheet.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Follows one set of figures from the counts to the files handed to the print runner. Figures()
// computes them, SheetPlaceholders turns them and the date into an ordered table, and
// FillSheetLine applies that table to a line of the template. WriteCountSheet does this for a
// whole data folder, writing Print.conf and the filled page while leaving the template alone. The
// expected files are spelled out as bytes, so a change of encoding, line end or key order shows.
// The fixed date keeps the date parts the same on each run.
const QDate Today(2026, 3, 10); // a Tuesday in Reiwa 8

// Counts 3 (10000), 1 (5000), 7 (100), 12 (1): values 30000, 5000, 700, 12, total 35712.
SheetFigures Figures()
{
    const CountValues counts{3, 1, 0, 0, 0, 7, 0, 0, 0, 12};
    SheetFigures f;
    // The figures are filled in through the last argument, and a false return means that they do
    // not fit an amount.
    EXPECT_TRUE(SheetFiguresOf(counts, Calculate(counts), f));
    return f;
}

// Encodes each line on its own through the library's writer, in the encoding a fresh TextLines
// starts with, and each comes back with its line break. The callers therefore add no "\r\n" to
// this text.
QByteArray Sjis(const char* utf8)
{
    QByteArray out;
    for (const QString& line : QString::fromUtf8(utf8).split(u'\n')) {
        TextLines t;
        t.lines << line;
        out += TextLinesBytes(t, QString());
    }
    return out;
}

// The literal is split before "A4" because a hex escape takes in as many hex digits as follow:
// "\x5aA4" would be read as one escape that is too large for a char.
const QByteArray KinshuKeisanA4 = QByteArray("\x8b\xe0\x8e\xed\x8c\x76\x8e\x5a" "A4.sle");

} // namespace

// A line gets one replacement: the table is searched from its start, the first placeholder found
// in the line is replaced once, and the search ends. In "#m_02;#m_01" the later text wins because
// #m_01 stands earlier in the table. The value of #ta is empty, so a line of "#ta" alone ends up
// empty and becomes four blanks, whereas "#ta#ty" keeps "#ty" and is not padded.
TEST(CountSheetTest, OnePlaceholderPerLineInTableOrder)
{
    const Placeholders table = SheetPlaceholders(Figures(), Today);
    const struct {
        const char* line;
        const char* filled;
    } cases[] = {
        {"#ta", "    "},                       // a line left empty becomes four blanks
        {"#ty年#tm月", "2026年#tm月"},         // only the first placeholder of the table
        {"#tm/#ty", "#tm/2026"},               // ... whatever its place in the line
        {"0;data;#tb;", "0;data;令和08;"},
        {"#tm#td", "03#td"},
        {"#td日(#te)", "10日(#te)"},
        {"(#te)", "(火)"},
        {"#m_01", "3"},
        {"#m_02;#m_01", "#m_02;3"},
        {"#m_06", "7"},
        {"#m_10", "12"},
        {"#m_03", "0"},
        {"#z_01", "30,000"},
        {"#z_06", "700"},
        {"#z_10", "12"},
        {"#total", "35,712"},
        {"#total;#z_01", "#total;30,000"},
        {"#m_01#m_01", "3#m_01"},              // the first occurrence only
        {"#ta#ty", "#ty"},                     // replaced by nothing, but not empty
        {"#TA;#Total", "#TA;#Total"},          // placeholders are case-sensitive
        {"0;0;0;0;line;30;90;180;90;1;実線;0;0;", "0;0;0;0;line;30;90;180;90;1;実線;0;0;"},
        {"", ""},                              // an empty line without a placeholder stays empty
    };
    for (const auto& c : cases)
        EXPECT_EQ(FillSheetLine(QString::fromUtf8(c.line), table), QString::fromUtf8(c.filled)) << c.line;
}

// A sign has to survive in the count as well as in the value and the total, and a count of zero
// prints "0" instead of leaving the cell empty.
TEST(CountSheetTest, NegativeAndZeroFiguresOnTheSheet)
{
    const CountValues counts{0, 0, 0, -2, 0, 0, 0, 0, 0, 0};
    SheetFigures f;
    ASSERT_TRUE(SheetFiguresOf(counts, Calculate(counts), f));
    const Placeholders table = SheetPlaceholders(f, Today);
    EXPECT_EQ(FillSheetLine(u"#m_04", table), QStringLiteral("-2"));
    EXPECT_EQ(FillSheetLine(u"#z_04", table), QStringLiteral("-2,000"));
    EXPECT_EQ(FillSheetLine(u"#total", table), QStringLiteral("-2,000"));
    EXPECT_EQ(FillSheetLine(u"#z_05", table), QStringLiteral("0"));

    // 1e12 notes of 10000 are 1e16 yen, more than an amount can hold, so no figures are made for
    // the sheet.
    const CountValues huge{1e12L, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    SheetFigures untouched;
    EXPECT_FALSE(SheetFiguresOf(huge, Calculate(huge), untouched));
}

TEST(CountSheetTest, TheShippedTemplateGetsEveryFigureAndKeepsItsOtherLines)
{
    const TextLines shipped = ReadTextLines(QStringLiteral(SHIPPED_TEMPLATE));
    ASSERT_EQ(shipped.encoding, TextEncoding::Cp932);
    const QStringList filled = FillCountSheet(shipped.lines, Figures(), Today);
    // The loop below indexes both lists with the same number, so a difference in length has to
    // stop the test here.
    ASSERT_EQ(filled.size(), shipped.lines.size());
    const QString values[] = {QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0"),
                              QStringLiteral("0"), QStringLiteral("7"), QStringLiteral("0"), QStringLiteral("0"),
                              QStringLiteral("0"), QStringLiteral("12")};
    int replaced = 0;
    // Builds each expected line from the template by plain replacement, apart from the code under
    // test. These calls replace whatever placeholders a line holds while the filler replaces one,
    // so the comparison also shows that no shipped line has two of them.
    for (qsizetype i = 0; i < filled.size(); ++i) {
        const QString& before = shipped.lines[i];
        QString expected = before;
        for (int k = 0; k < 10; ++k) {
            // Pads the number to two digits, so k = 0 gives "#m_01;" and k = 9 gives "#m_10;". The
            // placeholders count from 1, the array from 0.
            expected.replace(QStringLiteral("#m_%1;").arg(k + 1, 2, 10, QLatin1Char('0')), values[k] + u';');
        }
        expected.replace(QStringLiteral("#z_01;"), QStringLiteral("30,000;"));
        expected.replace(QStringLiteral("#z_02;"), QStringLiteral("5,000;"));
        expected.replace(QStringLiteral("#z_06;"), QStringLiteral("700;"));
        expected.replace(QStringLiteral("#z_10;"), QStringLiteral("12;"));
        // The rows whose count is zero, numbered from 1 as on the sheet; rows 1, 2, 6 and 10 are
        // handled above.
        for (int k : {3, 4, 5, 7, 8, 9})
            expected.replace(QStringLiteral("#z_%1;").arg(k, 2, 10, QLatin1Char('0')), QStringLiteral("0;"));
        expected.replace(QStringLiteral("#total;"), QStringLiteral("35,712;"));
        expected.replace(QStringLiteral(";#tb;"), QStringLiteral(";令和08;"));
        expected.replace(QStringLiteral(";#ty;"), QStringLiteral(";2026;"));
        expected.replace(QStringLiteral(";#tm;"), QStringLiteral(";03;"));
        expected.replace(QStringLiteral(";#td;"), QStringLiteral(";10;"));
        expected.replace(QStringLiteral(";#te;"), QStringLiteral(";火;"));
        EXPECT_EQ(filled[i], expected) << i;
        // The comparison adds 1 for a changed line and 0 for one left alone.
        replaced += filled[i] != before;
    }
    EXPECT_EQ(replaced, 26); // 10 counts, 10 values, the total and five date parts
}

// A byte order mark decides the encoding and is written back; without one the file is taken as
// CP932. Line ends are not kept: a lone LF or CR also ends a line, each line is written with CR
// LF, and a last line without an end gains one, so "a\nb\rc" comes back as "a\r\nb\r\nc\r\n".
TEST(CountSheetTest, TemplatesAreReadAndWrittenInTheirOwnEncoding)
{
    TempDir t;
    const struct {
        const char* name;
        // The UTF-16 cases give their length of 10 bytes because they contain zero bytes, at the
        // first of which QByteArray would otherwise end the text.
        QByteArray bytes;
        TextEncoding encoding;
        QByteArray written; // what writing the lines back gives
    } cases[] = {
        {"cp932.sle", QByteArray("a;\x8b\xe0;\r\nb;#ta;\r\n"), TextEncoding::Cp932, QByteArray("a;\x8b\xe0;\r\nb;#ta;\r\n")},
        {"lf.sle", QByteArray("a\nb\rc"), TextEncoding::Cp932, QByteArray("a\r\nb\r\nc\r\n")},
        {"utf8.sle", QByteArray("\xEF\xBB\xBF" "a;\xE9\x87\x91;\r\n"), TextEncoding::Utf8,
         QByteArray("\xEF\xBB\xBF" "a;\xE9\x87\x91;\r\n")},
        {"utf16.sle", QByteArray("\xFF\xFE" "a\0\x11\x91\r\0\n\0", 10), TextEncoding::Utf16LE,
         QByteArray("\xFF\xFE" "a\0\x11\x91\r\0\n\0", 10)},
        {"utf16be.sle", QByteArray("\xFE\xFF\0a\x91\x11\0\r\0\n", 10), TextEncoding::Utf16BE,
         QByteArray("\xFE\xFF\0a\x91\x11\0\r\0\n", 10)},
        {"blank-line.sle", QByteArray("a\r\n\r\nb\r\n"), TextEncoding::Cp932, QByteArray("a\r\n\r\nb\r\n")},
    };
    for (const auto& c : cases) {
        const QString path = t.write(QString::fromLatin1(c.name), c.bytes);
        const TextLines read = ReadTextLines(path);
        EXPECT_EQ(read.encoding, c.encoding) << c.name;
        WriteTextLines(t.path(QStringLiteral("out.sle")), read);
        EXPECT_EQ(t.read(QStringLiteral("out.sle")), c.written) << c.name;
    }
    // Writing back would hide a wrong decoding that is undone in the same way, so the decoded text
    // itself is compared once.
    EXPECT_EQ(ReadTextLines(t.write(QStringLiteral("k.sle"), QByteArray("\x8b\xe0\r\n"))).lines,
              QStringList{QStringLiteral("金")});
}

TEST(HandOffTest, PrintConfAndTheFilledSheetByteForByte)
{
    TempDir t;
    const QString data = t.path(QStringLiteral("Velor/Morivel5"));
    const QString program = t.path(QStringLiteral("program"));
    // Makes the style folder alone; the temp and print_data folders read below have to come from
    // WriteCountSheet.
    QDir().mkpath(data + QStringLiteral("/style"));
    // A small template: the header, a line with two placeholders, a line of "#ta" only, the total.
    const QByteArray header = "header;Ver1.1;0;0;9;0;0;100;0;0;0;0;-1;;\r\n";
    // Holds two placeholders on one line so that the written page shows the rule of one
    // replacement per line: #tb is filled and #tm stays.
    const QByteArray date = Sjis("0;0;0;0;data;10;10;10;10;0;0;0;0;ＭＳ 明朝;12;標準;0;0;0;#tb年#tm月;0;0;0;");
    const QByteArray total = "0;0;0;0;data;10;20;10;20;0;0;0;0;x;12;x;0;0;0;#total;0;0;0;\r\n";
    WriteFileAtomically(CalcPaths::Template(data), header + date + "#ta\r\n" + total);

    WriteCountSheet(data, program, Figures(), Today);

    // Compares the file whole, so the order of the keys and the CR LF line ends count too.
    // [STYLE_FILE] names the template in the style folder, although the filled page lies in
    // print_data; the reader takes just the file name from it.
    const QByteArray conf = QByteArray("[Version]=2.00\r\n") +
                            "[Application_Title]=\x8b\xe0\x8e\xed\x8c\x76\x8e\x5a\x93\x64\x91\xec\r\n" +
                            "[DATA_Title]=\x8b\xe0\x8e\xed\x8c\x76\x8e\x5a\x88\xf3\x8d\xfc\r\n" +
                            "[STYLE_FILE]=" + data.toUtf8() + "/style/" + KinshuKeisanA4 + "\r\n" +
                            "[Icon_File]=" + program.toUtf8() + "/Application.ico\r\n" +
                            "[File_Mask]=wkd\r\n";
    EXPECT_EQ(t.read(data + QStringLiteral("/temp/Print.conf")), conf);

    const QByteArray filledDate = Sjis("0;0;0;0;data;10;10;10;10;0;0;0;0;ＭＳ 明朝;12;標準;0;0;0;令和08年#tm月;0;0;0;");
    const QByteArray filledTotal = "0;0;0;0;data;10;20;10;20;0;0;0;0;x;12;x;0;0;0;35,712;0;0;0;\r\n";
    // The file name is given as text here and as bytes inside Print.conf, because Qt encodes file
    // names itself.
    EXPECT_EQ(t.read(data + QStringLiteral("/print_data/") + QString::fromUtf8("金種計算A4.sle")),
              header + filledDate + "    \r\n" + filledTotal);
    // The template itself keeps its placeholders.
    EXPECT_EQ(t.read(CalcPaths::Template(data)), header + date + "#ta\r\n" + total);
}

// Printing repairs the data folder by itself, with no call to PrepareCalcDataFolder before it. A
// template that exists is never overwritten, even when it differs from the shipped one.
TEST(HandOffTest, AMissingTemplateIsPutBackFromTheProgramFolderAndAChangedOneIsKept)
{
    TempDir t;
    const QString data = t.path(QStringLiteral("calc"));
    const QString program = t.path(QStringLiteral("program"));
    QDir().mkpath(program + QStringLiteral("/style"));
    const QByteArray shipped = "header;Ver1.1;\r\n#total\r\n";
    WriteFileAtomically(CalcPaths::ShippedTemplate(program), shipped);
    QDir().mkpath(data); // a data folder from an earlier start, its style folder gone too

    WriteCountSheet(data, program, Figures(), Today);
    EXPECT_EQ(t.read(CalcPaths::Template(data)), shipped);
    EXPECT_EQ(t.read(CalcPaths::FilledSheet(data)), QByteArray("header;Ver1.1;\r\n35,712\r\n"));

    const QByteArray changed = "mine;\r\n#total;\r\n";
    WriteFileAtomically(CalcPaths::Template(data), changed);
    // Prints a second time into the same folder, so the page of the first print has to be replaced
    // by one made from the changed template.
    WriteCountSheet(data, program, Figures(), Today);
    EXPECT_EQ(t.read(CalcPaths::Template(data)), changed);
    EXPECT_EQ(t.read(CalcPaths::FilledSheet(data)), QByteArray("mine;\r\n35,712;\r\n"));
}

// Each case puts one fault in place of the template and expects an IoError that names the path and
// the cause. The program folder is empty, so a missing template cannot be repaired and the error
// reaches the caller.
TEST(HandOffTest, ATemplateThatCannotBeOpenedIsNamedInJapaneseAndPrintsNothing)
{
    TempDir t;
    const QString program = t.path(QStringLiteral("program")); // holds no template to put back
    const struct {
        const char* name;
        // Creates the fault at the given template path; the missing case does nothing.
        std::function<void(const QString& templatePath)> make;
        const char* cause;
    } cases[] = {
        {"missing", [](const QString&) {}, "ファイルがなく、プログラムフォルダーの"},
        {"folder", [](const QString& path) { QDir().mkpath(path); }, "通常のファイルではありません。"},
        {"dangling link", [&t](const QString& path) { QFile::link(t.path(QStringLiteral("nowhere")), path); },
         "リンク先のファイルがありません。"},
        {"unreadable",
         [](const QString& path) {
             WriteFileAtomically(path, "#total\r\n");
             // Leaves the owner write access without read access, so the file exists and is an
             // ordinary one but cannot be opened for reading.
             QFile::setPermissions(path, QFile::WriteOwner);
         },
         "読み取りが許可されていません。"},
    };
    for (const auto& c : cases) {
        const QString data = t.path(QString::fromLatin1(c.name));
        // Both folders are made beforehand, so the template is the one thing that can fail and the
        // earlier page has a place to lie in.
        QDir().mkpath(CalcPaths::StyleFolder(data));
        QDir().mkpath(CalcPaths::PrintDataFolder(data));
        c.make(CalcPaths::Template(data));
        // File permissions do not bind the superuser, so the test tries the opening itself instead
        // of asking for the user.
        if (QByteArrayView(c.name) == "unreadable" && QFile(CalcPaths::Template(data)).open(QIODevice::ReadOnly))
            continue; // the superuser reads it all the same
        // The sheet of an earlier print stays as it was.
        WriteFileAtomically(CalcPaths::FilledSheet(data), "earlier\r\n");
        try {
            WriteCountSheet(data, program, Figures(), Today);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const IoError& e) {
            // Works on a copy, because the two paths are cut out below before the search for Latin
            // letters; they contain such letters themselves.
            QString message = e.message();
            EXPECT_TRUE(message.contains(CalcPaths::Template(data))) << message.toStdString();
            EXPECT_TRUE(message.contains(QString::fromUtf8(c.cause))) << message.toStdString();
            // Japanese throughout: no English system text beside the file names.
            message.remove(CalcPaths::Template(data)).remove(CalcPaths::ShippedTemplate(program));
            EXPECT_FALSE(message.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) << message.toStdString();
        }
        // Print.conf is written before the template is opened, so it is there even when the page
        // fails.
        EXPECT_TRUE(QFileInfo::exists(data + QStringLiteral("/temp/Print.conf"))) << c.name;
        EXPECT_EQ(t.read(CalcPaths::FilledSheet(data)), QByteArray("earlier\r\n")) << c.name;
        // The folder must hold the earlier page and nothing else: a failed print leaves no partly
        // written file beside it.
        EXPECT_EQ(QDir(CalcPaths::PrintDataFolder(data)).entryList(QDir::Files), QStringList{SheetFileName}) << c.name;
    }
}

TEST(HandOffTest, PrintConfReadsBackAndItsFaultsAreNamed)
{
    TempDir t;
    LightStringList lines;
    // Saves the lines to a file and reads them back, so that writer and reader are checked against
    // each other.
    lines.Assign(PrintConfLines(QStringLiteral("/d/style/") + SheetFileName, QStringLiteral("/prog")));
    lines.SaveToFile(t.path(QStringLiteral("Print.conf")));
    QString problem;
    const auto conf = ReadPrintConf(t.path(QStringLiteral("Print.conf")), problem);
    ASSERT_TRUE(conf) << problem.toStdString();
    EXPECT_EQ(conf->version, QStringLiteral("2.00"));
    EXPECT_EQ(conf->applicationTitle, QStringLiteral("金種計算電卓"));
    EXPECT_EQ(conf->dataTitle, QStringLiteral("金種計算印刷"));
    EXPECT_EQ(conf->iconFile, QStringLiteral("/prog/Application.ico"));
    EXPECT_EQ(conf->fileMask, QStringLiteral("wkd"));
    // The file name is taken from the [STYLE_FILE] path and looked up in print_data of the given
    // folder: "/d/style/X" leads to "/d/print_data/X".
    EXPECT_EQ(FilledSheetOf(QStringLiteral("/d"), *conf), QStringLiteral("/d/print_data/金種計算A4.sle"));

    const struct {
        const char* name;
        // A configuration is refused when the file is missing, when [STYLE_FILE] is absent or
        // empty, and when its path ends in a slash and so has no file name.
        QByteArray bytes; // empty: no file
    } bad[] = {
        {"none.conf", QByteArray()},
        {"nostyle.conf", "[Version]=2.00\r\n[DATA_Title]=x\r\n"},
        {"emptystyle.conf", "[Version]=2.00\r\n[STYLE_FILE]=\r\n"},
        {"folderonly.conf", "[STYLE_FILE]=/d/style/\r\n"},
    };
    for (const auto& b : bad) {
        const QString path = t.path(QString::fromLatin1(b.name));
        if (!b.bytes.isEmpty())
            t.write(QString::fromLatin1(b.name), b.bytes);
        // Cleared in each round, so that the text checked below comes from this call and not from
        // the one before.
        problem.clear();
        EXPECT_FALSE(ReadPrintConf(path, problem)) << b.name;
        EXPECT_TRUE(problem.contains(path)) << problem.toStdString();
    }
}

TEST(CalcFolderTest, TheDataFolderIsBesideTheWorkFolderAndSeededOnTheFirstStart)
{
    TempDir t;
    // Has to be set before DataFolder() is called, which builds its path below this folder.
    qputenv("XDG_DATA_HOME", t.path(QStringLiteral("home")).toUtf8());
    const QString data = CalcPaths::DataFolder();
    EXPECT_EQ(data, t.path(QStringLiteral("home/Velor/Morivel5")));

    const QString program = t.path(QStringLiteral("program"));
    QDir().mkpath(program + QStringLiteral("/style"));
    const QByteArray shipped = ReadWholeFile(QStringLiteral(SHIPPED_TEMPLATE));
    WriteFileAtomically(CalcPaths::ShippedTemplate(program), shipped);

    // True reports that the data folder was made by this call. Later calls return false even when
    // they have to put the template back.
    EXPECT_TRUE(PrepareCalcDataFolder(data, program));
    EXPECT_EQ(t.read(CalcPaths::Template(data)), shipped);
    // Later starts put back a template that has gone, and keep one the user changed.
    QFile::remove(CalcPaths::Template(data));
    EXPECT_FALSE(PrepareCalcDataFolder(data, program));
    EXPECT_EQ(t.read(CalcPaths::Template(data)), shipped);
    WriteFileAtomically(CalcPaths::Template(data), "changed\r\n");
    EXPECT_FALSE(PrepareCalcDataFolder(data, program));
    EXPECT_EQ(t.read(CalcPaths::Template(data)), QByteArray("changed\r\n"));

    // Without the program folder's copy the first start still makes the folder.
    const QString other = t.path(QStringLiteral("other/deep/folder"));
    // The missing parent folders are made as well, and a program folder that does not exist is no
    // error: the data folder simply stays without a template.
    EXPECT_TRUE(PrepareCalcDataFolder(other, t.path(QStringLiteral("nowhere"))));
    EXPECT_TRUE(QFileInfo(other).isDir());
    EXPECT_FALSE(QFileInfo::exists(CalcPaths::Template(other)));
    // The variable belongs to the process and this test has no fixture to reset it, so it would
    // otherwise reach the tests that run after it.
    qunsetenv("XDG_DATA_HOME");
}
