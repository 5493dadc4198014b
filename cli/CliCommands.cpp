/*
 * Turns command line arguments into a ledger operation, printed text and an exit code.
 * RunOnTerminal prepares the streams, lets HelpOrVersion answer first and passes what is left to
 * the command function it was given. RunCli strips a leading --today, carries out the file-level
 * commands and the listing here, and forwards the others with a callback for reporting wrong
 * arguments. The writing commands handled here take the writer lock before they load or create a
 * year and hold it until the result is written. Wrong arguments end in the usage text, while a
 * failed load, a refused step or an AppError gives 1.
 */
#include "cli/CliCommands.h"

#include "cli/CliSupport.h"
#include "cli/EntryCommands.h"
#include "cli/ReportCommands.h"

#include "common/Dates.h"
#include "common/Errors.h"
#include "common/Fields.h"
#include "ledger/BookBalances.h"
#include "ledger/Books.h"
#include "ledger/History.h"
#include "ledger/NewYear.h"
#include "ledger/YearFile.h"
#include "views/logic/Listing.h"
#include "views/logic/ViewController.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringConverter>
#include <algorithm>
#include <utility>
#include <vector>

namespace {

// commandUsage cuts this text up by its indentation, so the layout matters. A command starts with
// two spaces, the program name, the command and a space; its further lines need at least four
// spaces. A line with less indentation, such as the closing one about --today, ends the block
// before it.
const char* const UsageText =
    "使い方: zenicho5-cli [--today yyyy/mm/dd] コマンド ...\n"
    "  zenicho5-cli resave IN OUT              IN を開いて再計算し、保存と同じ内容で OUT に書きます\n"
    "  zenicho5-cli balances IN --month M      IN を開き、M 月 (1～12) の帳簿別残高を表示します\n"
    "  zenicho5-cli next-year IN OUT           IN から残高を引き継いだ次年度分を OUT に書きます\n"
    "  zenicho5-cli new --mode 1|2 OUT         新規の年度 (1 現金出納帳, 2 おこづかい帳) を OUT に書きます\n"
    "  zenicho5-cli listing IN --month M|all [条件]\n"
    "                                          IN を開き、M 月 (all は全月) の出納帳の一覧を表示します\n"
    "      条件: --book 種別:帳簿名 (種別は 現金, 小口, 預金; 既定は現金出納帳またはおこづかい帳)\n"
    "            --kamoku 科目 (all にはこれが要ります), --tekiyou 摘要の一部, --income 収入金額,\n"
    "            --expense 支出金額, --date yyyy/mm/dd (その日だけ), --all-books (全帳簿から検索)\n"
    "  zenicho5-cli add IN OUT --date yyyy/mm/dd [--book 種別:帳簿名] [--page category|petty|bank]\n"
    "                  --item 科目または相手帳簿 [--tekiyou 摘要] [--income N | --expense N] [--yes]\n"
    "                                          入力画面の登録と同じく 1 行を加えて OUT に書きます\n"
    "  zenicho5-cli edit IN OUT --line N [add と同じ条件]\n"
    "                                          N 行目 (0 から) を修正画面と同じく直して OUT に書きます\n"
    "  zenicho5-cli delete IN OUT --line N     N 行目を削除して OUT に書きます\n"
    "  zenicho5-cli move-down IN OUT --month M [--book 種別:帳簿名] --row R\n"
    "                                          listing の R 行目を一行下へ移動して OUT に書きます\n"
    "  zenicho5-cli import IN OUT --book 種別:帳簿名 --csv FILE [--profile 名前] [--rules FILE]\n"
    "                  [--columns date=N,text=N,out=N,in=N,amount=N,balance=N] [--category-default 科目] [--force]\n"
    "                                          銀行・カードの明細 CSV を帳簿に取り込んで OUT に書きます\n"
    "                                          (残高の列が帳簿と合わなければ書きません。--force は書きます)\n"
    "  zenicho5-cli summary IN [--book 種別:帳簿名 | --all-books] [--detail 科目]\n"
    "                                          IN の月別科目一覧表 (--detail は科目の摘要別) と入出金グラフの数字を表示します\n"
    "  zenicho5-cli csv IN OUT [--book 種別:帳簿名] [--all-books] [--kamoku 科目] [--columns 1,2,…,10]\n"
    "                  [--no-title] [--codes]      出納帳を CSV 出力と同じく OUT に書きます\n"
    "  zenicho5-cli search IN [--from yyyy/mm/dd] [--to yyyy/mm/dd] [--min N] [--max N] [--text T]\n"
    "                  [--kamoku 科目] [--book 種別:帳簿名 | --all-books] [--side income|expense|both]\n"
    "                  [--csv OUT [--columns 1,2,…,10] [--no-title] [--codes]]\n"
    "                                          年度の全月から条件に合う明細を日付順に表示します\n"
    "                                          (--text は科目か摘要の一部、全角半角・大小文字を区別しません)\n"
    "                                          (--csv は詳細検索の CSV 出力と同じく OUT に書きます)\n"
    "  zenicho5-cli tax-summary IN [--book 種別:帳簿名] [--mapping FILE] [--stock-start N] [--stock-end N]\n"
    "                                          青色申告決算書の行ごとの年間の金額と月別の売上・仕入を表示します\n"
    "  zenicho5-cli history FILE [--verify [--seal HASH] | --seal]\n"
    "                                          FILE の変更履歴を古い順に表示します (--verify は鎖と保存と記録を確かめ、\n"
    "                                          --seal は最後の記録の封印を表示します)\n"
    "  zenicho5-cli undo IN OUT                IN の最後の変更を取り消して OUT に書きます\n"
    "  zenicho5-cli render STYLE --out FILE.pdf|FILE.png [--side 0|1] [--dpi N] [--preview]\n"
    "                                          スタイルファイルを差し込み記号のまま 1 ページに描きます\n"
    "                                          (--preview は画面専用の要素も描きます)\n"
    "  zenicho5-cli print IN --report KIND (--out FILE.pdf|FILE.txt | --printer [NAME]) [--month M|all]\n"
    "                  [--book 種別:帳簿名]\n"
    "                  [--kamoku K] [--paper N] [--font N] [--column N] [--colour N] [--pages all|odd|even]\n"
    "                  [--even-first] [--kokuyo 0|1] [--styles DIR]\n"
    "                                          印刷実行と同じページを PDF に (.txt は差し込み後のスタイル行を) 書きます\n"
    "                                          (--printer は印刷キュー NAME に、NAME がなければ既定のプリンターに送ります)\n"
    "  --today は今日の日付の代わりに使う日付です（年の省略された見出しや新規の年度に効きます）\n";

// Binds the shared Usage function to this program's text. The result is the exit code, so callers
// return it directly.
int usage(CliStreams io, const QString& problem = {})
{
    return Usage(io, QString::fromUtf8(UsageText), problem);
}

// The listing as the main window would show it for the options; grid rows as marker, TAB, record.
int listing(const QStringList& args, const QDate& today, CliStreams io)
{
    // args[0] is still the command name and args[1] is IN, which is why the options start at index
    // 2.
    if (args.size() < 2)
        return usage(io, QStringLiteral("listing には IN と --month M が要ります。"));
    ViewState vs;
    QString monthText, book, dateText;
    // Kept in the order given and applied only after the year is loaded. A repeated option adds a
    // second pair, and both are applied in turn.
    std::vector<std::pair<SearchKey, QString>> keys;
    bool allBooks = false;
    for (qsizetype i = 2; i < args.size(); ++i) {
        const QString& option = args[i];
        if (option == u"--all-books") {
            allBooks = true;
            continue;
        }
        // These options can be combined freely and are collected as pairs, whereas --month, --book
        // and --date each fill one string, where the last one given wins.
        static const std::pair<const char16_t*, SearchKey> SearchOptions[] = {
            {u"--kamoku", SearchKey::Category}, {u"--tekiyou", SearchKey::Description},
            {u"--income", SearchKey::Income}, {u"--expense", SearchKey::Expense}};
        const auto search = std::find_if(std::begin(SearchOptions), std::end(SearchOptions),
                                         [&](const auto& o) { return option == o.first; });
        QString* target = option == u"--month" ? &monthText
                        : option == u"--book"  ? &book
                        : option == u"--date"  ? &dateText
                                               : nullptr;
        // An option is known if it has either a target string or an entry in the search table.
        // From here on a null target therefore means that search is valid.
        if (!target && search == std::end(SearchOptions))
            return usage(io, QStringLiteral("listing の不明なオプションです: %1").arg(option));
        // Checked before the index moves on, so an option at the very end cannot read past the
        // list.
        if (i + 1 >= args.size())
            return usage(io, QStringLiteral("%1 には値が要ります。").arg(option));
        // The next argument is taken as the value whatever it looks like: --kamoku --all-books
        // searches for the text "--all-books" and does not select all books.
        if (target)
            *target = args[++i];
        else
            keys.emplace_back(search->second, args[++i]);
    }
    if (monthText.isEmpty())
        return usage(io, QStringLiteral("listing には --month M が要ります。"));
    // The word all is handled before monthArgument is asked. AllMonths has to differ from 0,
    // because 0 is the mark of a wrong month on the next line.
    const int month = monthText == u"all" ? AllMonths : monthArgument(monthText);
    if (month == 0)
        return usage(io, QStringLiteral("月は 1 から 12 か all で指定してください: %1").arg(monthText));
    // An empty --book value counts as not given, here and below, and leads to the main book.
    if (allBooks && !book.isEmpty())
        return usage(io, QStringLiteral("--book と --all-books は一緒に使えません。"));
    QString bookKind, bookName;
    if (!book.isEmpty() && !ParseBook(book, bookKind, bookName))
        return usage(io, BookFormProblem(book));
    // Stays invalid when no --date was given; the date filter further down relies on that.
    QDate date;
    if (!dateText.isEmpty() && !TryParseShortDate(dateText, date))
        return usage(io, QStringLiteral("日付は yyyy/mm/dd で指定してください: %1").arg(dateText));
    LedgerData ld;
    // Problems found up to here are answered with the usage text. From the load on the arguments
    // were well formed, so a failure gives only its own message and 1.
    if (!load(ld, args[1], today, io))
        return 1;
    // Whether the book exists can only be asked once the year is loaded, and it is settled before
    // the view is switched to it.
    if (!allBooks && !book.isEmpty() && !HasBook(ld, bookKind, bookName)) {
        io.err << NoSuchBookMessage(book) << '\n';
        return 1;
    }

    // The steps a user takes in the window: the book, the search keys and the day, then the month.
    ViewController view(ld, vs);
    // Without --book the main book is listed. A kind that is neither Main nor Petty is treated as
    // Bank, so a further kind would need its own case here.
    if (allBooks)
        view.switchBook(BookSwitch::AllBooks);
    else if (book.isEmpty())
        view.switchBook(BookSwitch::Main);
    else
        view.switchBook(bookKind == BookKind::Main ? BookSwitch::Main
                        : bookKind == BookKind::Petty ? BookSwitch::Petty : BookSwitch::Bank,
                        bookName);
    for (const auto& [key, text] : keys)
        view.setSearchKey(key, text);
    if (date.isValid()) {
        view.setDateFilter(true);
        view.showCalendarDate(date);
    }
    // Comes last so that the book, the search keys and the day are already in place when the month
    // is chosen.
    const ViewStep step = view.selectMonth(month);
    // The notices are printed before the refusal is checked, so the user sees them even when no
    // listing follows.
    for (const Notice& notice : step.notices)
        io.err << notice.heading << ": " << forTerminal(notice.text) << '\n';
    if (step.refused)
        return 1;

    const Listing l = view.relist();
    io.out << "title\t" << l.title << '\n';
    io.out << "range\t" << l.range << '\n';
    for (const ListingRow& row : l.rows)
        io.out << row.marker << '\t' << row.rowRecord() << '\n';
    // The end marker has the same form as a row, with "=" as the marker and an empty record after
    // the TAB.
    if (l.endMarker)
        io.out << "=\t\n";
    return 0;
}

// The usage lines of one command: its own line and the indented lines under it.
QString commandUsage(const QString& command)
{
    const QString all = QString::fromUtf8(UsageText);
    // The space at the end makes the name match whole: "list" does not find the lines of
    // "listing".
    const QString head = QStringLiteral("  zenicho5-cli %1 ").arg(command);
    QString out;
    bool inside = false;
    for (const QString& line : all.split(u'\n', Qt::SkipEmptyParts)) {
        // Only a command line or a line indented by less than four spaces changes the state. The
        // deeper lines in between keep it, and so follow their command in or out.
        if (line.startsWith(QLatin1String("  zenicho5-cli ")) || !line.startsWith(QLatin1String("    ")))
            inside = line.startsWith(head);
        if (inside)
            out += line + u'\n';
    }
    // A name without lines of its own, such as a mistyped command, gets the whole text.
    return out.isEmpty() ? all : QStringLiteral("使い方:\n") + out;
}

} // namespace

