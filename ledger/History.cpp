#include "ledger/History.h"

#include "common/Errors.h"
#include "common/LightStringList.h"
#include "common/Sha256.h"
#include "common/WriterGuard.h"
#include "ledger/LineFields.h"
#include "ledger/YearFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <cstring>
#include <future>
#include <unistd.h>

// One pass finds where the lines part; only then are the commas counted.
bool SameApartFromBalance(const QString& a, const QString& b)
{
    if (a.constData() == b.constData() && a.size() == b.size())
        return true;
    const QChar* pa = a.constData();
    const QChar* pb = b.constData();
    const qsizetype common = std::min(a.size(), b.size());
    const qsizetype at = std::mismatch(pa, pa + common, pb).first - pa;
    if (at == a.size() && at == b.size())
        return true;
    // The difference must lie in field 7: seven commas before it. A quoted line is compared whole:
    // its commas are not all field ends.
    if (a.isEmpty() || a[0] != u'd' || std::count(pa, pa + at, QChar(u',')) != 7 || a.contains(u'"') || b.contains(u'"'))
        return false;
    const qsizetype endA = a.indexOf(u',', at), endB = b.indexOf(u',', at);
    return endA >= 0 && endB >= 0 && QStringView(a).sliced(endA) == QStringView(b).sliced(endB);
}

namespace {

void Flush(QFile& file)
{
    file.flush();
    ::fsync(file.handle());
}

} // namespace

QString HistoryPath(const QString& yearPath) { return yearPath + QStringLiteral(".history"); }

QStringList YearLines(LedgerData& ld)
{
    QStringList lines;
    lines.reserve(ld.dataLines.Count() + ld.pettyBooks.Count() + ld.bankBooks.Count() + 13);
    for (int i = 0; i < ld.dataLines.Count(); ++i)
        lines.append(ld.dataLines[i]);
    for (const LightStringList* list : {&ld.pettyBooks, &ld.bankBooks})
        for (int i = 0; i < list->Count(); ++i)
            lines.append((*list)[i]);
    for (int m = 1; m <= 12; ++m)
        lines.append(YearPeriodLine(ld, m));
    lines.append(YearHeaderLine(ld));
    return lines;
}

namespace {

// Lines both sides are known to share without looking: `front` lines at the start, and `backBy` more
// lines at the end once the last `backAt` have been found equal.
struct KnownSame {
    qsizetype front = 0, backAt = 0, backBy = 0;
};

// The stretch in which `last` and the lines `lineAt` gives differ (see DiffYears). A line found equal
// apart from its balance takes the new text in `last`, so that the next look finds it equal at once.
template <class LineAt>
YearChange DiffInto(QStringList& last, qsizetype newCount, LineAt&& lineAt, bool refresh, KnownSame known = {})
{
    const qsizetype oldCount = last.size();
    const qsizetype shorter = std::min(oldCount, newCount);
    const auto same = [&](qsizetype o, qsizetype n) {
        const QString& now = lineAt(n);
        const QString& was = last.at(o);
        if (was.constData() == now.constData() && was.size() == now.size())
            return true;
        if (!SameApartFromBalance(was, now))
            return false;
        if (refresh)
            last[o] = now;
        return true;
    };
    qsizetype front = std::min(known.front, shorter);
    while (front < shorter && same(front, front))
        ++front;
    qsizetype back = 0;
    while (back < shorter - front) {
        if (back == known.backAt && known.backBy > 0) {
            back = std::min(back + known.backBy, shorter - front);
            continue;
        }
        if (!same(oldCount - 1 - back, newCount - 1 - back))
            break;
        ++back;
    }
    YearChange c;
    c.at = static_cast<int>(front);
    c.before = last.mid(front, oldCount - back - front);
    for (qsizetype i = front; i < newCount - back; ++i)
        c.after.append(lineAt(i));
    if (c.isEmpty())
        c.at = 0;
    return c;
}

} // namespace

