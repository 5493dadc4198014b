// Statement CSV files as banks and card companies export them: the bytes decoded (code page 932 or
// UTF-8, with or without a byte-order mark) and split into records of cells, each with its line.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

enum class StatementEncoding { Cp932, Utf8, Utf8Bom };

// One record of the file: its cells, blanks at both ends trimmed, and the line it starts on (1-based).
struct CsvRecord {
    int line = 0;
    QStringList cells;
    QString cell(int column) const { return column >= 0 && column < cells.size() ? cells[column] : QString(); }
};

// What cannot be read, and where: line and column (1-based; 0 when the problem has no place).
struct StatementProblem {
    int line = 0;
    int column = 0;
    QString columnName; // the role of the column ("日付", "金額"), when known
    QString text;
    // "3行目 日付 (1列目): 日付として読めません: 2026/13/45"
    QString message() const;
};

struct StatementTable {
    StatementEncoding encoding = StatementEncoding::Cp932;
    std::vector<CsvRecord> records; // blank lines left out
};

// Larger files are refused at once: a statement of some years is a few megabytes.
inline constexpr qsizetype MaxStatementBytes = qsizetype{64} << 20;

// Decodes `bytes`: a UTF-8 mark, else UTF-8 when every byte sequence is valid UTF-8, else code page 932
// ("windows-31j"). False with `problem` set for a file that is no text (NUL bytes, sequences neither
// encoding holds) or too large.
bool DecodeStatement(const QByteArray& bytes, QString& text, StatementEncoding& encoding, StatementProblem& problem);

// Splits CSV text: "," between cells, double quotes around a cell that holds commas, quotes ("" for
// one) or line breaks; CR LF, LF or CR end a record. A quote left open runs to the end of the text.
// `unclosedQuote`, when given, gets the line of a quote the text never closes (0 for none).
std::vector<CsvRecord> SplitCsv(QStringView text, int* unclosedQuote = nullptr);

// DecodeStatement and SplitCsv. A file whose records hold fewer than two cells everywhere is no CSV.
bool ReadStatementCsv(const QByteArray& bytes, StatementTable& out, StatementProblem& problem);
// The bytes of the statement file `path`. Throws IoError, naming the file, for a path that is no file
// or a file larger than MaxStatementBytes, before reading any of it.
QByteArray ReadStatementFile(const QString& path);
