/*
 * Keeps a list of strings and moves it between memory, comma text, streams and files. Storage is
 * sized to m_capacity; slots from m_count up are spare and hold empty strings. Operations that
 * change items take a new version, and most also narrow or drop the marks that tell how much of
 * the front and back is unchanged. Loading cuts bytes into lines, decodes each and passes it to
 * Add. Saving encodes the whole list first and hands the bytes to StagedFile, which writes a
 * temporary file and renames it over the target.
 */
#include "common/LightStringList.h"

#include "common/Cp932.h"
#include "common/Errors.h"
#include "common/Fields.h"
#include "common/StringPacker.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>
#include <atomic>
#include <utility>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Unique across all lists: equal versions mean equal items, also after a list is copied.
static quint64 NextVersion()
{
    // Atomic, so that lists changed on different threads cannot draw the same number.
    static std::atomic<quint64> counter{0};
    return ++counter;
}

// The copy holds equal items, so it may share the version. The change marks are not taken over.
LightStringList::LightStringList(const LightStringList& other)
    : m_list(other.m_list), m_count(other.m_count), m_capacity(other.m_capacity), m_version(other.m_version)
{
}

LightStringList& LightStringList::operator=(const LightStringList& other)
{
    if (this != &other) {
        m_list = other.m_list;
        m_count = other.m_count;
        m_capacity = other.m_capacity;
        m_version = other.m_version;
        // The marks describe edits to the items this list held before, which are gone now.
        ForgetChangeMarks();
    }
    return *this;
}

LightStringList::LightStringList(LightStringList&& other) noexcept
    : m_list(std::move(other.m_list)), m_count(other.m_count), m_capacity(other.m_capacity), m_version(other.m_version)
{
    other.m_list.clear();
    other.m_count = 0;
    other.m_capacity = 0;
    // The old version went along with the items; the emptied list needs one of its own, or it
    // would pass for equal to the list that took them.
    other.m_version = NextVersion();
    other.ForgetChangeMarks();
}

LightStringList& LightStringList::operator=(LightStringList&& other) noexcept
{
    if (this != &other) {
        m_list = std::move(other.m_list);
        m_count = other.m_count;
        m_capacity = other.m_capacity;
        m_version = other.m_version;
        ForgetChangeMarks();
        other.m_list.clear();
        other.m_count = 0;
        other.m_capacity = 0;
        other.m_version = NextVersion();
        other.ForgetChangeMarks();
    }
    return *this;
}

void LightStringList::IndexError()
{
    throw EListError(QStringLiteral("インデックスがリストの範囲を超えています"));
}

void LightStringList::SetCapacity(int value)
{
    // A capacity below the count would cut off live items.
    if (value < m_count || value > MaxListSize)
        IndexError();
    m_list.resize(static_cast<size_t>(value));
    m_capacity = value;
}

// Marks only shrink, so they cover several edits together. A change at index 3 of a list that then
// has 10 items leaves at most 3 unchanged in front and 6 at the back.
void LightStringList::MarkChanged(int index, int countAfter)
{
    m_unchangedFront = std::min(m_unchangedFront, index);
    m_unchangedBack = std::min(m_unchangedBack, std::max(0, countAfter - 1 - index));
}

void LightStringList::SetCount(int value)
{
    // Taken before the range check, so a failing call changes the version too. That costs only a
    // missed match; a change without a new version would make different lists look equal.
    m_version = NextVersion();
    ForgetChangeMarks();
    if (value < 0 || value > MaxListSize)
        IndexError();
    if (value > m_capacity)
        SetCapacity(value);
    // Emptying the dropped slots frees their text and keeps spare slots empty, which a later
    // SetCount to a higher value relies on.
    for (int i = value; i < m_count; ++i)
        m_list[static_cast<size_t>(i)] = QString();
    m_count = value;
}

void LightStringList::Grow()
{
    SetCapacity(std::min(m_capacity + GrowStep, MaxListSize));
}

const QString& LightStringList::Get(int index) const
{
    if (index < 0 || index >= m_count)
        IndexError();
    return m_list[static_cast<size_t>(index)];
}