YearChange DiffYears(const QStringList& oldLines, const QStringList& newLines)
{
    QStringList old = oldLines;
    return DiffInto(old, newLines.size(), [&](qsizetype i) -> const QString& { return newLines.at(i); }, false);
}

namespace {

bool Replace(QStringList& lines, int at, const QStringList& expected, const QStringList& with)
{
    if (at < 0 || at + expected.size() > lines.size())
        return false;
    for (qsizetype i = 0; i < expected.size(); ++i)
        if (!SameApartFromBalance(lines[at + i], expected[i]))
            return false;
    lines.remove(at, expected.size());
    for (qsizetype i = 0; i < with.size(); ++i)
        lines.insert(at + i, with[i]);
    return true;
}

} // namespace

bool RevertChange(QStringList& lines, const YearChange& change)
{
    return Replace(lines, change.at, change.after, change.before);
}

bool ReapplyChange(QStringList& lines, const YearChange& change)
{
    return Replace(lines, change.at, change.before, change.after);
}

HistoryFile ReadHistory(const QString& path)
{
    HistoryFile h;
    QFile file(path);
    if (!file.exists())
        return h;
    h.exists = true;
    if (!file.open(QIODevice::ReadOnly)) {
        h.unreadable = true;
        h.brokenAt = 0;
        h.problem = HistoryUnreadableMessage(path, file.errorString());
        return h;
    }
    const QByteArray bytes = file.readAll();
    QList<QByteArray> lines = bytes.split('\n');
    // A save killed while it appended leaves a last line without its line break: never written.
    if (!lines.isEmpty()) {
        h.cutTail = !lines.last().isEmpty();
        lines.removeLast();
    }
    QString previous;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        HistoryRecord r;
        QString problem;
        const qint64 expected = h.records.empty() ? 1 : h.records.back().sequence + 1;
        if (!ParseRecordLine(lines[i], r, problem)) {
            if (h.chainHolds()) {
                h.brokenAt = static_cast<int>(h.records.size());
                h.problem = QStringLiteral("変更履歴の %1 行目 (記録 %2 番) が壊れています: %3").arg(i + 1).arg(expected).arg(problem);
            }
            continue;
        }
        if (h.chainHolds() && (r.previousHash != previous || r.sequence != expected)) {
            h.brokenAt = static_cast<int>(h.records.size());
            h.problem = HistoryChainBrokenMessage(r.sequence);
        }
        previous = Sha256Hex(lines[i]);
        h.records.push_back(std::move(r));
    }
    // Lines of which not one is a record: no history of ours, or one damaged beyond reading.
    h.unreadable = h.records.empty() && !lines.isEmpty();
    return h;
}

HistoryPart ReadNewestRecords(const QString& path, int count, qint64 end)
{
    HistoryPart part;
    QFile file(path);
    if (!file.exists())
        return part;
    part.file.exists = true;
    if (!file.open(QIODevice::ReadOnly)) {
        part.file.brokenAt = 0;
        part.file.problem = HistoryUnreadableMessage(path, file.errorString());
        return part;
    }
    if (end < 0 || end > file.size())
        end = file.size();
    // Whole lines from the end, in blocks, until `count` of them (or the file's start).
    constexpr qint64 Block = 256 * 1024;
    QByteArray tail;
    qint64 start = end;
    while (start > 0 && tail.count('\n') <= count) {
        const qint64 from = std::max<qint64>(0, start - Block);
        file.seek(from);
        tail.prepend(file.read(start - from));
        start = from;
    }
    // A file that does not end in a line break ends in a line a kill cut short.
    if (!tail.endsWith('\n')) {
        part.file.cutTail = end == file.size();
        tail.truncate(tail.lastIndexOf('\n') + 1);
    }
    QList<QByteArray> lines;
    // The lines that are whole: after the first break unless the file's start was reached.
    qsizetype firstWhole = 0;
    if (start > 0)
        firstWhole = tail.indexOf('\n') + 1;
    lines = tail.mid(firstWhole).split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    while (lines.size() > count) {
        firstWhole += lines.first().size() + 1;
        lines.removeFirst();
    }
    part.olderFrom = start + firstWhole;
    QString previous;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        HistoryRecord r;
        QString problem;
        if (!ParseRecordLine(lines[i], r, problem)) {
            if (part.file.chainHolds()) {
                part.file.brokenAt = static_cast<int>(part.file.records.size());
                part.file.problem = QStringLiteral("変更履歴の記録が壊れています: %1").arg(problem);
            }
            continue;
        }
        const bool linked = part.file.records.empty()
                          ? (part.olderFrom > 0 || (r.previousHash.isEmpty() && r.sequence == 1))
                          : r.previousHash == previous && r.sequence == part.file.records.back().sequence + 1;
        if (part.file.chainHolds() && !linked) {
            part.file.brokenAt = static_cast<int>(part.file.records.size());
            part.file.problem = HistoryChainBrokenMessage(r.sequence);
        }
        previous = Sha256Hex(lines[i]);
        part.file.records.push_back(std::move(r));
    }
    return part;
}

