/*
 * Turns the raw bytes of a statement file into records of cells. ReadStatementFile hands over the
 * bytes after a size check; ReadStatementCsv then checks the line lengths on the raw bytes, has
 * DecodeStatement find the encoding, passes the text to SplitCsv and judges whether the result is
 * a table at all. A path that is no file or a file too large is thrown as IoError, while content
 * that cannot be read comes back as false with a StatementProblem. No state is kept between calls.
 */
#include "import/StatementCsv.h"

#include "common/Errors.h"
#include "common/LightStringList.h"

#include <QFileInfo>
#include <QStringDecoder>

// Builds the place from the parts that are known: a column name without a number stands alone, and
// with neither line, column nor name the text is returned without a colon in front.
QString StatementProblem::message() const
{
    QString place;
    if (line > 0)
        place = QStringLiteral("%1行目").arg(line);
    if (column > 0) {
        const QString col = QStringLiteral("%1列目").arg(column);
        place += (place.isEmpty() ? QString() : QStringLiteral(" "))
               + (columnName.isEmpty() ? col : QStringLiteral("%1 (%2)").arg(columnName, col));
    } else if (!columnName.isEmpty()) {
        place += (place.isEmpty() ? QString() : QStringLiteral(" ")) + columnName;
    }
    return place.isEmpty() ? text : place + QStringLiteral(": ") + text;
}

// The order of the trials matters: many UTF-8 sequences also decode as code page 932, giving wrong
// characters without an error, so UTF-8 must come first. Plain ASCII therefore counts as UTF-8.
// `text` and `encoding` may already be changed when false is returned.
bool DecodeStatement(const QByteArray& bytes, QString& text, StatementEncoding& encoding, StatementProblem& problem)
{
    if (bytes.size() > MaxStatementBytes) {
        problem = {0, 0, {}, QStringLiteral("ファイルが大きすぎます (%1 バイト)。").arg(bytes.size())};
        return false;
    }
    // UTF-16 text ends here too when it holds ASCII characters, since each of those carries a zero
    // byte.
    if (bytes.contains('\0')) {
        problem = {0, 0, {}, QStringLiteral("CSV ファイルではありません (文字でないバイトがあります)。")};
        return false;
    }
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        text = utf8.decode(QByteArrayView(bytes).sliced(3));
        encoding = StatementEncoding::Utf8Bom;
        // A file with the mark has declared itself UTF-8, so a bad byte refuses it here instead of
        // leading on to code page 932.
        if (utf8.hasError()) {
            problem = {0, 0, {}, QStringLiteral("UTF-8 として読めないバイトがあります。")};
            return false;
        }
        return true;
    }
    {
        // A stateless decoder also reports a sequence cut short at the end of the bytes as an
        // error, so such text does not pass as UTF-8.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = utf8.decode(bytes);
        if (!utf8.hasError()) {
            text = decoded;
            encoding = StatementEncoding::Utf8;
            return true;
        }
    }
    // By this name, not "Shift_JIS": that one maps 81 60 to WAVE DASH and lacks the NEC and IBM rows.
    QStringDecoder cp932("windows-31j", QStringDecoder::Flag::Stateless);
    // Which names beyond the Unicode encodings are known depends on the Qt build and the platform.
    // If this name fails too, the decoder stays invalid and the check below refuses the file.
    if (!cp932.isValid())
        cp932 = QStringDecoder("cp932", QStringDecoder::Flag::Stateless);
    text = cp932.decode(bytes);
    encoding = StatementEncoding::Cp932;
    // U+FFFD is what decoders put in place of bytes they cannot map, so looking for it finds
    // replaced bytes even if no error was reported.
    if (!cp932.isValid() || cp932.hasError() || text.contains(QChar(0xFFFD))) {
        problem = {0, 0, {}, QStringLiteral("CSV ファイルではありません (シフトJIS (CP932) としても UTF-8 としても読めません)。")};
        return false;
    }
    return true;
}

namespace {

// Narrows the half-open range from..to from both ends; a cell of blanks alone ends with from == to
// and gives an empty string. Line breaks are not blanks here, so those at the ends of a quoted
// cell stay.
QString TrimCell(QStringView cell)
{
    qsizetype from = 0, to = cell.size();
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t' || c.unicode() == 0x3000; };
    while (from < to && blank(cell[from]))
        ++from;
    while (to > from && blank(cell[to - 1]))
        --to;
    return cell.sliced(from, to - from).toString();
}

} // namespace