// Returns -1 when neither help nor the version was asked for, which tells RunOnTerminal to run the
// command. The options are found at any position, and --version wins over --help.
int HelpOrVersion(const QStringList& args, CliStreams io)
{
    if (args.contains(QStringLiteral("--version"))) {
        io.out << "zenicho5-cli " << ZENICHO_VERSION << '\n';
        return 0;
    }
    if (!args.contains(QStringLiteral("--help")) && !args.contains(QStringLiteral("-h")))
        return -1;
    // Skips the --today pair to find the command: in "--today 2026/12/15 add --help" the index is
    // 2 and the lines of add are shown. With "--help add" the first argument is an option, so the
    // whole text appears.
    qsizetype first = 0;
    if (args.size() >= 2 && args[0] == u"--today")
        first = 2;
    const bool named = first < args.size() && !args[first].startsWith(u'-');
    io.out << (named ? commandUsage(args[first]) : QString::fromUtf8(UsageText));
    return 0;
}

// Looks for the command behind an optional --today pair without checking the date. RunCli has no
// branch for render and print and would report them as unknown.
bool IsDrawingCommand(const QStringList& args)
{
    const qsizetype at = args.size() >= 2 && args[0] == u"--today" ? 2 : 0;
    return args.size() > at && (args[at] == u"render" || args[at] == u"print");
}