HistoryFile ReadHistoryForAppend(const QString& path, const QString& yearHash)
{
    HistoryPart part = ReadNewestRecords(path, 1);
    if (part.file.cutTail || part.file.records.size() != 1 || !part.file.chainHolds()
        || part.file.records.front().yearHash != yearHash)
        return ReadHistory(path);
    part.file.partial = true;
    return std::move(part.file);
}

QString HistoryUnreadableMessage(const QString& historyPath, const QString& reason)
{
    return QStringLiteral("変更履歴「%1」を読めません。%2").arg(historyPath, reason);
}

QString HistoryChainBrokenMessage(qint64 sequence)
{
    return QStringLiteral("変更履歴の記録 %1 番で鎖が切れています: 前の記録が変えられたか取り除かれています").arg(sequence);
}

HistoryCheck CheckHistory(const HistoryFile& history, const QByteArray& yearBytes)
{
    return history.records.empty() ? HistoryCheck{} : CheckHistoryByHash(history, Sha256Hex(yearBytes));
}

HistoryCheck CheckHistoryByHash(const HistoryFile& history, const QString& hash)
{
    HistoryCheck c;
    if (history.records.empty())
        return c;
    for (int i = static_cast<int>(history.records.size()) - 1; i >= 0; --i) {
        if (history.records[static_cast<size_t>(i)].yearHash == hash) {
            c.applied = i;
            break;
        }
    }
    if (c.applied < 0) {
        c.externalChange = true;
        return c;
    }
    // Only the records of one last save can be unapplied: a kill after that save appended them and
    // before it replaced the year. Its records name no year but the last. Saves completed after the
    // state the file holds mean the file was put back (a copy, a backup): that is recorded, never
    // dropped.
    int savesAfter = 0;
    for (size_t i = static_cast<size_t>(c.applied) + 1; i < history.records.size(); ++i)
        if (!history.records[i].yearHash.isEmpty())
            ++savesAfter;
    const bool lastNamesAYear = !history.records.back().yearHash.isEmpty();
    if (savesAfter == 0 || (savesAfter == 1 && lastNamesAYear)) {
        c.notApplied = static_cast<int>(history.records.size()) - 1 - c.applied;
        return c;
    }
    c.restored = true;
    c.externalChange = true;
    return c;
}

