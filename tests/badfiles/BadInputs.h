// The damaged inputs every reader is given, and how a test shows and matches what a reader made of them.
#pragma once

#include "common/Cp932.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <random>

namespace bad {

// One input of the table: its name and the bytes of the file.
struct Input {
    QString name;
    QByteArray bytes;
};

inline QByteArray Cp932(const QString& text)
{
    QByteArray out;
    EXPECT_TRUE(TryEncodeCp932(text, out)) << text.toStdString();
    return out;
}

// 4 KiB of random bytes on one line (no line break, no Ctrl-Z) that begins with no letter any
// reader looks for.
inline QByteArray Noise()
{
    std::mt19937 rng(20240229);
    QByteArray out(4096, '\0');
    for (char& c : out) {
        do
            c = static_cast<char>(rng() & 0xFF);
        while (c == '\n' || c == '\r' || c == '\x1a');
    }
    out[0] = '\xff';
    return out;
}

// The sample up to the end of the first occurrence of `marker`: a file cut in the middle of a line.
inline QByteArray CutAfter(const QByteArray& sample, const QByteArray& marker)
{
    const qsizetype at = sample.indexOf(marker);
    EXPECT_GE(at, 0) << marker.toStdString();
    return sample.left(at + marker.size());
}

// The sample cut after the lead byte of the first double-byte character that follows `marker`.
inline QByteArray CutInCharAfter(const QByteArray& sample, const QByteArray& marker)
{
    QByteArray cut = CutAfter(sample, marker);
    cut += sample[cut.size()];
    return cut;
}

// The sample with its first `from` replaced by `to`.
inline QByteArray Replace(QByteArray sample, const QByteArray& from, const QByteArray& to)
{
    const qsizetype at = sample.indexOf(from);
    EXPECT_GE(at, 0) << from.toStdString();
    return sample.replace(at, from.size(), to);
}

// The sample with `insert` put in front of its line `lineNo` (1-based).
inline QByteArray InsertAtLine(QByteArray sample, int lineNo, const QByteArray& insert)
{
    qsizetype at = 0;
    for (int i = 1; i < lineNo; ++i)
        at = sample.indexOf('\n', at) + 1;
    return sample.insert(at, insert);
}

inline QByteArray Utf8(const QString& text) { return text.toUtf8(); }
inline QByteArray Utf8Bom(const QString& text) { return "\xEF\xBB\xBF" + text.toUtf8(); }
inline QByteArray Utf16(const QString& text)
{
    QByteArray out("\xFF\xFE", 2);
    for (QChar c : text) {
        out += static_cast<char>(c.unicode() & 0xFF);
        out += static_cast<char>(c.unicode() >> 8);
    }
    return out;
}

// A text as a table cell: control characters as \xNN, the bytes code page 932 leaves undefined as
// {hex}, private-use characters as {U+XXXX}, and a long text by its start and its length.
inline QString Show(const QString& text, qsizetype keep = 24)
{
    QString out;
    qsizetype shown = 0;
    for (qsizetype i = 0; i < text.size() && shown < keep; ++i, ++shown) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size()) {
            const char32_t cp = QChar::surrogateToUcs4(c, text[i + 1]);
            ++i;
            if (cp >= 0xF0000 && cp <= 0xFFFFF)
                out += QStringLiteral("{%1}").arg(unsigned(cp - 0xF0000), 0, 16).toUpper();
            else
                out += QString::fromUcs4(&cp, 1);
        } else if (c.unicode() < 0x20 || c.unicode() == 0x7F) {
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QChar(u'0'));
        } else if (c.unicode() >= 0xE000 && c.unicode() <= 0xF8FF) {
            out += QStringLiteral("{U+%1}").arg(c.unicode(), 4, 16, QChar(u'0')).toUpper();
        } else {
            out += c;
        }
    }
    if (shown == keep && out.size() < text.size())
        out += QStringLiteral("…(%1)").arg(text.size());
    return out;
}

// `pattern` with "*" standing for any text, matched against the whole of `text`.
inline bool Matches(const QString& text, const QString& pattern)
{
    const QStringList parts = pattern.split(u'*');
    if (parts.size() == 1)
        return text == pattern;
    if (!text.startsWith(parts.first()))
        return false;
    qsizetype at = parts.first().size();
    for (qsizetype i = 1; i + 1 < parts.size(); ++i) {
        const qsizetype found = text.indexOf(parts[i], at);
        if (found < 0)
            return false;
        at = found + parts[i].size();
    }
    return text.size() - at >= parts.last().size() && text.endsWith(parts.last());
}

// One row of a reader's table: the input and what the reader's promise says it gives.
struct Row {
    Input input;
    QString expected;
};

// Writes each row's bytes to `path`, describes what `reader` made of it and compares. With
// ZENICHO_BADFILE_TABLE set, prints "reader | input | outcome" lines for the record.
inline void RunTable(const QString& reader, const QString& path, const std::vector<Row>& rows,
                     const std::function<QString(const QString& path)>& describe)
{
    const bool print = qEnvironmentVariableIsSet("ZENICHO_BADFILE_TABLE");
    for (const Row& row : rows) {
        SCOPED_TRACE((reader + " / " + row.input.name).toStdString());
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(f.write(row.input.bytes), row.input.bytes.size());
        }
        const QString got = describe(path);
        EXPECT_TRUE(Matches(got, row.expected)) << "got:      " << Show(got, 400).toStdString()
                                                << "\nexpected: " << Show(row.expected, 400).toStdString();
        if (print)
            std::printf("%s | %s | %s\n", qPrintable(reader), qPrintable(row.input.name), qPrintable(Show(got, 400)));
    }
}

} // namespace bad