void LightStringList::Put(int index, QString item)
{
    m_version = NextVersion();
    if (index < 0 || index >= m_count)
        IndexError();
    m_list[static_cast<size_t>(index)] = std::move(item);
    MarkChanged(index, m_count);
}

// Works like Put but leaves the change marks alone: the version tells of the change, while the
// marks still count the item as unchanged.
void LightStringList::PutRecalculated(int index, QString item)
{
    m_version = NextVersion();
    if (index < 0 || index >= m_count)
        IndexError();
    m_list[static_cast<size_t>(index)] = std::move(item);
}

int LightStringList::Add(QString item)
{
    m_version = NextVersion();
    if (m_count == m_capacity) {
        // At MaxListSize, Grow would leave the capacity as it is and the store below would run
        // past the end.
        if (m_count == MaxListSize)
            IndexError();
        Grow();
    }
    m_list[static_cast<size_t>(m_count)] = std::move(item);
    MarkChanged(m_count, m_count + 1);
    return m_count++;
}

void LightStringList::Insert(int index, QString item)
{
    m_version = NextVersion();
    if (index < 0 || index > m_count)
        IndexError();
    if (m_count == m_capacity) {
        if (m_count == MaxListSize)
            IndexError();
        Grow();
    }
    // Taken after Grow, since resizing can move the storage and leave an earlier iterator
    // dangling.
    auto first = m_list.begin() + index;
    // Moves from the back, because source and target overlap by all but one slot; going forwards
    // would overwrite items not yet moved.
    std::move_backward(first, m_list.begin() + m_count, m_list.begin() + m_count + 1);
    *first = std::move(item);
    ++m_count;
    MarkChanged(index, m_count);
}

void LightStringList::Delete(int index)
{
    m_version = NextVersion();
    if (index < 0 || index >= m_count)
        IndexError();
    std::move(m_list.begin() + index + 1, m_list.begin() + m_count, m_list.begin() + index);
    --m_count;
    m_list[static_cast<size_t>(m_count)] = QString();
    // The items after it moved up unchanged: `m_count - index` of them end the list.
    MarkChanged(index, m_count + 1);
}

void LightStringList::Exchange(int index1, int index2)
{
    m_version = NextVersion();
    if (index1 < 0 || index1 >= m_count || index2 < 0 || index2 >= m_count)
        IndexError();
    // Swapping an item with itself leaves the marks untouched. Otherwise both positions narrow
    // them: indexes 2 and 7 of 10 items leave 2 in front and 2 at the back.
    if (index1 != index2) {
        m_list[static_cast<size_t>(index1)].swap(m_list[static_cast<size_t>(index2)]);
        MarkChanged(index1, m_count);
        MarkChanged(index2, m_count);
    }
}

void LightStringList::Clear()
{
    m_version = NextVersion();
    ForgetChangeMarks();
    if (m_capacity > 0) {
        m_list.clear();
        m_list.shrink_to_fit();
        m_count = 0;
        m_capacity = 0;
    }
}

int LightStringList::IndexOf(QStringView item) const
{
    for (int i = 0; i < m_count; ++i)
        if (m_list[static_cast<size_t>(i)] == item)
            return i;
    return -1;
}

// L is a 0-based item and C a 1-based column; both say where to start and, on a hit, where the
// match begins. To go on, the caller must raise C first, or the same match is found again. After a
// miss L is at least m_count.
bool LightStringList::Find(QStringView findText, int& L, int& C) const
{
    if (findText.isEmpty()) {
        L = std::max(L, m_count);
        return false;
    }
    if (L < 0)
        L = 0;
    if (C < 1)
        C = 1;
    // Comparing the first character in both cases spares the full case-insensitive comparison at
    // most positions.
    const QChar lower = findText[0].toLower();
    const QChar upper = findText[0].toUpper();
    while (L < m_count) {
        const QString& item = m_list[static_cast<size_t>(L)];
        // The last column where the text still fits: for 2 characters in an item of 4 it is 3. A
        // shorter item gives 0 or less and is skipped.
        for (; C <= item.size() - findText.size() + 1; ++C) {
            const QChar c = item[C - 1];
            if ((c == lower || c == upper)
                && QStringView(item).sliced(C - 1, findText.size()).compare(findText, Qt::CaseInsensitive) == 0)
                return true;
        }
        ++L;
        C = 1;
    }
    return false;
}