namespace {

// The year rebuilt record by record, in blocks, so that a change costs the length of a block rather
// than of the year: a long history replays in linear time.
class BlockLines {
public:
    // Like ReapplyChange: false, changing nothing, when `before` does not stand at `at`.
    bool apply(const YearChange& change)
    {
        if (change.at < 0 || change.at + change.before.size() > m_count)
            return false;
        auto [block, offset] = locate(change.at);
        {
            size_t b = block, o = offset;
            for (const QString& expected : change.before) {
                while (o >= m_blocks[b].size()) {
                    ++b;
                    o = 0;
                }
                if (!SameApartFromBalance(m_blocks[b][o], expected))
                    return false;
                ++o;
            }
        }
        // As many old lines as there are new ones are overwritten where they stand (an edit moves no
        // line); only the rest are taken out or put in.
        const qsizetype overwritten = std::min(change.before.size(), change.after.size());
        for (qsizetype k = 0; k < overwritten; ++k) {
            while (offset >= m_blocks[block].size()) {
                ++block;
                offset = 0;
            }
            m_blocks[block][offset++] = change.after[k];
        }
        if (change.before.size() == change.after.size())
            return true;
        // Out with the other old lines, wherever they run on into later blocks.
        qsizetype left = change.before.size() - overwritten;
        while (left > 0 && offset >= m_blocks[block].size()) {
            ++block;
            offset = 0;
        }
        size_t b = block;
        size_t o = offset;
        while (left > 0) {
            auto& lines = m_blocks[b];
            const qsizetype n = std::min<qsizetype>(left, static_cast<qsizetype>(lines.size() - o));
            lines.erase(lines.begin() + static_cast<qsizetype>(o), lines.begin() + static_cast<qsizetype>(o) + n);
            left -= n;
            ++b;
            o = 0;
        }
        if (m_blocks.empty())
            m_blocks.emplace_back();
        if (block >= m_blocks.size()) {
            block = m_blocks.size() - 1;
            offset = m_blocks[block].size();
        }
        auto& into = m_blocks[block];
        into.insert(into.begin() + static_cast<qsizetype>(offset), change.after.begin() + overwritten, change.after.end());
        if (into.size() > 2 * BlockSize) {
            std::vector<QString> tail(std::make_move_iterator(into.begin() + BlockSize), std::make_move_iterator(into.end()));
            into.resize(BlockSize);
            m_blocks.insert(m_blocks.begin() + static_cast<qsizetype>(block) + 1, std::move(tail));
        }
        std::erase_if(m_blocks, [](const std::vector<QString>& lines) { return lines.empty(); });
        m_count += change.after.size() - change.before.size();
        return true;
    }

    QStringList all() const
    {
        QStringList out;
        for (const auto& b : m_blocks)
            for (const QString& line : b)
                out << line;
        return out;
    }

private:
    static constexpr size_t BlockSize = 1024;

    // The block and offset of line `at`; past the last line, the end of the last block.
    std::pair<size_t, size_t> locate(qsizetype at) const
    {
        for (size_t b = 0; b < m_blocks.size(); ++b) {
            if (at < static_cast<qsizetype>(m_blocks[b].size()))
                return {b, static_cast<size_t>(at)};
            at -= static_cast<qsizetype>(m_blocks[b].size());
        }
        return {m_blocks.size(), 0};
    }

    std::vector<std::vector<QString>> m_blocks;
    qsizetype m_count = 0; // lines in all blocks
};

} // namespace

