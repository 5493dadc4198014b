#include "common/Cp932.h"
#include "common/Errors.h"
#include "common/LightStringList.h"
#include "support/TempDir.h"

#include <QBuffer>
#include <QDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <csignal>
#include <sys/resource.h>

static QStringList items(const LightStringList& l)
{
    QStringList out;
    l.CopyTo(out);
    return out;
}

TEST(LightStrings, CommaTextParsing)
{
    struct Case { const char16_t* text; QStringList want; };
    const Case cases[] = {
        {u"a,b,", {"a", "b"}},
        {u"a,,b", {"a", "", "b"}},
        {u"\"x,y\",z", {"x,y", "z"}},
        {u"ab\"c,d", {"ab", "c", "d"}},
        {u"", {}},
        {u" a , b", {" a ", " b"}},
        {u"a\rb,c", {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        LightStringList l;
        l.SetCommaText(QString::fromUtf16(c.text));
        EXPECT_EQ(items(l), c.want) << QString::fromUtf16(c.text).toStdString();
    }
}

TEST(LightStrings, CommaTextWriting)
{
    LightStringList l;
    l.Assign({"a b", "c", ""});
    EXPECT_EQ(l.GetCommaText(), u"\"a b\",c,");
    l.Assign({"x,y", "q\"r"});
    EXPECT_EQ(l.GetCommaText(), u"\"x,y\",q\"r");
    l.Clear();
    EXPECT_EQ(l.GetCommaText(), u"");
}

TEST(LightStrings, IndexErrorsLeaveListUnchanged)
{
    LightStringList l;
    l.Assign({"a", "b"});
    l.Insert(2, "c"); // at Count appends
    EXPECT_EQ(items(l), QStringList({"a", "b", "c"}));
    const QString message = QStringLiteral("インデックスがリストの範囲を超えています");
    try {
        l.Insert(4, "x");
        FAIL();
    } catch (const EListError& e) {
        EXPECT_EQ(e.message(), message);
    }
    EXPECT_THROW(l.Get(3), EListError);
    EXPECT_THROW(l.Get(-1), EListError);
    EXPECT_THROW(l.Put(3, "x"), EListError);
    EXPECT_THROW(l.Delete(3), EListError);
    EXPECT_THROW(l.Exchange(0, 3), EListError);
    EXPECT_THROW(l.SetCapacity(2), EListError);
    EXPECT_THROW(l.SetCount(-1), EListError);
    EXPECT_EQ(items(l), QStringList({"a", "b", "c"}));
}

TEST(LightStrings, GrowsByThirtyTwoAndShrinks)
{
    LightStringList l;
    l.Clear(); // never filled: nothing happens
    EXPECT_EQ(l.Capacity(), 0);
    l.Add("x");
    EXPECT_EQ(l.Capacity(), 32);
    for (int i = 0; i < 32; ++i)
        l.Insert(0, QString::number(i));
    EXPECT_EQ(l.Count(), 33);
    EXPECT_EQ(l.Capacity(), 64);
    l.Delete(0);
    EXPECT_EQ(l[0], u"30");
    EXPECT_EQ(l[31], u"x");
    l.SetCount(2);
    EXPECT_EQ(items(l), QStringList({"30", "29"}));
    l.SetCount(3);
    EXPECT_EQ(l[2], u""); // released slots come back empty
    l.Exchange(0, 1);
    EXPECT_EQ(items(l), QStringList({"29", "30", ""}));
    EXPECT_EQ(l.IndexOf(u"30"), 1);
    EXPECT_EQ(l.IndexOf(u"31"), -1);
}

TEST(LightStrings, FindIsCaseInsensitiveAndStaysOnTheMatch)
{
    LightStringList l;
    l.Assign({"d03=,2013/03/01", "xx", "d04=,2013/04/02,ABC", "d04=,2013/04/03"});
    int L = 0, C = 1;
    ASSERT_TRUE(l.Find(u"d04=", L, C));
    EXPECT_EQ(L, 2);
    EXPECT_EQ(C, 1);
    ASSERT_TRUE(l.Find(u"d04=", L, C)); // without advancing C the same match is found again
    EXPECT_EQ(L, 2);
    ++C;
    ASSERT_TRUE(l.Find(u"d04=", L, C));
    EXPECT_EQ(L, 3);
    L = 0, C = 1;
    ASSERT_TRUE(l.Find(u"abc", L, C));
    EXPECT_EQ(L, 2);
    EXPECT_EQ(C, 17);
    L = 0, C = 1;
    EXPECT_FALSE(l.Find(u"", L, C));
    L = 0, C = 1;
    EXPECT_FALSE(l.Find(u"zz", L, C));
    EXPECT_EQ(L, 4);
    L = -3, C = 0; // out of range starts at the beginning
    ASSERT_TRUE(l.Find(u"xx", L, C));
    EXPECT_EQ(L, 1);
}

TEST(LightStrings, MovedFromListIsEmptyAndUsable)
{
    LightStringList a;
    a.Assign({"x", "y"});
    LightStringList b = std::move(a);
    EXPECT_EQ(b.Count(), 2);
    EXPECT_EQ(a.Count(), 0);
    a.Add("z");
    EXPECT_EQ(items(a), QStringList({"z"}));
    LightStringList c;
    c = std::move(b);
    EXPECT_EQ(b.Count(), 0);
    EXPECT_NE(b.Version(), c.Version());
    b.Insert(0, "w");
    EXPECT_EQ(items(b), QStringList({"w"}));
    EXPECT_EQ(items(c), QStringList({"x", "y"}));
}

// The change marks count the untouched items at each end; a recalculated item is no change, and a
// list assigned from another starts knowing nothing.
TEST(LightStrings, ChangeMarksCountTheUntouchedEnds)
{
    struct Case {
        const char* what;
        std::function<void(LightStringList&)> change;
        int front, back;
    };
    const Case cases[] = {
        {"nothing", [](LightStringList&) {}, 6, 6},
        {"put 2", [](LightStringList& l) { l.Put(2, "x"); }, 2, 3},
        {"recalculated 2", [](LightStringList& l) { l.PutRecalculated(2, "x"); }, 6, 6},
        {"insert at 1", [](LightStringList& l) { l.Insert(1, "x"); }, 1, 5},
        {"delete 4", [](LightStringList& l) { l.Delete(4); }, 4, 1},
        {"add", [](LightStringList& l) { l.Add("x"); }, 6, 0},
        {"exchange 1 and 4", [](LightStringList& l) { l.Exchange(1, 4); }, 1, 1},
        {"two puts", [](LightStringList& l) { l.Put(4, "x"); l.Put(1, "y"); }, 1, 1},
        {"delete then insert", [](LightStringList& l) { l.Delete(0); l.Insert(5, "x"); }, 0, 0},
        {"assigned", [](LightStringList& l) { LightStringList other; other.Add("a"); other.ClearChangeMarks(); l = other; }, 0, 0},
        {"cleared", [](LightStringList& l) { l.Clear(); }, 0, 0},
    };
    for (const Case& c : cases) {
        LightStringList l;
        for (const char* item : {"a", "b", "c", "d", "e", "f"})
            l.Add(item);
        l.ClearChangeMarks();
        c.change(l);
        EXPECT_EQ(l.UnchangedFront(), c.front) << c.what;
        EXPECT_EQ(l.UnchangedBack(), c.back) << c.what;
    }
}

TEST(LightStrings, SortOrdersByComparison)
{
    LightStringList l;
    l.Assign({"d", "b", "a", "c", "b", "e", "a"});
    l.Sort([](const QString& x, const QString& y) { return QString::compare(x, y); });
    EXPECT_EQ(items(l), QStringList({"a", "a", "b", "b", "c", "d", "e"}));
}

TEST(LightStrings, TextSplitsAtEveryBreak)
{
    LightStringList l;
    l.SetText(u"a\r\nb\nc\rd\n\re\r\n");
    EXPECT_EQ(items(l), QStringList({"a", "b", "c", "d", "", "e"}));
    EXPECT_EQ(l.GetText(), u"a\r\nb\r\nc\r\nd\r\n\r\ne\r\n");
    l.SetText(u"");
    EXPECT_EQ(l.Count(), 0);
}

TEST(LightStrings, StreamRoundTripsAsUtf16)
{
    LightStringList l;
    l.Assign({"現金", "a"});
    QBuffer buf;
    buf.open(QIODevice::ReadWrite);
    l.SaveToStream(buf);
    EXPECT_EQ(buf.data().size(), (2 + 2 + 1 + 2) * 2);
    buf.seek(0);
    LightStringList back;
    back.LoadFromStream(buf);
    EXPECT_EQ(items(back), QStringList({"現金", "a"}));
}

TEST(LightStringsFile, LineBreakRules)
{
    TempDir t;
    struct Case { QByteArray bytes; QStringList want; };
    const Case cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"a\rb\r\nc", {"ab", "c"}},
        {"a\r\nb\x1a" "c\r\nd\r\n", {"a", "b"}},
        {"", {}},
        {"\r\n", {""}},
    };
    for (const Case& c : cases) {
        LightStringList l;
        l.Add("old");
        l.LoadFromFile(t.write("f.txt", c.bytes));
        EXPECT_EQ(items(l), c.want) << c.bytes.toStdString();
        EXPECT_EQ(l.Capacity(), l.Count());
    }
}

