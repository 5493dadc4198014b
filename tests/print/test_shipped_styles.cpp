// The templates the program ships: one for every name the style-name rule can build, each read and
// drawn without a message, each with the rows its report pages by.
#include "RenderSupport.h"
#include "print/logic/StyleFile.h"

#include <QDir>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// The folder comes from the build as a macro, which has to expand to a string literal for
// QStringLiteral to accept it.
const QString Folder = QStringLiteral(ZENICHO_STYLE_FOLDER);

// Every name the print settings can choose (letter case as shipped).
QSet<QString> expectedNames()
{
    // The set holds 114 names: 3 books by 3 columns by 2 fonts by 4 colours make 72, 4 lists by 2
    // fonts by 4 colours make 32, and 10 stand alone. A new choice in the name rule needs its
    // piece here and the matching templates in the folder.
    QSet<QString> names;
    const QStringList fonts{QStringLiteral("_ゴシック"), QStringLiteral("_明朝")};
    // The empty entry is the fourth colour choice, whose names carry no colour letter.
    const QStringList colours{QStringLiteral("g"), QStringLiteral("b"), QStringLiteral("p"), QString()};
    for (const char* book : {"a4現金出納帳", "a4経費明細帳", "a4銀行勘定帳"})
        for (const char* column : {"_月分1", "_月分2", "_科目指定"})
            for (const QString& font : fonts)
                for (const QString& colour : colours)
                    names << QString::fromUtf8(book) + QString::fromUtf8(column) + font + colour + QStringLiteral(".sle");
    for (const char* list : {"a4月別一覧表_科目", "a4月別一覧表_摘要", "b4月別一覧表_科目", "b4月別一覧表_摘要"})
        for (const QString& font : fonts)
            for (const QString& colour : colours)
                names << QString::fromUtf8(list) + font + colour + QStringLiteral(".slf");
    for (const char* single : {"コクヨ金銭出納帳_リ-101.sle", "コクヨ銀行勘定帳_リ-108.sle", "コクヨ経費明細帳_リ-113.sle",
                               "入出金集計表.sle", "月別帳簿別残高一覧表.sle", "入出金集計グラフ.sle", "金種計算A4.sle",
                               "詳細検索結果.sle", "変更履歴.sle", "決算書.sle"})
        names << QString::fromUtf8(single);
    return names;
}

QStringList shipped()
{
    // A folder that cannot be read gives an empty list, which the comparison with expectedNames()
    // reports.
    return QDir(Folder).entryList({QStringLiteral("*.sle"), QStringLiteral("*.slf")}, QDir::Files, QDir::Name);
}

} // namespace

TEST(ShippedStyles, OneFileForEveryNameTheRuleBuilds)
{
    const QStringList files = shipped();
    // Comparing sets makes both a missing template and a surplus one fail, and a difference in
    // letter case counts as both.
    EXPECT_EQ(QSet<QString>(files.begin(), files.end()), expectedNames());
}

TEST(ShippedStyles, EveryFileReadsAndDrawsWithoutAMessage)
{
    for (const QString& name : shipped()) {
        StyleLines lines = LoadStyle(QDir(Folder).filePath(name));
        // One line would be a header with nothing to draw.
        ASSERT_GT(lines.size(), 1) << name.toStdString();
        PageSetup page;
        // ConvertAndReadHeader may rewrite the lines of an old-version template in place, so it
        // has to run before DrawPage gets them.
        ASSERT_NO_THROW(page.header = ConvertAndReadHeader(lines)) << name.toStdString();
        EXPECT_TRUE(page.header.paperSize == 9 || page.header.paperSize == 12 || page.header.paperSize == 13) << name.toStdString();
        // Drawing ends at the first empty line without any message, so a gap in a template would
        // silently lose everything after it.
        for (int i = 1; i < lines.size(); ++i)
            EXPECT_FALSE(lines[i].isEmpty()) << name.toStdString() << " line " << i + 1;
        for (const RenderTarget& target : {RenderTarget::preview(96, 50), RenderTarget::printer(72)}) {
            // Only the outcome is examined, so the image need not be large enough for the whole
            // page.
            QImage image(700, 700, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            const DrawOutcome outcome = DrawPage(painter, target, lines, page);
            EXPECT_TRUE(outcome.ok()) << name.toStdString() << ": " << StyleLineProblem(name, outcome.failedLine, outcome.detail).toStdString();
        }
    }
}

TEST(ShippedStyles, ListStylesSayHowManyRowsAPageHolds)
{
    for (const QString& name : shipped()) {
        // Only the books, the monthly lists and the ledger papers are checked here; the other
        // reports are passed over.
        const bool list = name.startsWith(u'a') || name.startsWith(u'b') || name.startsWith(QStringLiteral("コクヨ"));
        if (!list)
            continue;
        const QString text = LoadStyle(QDir(Folder).filePath(name)).join(u'\n');
        const qsizetype at = text.indexOf(QStringLiteral("#maxline="));
        ASSERT_GE(at, 0) << name.toStdString();
        // "#maxline=" is 9 characters long, so the number starts at at + 9. From "25;" the part
        // before the semicolon gives 25, and text that is no number gives 0, which the next check
        // rejects.
        const int rows = text.mid(at + 9, 3).section(u';', 0, 0).toInt();
        EXPECT_GE(rows, 10) << name.toStdString();
        // Row placeholders carry two digits, so a page of 25 rows must hold the one ending in 25.
        const QString two = QString::number(rows).rightJustified(2, u'0');
        // The first and last row's placeholders stand for the whole run. The .slf test must come
        // first, because a4 list names also start with "a" but number their rows from 00 with
        // other placeholders.
        if (name.endsWith(QStringLiteral(".slf")))
            EXPECT_TRUE(text.contains(QStringLiteral("#kb_00")) && text.contains(QStringLiteral("#kn_") + two)) << name.toStdString();
        else if (name.startsWith(u'a'))
            EXPECT_TRUE(text.contains(QStringLiteral("#ic_01")) && text.contains(QStringLiteral("#if_") + two)) << name.toStdString();
        else
            EXPECT_TRUE(text.contains(QStringLiteral("#cg_01")) && text.contains(QStringLiteral("#cf_") + two)) << name.toStdString();
    }
}