QString VerifyHistoryFile(const QString& historyPath, const QString& yearHash, const QStringList& yearLines,
                          const QString& seal)
{
    QFile file(historyPath);
    if (!file.exists())
        return seal.isEmpty() ? QString() : QStringLiteral("変更履歴がありません: %1").arg(historyPath);
    if (!file.open(QIODevice::ReadOnly))
        return HistoryUnreadableMessage(historyPath, file.errorString());
    const QString wantedSeal = seal.trimmed().toLower();
    bool sealFound = false;
    BlockLines rebuilt;
    QString previous;
    HistoryRecord last;
    qint64 expected = 1;
    int lineNumber = 0;
    // A block at a time: a history of years is never held whole.
    QByteArray buffer;
    qsizetype at = 0;
    for (;;) {
        const char* start = buffer.constData() + at;
        const char* lineEnd = static_cast<const char*>(std::memchr(start, '\n', static_cast<size_t>(buffer.size() - at)));
        if (!lineEnd) {
            if (file.atEnd())
                break; // what is left is a last line a kill cut short: never written
            buffer.remove(0, at);
            at = 0;
            buffer += file.read(1 << 20);
            continue;
        }
        const QByteArrayView line(start, lineEnd - start);
        at += line.size() + 1;
        ++lineNumber;
        HistoryRecord r;
        QString problem;
        if (!ParseRecordLine(line, r, problem))
            return QStringLiteral("変更履歴の %1 行目 (記録 %2 番) が壊れています: %3").arg(lineNumber).arg(expected).arg(problem);
        if (r.previousHash != previous || r.sequence != expected)
            return HistoryChainBrokenMessage(r.sequence);
        previous = Sha256Hex(line);
        if (!wantedSeal.isEmpty() && previous == wantedSeal)
            sealFound = true;
        if (!rebuilt.apply(r.change))
            return QStringLiteral("変更履歴の記録 %1 番が、それまでの記録から組み立てた年度と合いません").arg(r.sequence);
        ++expected;
        last = std::move(r);
    }
    if (expected == 1)
        return seal.isEmpty() ? QString() : QStringLiteral("変更履歴に記録がありません。");
    if (last.yearHash != yearHash)
        return QStringLiteral("年度ファイルが変更履歴の最後の記録 (%1 番) の保存と一致しません").arg(last.sequence);
    const YearChange differs = DiffYears(rebuilt.all(), yearLines);
    if (!differs.isEmpty())
        return QStringLiteral("年度ファイルが変更履歴の記録から組み立てた年度と %1 行目から違います").arg(differs.at + 1);
    if (!wantedSeal.isEmpty() && !sealFound)
        return QStringLiteral("封印 %1 の記録が変更履歴にありません: 消されたか書き換えられています").arg(wantedSeal);
    return {};
}

QString HistorySeal(const HistoryFile& history)
{
    if (history.records.empty())
        return {};
    const HistoryRecord& last = history.records.back();
    return QStringLiteral("%1 記録 %2 番 %3")
        .arg(Sha256Hex(last.line))
        .arg(last.sequence)
        .arg(last.time.toString(Qt::ISODate));
}

HistoryAuthor HistoryAuthor::now()
{
    return {QDateTime::currentDateTime(), LoginName(), QSysInfo::machineHostName()};
}

HistoryWriter::HistoryWriter(HistoryFile history, const QString& historyPath, const QStringList& openedLines,
                             const QByteArray& openedBytes)
    : HistoryWriter(std::move(history), historyPath, openedLines, Sha256Hex(openedBytes))
{
}

HistoryWriter HistoryWriter::ForAppend(const QString& historyPath, const QStringList& openedLines, const QByteArray& openedBytes)
{
    return ForAppendHashed(historyPath, openedLines, Sha256Hex(openedBytes));
}

HistoryWriter HistoryWriter::ForAppendHashed(const QString& historyPath, const QStringList& openedLines, QString openedHash)
{
    HistoryFile history = ReadHistoryForAppend(historyPath, openedHash);
    return HistoryWriter(std::move(history), historyPath, openedLines, std::move(openedHash));
}