// Sorts the inclusive range L..R, recursing into the left part and looping on the right one. Equal
// items may change their order. `comp` must be a consistent ordering, since the inner scans have
// no bounds check and stop only at an item that does not sort before or after P.
void LightStringList::QuickSort(int L, int R, const std::function<int(const QString&, const QString&)>& comp)
{
    int I;
    do {
        I = L;
        int J = R;
        // A copy, because Exchange may move the middle item while the scans still compare with it.
        const QString P = m_list[static_cast<size_t>((L + R) >> 1)];
        do {
            while (comp(m_list[static_cast<size_t>(I)], P) < 0)
                ++I;
            while (comp(m_list[static_cast<size_t>(J)], P) > 0)
                --J;
            if (I <= J) {
                Exchange(I, J);
                ++I;
                --J;
            }
        } while (I <= J);
        if (L < J)
            QuickSort(L, J, comp);
        L = I;
    } while (I < R);
}

void LightStringList::Sort(const std::function<int(const QString&, const QString&)>& comp)
{
    if (m_count > 1)
        QuickSort(0, m_count - 1, comp);
}

// The last item gets its CR LF too, so a list of one empty item gives "\r\n" and SetText reads it
// back as one item, while an empty list gives an empty text.
QString LightStringList::GetText() const
{
    qsizetype size = 0;
    for (int i = 0; i < m_count; ++i)
        size += m_list[static_cast<size_t>(i)].size() + 2;
    QString text;
    text.reserve(size);
    for (int i = 0; i < m_count; ++i) {
        text += m_list[static_cast<size_t>(i)];
        text += QLatin1String("\r\n");
    }
    return text;
}