// One cursor, `pos`, runs through the text once: the outer loop makes a record per turn, the inner
// one a cell. Every cell ends at a comma, a line break or the end of the text, and the step after
// it moves past the separator, so the loops always get on.
std::vector<CsvRecord> SplitCsv(QStringView text, int* unclosedQuote)
{
    if (unclosedQuote)
        *unclosedQuote = 0;
    std::vector<CsvRecord> records;
    const qsizetype n = text.size();
    qsizetype pos = 0;
    int line = 1;
    while (pos < n) {
        CsvRecord record;
        // Taken before the cells are read, because line breaks inside quotes move `line` on while
        // the record is still the same.
        record.line = line;
        bool anyText = false;
        bool endOfRecord = false;
        while (!endOfRecord) {
            QString cell;
            // Blanks before an opening quote belong to no cell, as spreadsheets write " ""1,234""".
            qsizetype look = pos;
            // Only `look` moves here. If no quote follows, `pos` is still at the first blank and
            // the cell is read from there as an unquoted one.
            while (look < n && (text[look] == u' ' || text[look] == u'\t'))
                ++look;
            if (look < n && text[look] == u'"') {
                const int opened = line;
                bool closed = false;
                pos = look + 1;
                while (pos < n) {
                    const QChar c = text[pos];
                    if (c == u'"') {
                        // The pair is skipped as a whole, so its second quote cannot be taken for
                        // the closing one: "a""b" in quotes gives a"b.
                        if (pos + 1 < n && text[pos + 1] == u'"') {
                            cell += u'"';
                            pos += 2;
                            continue;
                        }
                        ++pos;
                        closed = true;
                        break;
                    }
                    // CR LF inside a cell must count as one line: the CR is passed over here and
                    // the LF after it counts. A CR on its own counts by itself.
                    if (c == u'\n' || (c == u'\r' && !(pos + 1 < n && text[pos + 1] == u'\n')))
                        ++line;
                    cell += c;
                    ++pos;
                }
                if (!closed && unclosedQuote && *unclosedQuote == 0)
                    *unclosedQuote = opened;
                // Text after the closing quote is kept, as spreadsheets do.
                while (pos < n && text[pos] != u',' && text[pos] != u'\n' && text[pos] != u'\r')
                    cell += text[pos++];
            } else {
                const qsizetype start = pos;
                while (pos < n && text[pos] != u',' && text[pos] != u'\n' && text[pos] != u'\r')
                    ++pos;
                cell = text.sliced(start, pos - start).toString();
            }
            // The quotes are gone by now, so blanks just inside them are trimmed as well.
            cell = TrimCell(cell);
            anyText = anyText || !cell.isEmpty();
            record.cells << cell;
            if (pos >= n) {
                endOfRecord = true;
            } else if (text[pos] == u',') {
                ++pos;
                // A comma as the last character still announces an empty cell: "a," gives two
                // cells. Before a line break the next turn of the loop adds that cell without
                // help.
                if (pos >= n) {
                    record.cells << QString();
                    endOfRecord = true;
                }
            } else {
                // CR LF is taken in one step; otherwise its LF would count as a further line and
                // the line numbers would run ahead.
                pos += (text[pos] == u'\r' && pos + 1 < n && text[pos + 1] == u'\n') ? 2 : 1;
                ++line;
                endOfRecord = true;
            }
        }
        // A record with only empty cells, such as a line of commas, is dropped too, but its lines
        // have been counted, so later records keep their true line numbers.
        if (anyText)
            records.push_back(std::move(record));
    }
    return records;
}

// `out` may already hold an encoding and records when false is returned, so it counts only after
// true.
bool ReadStatementCsv(const QByteArray& bytes, StatementTable& out, StatementProblem& problem)
{
    // The year reader's line limit holds here too: a line longer is no statement row, and splitting it
    // would take the window's time for nothing.
    int lineNumber = 1;
    // Lines are told by LF alone, so a file that ends its lines with a bare CR is measured as one
    // line.
    for (qsizetype start = 0; start < bytes.size(); ++lineNumber) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        if (end - start > LightStringList::MaxLineBytes) {
            problem = {lineNumber, 0, {},
                       QStringLiteral("行が長すぎます (%1 バイト。%2 バイトまで)。").arg(end - start).arg(LightStringList::MaxLineBytes)};
            return false;
        }
        start = end + 1;
    }
    QString text;
    if (!DecodeStatement(bytes, text, out.encoding, problem))
        return false;
    int unclosed = 0;
    out.records = SplitCsv(text, &unclosed);
    // The rest of the file would be one cell: the rows after it would go missing without a word.
    if (unclosed > 0) {
        problem = {unclosed, 0, {}, QStringLiteral("引用符 (\") が閉じていません。")};
        return false;
    }
    // One record with two cells is enough, so title lines of a single cell above the header do no
    // harm.
    for (const CsvRecord& r : out.records)
        if (r.cells.size() >= 2)
            return true;
    problem = {0, 0, {}, QStringLiteral("CSV ファイルではありません (カンマで区切られた行がありません)。")};
    return false;
}

QByteArray ReadStatementFile(const QString& path)
{
    const QFileInfo info(path);
    // isFile() is false for a missing path and for a folder alike.
    if (!info.isFile())
        throw IoError(QStringLiteral("明細のファイルがありません: %1").arg(path));
    // A device or a huge file chosen by mistake must not fill the memory of the open window.
    if (info.size() > MaxStatementBytes)
        throw IoError(QStringLiteral("%1: ファイルが大きすぎます (%2 バイト)。").arg(path).arg(info.size()));
    return ReadWholeFile(path);
}