HistoryWriter::HistoryWriter(HistoryFile history, const QString& historyPath, const QStringList& openedLines,
                             QString openedHash)
    : m_history(std::move(history)), m_lastLines(openedLines), m_sourcePath(historyPath),
      m_openedHash(std::move(openedHash))
{
    if (m_history.unreadable && !historyPath.isEmpty()) {
        // Kept whole under a name that says what it is; the history starts anew at the next save.
        const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
        m_brokenAside = historyPath + QStringLiteral(".broken-") + stamp;
        for (int n = 2; QFileInfo::exists(m_brokenAside); ++n)
            m_brokenAside = historyPath + QStringLiteral(".broken-%1-%2").arg(stamp).arg(n);
        m_notes << m_history.problem + QStringLiteral("\r\n次の保存で、この変更履歴は「%1」として残し、変更履歴を新しく始めます。")
                                           .arg(QFileInfo(m_brokenAside).fileName());
        m_history = HistoryFile{};
    } else if (!m_history.chainHolds()) {
        m_notes << m_history.problem;
    }
    m_rewrite = m_history.cutTail;
    const HistoryCheck check = CheckHistoryByHash(m_history, m_openedHash);
    if (check.notApplied > 0) {
        m_history.records.resize(static_cast<size_t>(check.applied + 1));
        m_rewrite = true;
        m_notes << QStringLiteral("保存されなかった変更履歴 %1 件を取り除きました。").arg(check.notApplied);
    }
    if (check.externalChange) {
        m_externalOperation = check.restored ? HistoryOp::Restore : HistoryOp::External;
        // The year as the history left it, rebuilt from its records, against the year as found.
        QStringList recorded;
        bool rebuilt = true;
        for (const HistoryRecord& r : m_history.records)
            rebuilt = rebuilt && ReapplyChange(recorded, r.change);
        const YearChange change = rebuilt ? DiffYears(recorded, openedLines) : YearChange{0, recorded, openedLines};
        // Running balances are worked out again on every open: a file that differs only in them
        // (written by another program, or saved without a change) holds no change of its own.
        if (!change.isEmpty()) {
            m_notes << (check.restored
                            ? QStringLiteral("この年度ファイルは以前に保存した状態に戻されています（コピーやバックアップを戻したなど）。"
                                             "その違いを「復元」として変更履歴に記録します。")
                            : QStringLiteral("この年度ファイルは変更履歴の最後の保存のあとで、ほかのプログラムなどにより変更されています。"));
            m_externalChange = change;
        }
    }
}

HistoryRecord& HistoryWriter::add(const QString& operation, YearChange change, const HistoryAuthor& author)
{
    HistoryRecord r;
    r.time = author.time;
    r.user = author.user;
    r.host = author.host;
    r.operation = operation;
    r.change = std::move(change);
    m_pending.push_back(std::move(r));
    return m_pending.back();
}

void HistoryWriter::record(const QString& operation, const QStringList& lines, const HistoryAuthor& author)
{
    m_lastEntries = -1;
    take(operation,
         DiffInto(m_lastLines, lines.size(), [&](qsizetype i) -> const QString& { return lines.at(i); }, refreshes()),
         author);
}

void HistoryWriter::record(const QString& operation, LedgerData& ld, const HistoryAuthor& author)
{
    // The year's lines read where they are: only the changed stretch is copied.
    const int entries = ld.dataLines.Count(), petty = ld.pettyBooks.Count(), bank = ld.bankBooks.Count();
    std::array<QString, 13> tail;
    for (int m = 1; m <= 12; ++m)
        tail[static_cast<size_t>(m - 1)] = YearPeriodLine(ld, m);
    tail[12] = YearHeaderLine(ld);
    const auto lineAt = [&](qsizetype i) -> const QString& {
        if (i < entries)
            return ld.dataLines[static_cast<int>(i)];
        i -= entries;
        if (i < petty)
            return ld.pettyBooks[static_cast<int>(i)];
        i -= petty;
        if (i < bank)
            return ld.bankBooks[static_cast<int>(i)];
        return tail[static_cast<size_t>(i - bank)];
    };
    // The entry lines the ledger's change marks vouch for are not looked at: a store then costs the
    // stored line, not the year, though the recalculation rewrote every later balance. Those lines
    // keep their older balance here, which no comparison reads.
    KnownSame known;
    if (m_lastEntries >= 0) {
        const qsizetype shared = std::min<qsizetype>(entries, m_lastEntries);
        known.front = std::min<qsizetype>(ld.dataLines.UnchangedFront(), shared);
        const qsizetype otherLines = petty + bank + 13;
        // The book and period lines end both sides; past them the entries' unchanged back begins.
        if (m_lastLines.size() - m_lastEntries == otherLines) {
            known.backAt = otherLines;
            known.backBy = std::min<qsizetype>(ld.dataLines.UnchangedBack(), shared - known.front);
        }
    }
    take(operation, DiffInto(m_lastLines, entries + petty + bank + 13, lineAt, refreshes(), known), author);
    m_lastEntries = entries;
    ld.dataLines.ClearChangeMarks();
}

