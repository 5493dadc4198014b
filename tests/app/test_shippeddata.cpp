// The files of the program folder as they ship: masters, pictures, icon and manual.
#include "app/WorkFolder.h"

#include "common/Cp932.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QSet>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

const QString Shipped = QStringLiteral(ZENICHO_SHIPPED_DATA);

QByteArray ReadShipped(const QString& rel)
{
    // A file that does not open fails the test but does not stop it; the caller then gets an empty
    // array.
    QFile f(Shipped + u'/' + rel);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << rel.toStdString();
    return f.readAll();
}

// The lines of a code page 932 file with CR LF after every line; fails the test on anything else.
QStringList Cp932Lines(const QString& rel)
{
    const QByteArray bytes = ReadShipped(rel);
    const std::string name = rel.toStdString();
    EXPECT_TRUE(bytes.endsWith("\r\n")) << name;
    // With both counts equal to the number of pairs, no CR or LF stands alone: "a\r\nb\n" has two
    // LF but one pair and fails.
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n")) << name;
    EXPECT_EQ(bytes.count('\r'), bytes.count("\r\n")) << name;
    const QString text = DecodeCp932(bytes);
    QByteArray again;
    // Bytes that come back different after decoding and encoding were not in the form the encoder
    // writes.
    EXPECT_TRUE(TryEncodeCp932(text, again) && again == bytes) << name << ": not clean code page 932";
    QStringList lines = text.split(QStringLiteral("\r\n"));
    // The final CR LF leaves an empty piece at the end: "a\r\n\r\n" splits into "a", "" and "",
    // and dropping the last keeps the two real lines. Blank lines stay because a line's position
    // counts.
    lines.removeLast();
    for (const QString& line : lines) {
        EXPECT_FALSE(line.contains(u',') || line.contains(u'"')) << name << ": " << line.toStdString();
        EXPECT_EQ(line, line.trimmed()) << name << ": stray blanks in " << line.toStdString();
    }
    return lines;
}

TEST(ShippedData, CategoryMastersAreFullGridsWithDescriptionsForTheFirstTwenty)
{
    for (const char stem : {'a', 'b'}) {
        const QString master = QStringLiteral("cldata/kamoku%1.dat").arg(stem == 'a' ? 1 : 2);
        const QStringList categories = Cp932Lines(master);
        // Stops here on a wrong size, since the code below indexes up to entry 19.
        ASSERT_EQ(categories.size(), 60) << master.toStdString();
        EXPECT_FALSE(categories[0].isEmpty());
        for (const QString& k : categories) {
            QByteArray bytes;
            ASSERT_TRUE(TryEncodeCp932(k, bytes));
            // The limit counts encoded bytes, so sixteen means eight double-byte characters.
            EXPECT_LE(bytes.size(), 16) << k.toStdString();
            // Blank entries may repeat; a name may not.
            if (!k.isEmpty()) {
                EXPECT_EQ(categories.count(k), 1) << "twice: " << k.toStdString();
            }
        }
        for (int n = 1; n <= 20; ++n) {
            // The file number is 1-based and the list index 0-based: tekiyb20.dat belongs to
            // categories[19] of kamoku2.dat. The file must exist with its 38 lines even when that
            // category is blank.
            const QString rel = QStringLiteral("cldata/tekiy%1%2.dat").arg(QChar(stem)).arg(n);
            const QStringList descriptions = Cp932Lines(rel);
            ASSERT_EQ(descriptions.size(), 38) << rel.toStdString();
            const bool anyText = std::any_of(descriptions.begin(), descriptions.end(),
                                             [](const QString& d) { return !d.isEmpty(); });
            // A list only where there is a category to own it.
            EXPECT_EQ(anyText, !categories[n - 1].isEmpty()) << rel.toStdString();
        }
    }
}