int RunCli(QStringList args, CliStreams io)
{
    QDate today = QDate::currentDate();
    if (args.size() >= 2 && args[0] == u"--today") {
        if (!TryParseShortDate(args[1], today))
            return usage(io, QStringLiteral("日付は yyyy/mm/dd で指定してください: %1").arg(args[1]));
        SetStandInToday(today);
        // With the pair removed, args[0] is the command whether or not a date was given, and the
        // fixed positions used below hold.
        args.remove(0, 2);
    }
    // Help that was asked for is normal output with code 0. A call without arguments is a mistake,
    // so the same text goes to the error stream with code 2.
    if (args.isEmpty() || args[0] == u"--help" || args[0] == u"-h" || args[0] == u"help") {
        (args.isEmpty() ? io.err : io.out) << QString::fromUtf8(UsageText);
        return args.isEmpty() ? 2 : 0;
    }
    // A reference into args, so the list must not be changed after this.
    const QString& command = args[0];
    try {
        LedgerData ld;
        if (command == u"resave" || command == u"next-year") {
            if (args.size() != 3)
                return usage(io, QStringLiteral("%1 には IN と OUT が要ります。").arg(command));
            // Declared outside the condition so that the lock lasts until the branch returns. It
            // is taken before IN is read, which matters when IN and OUT are the same file: the
            // lock then spans reading and writing.
            std::unique_ptr<WriterLock> lock;
            if (!LockForWriting(args[2], lock, io))
                return 1;
            // Filled while loading and needed again by WriteWithHistory, so it must come from the
            // same load as ld.
            OpenedYear opened;
            if (!loadForWriting(ld, args[1], today, io, opened))
                return 1;
            // Changes ld in place, so it has to stand between the load and the write. For resave
            // the loaded year goes on unchanged.
            if (command == u"next-year")
                makeNextData(ld);
            WriteWithHistory(ld, opened, args[2], command == u"next-year" ? HistoryOp::NextYear : HistoryOp::Edit, io);
            return 0;
        }
        if (command == u"balances") {
            if (args.size() != 4 || args[2] != u"--month")
                return usage(io, QStringLiteral("balances には IN と --month M が要ります。"));
            const int month = monthArgument(args[3]);
            if (month == 0)
                return usage(io, QStringLiteral("月は 1 から 12 で指定してください: %1").arg(args[3]));
            if (!load(ld, args[1], today, io))
                return 1;
            // BookBalanceRows is given only the ledger, so the month has to be set there first.
            ld.currentMonth = month;
            for (const BookBalanceRow& row : BookBalanceRows(ld))
                io.out << row.cell() << '\n';
            return 0;
        }
        if (command == u"listing")
            return listing(args, today, io);
        // usage is local to this file, so the commands defined elsewhere receive it as a callback.
        // The lambda holds io by reference and is meant for use during the call only.
        if (command == u"summary")
            return SummaryCommand(args, today, io, [&](const QString& problem) { return usage(io, problem); });
        if (command == u"history")
            return HistoryCommand(args, today, io, [&](const QString& problem) { return usage(io, problem); });
        if (command == u"undo")
            return UndoCommand(args, today, io, [&](const QString& problem) { return usage(io, problem); });
        if (command == u"search")
            return SearchCommand(args, today, io, [&](const QString& problem) { return usage(io, problem); });
        if (command == u"import")
            return ImportCommand(args, today, io, [&](const QString& problem) { return usage(io, problem); });
        if (command == u"tax-summary")
            return TaxCommand(args, today, io, [&](const QString& problem) { return usage(io, problem); });
        if (command == u"csv")
            return CsvCommand(args, today, io, [&](const QString& problem) { return usage(io, problem); });
        // One function serves all four commands; the name is still in args[0] for it to tell them
        // apart.
        if (command == u"add" || command == u"edit" || command == u"delete" || command == u"move-down")
            return EntryCommand(args, today, io, [&](const QString& problem) { return usage(io, problem); });
        if (command == u"new") {
            if (args.size() != 4 || args[1] != u"--mode" || (args[2] != u"1" && args[2] != u"2"))
                return usage(io, QStringLiteral("new には --mode 1|2 と OUT が要ります。"));
            std::unique_ptr<WriterLock> lock;
            if (!LockForWriting(args[3], lock, io))
                return 1;
            NewYear(ld, args[2] == u"1" ? BookMode::Cash : BookMode::Allowance, today);
            // The history of a new year begins with it; one already beside OUT is left as it is, and
            // the next write records the year it finds.
            if (QFileInfo::exists(HistoryPath(args[3]))) {
                WriteYearFile(ld, args[3]);
                return 0;
            }
            // Starts from an empty history, since none exists beside OUT at this point. The
            // creation is recorded first, so that the writer already holds it when it is handed
            // over with the year.
            HistoryWriter history(HistoryFile{}, HistoryPath(args[3]), {}, QByteArray());
            const HistoryAuthor author = CliHistoryAuthor();
            history.record(HistoryOp::Created, YearLines(ld), author);
            WriteYearWithHistory(ld, args[3], history, author);
            return 0;
        }
        return usage(io, QStringLiteral("不明なコマンドです: %1").arg(command));
    } catch (const AppError& e) {
        // The locals of the try block are gone by now, so a writer lock taken there has been let
        // go before the message is printed. Exceptions of other types are not caught here.
        io.err << forTerminal(e.message()) << '\n';
        return 1;
    }
}

int RunOnTerminal(const QStringList& programArguments, const std::function<int(QStringList&, CliStreams)>& command)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    // Set before anything is written, so that the Japanese text comes out as UTF-8 whatever the
    // locale.
    out.setEncoding(QStringConverter::Utf8);
    err.setEncoding(QStringConverter::Utf8);
    // Drops the program name, so that index 0 is the first real argument for HelpOrVersion and the
    // command.
    QStringList args = programArguments.mid(1);
    int code = HelpOrVersion(args, {out, err});
    if (code < 0)
        code = command(args, {out, err});
    out.flush();
    err.flush();
    return code;
}
