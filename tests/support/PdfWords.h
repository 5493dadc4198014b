// What pdftotext and pdfinfo read off page 1 of a PDF: its words where they sit, and its size.
#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <gtest/gtest.h>
#include <vector>

struct Word {
    QString text;
    double x = 0, y = 0;
};

// The words of page 1 with their top-left corners in points from the sheet's corner.
inline std::vector<Word> WordsOf(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {"-bbox", "-f", "1", "-l", "1", pdf, "-"});
    EXPECT_TRUE(p.waitForFinished(60000));
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"[0-9.]+\">([^<]*)</word>"));
    std::vector<Word> out;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        out.push_back({m.captured(3), m.captured(1).toDouble(), m.captured(2).toDouble()});
    }
    return out;
}

// "595.276 x 841.89" from pdfinfo: the size of page 1 in whole points.
inline QString PageSizeOf(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(p.waitForFinished(60000));
    const auto m = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts"))
                       .match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? QStringLiteral("%1x%2").arg(qRound(m.captured(1).toDouble())).arg(qRound(m.captured(2).toDouble()))
                        : QStringLiteral("none");
}

// Every word of `got` is the word of `expected` at its place, within half a point.
inline void ExpectSameWords(const std::vector<Word>& got, const std::vector<Word>& expected, const std::string& what)
{
    ASSERT_GT(expected.size(), 5u) << what;
    ASSERT_EQ(got.size(), expected.size()) << what;
    for (size_t k = 0; k < got.size(); ++k) {
        EXPECT_EQ(got[k].text, expected[k].text) << what;
        EXPECT_NEAR(got[k].x, expected[k].x, 0.5) << what << " " << got[k].text.toStdString();
        EXPECT_NEAR(got[k].y, expected[k].y, 0.5) << what << " " << got[k].text.toStdString();
    }
}