void LightStringList::SetText(QStringView text)
{
    Clear();
    if (text.isEmpty())
        return;
    // Starts with room for one line per 28 characters. Add grows it when lines are shorter, and
    // the last call cuts it to the count.
    SetCapacity(static_cast<int>(std::min<qsizetype>(text.size() / 28, MaxListSize)));
    qsizetype start = 0;
    const qsizetype n = text.size();
    while (start < n) {
        qsizetype end = start;
        // CR LF, a lone CR and a lone LF each end a line here: "a\r\nb\rc" gives three items.
        // Loading from a file differs, as it drops a lone CR.
        while (end < n && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        Add(text.sliced(start, end - start).toString());
        if (end < n && text[end] == u'\r' && end + 1 < n && text[end + 1] == u'\n')
            ++end;
        start = end + 1;
    }
    SetCapacity(m_count);
}

QString LightStringList::GetCommaText() const
{
    QString out;
    for (int i = 0; i < m_count; ++i) {
        const QString& item = m_list[static_cast<size_t>(i)];
        if (i > 0)
            out += u',';
        // Without quotes SetCommaText would cut an item at its comma and read it back as two.
        if (item.contains(u' ') || item.contains(u','))
            out += u'"' + item + u'"';
        else
            out += item;
    }
    return out;
}

void LightStringList::SetCommaText(QStringView text)
{
    Clear();
    ScanCommaText(text, [this](QStringView item) { Add(item.toString()); });
}

void LightStringList::AddStrings(const QStringList& source)
{
    // Computed in 64 bits and checked before the first Add, so a source that is too long adds
    // nothing.
    const qsizetype wanted = m_count + source.size();
    if (wanted > m_capacity) {
        if (wanted > MaxListSize)
            IndexError();
        SetCapacity(static_cast<int>(wanted));
    }
    for (const QString& s : source)
        Add(s);
}

void LightStringList::Assign(const QStringList& source)
{
    Clear();
    AddStrings(source);
}

void LightStringList::CopyTo(QStringList& dest) const
{
    dest.clear();
    dest.reserve(m_count);
    for (int i = 0; i < m_count; ++i)
        dest.append(m_list[static_cast<size_t>(i)]);
}

namespace {

void openForReading(QFile& file)
{
    // A FIFO or a device would block the open or never end; a folder is no text.
    const QFileInfo info(file.fileName());
    // A missing path passes this test, so that the failing open supplies the system's reason.
    if (info.exists() && !info.isFile())
        throw IoError(QStringLiteral("通常のファイルではありません: %1").arg(file.fileName()));
    if (!file.open(QIODevice::ReadOnly))
        throw IoError(QStringLiteral("ファイルを開けません: %1\r\n%2").arg(file.fileName(), file.errorString()));
}

[[noreturn]] void readFailed(const QFile& file)
{
    throw IoError(QStringLiteral("ファイルを読み込めません: %1\r\n%2").arg(file.fileName(), file.errorString()));
}

// LF, CR and 1A never occur inside a code page 932 or UTF-8 character, so lines are cut on the bytes.
// Hands every line of `bytes` that its LF ends to `line` and returns the length of that part; what
// follows is a line still waiting for its LF.
// The first `clean` bytes are known to hold no LF: a long line is not searched again with every block.
template <class Line>
qsizetype cutLines(QByteArrayView bytes, Line&& line, qsizetype clean = 0)
{
    // memchr: a view's general search costs more than the short lines it looks through.
    if (bytes.isEmpty())
        return 0;
    const char* const begin = bytes.data();
    const char* const end = begin + bytes.size();
    const char* start = begin;
    // `start` is where the line begins, `from` where the search does; they differ only until the
    // first LF. "ab\ncd\nef" hands over "ab" and "cd" and returns 6.
    const char* from = begin + clean;
    while (from < end) {
        const auto* lf = static_cast<const char*>(std::memchr(from, '\n', static_cast<size_t>(end - from)));
        if (!lf)
            break;
        line(QByteArrayView(start, lf));
        start = from = lf + 1;
    }
    return start - begin;
}

[[noreturn]] void lineTooLong(const QFile& file, qsizetype lineNo)
{
    throw IoError(QStringLiteral("%1\r\n%2 行目が長すぎます（1 MB を超える行は読み込めません）。").arg(file.fileName()).arg(lineNo));
}

// Hands every line of the file to `line`, read block by block from the start; Ctrl-Z ends the text.
// A line longer than LightStringList::MaxLineBytes is refused, naming the file and the line.
template <class Line>
void readLines(QFile& file, Line&& line)
{
    constexpr qsizetype Block = 1 << 16;
    QByteArray buffer;
    qsizetype held = 0; // bytes of a line still waiting for its LF
    qsizetype lines = 0;
    const auto counted = [&](QByteArrayView text) {
        // The line is not counted yet, hence `lines + 1` for its 1-based number.
        if (text.size() > LightStringList::MaxLineBytes)
            lineTooLong(file, lines + 1);
        ++lines;
        line(text);
    };
    for (bool ended = false; !ended;) {
        // Checked before the buffer grows, so a file without any LF is refused once the limit is
        // passed and is not gathered whole in memory.
        if (held > LightStringList::MaxLineBytes)
            lineTooLong(file, lines + 1);
        if (buffer.size() < held + Block)
            buffer.resize(held + Block);
        const qint64 got = file.read(buffer.data() + held, buffer.size() - held);
        if (got < 0)
            readFailed(file);
        qsizetype fresh = got;
        // Only the new bytes are searched, as the held ones were searched when they came in.
        if (const qsizetype eof = QByteArrayView(buffer.data() + held, fresh).indexOf('\x1a'); eof >= 0)
            fresh = eof;
        ended = got == 0 || fresh < got;
        const QByteArrayView text(buffer.data(), held + fresh);
        const qsizetype done = cutLines(text, counted, held);
        // The last line may lack its LF; no further block will complete it, so it is handed over
        // as it is.
        if (ended && done < text.size())
            counted(text.sliced(done));
        held = text.size() - done;
        // The unfinished line moves to the front, where the next block is read in behind it. The
        // two places may overlap, so memcpy would not do.
        if (done > 0)
            std::memmove(buffer.data(), buffer.data() + done, static_cast<size_t>(held));
    }
}

// A line's bytes without its LF; the CR of a CR LF and every lone CR are dropped.
template <class Decode>
void addFileLine(LightStringList& list, QByteArrayView line, Decode& decode)
{
    if (line.endsWith('\r'))
        line.chop(1);
    // Ordinary lines have no CR left and are decoded without a copy; only a lone CR inside costs
    // one.
    if (!line.isEmpty() && std::memchr(line.data(), '\r', static_cast<size_t>(line.size()))) {
        QByteArray kept = line.toByteArray();
        kept.replace("\r", "");
        list.Add(decode(kept));
    } else {
        list.Add(decode(line));
    }
}

// A file's lines are many and short: they are decoded straight into shared blocks.
class Cp932Lines {
public:
    explicit Cp932Lines(LightStringList::UndecodableBytes* undecodable = nullptr) : m_undecodable(undecodable)
    {
        if (m_undecodable)
            *m_undecodable = {};
    }

    QString operator()(QByteArrayView line)
    {
        ++m_lines;
        Cp932ReadNotes notes;
        Cp932ReadNotes* const ask = m_undecodable ? &notes : nullptr;
        QString text;
        // Room for a line's worst case, twice its bytes, would leave a block mostly empty for a long line.
        if (2 * line.size() >= StringPacker::BlockUnits / 8) {
            text = DecodeCp932(line, ask);
        } else {
            char16_t* out = m_packer.room(2 * line.size());
            text = m_packer.take(DecodeCp932(line, out, ask));
        }
        if (ask && notes.firstUndecodable >= 0) {
            // Only the first finding keeps its place, with line and byte counted from 1, while
            // `substituted` gathers over all lines.
            if (m_undecodable->line == 0) {
                m_undecodable->line = m_lines;
                m_undecodable->byte = notes.firstUndecodable + 1;
            }
            m_undecodable->substituted = m_undecodable->substituted || notes.substituted;
        }
        return text;
    }

private:
    StringPacker m_packer;
    LightStringList::UndecodableBytes* m_undecodable;
    int m_lines = 0;
};

struct Utf8Lines {
    QString operator()(QByteArrayView line) const { return QString::fromUtf8(line); }
};

template <class Decode>
void loadLines(LightStringList& list, QByteArray bytes, Decode&& decode)
{
    const qsizetype eof = bytes.indexOf('\x1a');
    if (eof >= 0)
        bytes.truncate(eof);
    const QByteArrayView all(bytes);
    // A tail without LF is a line as well: "a\nb" counts 1 + 1 = 2. Ctrl-Z has been cut off
    // before, so nothing behind it counts.
    const qsizetype lines = all.count('\n') + (all.isEmpty() || all.endsWith('\n') ? 0 : 1);
    list.SetCapacity(static_cast<int>(std::min<qsizetype>(lines, LightStringList::MaxListSize)));
    const qsizetype done = cutLines(all, [&](QByteArrayView line) { addFileLine(list, line, decode); });
    if (done < all.size())
        addFileLine(list, all.sliced(done), decode);
    list.SetCapacity(list.Count());
}

} // namespace

QByteArray ReadWholeFile(const QString& path)
{
    QFile file(path);
    openForReading(file);
    QByteArray bytes = file.readAll();
    // readAll has no failure result of its own: it returns what it got, so a broken read shows
    // only in the file's error.
    if (file.error() != QFileDevice::NoError)
        readFailed(file);
    return bytes;
}

// A line ends at LF or CR LF; a lone CR is dropped; Ctrl-Z ends the file; no BOM is recognised.
void LightStringList::LoadFromFile(const QString& fileName, UndecodableBytes* undecodable)
{
    Clear();
    QFile file(fileName);
    openForReading(file);
    if (file.isSequential()) { // a pipe cannot be read twice
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            readFailed(file);
        loadLines(*this, bytes, Cp932Lines(undecodable));
        return;
    }
    if (file.size() > MaxFileBytes)
        throw IoError(QStringLiteral("%1\r\nファイルが大きすぎます（1 GB を超えるファイルは読み込めません）。").arg(fileName));
    // A year file may hold a million lines: it is read in blocks, twice, so that neither the whole
    // file nor a list longer than its lines is ever held. The first pass only counts the lines.
    qsizetype lines = 0;
    readLines(file, [&lines](QByteArrayView) { ++lines; });
    // Tested here so that the message names the file; SetCapacity would raise only the general
    // index error, and the count must fit an int.
    if (lines > MaxListSize)
        throw IoError(QStringLiteral("%1\r\n行数が多すぎます（%2 行を超えるファイルは読み込めません）。").arg(fileName).arg(MaxListSize));
    SetCapacity(static_cast<int>(lines));
    if (!file.seek(0))
        readFailed(file);
    Cp932Lines decode(undecodable);
    readLines(file, [this, &decode](QByteArrayView line) { addFileLine(*this, line, decode); });
    // The file may change between the two passes. Add copes with more lines than counted, and this
    // call gives back the room of missing ones.
    SetCapacity(m_count);
}

static constexpr char Utf8Bom[] = "\xEF\xBB\xBF";

void LightStringList::LoadFromLocalFile(const QString& fileName)
{
    Clear();
    QByteArray bytes = ReadWholeFile(fileName);
    // Mirrors ToLocalFileBytes, which writes the mark only when code page 932 cannot hold the
    // text. The mark comes off before decoding, or it would become part of the first line.
    if (bytes.startsWith(Utf8Bom)) {
        bytes.remove(0, 3);
        loadLines(*this, std::move(bytes), Utf8Lines());
    } else {
        loadLines(*this, std::move(bytes), Cp932Lines());
    }
}

QByteArray LightStringList::ToLocalFileBytes() const
{
    const QString text = GetText();
    QByteArray bytes;
    if (TryEncodeCp932(text, bytes))
        return bytes;
    return QByteArray(Utf8Bom) + text.toUtf8();
}

void LightStringList::SaveToLocalFile(const QString& fileName) const
{
    WriteFileAtomically(fileName, ToLocalFileBytes());
}

QByteArray LightStringList::ToFileBytes(const QString& fileNameForMessages) const
{
    // Each line is encoded straight into one block with room for the longest encoding, instead of
    // joining the text first: a year of a million lines would otherwise hold its text twice more.
    // The room never written costs no memory.
    qsizetype room = 0;
    // Two bytes for each UTF-16 unit plus CR LF: "ab" reserves 6 and uses 4.
    for (int i = 0; i < m_count; ++i)
        room += 2 * m_list[static_cast<size_t>(i)].size() + 2;
    QByteArray bytes(room, Qt::Uninitialized);
    char* const out = bytes.data();
    qsizetype w = 0;
    bool encoded = true;
    for (int i = 0; i < m_count && encoded; ++i) {
        const qsizetype n = EncodeCp932(m_list[static_cast<size_t>(i)], out + w);
        encoded = n >= 0;
        if (encoded) {
            w += n;
            out[w++] = '\r';
            out[w++] = '\n';
        }
    }
    if (encoded) {
        bytes.truncate(w);
        return bytes;
    }
    // Runs only after a failure, to find the item and character for the message. Nothing has been
    // written to disk by then.
    for (int i = 0; i < m_count; ++i) {
        const QString& item = m_list[static_cast<size_t>(i)];
        const qsizetype bad = FirstUnencodable(item);
        if (bad >= 0) {
            // A character outside the basic plane takes two units; both are quoted, since half a
            // pair shows as no character.
            const qsizetype len = item[bad].isHighSurrogate() && bad + 1 < item.size() ? 2 : 1;
            throw IoError(QStringLiteral("%1 の %2 行目の文字「%3」は保存できません（Shift-JIS にない文字です）。")
                              .arg(fileNameForMessages)
                              .arg(i + 1)
                              .arg(item.mid(bad, len)));
        }
    }
    throw IoError(QStringLiteral("%1 を Shift-JIS に変換できません。").arg(fileNameForMessages));
}

// The rename that puts a new file in place survives a power cut only once its folder is on disk.
// Best effort: a file system that cannot sync a folder still holds the whole new file.
static void SyncFolderOf(const QString& path)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

QString WriteFailureCause(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("ディスクの空き容量が足りません");
    case EFBIG:
        return QStringLiteral("ファイルが大きすぎます");
    case ENAMETOOLONG:
        return QStringLiteral("ファイル名が長すぎます");
    case EACCES:
    case EPERM:
        return QStringLiteral("書き込みが許可されていません");
    case EROFS:
        return QStringLiteral("読み取り専用の場所です");
    default:
        // strerror answers in the encoding of the C locale, so the text is decoded as local 8-bit.
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

namespace {

[[noreturn]] void FailToWrite(const QString& path, int error)
{
    throw IoError(QStringLiteral("ファイルを書き込めません: %1\r\n%2").arg(path, WriteFailureCause(error)));
}

} // namespace

// Writes the complete new content to a temporary file and leaves the target alone until
// putInPlace. When a constructor throws, the destructor does not run, so each failure after the
// open removes the temporary itself.
StagedFile::StagedFile(const QString& path, const QByteArray& bytes) : m_path(path)
{
    const auto fail = [&path](int error) { FailToWrite(path, error); };
    // A link is written through, as it names the file.
    const QFileInfo info(path);
    // Renaming onto the link would replace the link and leave the file it points to unchanged.
    const QString target = info.isSymLink() ? info.symLinkTarget() : info.absoluteFilePath();
    const QFileInfo targetInfo(target);
    // The temporary has a short name, so a name that is too long would otherwise show only at the
    // rename, after all bytes were written.
    if (QFile::encodeName(targetInfo.fileName()).size() > 255)
        fail(ENAMETOOLONG);
    // A rename needs write permission on the folder, not on the file, and would replace a
    // write-protected file.
    if (targetInfo.exists() && !targetInfo.isWritable())
        fail(EACCES);
    m_target = QFile::encodeName(target);
    // The temporary's name is short, so that it fits wherever the file's own name fits.
    static std::atomic<unsigned> counter{0};
    // It lies in the target's folder because rename cannot cross file systems. Process id and
    // counter keep the names of parallel writes apart.
    const QByteArray temp = QFile::encodeName(
        targetInfo.absolutePath() + u'/' + AtomicWriteTempPrefix + QStringLiteral("%1.%2").arg(getpid()).arg(counter++));
    // O_EXCL makes the open fail when the name exists, so no other file is overwritten.
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        fail(errno);
    // `error` is passed by value and so is read from errno before close and unlink can change it.
    const auto abandon = [&](int error) {
        ::close(fd);
        ::unlink(temp.constData());
        fail(error);
    };
    struct stat old {};
    // The new file takes over the permission bits of the old one. Without an old file, those of
    // the open stay, as the umask left them.
    if (::stat(m_target.constData(), &old) == 0 && ::fchmod(fd, old.st_mode & 07777) != 0)
        abandon(errno);
    // The new bytes are on disk before they replace the old file: a full disk or an I/O error fails
    // here, while the old file is still in place.
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
        if (n < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes sets no errno and would keep the loop going for ever, so it is
        // reported as a full disk.
        if (n <= 0)
            abandon(n < 0 ? errno : ENOSPC);
        p += n;
        left -= n;
    }
    if (::fdatasync(fd) != 0)
        abandon(errno);
    // Does not go through `abandon`, which would close the descriptor a second time.
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temp.constData());
        fail(error);
    }
    // Set last: a filled m_temp means a finished stage that the destructor must remove if it is
    // never put in place.
    m_temp = temp;
}