void HistoryWriter::take(const QString& operation, YearChange change, const HistoryAuthor& author)
{
    if (change.isEmpty())
        return;
    if (m_history.records.empty() && m_pending.empty() && !m_lastLines.isEmpty()) {
        // The history starts with the year as it stood before its first change: a year opened for the
        // first time, or one the program made and never saved.
        add(m_sourcePath.isEmpty() ? HistoryOp::Created : HistoryOp::Start, YearChange{0, {}, m_lastLines}, author).yearHash =
            m_openedHash;
    } else if (!m_externalChange.isEmpty()) {
        add(m_externalOperation, std::move(m_externalChange), author);
        m_externalChange = {};
    }
    // The year as it stands now: the changed stretch put in place.
    m_lastLines.remove(change.at, change.before.size());
    for (qsizetype i = 0; i < change.after.size(); ++i)
        m_lastLines.insert(change.at + i, change.after[i]);
    add(operation, std::move(change), author);
}

void HistoryWriter::writeBeforeSave(const QString& yearPath, const QByteArray& yearBytes, const HistoryAuthor& author)
{
    m_lastWrite = {};
    const QString path = HistoryPath(yearPath);
    const QString hash = Sha256Hex(yearBytes);
    // A change made elsewhere is recorded even by a save that changes nothing itself.
    if (!m_externalChange.isEmpty()) {
        add(m_externalOperation, std::move(m_externalChange), author);
        m_externalChange = {};
    }
    const bool known = !m_history.records.empty() || !m_pending.empty();
    const QString lastHash = !m_pending.empty() ? QString()
                           : m_history.records.empty() ? QString() : m_history.records.back().yearHash;
    // A save that changes nothing but running balances still names its file, so that the next open
    // knows it as one of ours.
    if (known && m_pending.empty() && lastHash != hash)
        add(HistoryOp::Edit, {}, author);
    if (!m_pending.empty())
        m_pending.back().yearHash = hash;

    QString previous = m_history.records.empty() ? QString() : Sha256Hex(m_history.records.back().line);
    qint64 sequence = m_history.records.empty() ? 0 : m_history.records.back().sequence;
    QByteArray appended;
    for (HistoryRecord& r : m_pending) {
        r.sequence = ++sequence;
        r.previousHash = previous;
        r.line = RecordLine(r);
        previous = Sha256Hex(r.line);
        appended += r.line + '\n';
    }
    // An unreadable history moves aside before a new one takes its name; it is never written over.
    if (!m_brokenAside.isEmpty() && QFileInfo(path) == QFileInfo(m_sourcePath) && QFileInfo::exists(path)) {
        if (!QFile::rename(path, m_brokenAside))
            throw IoError(QStringLiteral("変更履歴「%1」を「%2」として残せないため、保存しません。").arg(path, m_brokenAside));
        m_brokenAside.clear();
    }
    const bool sameFile = QFileInfo(path).exists() && m_history.exists && QFileInfo(path) == QFileInfo(m_sourcePath);
    LastWrite last;
    last.path = path;
    last.existed = QFileInfo(path).isFile();
    last.historyExisted = m_history.exists;
    last.rewrite = m_rewrite;
    last.sourcePath = m_sourcePath;
    if (sameFile && !m_rewrite) {
        if (appended.isEmpty())
            return;
        QFile file(path);
        last.sizeBefore = file.size();
        last.appended = true;
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write(appended) != appended.size()) {
            const QString problem = file.errorString();
            file.close();
            file.resize(last.sizeBefore);
            throw IoError(QStringLiteral("変更履歴「%1」に書き込めません。\r\n%2").arg(path, problem));
        }
        Flush(file);
    } else if (known) {
        if (m_history.partial) {
            // Written whole (to another file): every record of the source, then the new ones.
            m_history.records = ReadHistory(m_sourcePath).records;
            m_history.partial = false;
        }
        if (last.existed) {
            QFile old(path);
            if (old.open(QIODevice::ReadOnly))
                last.bytesBefore = old.readAll();
        }
        QByteArray whole;
        for (const HistoryRecord& r : m_history.records)
            whole += r.line + '\n';
        WriteFileAtomically(path, whole + appended);
    }
    last.done = true;
    last.records = m_pending.size();
    for (HistoryRecord& r : m_pending)
        m_history.records.push_back(std::move(r));
    m_pending.clear();
    m_history.exists = true;
    m_sourcePath = path;
    m_rewrite = false;
    m_lastWrite = std::move(last);
}

