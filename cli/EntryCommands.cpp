/*
 * Carries out add, edit, delete and move-down: one change to the year in IN, written to OUT with a
 * history record. EntryCommand checks the options, locks and loads through OpenForWriting, then
 * hands over to Store or MoveDown, or deletes the line itself. Each path reaches Write only after
 * its checks have passed, so a refused change leaves OUT unwritten. Refusals give exit code 1,
 * usage errors whatever the usage callback returns.
 */
#include "cli/EntryCommands.h"

#include "cli/CliSupport.h"
#include "common/Dates.h"
#include "ledger/BookBalances.h"
#include "ledger/Books.h"
#include "ledger/Entries.h"
#include "ledger/History.h"
#include "ledger/YearFile.h"
#include "views/logic/EntryChecks.h"
#include "views/logic/ViewController.h"

namespace {

// Shared by add and edit; edit appends --line to it.
const QStringList EntryOptions{QStringLiteral("--date"),    QStringLiteral("--book"),   QStringLiteral("--page"),
                               QStringLiteral("--item"),    QStringLiteral("--tekiyou"), QStringLiteral("--income"),
                               QStringLiteral("--expense")};

// A kind that is neither petty nor bank becomes the main book, so the kind must have passed
// ParseBook before.
BookSwitch SwitchOf(const QString& kind)
{
    return kind == BookKind::Petty ? BookSwitch::Petty : kind == BookKind::Bank ? BookSwitch::Bank : BookSwitch::Main;
}

// Writes what a save writes after the window's rebuild: every book recalculated, the book listed
// (kind, name) last, since a transfer's balance field is written by both of its books;
// with the change recorded in OUT's history.
int Write(LedgerData& ld, const OpenedYear& opened, const QString& out, const QString& kind, const QString& name,
          const QString& operation, CliStreams io)
{
    // Must come before the history is written: the record is made from the lines of ld, and these
    // have to include the recalculated balances that go into OUT.
    RecalculateBooks(ld, kind, name);
    WriteWithHistory(ld, opened, out, operation, io);
    return 0;
}

// The window refuses to change a line of a locked month, whatever the line becomes.
std::optional<Notice> LockedLine(const LedgerData& ld, const LineValues& v)
{
    // v holds the line as it is stored, so the month tested is its present one, not the month an
    // edit would move it to.
    if (MonthLocked(ld, v.date))
        return Notice{CheckHeading, LockedNoChange};
    return std::nullopt;
}

int Refused(CliStreams io, const Notice& notice)
{
    // The heading is not printed, which is why callers may pass an empty one.
    io.err << forTerminal(notice.text) << '\n';
    return 1;
}

// The line index of --line, or -1 with the problem set.
int LineOption(const CliOptions& o, const LedgerData& ld, QString& problem)
{
    bool ok = false;
    // Lines count from 0: in a year of 5 lines, 0 to 4 are accepted. A missing value reads as an
    // empty text, which toInt refuses.
    const int line = o.values.value(QStringLiteral("--line")).toInt(&ok);
    if (!ok || line < 0 || line >= ld.dataLines.Count()) {
        problem = QStringLiteral("行がありません: %1").arg(o.values.value(QStringLiteral("--line")));
        return -1;
    }
    return line;
}

// add and edit: the dialog's fields, filled from the line in edit mode and then from the options.
int Store(const QString& command, const CliOptions& o, LedgerData& ld, const OpenedYear& opened, const QString& out,
          CliStreams io,
          const std::function<int(const QString&)>& usage)
{
    const bool editing = command == u"edit";
    EntryInput in;
    EntryTarget target;
    // The starting point for add, the main book under its title; the line being edited or --book
    // replaces both.
    in.ownKind = BookKind::Main;
    in.ownName = ld.bookTitle;
    if (editing) {
        QString problem;
        target.index = LineOption(o, ld, problem);
        // A line number can be checked only against the loaded year, so this usage error comes
        // after the load.
        if (target.index < 0)
            return usage(problem);
        LineValues v;
        if (!ReadLineValues(ld, target.index, v))
            return Refused(io, {QString(), QStringLiteral("行 %1 の日付か金額を読み取れません。").arg(target.index)});
        if (const std::optional<Notice> locked = LockedLine(ld, v))
            return Refused(io, *locked);
        in = EditInputOf(v);
        // Kept apart from in.date, which --date may overwrite just below, so StoreEntry still
        // learns the date the line had.
        target.storedDate = v.date;
    }
    if (o.values.contains(QStringLiteral("--date")) && !TryParseShortDate(o.values.value(QStringLiteral("--date")), in.date))
        return usage(QStringLiteral("日付は yyyy/mm/dd で指定してください: %1").arg(o.values.value(QStringLiteral("--date"))));
    // Catches an add without --date; an edit has the date of its line by now.
    if (!in.date.isValid())
        return usage(QStringLiteral("add には --date が要ります。"));
    if (o.values.contains(QStringLiteral("--book"))) {
        const QString book = o.values.value(QStringLiteral("--book"));
        if (!ParseBook(book, in.ownKind, in.ownName))
            return usage(BookFormProblem(book));
        // ParseBook checks only the form, so whether the year has the book is asked separately.
        // The first is a usage error, the second a refusal.
        if (!HasBook(ld, in.ownKind, in.ownName))
            return Refused(io, {QString(), NoSuchBookMessage(book)});
    }
    if (o.values.contains(QStringLiteral("--page"))) {
        const QString page = o.values.value(QStringLiteral("--page"));
        if (page == u"category")
            in.page = EntryPage::Category;
        else if (page == u"petty")
            in.page = EntryPage::Petty;
        else if (page == u"bank")
            in.page = EntryPage::Bank;
        else
            return usage(QStringLiteral("--page は category, petty, bank のどれかです: %1").arg(page));
    }
    if (!editing && !o.values.contains(QStringLiteral("--item")))
        return usage(QStringLiteral("add には --item が要ります。"));
    // The second argument is the fallback: an edit without --item keeps the item of its line. The
    // description below works the same way.
    in.item = o.values.value(QStringLiteral("--item"), in.item);
    // On a book page the dialog offers only its list: the other books of that kind, and the main book.
    if (in.page != EntryPage::Category && !PartnerChoices(ld, in.ownKind, in.ownName, in.page).contains(in.item))
        return Refused(io, {QString(), QStringLiteral("この頁で選べる帳簿ではありません: %1").arg(in.item)});
    in.description = o.values.value(QStringLiteral("--tekiyou"), in.description);
    // Each option is paired with the address of its field, so the loop writes straight into in. An
    // option not given is skipped, which leaves an edited line its amount.
    for (const auto& [option, amount] : {std::pair{QStringLiteral("--income"), &in.income},
                                        std::pair{QStringLiteral("--expense"), &in.expense}}) {
        if (!o.values.contains(option))
            continue;
        Currency yen;
        if (!TryTextToAmount(o.values.value(option), yen))
            return usage(QStringLiteral("%1 は金額 (円) で指定してください: %2").arg(option, o.values.value(option)));
        *amount = yen;
    }

    const bool yes = o.flags.contains(QStringLiteral("--yes"));
    // StoreEntry asks its questions through this callback, which never waits for input: the answer
    // is yes with --yes and no without it. Question and answer are both printed, so the user can
    // see what was decided.
    const StoreResult r = StoreEntry(ld, in, target, [&](const QString& question) {
        io.err << question << (yes ? QStringLiteral(" はい") : QStringLiteral(" いいえ")) << '\n';
        return yes;
    });
    if (r.refusal)
        return Refused(io, *r.refusal);
    // Nothing was stored and there is no refusal to print, so the command ends with 1 before Write
    // is reached.
    if (!r.stored)
        return 1;
    return Write(ld, opened, out, in.ownKind, in.ownName, command == u"add" ? HistoryOp::Input : HistoryOp::Edit, io);
}

int MoveDown(const CliOptions& o, LedgerData& ld, const OpenedYear& opened, const QString& out, CliStreams io,
             const std::function<int(const QString&)>& usage)
{
    const int month = monthArgument(o.values.value(QStringLiteral("--month")));
    if (month == 0)
        return usage(QStringLiteral("月は 1 から 12 で指定してください: %1").arg(o.values.value(QStringLiteral("--month"))));
    bool ok = false;
    // Only the form of the number is tested here; whether the row can be moved depends on the
    // listing and is left to CheckMoveDown.
    const int row = o.values.value(QStringLiteral("--row")).toInt(&ok);
    if (!ok)
        return usage(QStringLiteral("--row には行番号が要ります。"));
    ViewState vs;
    ViewController view(ld, vs);
    // The default when --book is absent; a given book switches the view again below.
    view.switchBook(BookSwitch::Main);
    if (o.values.contains(QStringLiteral("--book"))) {
        QString kind, name;
        const QString book = o.values.value(QStringLiteral("--book"));
        if (!ParseBook(book, kind, name))
            return usage(BookFormProblem(book));
        if (!HasBook(ld, kind, name))
            return Refused(io, {QString(), NoSuchBookMessage(book)});
        view.switchBook(SwitchOf(kind), name);
    }
    view.selectMonth(month);
    // The row is counted in this listing, so book and month must both be chosen before it is made.
    // The same row number under another book or month would point to a different line.
    const Listing listing = view.relist();
    const MoveCheck check = CheckMoveDown(ld, listing, row);
    if (check.refusal)
        return Refused(io, *check.refusal);
    // The book is taken from vs, where it is known even when --book was not given.
    if (const std::optional<Notice> refusal = MoveLineDown(ld, check.a, check.b, vs.bookKind, vs.bookName))
        return Refused(io, *refusal);
    return Write(ld, opened, out, vs.bookKind, vs.bookName, HistoryOp::Move, io);
}

} // namespace