// Emptying the other's m_temp hands over the duty to remove the file; otherwise its destructor
// would delete the stage.
StagedFile::StagedFile(StagedFile&& other) noexcept
    : m_path(std::move(other.m_path)), m_temp(std::exchange(other.m_temp, {})), m_target(std::move(other.m_target))
{
}

StagedFile::~StagedFile()
{
    if (!m_temp.isEmpty())
        ::unlink(m_temp.constData());
}

// The rename swaps old for new in one step, so a reader finds one or the other in full. Call it
// once: afterwards there is no stage left to move.
void StagedFile::putInPlace()
{
    if (::rename(m_temp.constData(), m_target.constData()) != 0)
        FailToWrite(m_path, errno); // the destructor removes the stage
    // Cleared as soon as the rename succeeds, since the temporary name no longer belongs to this
    // object.
    m_temp.clear();
    SyncFolderOf(QFile::decodeName(m_target));
}

void WriteFileAtomically(const QString& path, const QByteArray& bytes)
{
    StagedFile(path, bytes).putInPlace();
}

void LightStringList::SaveToFile(const QString& fileName) const
{
    // The list is encoded before the stage is opened, so a character that cannot be saved throws
    // while the old file is untouched.
    WriteFileAtomically(fileName, ToFileBytes(fileName));
}