// The reader takes a file in blocks of 64 KB: lines, line breaks and characters cut between two blocks
// must read as if the file were taken whole.
TEST(LightStringsFile, LinesCutBetweenReadBlocks)
{
    TempDir t;
    const QByteArray kanji("\x8c\xbb\x8b\xe0", 4); // 現金
    QStringList want;
    QByteArray bytes;
    // The first line's CR ends the first block and its LF starts the second.
    want << QString(65535, u'a');
    bytes += QByteArray(65535, 'a') + "\r\n";
    for (int k = 0; k < 400; ++k) {
        // Odd lengths, so that double-byte characters straddle block ends too; one line longer than a block.
        const int n = k == 200 ? 40000 : k * 37 % 1001;
        want << QString(n, QChar(u'現')).replace(QStringLiteral("現現"), QStringLiteral("現金")) + u'x';
        for (int i = 0; i < n; i += 2)
            bytes += i + 1 < n ? kanji : kanji.left(2);
        bytes += k % 3 == 0 ? "x\n" : "x\r\n";
    }
    bytes += "\x1a" "after the end\r\n";
    LightStringList l;
    l.LoadFromFile(t.write("blocks.txt", bytes));
    ASSERT_EQ(l.Count(), want.size());
    EXPECT_EQ(l.Capacity(), l.Count());
    for (int i = 0; i < l.Count(); ++i)
        ASSERT_EQ(l[i], want[i]) << "line " << i;
}

