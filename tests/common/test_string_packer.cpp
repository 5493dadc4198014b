#include "common/StringPacker.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <vector>

namespace {

std::vector<QString> packed(StringPacker& packer, const QStringList& texts)
{
    std::vector<QString> out;
    for (const QString& t : texts)
        out.push_back(packer.pack(t));
    return out;
}

} // namespace

TEST(StringPacker, StringsShareABlockAndEachEndsInANull)
{
    StringPacker packer;
    const std::vector<QString> s = packed(packer, {QStringLiteral("d04=,2024/04/01"), QString(""), QStringLiteral("現金出納帳")});
    EXPECT_EQ(s[0], u"d04=,2024/04/01");
    EXPECT_TRUE(s[1].isEmpty());
    EXPECT_FALSE(s[1].isNull());
    EXPECT_EQ(s[2], u"現金出納帳");
    // One block, one after another, each with its null: utf16() hands out the text where it lies.
    EXPECT_EQ(s[1].constData(), s[0].constData() + s[0].size() + 1);
    EXPECT_EQ(s[2].constData(), s[1].constData() + 1);
    for (const QString& t : s) {
        const auto* before = reinterpret_cast<const char16_t*>(t.constData());
        EXPECT_EQ(reinterpret_cast<const char16_t*>(t.utf16()), before);
        EXPECT_EQ(t.utf16()[t.size()], u'\0');
    }
}

// Every way of changing a string changes that string only, whether its neighbours still live or it
// is the last string left in its block (which may then grow in place over the dead ones).
TEST(StringPacker, ChangingAStringLeavesItsNeighboursAsTheyWere)
{
    using Change = void (*)(QString&);
    const Change changes[] = {
        [](QString& t) { t.append(QStringLiteral("-appended-and-longer-than-any-neighbour")); },
        [](QString& t) { t.prepend(QStringLiteral("front-")); },
        [](QString& t) { t.data()[0] = u'X'; },
        [](QString& t) { t.replace(u'b', u'Z'); },
        [](QString& t) { t.resize(2); },
        [](QString& t) { t.resize(200, u'#'); },
        [](QString& t) { t += t; },
        [](QString& t) { t.squeeze(); },
        [](QString& t) { t.clear(); },
    };
    for (size_t k = 0; k < std::size(changes); ++k) {
        for (bool alone : {false, true}) {
            StringPacker packer;
            std::vector<QString> s = packed(packer, {QStringLiteral("aaaa"), QStringLiteral("bbbb"), QStringLiteral("cccc")});
            packer = StringPacker(); // the packer lets go of its block
            QString expected = QStringLiteral("bbbb");
            changes[k](expected); // the same change on a string of its own
            if (alone) {
                s[0] = QString();
                s[2] = QString();
            }
            changes[k](s[1]);
            EXPECT_EQ(s[1], expected) << k << alone;
            EXPECT_EQ(s[1].utf16()[s[1].size()], u'\0') << k << alone;
            if (!alone) {
                EXPECT_EQ(s[0], u"aaaa") << k;
                EXPECT_EQ(s[2], u"cccc") << k;
            }
        }
    }
}

TEST(StringPacker, LongStringsGetTheirOwnBlockAndBlocksGrowToTheirSize)
{
    StringPacker packer;
    const QString longText(StringPacker::BlockUnits + 10, u'x');
    const QString a = packer.pack(QStringLiteral("before"));
    const QString b = packer.pack(longText);
    const QString c = packer.pack(QStringLiteral("after"));
    EXPECT_EQ(a, u"before");
    EXPECT_EQ(b, longText);
    EXPECT_EQ(c, u"after");
    // Many strings: every one reads back, and later blocks hold many of them.
    std::vector<QString> many;
    for (int i = 0; i < 20000; ++i)
        many.push_back(packer.pack(QString::number(i)));
    for (int i = 0; i < 20000; ++i)
        ASSERT_EQ(many[static_cast<size_t>(i)], QString::number(i));
    EXPECT_EQ(many[19999].constData(), many[19998].constData() + 6);
}
