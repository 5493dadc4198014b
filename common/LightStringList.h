// LightStringList: the program's flat string list, comma-text parser and reader/writer of every data file.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <vector>

class QIODevice;

class LightStringList {
public:
    static constexpr int MaxListSize = 0x7FFFFFF;
    // What LoadFromFile reads at most; more is refused at once, naming the file (and the line).
    static constexpr qsizetype MaxLineBytes = 1 << 20;
    static constexpr qint64 MaxFileBytes = qint64{1} << 30;
    static constexpr int GrowStep = 32;

    LightStringList() = default;
    // A list copied or moved into knows nothing of its change marks.
    LightStringList(const LightStringList& other);
    LightStringList& operator=(const LightStringList& other);
    // A list moved from is left empty and usable.
    LightStringList(LightStringList&& other) noexcept;
    LightStringList& operator=(LightStringList&& other) noexcept;

    int Count() const { return m_count; }
    // Changes with every change of the items; two lists with the same version hold the same items.
    quint64 Version() const { return m_version; }
    int Capacity() const { return m_capacity; }
    void SetCapacity(int value);
    void SetCount(int value);

    const QString& Get(int index) const;
    void Put(int index, QString item);
    // Put for an item that differs only in a figure derived from the items (a running balance): the
    // change marks do not count it, so that a reader of the marks compares only what was changed.
    void PutRecalculated(int index, QString item);

    // Change marks: how many items at the front and at the back are, Put aside, those the list held
    // when the marks were last cleared (both the count after clearing). Together they may exceed the
    // count when little changed.
    int UnchangedFront() const { return m_unchangedFront; }
    int UnchangedBack() const { return m_unchangedBack; }
    void ClearChangeMarks() { m_unchangedFront = m_unchangedBack = m_count; }
    const QString& operator[](int index) const { return Get(index); }

    int Add(QString item);
    void Insert(int index, QString item);
    void Delete(int index);
    void Exchange(int index1, int index2);
    void Clear();

    int IndexOf(QStringView item) const;
    // Case-insensitive substring search from item L, column C (1-based); leaves L, C on the match.
    bool Find(QStringView findText, int& L, int& C) const;
    void Sort(const std::function<int(const QString&, const QString&)>& comp);

    QString GetText() const;
    void SetText(QStringView text);
    QString GetCommaText() const;
    void SetCommaText(QStringView text);

    void AddStrings(const QStringList& source);
    void Assign(const QStringList& source);
    void CopyTo(QStringList& dest) const;

    // Where a file holds bytes that are no code page 932 character (DecodeCp932 says how they read):
    // the first one's line and byte within that line, both 1-based.
    struct UndecodableBytes {
        int line = 0; // 0: none
        qsizetype byte = 0;
        bool substituted = false; // some lead byte without its trail was read as "〓"
    };
    // Code page 932, CR LF after every line; see the .cpp for the line-break rules.
    void LoadFromFile(const QString& fileName, UndecodableBytes* undecodable = nullptr);
    // Writes the whole file or nothing (temporary file, then rename).
    void SaveToFile(const QString& fileName) const;
    // The bytes SaveToFile writes; throws IoError naming the line with an unencodable character.
    QByteArray ToFileBytes(const QString& fileNameForMessages = QString()) const;
    // "backup.conf" and "zenicho.conf" are read only by this program on this machine and may hold
    // any path: code page 932 whenever every character fits (the bytes SaveToFile writes), else the
    // whole file in UTF-8 after a byte-order mark. Only these two files recognise the mark.
    void LoadFromLocalFile(const QString& fileName);
    void SaveToLocalFile(const QString& fileName) const;
    QByteArray ToLocalFileBytes() const;
    void SaveToStream(QIODevice& stream) const;
    void LoadFromStream(QIODevice& stream);

private:
    [[noreturn]] static void IndexError();
    void Grow();
    // Item `index` of a list of `countAfter` items is new or changed.
    void MarkChanged(int index, int countAfter);
    void ForgetChangeMarks() { m_unchangedFront = m_unchangedBack = 0; }
    void QuickSort(int L, int R, const std::function<int(const QString&, const QString&)>& comp);

    std::vector<QString> m_list; // size() is m_capacity
    int m_count = 0;
    int m_capacity = 0;
    quint64 m_version = 0;
    int m_unchangedFront = 0, m_unchangedBack = 0;
};

// A file-size limit (ulimit -f) then fails a write with "ファイルが大きすぎます" as a full disk fails it,
// instead of killing the process mid-save with its lock left behind. Called once by every program.
void LetWritesFailOnSizeLimit();

// Writes `bytes` to `path` whole or not at all; throws IoError naming the cause. The bytes go first to
// a temporary in the same folder, named AtomicWriteTempPrefix + process id + "." + a number.
void WriteFileAtomically(const QString& path, const QByteArray& bytes);
inline const QString AtomicWriteTempPrefix = QStringLiteral(".~save.");
// The same write in two steps, so that other work (the history's record) can run while the bytes go
// to disk: the constructor stages the bytes in the temporary and syncs them, putInPlace renames it
// over the file. A stage never put in place is removed; the old file is untouched until putInPlace.
class StagedFile {
public:
    StagedFile(const QString& path, const QByteArray& bytes); // throws IoError
    ~StagedFile();
    StagedFile(StagedFile&& other) noexcept;
    StagedFile& operator=(StagedFile&&) = delete;
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;
    void putInPlace(); // throws IoError

private:
    QString m_path;
    QByteArray m_temp, m_target; // encoded names; m_temp empty once put in place or moved from
};
// A write error in words a user can act on: a full disk, a name too long, no permission.
QString WriteFailureCause(int error);
// Reads a whole file; throws IoError.
QByteArray ReadWholeFile(const QString& path);

// Files a general string list reads: a byte-order mark names UTF-8 or UTF-16, which the file keeps
// when written back; without one the file is code page 932.
enum class TextEncoding { Cp932, Utf8, Utf16LE, Utf16BE };

struct TextLines {
    QStringList lines;
    TextEncoding encoding = TextEncoding::Cp932;
};

// Lines end at CR LF, LF or a lone CR; a final line break adds no empty line. Throws IoError naming
// the file when it cannot be opened or read.
TextLines ReadTextLines(const QString& path);
// The lines in their encoding (with its mark), CR LF after every line. Throws IoError naming the
// file and line of a character the encoding cannot hold.
QByteArray TextLinesBytes(const TextLines& text, const QString& pathForMessages);
// The whole file or nothing. Throws IoError.
void WriteTextLines(const QString& path, const TextLines& text);