TEST(LightStringsFile, ByteOrderMarkIsNotRecognised)
{
    TempDir t;
    LightStringList l;
    l.LoadFromFile(t.write("bom.txt", "\xef\xbb\xbf" "a\r\n"));
    ASSERT_EQ(l.Count(), 1);
    EXPECT_NE(l[0], u"a");
    EXPECT_TRUE(l[0].endsWith(u'a'));
}

TEST(LightStringsFile, Cp932BytesOfWindowsCharacters)
{
    TempDir t;
    // ～ 81 60, － 81 7C, ① 87 40, 髙 FB FC, half-width katakana single bytes, ¥ stays a backslash byte.
    const QByteArray bytes("\x81\x60\x81\x7c\x87\x40\xfb\xfc\xb6\xde\x5c\r\n\x8c\xbb\x8b\xe0\r\n", 19);
    LightStringList l;
    l.LoadFromFile(t.write("cp.txt", bytes));
    ASSERT_EQ(l.Count(), 2);
    EXPECT_EQ(l[0], QString::fromUtf16(u"\uff5e\uff0d\u2460\u9ad9\uff76\uff9e\\"));
    EXPECT_EQ(l[1], u"現金");
    l.SaveToFile(t.path("back.txt"));
    EXPECT_EQ(t.read("back.txt"), bytes);
}