// Writes UTF-16 with the low byte first on any machine and without a mark: "A" becomes 41 00.
// LoadFromStream reads the same form.
void LightStringList::SaveToStream(QIODevice& stream) const
{
    const QString text = GetText();
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        bytes[2 * i] = static_cast<char>(u & 0xff);
        bytes[2 * i + 1] = static_cast<char>(u >> 8);
    }
    if (stream.write(bytes) != bytes.size())
        throw IoError(QStringLiteral("ストリームに書き込めません。"));
}

void LightStringList::LoadFromStream(QIODevice& stream)
{
    Clear();
    const QByteArray bytes = stream.readAll();
    if (bytes.isEmpty())
        return;
    // Two bytes make one character; an odd byte at the end is ignored.
    QString text(bytes.size() / 2, Qt::Uninitialized);
    // The casts to unsigned char matter: a signed byte of 0x80 or more would extend its sign over
    // the high byte.
    for (qsizetype i = 0; i < text.size(); ++i)
        text[i] = QChar(static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i])
                                              | (static_cast<unsigned char>(bytes[2 * i + 1]) << 8)));
    SetText(text);
}

namespace {

// Ends lines as SetText does; a line end at the very end of the text adds no empty line.
QStringList SplitTextLines(QStringView text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines << text.sliced(start, i - start).toString();
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines << text.sliced(start).toString();
    return lines;
}

// The mark has been taken off: a further U+FEFF is text and must read back as written.
QString DecodeWith(QByteArrayView bytes, QStringConverter::Encoding encoding)
{
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

} // namespace

TextLines ReadTextLines(const QString& path)
{
    const QByteArray bytes = ReadWholeFile(path);
    TextLines out;
    // The mark at the start decides the encoding and is cut off before decoding; a file without
    // one is read as code page 932.
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        out.encoding = TextEncoding::Utf8;
        out.lines = SplitTextLines(DecodeWith(QByteArrayView(bytes).sliced(3), QStringConverter::Utf8));
    } else if (bytes.startsWith("\xFF\xFE")) {
        out.encoding = TextEncoding::Utf16LE;
        out.lines = SplitTextLines(DecodeWith(QByteArrayView(bytes).sliced(2), QStringConverter::Utf16LE));
    } else if (bytes.startsWith("\xFE\xFF")) {
        out.encoding = TextEncoding::Utf16BE;
        out.lines = SplitTextLines(DecodeWith(QByteArrayView(bytes).sliced(2), QStringConverter::Utf16BE));
    } else {
        out.lines = SplitTextLines(DecodeCp932(bytes));
    }
    return out;
}