// The caller must pass at least the command name, and it must be one of the four: the option lists
// end in an else for move-down, and the code after the dispatch carries out delete.
int EntryCommand(const QStringList& args, const QDate& today, CliStreams io,
                 const std::function<int(const QString& problem)>& usage)
{
    const QString& command = args[0];
    if (args.size() < 3)
        return usage(QStringLiteral("%1 には IN と OUT が要ります。").arg(command));
    QStringList valued, flags;
    if (command == u"add") {
        valued = EntryOptions;
        flags = {QStringLiteral("--yes")};
    } else if (command == u"edit") {
        valued = EntryOptions + QStringList{QStringLiteral("--line")};
        flags = {QStringLiteral("--yes")};
    } else if (command == u"delete") {
        valued = {QStringLiteral("--line")};
    } else {
        valued = {QStringLiteral("--month"), QStringLiteral("--book"), QStringLiteral("--row")};
    }
    const CliOptions o = ParseOptions(args, 3, valued, flags);
    if (!o.problem.isEmpty())
        return usage(o.problem);
    // Tested before the year is opened, so a forgotten option is reported without taking the lock
    // or reading IN.
    if ((command == u"edit" || command == u"delete") && !o.has(QStringLiteral("--line")))
        return usage(QStringLiteral("%1 には --line N が要ります。").arg(command));
    if (command == u"move-down" && (!o.has(QStringLiteral("--month")) || !o.has(QStringLiteral("--row"))))
        return usage(QStringLiteral("move-down には --month M と --row R が要ります。"));

    const QString& out = args[2];
    // Owns the lock and the ledger for the rest of the call; ld and opened below only refer into
    // it, so it has to outlive the final Write.
    YearForWriting year;
    if (!OpenForWriting(args[1], out, today, io, year))
        return 1;
    LedgerData& ld = year.ld;
    const OpenedYear& opened = year.opened;
    if (command == u"add" || command == u"edit")
        return Store(command, o, ld, opened, out, io, usage);
    if (command == u"move-down")
        return MoveDown(o, ld, opened, out, io, usage);
    QString problem;
    const int line = LineOption(o, ld, problem);
    if (line < 0)
        return usage(problem);
    LineValues v;
    ReadLineValues(ld, line, v);
    if (const std::optional<Notice> locked = LockedLine(ld, v))
        return Refused(io, *locked);
    // The book comes from the line itself, so delete takes no --book. v was filled before the
    // deletion, so Write can still name the book once the line is gone.
    if (const std::optional<Notice> refusal = DeleteEntry(ld, line, v.bookKind, v.bookName))
        return Refused(io, *refusal);
    return Write(ld, opened, out, v.bookKind, v.bookName, HistoryOp::Delete, io);
}