TEST(LightStringsFile, BrokenDoubleByteCharacterDoesNotSwallowTheLineBreak)
{
    TempDir t;
    LightStringList l;
    l.LoadFromFile(t.write("broken.txt", QByteArray("a\x82\r\nb\r\n")));
    ASSERT_EQ(l.Count(), 2);
    EXPECT_TRUE(l[0].startsWith(u'a'));
    EXPECT_EQ(l[1], u"b");
}

TEST(LightStringsFile, SaveRefusesCharactersOutsideCp932AndKeepsTheOldFile)
{
    TempDir t;
    const QString path = t.write("keep.txt", "old\r\n");
    LightStringList l;
    l.Assign({"ok", QString::fromUtf16(u"波\u301c線")}); // WAVE DASH has no code page 932 form
    try {
        l.SaveToFile(path);
        FAIL();
    } catch (const IoError& e) {
        EXPECT_TRUE(e.message().contains(u"2 行目")) << e.what();
        EXPECT_TRUE(e.message().contains(QString::fromUtf16(u"\u301c"))) << e.what();
    }
    EXPECT_EQ(t.read("keep.txt"), QByteArray("old\r\n"));
}

TEST(LightStringsFile, EmptyListWritesEmptyFileAndMissingFileIsAnError)
{
    TempDir t;
    LightStringList l;
    l.SaveToFile(t.path("empty.txt"));
    EXPECT_EQ(t.read("empty.txt"), QByteArray());
    EXPECT_THROW(l.LoadFromFile(t.path("nope.txt")), IoError);
    EXPECT_THROW(l.SaveToFile(t.path("no/such/folder/x.txt")), IoError);
}

TEST(LightStringsFile, EveryByteSequenceReadsAndWritesBackAsItRead)
{
    TempDir t;
    struct Case { const char* name; QByteArray bytes; QString text; QByteArray written; };
    const QString mark = QString::fromUtf16(u"\u3013");
    const Case cases[] = {
        // The single bytes Windows maps although the converter does not.
        {"windows bytes", QByteArray("\x80\xa0\xfd\xfe\xff", 5), QString::fromUtf16(u"\u0080\uf8f0\uf8f1\uf8f2\uf8f3"),
         QByteArray("\x80\xa0\xfd\xfe\xff", 5)},
        // An unassigned pair is a private character written back as its two bytes.
        {"unassigned pair", QByteArray("a\x85\x40z", 4), QStringLiteral("a") + QString::fromUcs4(U"\U000F8540") + u'z',
         QByteArray("a\x85\x40z", 4)},
        // A lead byte without its trail is the substitution mark 〓 (81 AC): kept as a byte, it would join
        // the byte after it once the quote between them was cleaned away (90 94 is 数).
        {"lead without trail", QByteArray("\x81\x7f", 2), mark + QChar(0x7F), QByteArray("\x81\xac\x7f", 3)},
        {"lead before a quote", QByteArray("\x90\"\x94\xe9", 4), mark + u'"' + QString::fromUtf16(u"\u79d8"),
         QByteArray("\x81\xac\"\x94\xe9", 5)},
        {"cut at the end", QByteArray("ok\x82", 3), QStringLiteral("ok") + mark, QByteArray("ok\x81\xac", 4)},
    };
    for (const Case& c : cases) {
        LightStringList l;
        LightStringList::UndecodableBytes undecodable;
        l.LoadFromFile(t.write(QString::fromUtf8(c.name), "x\r\n" + c.bytes + "\r\n"), &undecodable);
        ASSERT_EQ(l.Count(), 2) << c.name;
        EXPECT_EQ(l[1], c.text) << c.name;
        l.SaveToFile(t.path(QStringLiteral("back")));
        EXPECT_EQ(t.read(QStringLiteral("back")), "x\r\n" + c.written + "\r\n") << c.name;
        // What was written reads back as the same text.
        l.LoadFromFile(t.path(QStringLiteral("back")));
        EXPECT_EQ(l[1], c.text) << c.name;
        const bool windows = c.bytes == c.written && !c.bytes.contains("\x85");
        EXPECT_EQ(undecodable.line, windows ? 0 : 2) << c.name;
        EXPECT_EQ(undecodable.substituted, c.bytes != c.written) << c.name;
    }
    // A line of nothing but private characters.
    const QByteArray many = QByteArray("\x85\x40", 2).repeated(500) + "\r\n";
    LightStringList l;
    l.LoadFromFile(t.write(QStringLiteral("many"), many));
    EXPECT_EQ(l[0].size(), 1000);
    l.SaveToFile(t.path(QStringLiteral("many-back")));
    EXPECT_EQ(t.read(QStringLiteral("many-back")), many);
    // A private character nobody read from a file is not turned into bytes: 82 A0 is a defined pair, and
    // a lone lead byte is never written.
    for (const char32_t u : {U'\U000F82A0', U'\U000F0081'})
        EXPECT_EQ(UnencodableNotice(QString::fromUcs4(&u, 1)), QStringLiteral("「") + QString::fromUcs4(&u, 1)
                                                               + QStringLiteral("」はファイルに保存できない文字です。別の文字に置き換えてください。"));
}