TEST(ShippedData, TitleBarPicturesAndQuestionIconLoad)
{
    QList<QRgb> leftColours;
    for (int i = 1; i <= 3; ++i) {
        const QString rel = QStringLiteral("images/bar%1.bmp").arg(i);
        QImageReader reader(Shipped + u'/' + rel);
        EXPECT_EQ(reader.format(), QByteArray("bmp")) << rel.toStdString();
        const QImage bar = reader.read();
        ASSERT_FALSE(bar.isNull()) << rel.toStdString();
        EXPECT_EQ(bar.size(), QSize(800, 28));
        EXPECT_FALSE(bar.hasAlphaChannel());
        // Light enough for black text everywhere along the bar.
        for (int x : {0, 400, 799})
            EXPECT_GT(qGray(bar.pixel(x, 14)), 140) << rel.toStdString() << " at " << x;
        leftColours << bar.pixel(0, 14);
    }
    // A set drops duplicates, so three entries mean the three bars differ in colour at their left
    // end.
    EXPECT_EQ(QSet<QRgb>(leftColours.begin(), leftColours.end()).size(), 3);

    QImageReader icon(Shipped + QStringLiteral("/dialog.ico"));
    QList<QSize> sizes;
    // An icon file can hold several images. If none is found the loop is skipped and the size
    // checks below fail.
    for (int i = 0; i < icon.imageCount(); ++i) {
        icon.jumpToImage(i);
        const QImage image = icon.read();
        ASSERT_FALSE(image.isNull()) << "icon image " << i << ": " << icon.errorString().toStdString();
        sizes << image.size();
    }
    EXPECT_TRUE(sizes.contains(QSize(32, 32)));
    EXPECT_TRUE(sizes.contains(QSize(48, 48)));
}

TEST(ShippedData, ManualIsOneUtf8Page)
{
    const QByteArray page = ReadShipped(QStringLiteral("help/zenicho/index.html"));
    EXPECT_TRUE(page.contains("<meta charset=\"utf-8\">"));
    const QString text = QString::fromUtf8(page);
    // Invalid UTF-8 decodes to replacement characters, which encode to other bytes, so an equal
    // result shows the page was valid.
    EXPECT_EQ(text.toUtf8(), page);
    EXPECT_TRUE(text.contains(QStringLiteral("harbora/zenicho_xe5")));
}

TEST(ShippedData, FirstStartCopiesEveryShippedMasterUnchanged)
{
    TempDir tmp;
    const QString work = tmp.path("zenicho_xe5");
    ASSERT_TRUE(PrepareWorkFolder(work, Shipped));
    const QStringList copied = QDir(work + QStringLiteral("/cldata")).entryList(QDir::Files);
    // Two category masters plus twenty description lists for each: 2 + 2 * 20. The count also
    // keeps the loop below from passing on an empty folder.
    EXPECT_EQ(copied.size(), 42);
    // Seeding writes masters back with CR LF after every line, so the copies match only if the
    // shipped files already have that form.
    for (const QString& name : copied)
        EXPECT_EQ(tmp.read(work + QStringLiteral("/cldata/") + name), ReadShipped(QStringLiteral("cldata/") + name))
            << name.toStdString();
}

TEST(ShippedData, StatementProfilesReachNewAndExistingWorkFolders)
{
    TempDir tmp;
    const QString work = tmp.path("zenicho_xe5");
    ASSERT_TRUE(PrepareWorkFolder(work, Shipped));
    const QString bank = work + QStringLiteral("/import/profiles/銀行明細.dat");
    EXPECT_EQ(tmp.read(bank), ReadShipped(QStringLiteral("import/profiles/銀行明細.dat")));
    // A profile the user changed is kept; one removed comes back on the next start.
    tmp.write(QStringLiteral("zenicho_xe5/import/profiles/銀行明細.dat"), "[DATE]=3\r\n");
    ASSERT_TRUE(QFile::remove(work + QStringLiteral("/import/profiles/カード明細.dat")));
    // False means the folder was already there, yet missing profiles are still copied in.
    EXPECT_FALSE(PrepareWorkFolder(work, Shipped));
    EXPECT_EQ(tmp.read(bank), QByteArray("[DATE]=3\r\n"));
    EXPECT_TRUE(QFileInfo::exists(work + QStringLiteral("/import/profiles/カード明細.dat")));
}

} // namespace