QByteArray TextLinesBytes(const TextLines& text, const QString& pathForMessages)
{
    // Goes through LightStringList so that a character outside the code page is reported with its
    // line number.
    if (text.encoding == TextEncoding::Cp932) {
        LightStringList list;
        list.Assign(text.lines);
        return list.ToFileBytes(pathForMessages);
    }
    QString all;
    for (const QString& line : text.lines)
        all += line + QStringLiteral("\r\n");
    QStringConverter::Encoding encoding = QStringConverter::Utf8;
    QByteArray bytes;
    switch (text.encoding) {
    case TextEncoding::Utf8: bytes = "\xEF\xBB\xBF"; break;
    case TextEncoding::Utf16LE: bytes = "\xFF\xFE"; encoding = QStringConverter::Utf16LE; break;
    case TextEncoding::Utf16BE: bytes = "\xFE\xFF"; encoding = QStringConverter::Utf16BE; break;
    case TextEncoding::Cp932: break;
    }
    // Without the WriteBom flag the encoder adds no mark, so the one put into `bytes` above stays
    // the only one.
    QStringEncoder encoder(encoding, QStringConverter::Flag::Stateless);
    bytes += encoder.encode(all);
    return bytes;
}

void WriteTextLines(const QString& path, const TextLines& text)
{
    WriteFileAtomically(path, TextLinesBytes(text, path));
}

void LetWritesFailOnSizeLimit()
{
    // By default this signal ends the process when a file passes the size limit. Ignored, it lets
    // write fail with EFBIG, which StagedFile turns into an IoError. The setting holds for the
    // whole process.
    std::signal(SIGXFSZ, SIG_IGN);
}