// A name at the file-system limit saves like any other: the temporary never makes it longer.
// A save that fails keeps the old file and names the cause.
TEST(AtomicWrite, LongNamesSaveAndFailuresKeepTheOldFileAndSayWhy)
{
    TempDir t;
    const QString longest = t.path(QString(251, u'a') + ".exv"); // 255 bytes
    WriteFileAtomically(longest, "one\r\n");
    WriteFileAtomically(longest, "two\r\n");
    EXPECT_EQ(t.read(longest), "two\r\n");

    const QString tooLong = t.path(QString(252, u'a') + ".exv");
    try {
        WriteFileAtomically(tooLong, "x");
        ADD_FAILURE() << "a 256-byte name was written";
    } catch (const IoError& e) {
        EXPECT_EQ(e.message(), "ファイルを書き込めません: " + tooLong + "\r\nファイル名が長すぎます");
    }

    // A file-size limit stands in for a full disk: the write fails part way.
    const QString year = t.path("year.exv");
    WriteFileAtomically(year, "old\r\n");
    struct rlimit before {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = before;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    QString message;
    try {
        WriteFileAtomically(year, QByteArray(100000, 'x'));
    } catch (const IoError& e) {
        message = e.message();
    }
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(message, "ファイルを書き込めません: " + year + "\r\nファイルが大きすぎます");
    EXPECT_EQ(t.read(year), "old\r\n");
    EXPECT_EQ(QDir(t.path("")).entryList(QDir::Files | QDir::Hidden).size(), 2) << "a temporary was left";

    EXPECT_EQ(WriteFailureCause(ENOSPC), "ディスクの空き容量が足りません");
    EXPECT_EQ(WriteFailureCause(EDQUOT), "ディスクの空き容量が足りません");
}

// A text quoted in a message keeps the message on its lines: control characters show as their codes.
TEST(MessageTexts, ControlCharactersShowAsCodesAndLongTextsAreCut)
{
    EXPECT_EQ(TextForMessage(QStringView(u"3\u00000\r\n\t", 6)), "3\\x000\\x0D\\x0A\\x09");
    EXPECT_EQ(TextForMessage(QString(50, u'9')), QString(40, u'9') + u'…');
    EXPECT_EQ(TextForMessage(u"１２３"), "１２３");
}