void HistoryWriter::takeBackLastWrite()
{
    if (!m_lastWrite.done)
        return;
    LastWrite last = std::move(m_lastWrite);
    m_lastWrite = {};
    try {
        if (last.appended) {
            QFile file(last.path);
            if (file.resize(last.sizeBefore) && file.open(QIODevice::ReadWrite))
                Flush(file);
        } else if (last.existed) {
            WriteFileAtomically(last.path, last.bytesBefore);
        } else {
            QFile::remove(last.path);
        }
    } catch (const AppError&) {
        // Left as a killed save leaves it: the next open drops what the year does not hold.
    }
    // The records go back to waiting for the next save, as if none had been tried.
    std::vector<HistoryRecord> back;
    const size_t keep = m_history.records.size() - std::min(last.records, m_history.records.size());
    for (size_t i = keep; i < m_history.records.size(); ++i) {
        HistoryRecord r = std::move(m_history.records[i]);
        r.sequence = 0;
        r.previousHash.clear();
        r.yearHash.clear();
        r.line.clear();
        back.push_back(std::move(r));
    }
    m_history.records.resize(keep);
    m_pending.insert(m_pending.begin(), std::make_move_iterator(back.begin()), std::make_move_iterator(back.end()));
    m_history.exists = last.historyExisted;
    m_sourcePath = last.sourcePath;
    m_rewrite = last.rewrite;
}

void HistoryWriter::saveYear(const QString& yearPath, const QByteArray& yearBytes, const HistoryAuthor& author)
{
    // The year's bytes go to disk while its hash is taken and the record written, so that a save takes
    // about as long as the year's write alone. The year takes its place only once the history holds the
    // record.
    std::future<StagedFile> staged = std::async(std::launch::async, [&] { return StagedFile(yearPath, yearBytes); });
    try {
        writeBeforeSave(yearPath, yearBytes, author);
    } catch (...) {
        try {
            staged.get(); // and removed with it
        } catch (...) {
            // The history's failure is the one to report.
        }
        throw;
    }
    try {
        staged.get().putInPlace();
    } catch (const AppError&) {
        takeBackLastWrite();
        throw;
    }
    m_lastWrite = {};
}

void WriteYearWithHistory(LedgerData& ld, const QString& path, HistoryWriter& history, const HistoryAuthor& author)
{
    history.saveYear(path, YearFileBytes(ld, path), author);
}

LoadResult LoadYearLines(LedgerData& ld, const QStringList& lines, const QString& currentFile, const LoadContext& ctx)
{
    QTemporaryDir scratch;
    const QString path = scratch.filePath(QStringLiteral("year.exv"));
    LightStringList file;
    for (const QString& line : lines)
        file.Add(line);
    WriteFileAtomically(path, file.ToFileBytes(path));
    LedgerData year;
    year.workFolder = ld.workFolder;
    LoadResult result = LoadYearFile(year, path, ctx);
    if (result.loaded) {
        year.currentFile = currentFile;
        ld = std::move(year);
    }
    return result;
}
