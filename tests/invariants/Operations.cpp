/*
 * Draws random operations on a year and carries each one out on the real ledger and on a simple
 * model of what the year should then hold. Session::Draw turns a seeded stream into an Op,
 * Describe puts that Op into words, and apply hands it to the handler of its kind. A handler that
 * changes the year notes the saved bytes beforehand, calls the ledger, relists, and updates the
 * model after that has gone through; refusals and failed listings end in an outcome marked
 * refused, with a note. A new year has to come first, because later handlers read the periods it
 * puts in the model. The functions at the end take the snapshots of bytes and locked lines that
 * outcomes carry for comparison.
 */
#include "Operations.h"

#include "app/ConfigLogic.h"
#include "common/Errors.h"
#include "ledger/BookBalances.h"
#include "ledger/Books.h"
#include "ledger/LineFields.h"
#include "ledger/NewYear.h"
#include "ledger/Recalc.h"
#include "ledger/YearFile.h"
#include "views/logic/EntryChecks.h"

#include <functional>
#include <type_traits>
#include <vector>

// Each name has a place in the drawing code that honours it: the text families in DrawFrom, the
// rest in DrawAmount, DrawOpeningYen or Session::Draw. A family added here without such a place
// would change nothing when avoided.
QStringList Family::All()
{
    return {Controls, Edge, Fraction, Negative, Case, Titles, Gaps, AllBooks, AllMonths, NextYear};
}

namespace {

// Both the xor-shifts and the multiplications by odd numbers can be undone, so different inputs
// give different outputs. The arithmetic must stay unsigned: the products are meant to wrap.
uint64_t Mix(uint64_t z)
{
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

} // namespace

// splitmix64; the seed is mixed first, so that neighbouring seeds do not share their streams.
Rng::Rng(uint64_t seed) : m_state(Mix(seed + 0x2545F4914F6CDD1Dull)) {}

// The state itself advances by a fixed odd step and only the returned value is mixed, so the state
// runs through all 2^64 values before it repeats.
uint64_t Rng::next()
{
    return Mix(m_state += 0x9E3779B97F4A7C15ull);
}

namespace {

// The year and the listing are built before and after the refusal-returning forms of the ledger's
// changes and the range guard of the book dialogs: the test follows whichever the window has.
template <class F>
std::optional<Notice> RefusalOf(F&& change)
{
    // A change that returns nothing can report trouble only by throwing, which is why the callers
    // keep a catch of AppError around this call.
    if constexpr (std::is_void_v<std::invoke_result_t<F>>) {
        change();
        return std::nullopt;
    } else {
        return change();
    }
}

// The test depends on L, so where no matching ChangeWithinRange exists the concept is false
// instead of the build failing.
template <class L>
concept RangeGuarded = requires(L& ld, const std::function<void(L&)>& change) { ChangeWithinRange(ld, change); };

// Callers have to name the ledger type, as in WithinRange<LedgerData>: a lambda is not a
// std::function, so L could not be deduced from the second argument. Being a template also keeps
// the branch not taken from being compiled.
template <class L>
std::optional<Notice> WithinRange(L& ld, const std::function<void(L&)>& change)
{
    if constexpr (RangeGuarded<L>) {
        return ChangeWithinRange(ld, change);
    } else {
        change(ld);
        return std::nullopt;
    }
}

// P is deduced so that the question whether the plan has a rangeRefusal is put on a dependent
// type; asked of ApplyPlan directly, a lacking member would be a compile error and not a false.
template <class P>
std::optional<Notice> RangeRefusalOf(const P& plan)
{
    if constexpr (requires { plan.rangeRefusal; })
        return plan.rangeRefusal;
    else
        return std::nullopt;
}

// A value of a pool with the family that can exclude it; an empty family means that the value may
// come up whatever is avoided.
struct Drawn {
    Drawn(QString t, QString f = {}) : text(std::move(t)), family(std::move(f)) {}
    QString text;
    QString family;
};

// Mixes full and half width, CSV delimiters, surrogate pairs, control characters, blanks and an
// empty text. DrawFrom picks by index, so adding, removing or reordering entries changes what an
// existing seed draws; the same goes for the two pools below.
const std::vector<Drawn>& Texts()
{
    static const std::vector<Drawn> pool{
        {QStringLiteral("売上")}, {QStringLiteral("仕入")}, {QStringLiteral("雑費")}, {QStringLiteral("交通費 バス")},
        {QStringLiteral("ＡＢＣ商事")}, {QStringLiteral("ｱｲｳ商店")}, {QStringLiteral("アイウ商店")},
        {QStringLiteral("１２３")}, {QStringLiteral("123")}, {QStringLiteral("髙橋様")}, {QStringLiteral("①②③")},
        {QStringLiteral("～")}, {QStringLiteral("－")}, {QStringLiteral("∥￢")}, {QStringLiteral("a,b")},
        {QStringLiteral("\"引用\"")}, {QStringLiteral("x\",y")}, {QStringLiteral(",,")}, {QStringLiteral("; 区切り;")},
        {QStringLiteral("d04=")}, {QStringLiteral("z")},
        {QStringLiteral("メモ1\nメモ2"), Family::Controls}, {QStringLiteral("行\r末"), Family::Controls},
        {QStringLiteral("タブ\t区切り"), Family::Controls}, {QStringLiteral("\r\n"), Family::Controls},
        {QStringLiteral("末尾\n"), Family::Controls}, {QStringLiteral("a\u0001b"), Family::Controls},
        {QStringLiteral("abc"), Family::Case}, {QStringLiteral("ABC"), Family::Case}, {QStringLiteral("Abc"), Family::Case},
        {QStringLiteral("🎂ケーキ")}, {QStringLiteral("𠮷野家")}, {QStringLiteral("Café")}, {QStringLiteral("\u301C")},
        {QStringLiteral(" ")}, {QStringLiteral("　")}, {QString()},
        {QStringLiteral("長い摘要長い摘要長い摘要長い摘要長い摘要長い摘要長い摘要長い摘要長い摘要")},
    };
    return pool;
}

// 小口現金 is also what PageCategory gives for the petty-cash page, so an entry made on the category
// page can carry the same category as a transfer. The last three differ in case or width alone.
const std::vector<Drawn>& Categories()
{
    static const std::vector<Drawn> pool{
        {QStringLiteral("売上")}, {QStringLiteral("雑費")}, {QStringLiteral("交通費")}, {QStringLiteral("預金")},
        {QStringLiteral("小口現金")}, {QStringLiteral("abc"), Family::Case}, {QStringLiteral("ABC"), Family::Case},
        {QStringLiteral("ａｂｃ"), Family::Case},
    };
    return pool;
}

// The long name has 18 characters, two more than addBook and changeBook let through, so the cut to
// 16 is exercised too. The empty name and the lone wide space are there to be judged by the
// ledger.
const std::vector<Drawn>& BookNames()
{
    static const std::vector<Drawn> pool{
        {QStringLiteral("本店")}, {QStringLiteral("支店")}, {QStringLiteral("レジ")}, {QStringLiteral("A")},
        {QStringLiteral("ＡＢＣ")}, {QStringLiteral("ｶﾅ")}, {QStringLiteral("髙島屋")}, {QStringLiteral("小口")},
        {QStringLiteral("預金")}, {QStringLiteral("名前,カンマ")}, {QStringLiteral("\"引用\"")}, {QStringLiteral("x;y")},
        {QStringLiteral("𠮷野家")}, {QStringLiteral("🎂")}, {QString()}, {QStringLiteral("　")},
        {QStringLiteral("長い名前長い名前長い名前長い名前長い")},
        {QStringLiteral("a"), Family::Case}, {QStringLiteral("abc"), Family::Case}, {QStringLiteral("ABC"), Family::Case},
        {QStringLiteral("現金出納帳"), Family::Titles}, {QStringLiteral("おこづかい帳"), Family::Titles},
        {QStringLiteral("全帳簿"), Family::Titles},
        {QStringLiteral("タブ\t名"), Family::Controls}, {QStringLiteral("改行\n名"), Family::Controls},
    };
    return pool;
}

// Draws again until a value is allowed, so a pool needs at least one entry without a family or the
// loop would not end. Rejected draws use up the stream: the same seed with other families avoided
// can lead to other operations.
QString DrawFrom(Rng& rng, const std::vector<Drawn>& pool, const DrawOptions& o)
{
    for (;;) {
        const Drawn& d = pool[static_cast<size_t>(rng.below(static_cast<int>(pool.size())))];
        if (d.family.isEmpty() || !o.avoid.contains(d.family))
            return d.text;
    }
}

constexpr int64_t LimitYen = 99'999'999'999'999; // the entry dialog's bound
// Its negative fits in int64_t as well, which is not so for the smallest value of the type; the
// edges in DrawAmount use both signs.
constexpr int64_t MaxRaw = std::numeric_limits<int64_t>::max();

// Of 100 draws about 60 are ordinary whole yen, 15 edges, 13 fractions and 12 negatives. An
// avoided band falls through to the next test: r = 70 without edges becomes a fraction, and
// without fractions as well it is drawn again. The first band has no family, so the loop ends.
Currency DrawAmount(Rng& rng, const DrawOptions& o)
{
    for (;;) {
        const int r = rng.below(100);
        if (r < 60)
            return Currency::fromYen(1 + rng.below(100000));
        if (r < 75 && !o.avoid.contains(Family::Edge)) {
            // LimitYen times Scale has to fit in int64_t, which holds for a Scale up to 92233.
            static const int64_t edges[] = {LimitYen * Currency::Scale, -LimitYen * Currency::Scale,
                                            int64_t{10'000'000'000'000} * Currency::Scale, MaxRaw, -MaxRaw};
            return Currency::fromRaw(edges[rng.below(5)]);
        }
        if (r < 88 && !o.avoid.contains(Family::Fraction)) {
            static const int64_t fractions[] = {1, 5000, 12345, 99'999'999};
            return Currency::fromRaw(fractions[rng.below(4)]);
        }
        if (r >= 88 && !o.avoid.contains(Family::Negative))
            return rng.chance(50) ? Currency::fromYen(-300) : Currency::fromRaw(-5000);
    }
}

// Whole yen, since that is what the book dialogs hold. Unlike in DrawAmount, an avoided band does
// not pass to the next one: r = 85 without edges fails the last test too and is drawn again.
qint64 DrawOpeningYen(Rng& rng, const DrawOptions& o)
{
    for (;;) {
        const int r = rng.below(100);
        if (r < 40)
            return 0;
        if (r < 80)
            return rng.below(1'000'000);
        if (r < 90 && !o.avoid.contains(Family::Edge))
            return rng.chance(50) ? 999'999'999 : -99'999'999;
        if (r >= 90 && !o.avoid.contains(Family::Negative))
            return -5000;
    }
}

// Covers the control characters below the space, delete, and the block from 0x80 to 0x9F; tab and
// line breaks are therefore controls here.
bool IsControl(QChar c)
{
    return c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F);
}

QString Quoted(const QString& text)
{
    return u'"' + Visible(text) + u'"';
}

} // namespace

// ---------------------------------------------------------------------------------------------------

Session::Session(const QString& folder_) : folder(folder_)
{
    ld.workFolder = folder;
}

// Of the session only the counts of books and lines are read, to weight the kinds. NewYear is not
// among the weights, so it is not drawn here and has to be given by the caller.
Op Session::Draw(Rng& rng, const Session& s, const DrawOptions& o)
{
    const int books = s.ld.pettyBooks.Count() + s.ld.bankBooks.Count();
    const int lines = s.ld.dataLines.Count();
    // Kinds that need a line or a book weigh 0 while there is none. Storing weighs more below four
    // lines and adding a book more below four books, so that a young year fills up quickly.
    const std::pair<OpKind, int> weights[] = {
        {OpKind::View, 8},      {OpKind::Store, lines < 4 ? 60 : 32},      {OpKind::Edit, lines ? 10 : 0},
        {OpKind::Delete, lines ? 5 : 0}, {OpKind::MoveDown, lines ? 9 : 0}, {OpKind::AddBook, books < 4 ? 7 : 1},
        {OpKind::ChangeBook, books ? 4 : 0}, {OpKind::DeleteBook, books ? 2 : 0}, {OpKind::Settings, 7},
        {OpKind::NextYear, o.avoid.contains(Family::NextYear) ? 0 : 1},
    };
    int total = 0;
    for (const auto& w : weights)
        total += w.second;
    // Walks the weights, taking each off r until r falls inside one. In an empty year with nothing
    // avoided the total is 83; r = 70 goes to 62 after View and 2 after Store, passes the zero
    // weights and lands in AddBook's 7. A weight of 0 cannot be hit, as r is not negative.
    int r = rng.below(total);
    Op op;
    for (const auto& w : weights) {
        if (r < w.second) {
            op.kind = w.first;
            break;
        }
        r -= w.second;
    }

    // Every field is drawn whatever the kind, so that a seed's stream does not depend on the kinds met.
    const int v = rng.below(100);
    op.view = v < 80 ? ViewPick::Book : v < 90 ? ViewPick::CategoryAllMonths : ViewPick::AllBooks;
    // An avoided view is replaced, not drawn again, so this step takes the same number of draws
    // whatever is avoided.
    if ((op.view == ViewPick::AllBooks && o.avoid.contains(Family::AllBooks))
        || (op.view == ViewPick::CategoryAllMonths && o.avoid.contains(Family::AllMonths)))
        op.view = ViewPick::Book;
    const int k = rng.below(100);
    op.bookKind = k < 50 ? 0 : k < 75 ? 1 : 2;
    // Indexes are drawn from fixed ranges and brought into range by a modulo when the operation is
    // applied, so an Op stays applicable whatever books and rows the year has by then.
    op.bookIndex = rng.below(4);
    op.tab = 1 + rng.below(12);
    op.row = rng.below(40);
    op.pick = rng.below(40);
    static const int busyDays[] = {0, 1, 14, 45, 100, 180, 250, 364};
    // Half the days come from eight fixed offsets, so that many lines share a date. The others run
    // from -3 to 368, which also gives dates just before and just after the year.
    op.day = rng.chance(50) ? busyDays[rng.below(8)] : rng.below(372) - 3;
    const int p = rng.below(100);
    op.page = p < 60 ? EntryPage::Category : p < 80 ? EntryPage::Petty : EntryPage::Bank;
    op.item = rng.chance(70) ? DrawFrom(rng, Categories(), o) : DrawFrom(rng, Texts(), o);
    op.description = DrawFrom(rng, Texts(), o);
    const int a = rng.below(100);
    const Currency amount = DrawAmount(rng, o), other = DrawAmount(rng, o);
    // 44 in 100 entries are income, 44 expense and 6 both; for the last 6 neither amount is set.
    // Both amounts have been drawn already, so the split does not shift the stream.
    if (a < 44)
        op.income = amount;
    else if (a < 88)
        op.expense = amount;
    else if (a < 94) {
        op.income = amount;
        op.expense = other;
    }
    // A mask of 1 to 15, so at least one field changes: 1 the date, 2 the item or partner, 4 the
    // description, 8 both amounts. 5, for example, changes date and description.
    op.editFields = 1 + static_cast<unsigned>(rng.below(15));
    op.yes = rng.chance(88);
    op.name = DrawFrom(rng, BookNames(), o);
    op.keepName = rng.chance(40);
    op.keepOpening = rng.chance(50);
    op.openingYen = DrawOpeningYen(rng, o);
    const int c = rng.below(100);
    op.change = c < 18   ? SettingsChange::StartMonth
              : c < 36   ? SettingsChange::ClosingDay
              : c < 54   ? SettingsChange::MovePeriodDay
              : c < 78   ? SettingsChange::Locks
              : c < 92   ? SettingsChange::Opening
                         : SettingsChange::BookMode;
    // Has to come before the switch below, so that the amount is drawn to suit the change that is
    // finally made.
    if (op.change == SettingsChange::MovePeriodDay && o.avoid.contains(Family::Gaps))
        op.change = SettingsChange::Locks;
    op.month = 1 + rng.below(12);
    op.atEnd = rng.chance(50);
    // The meaning of amount goes with the change: a shift of the fiscal year, a closing day, a
    // number of days, or a mask of months. For the remaining changes it is drawn but not read by
    // settings.
    switch (op.change) {
    case SettingsChange::StartMonth: {
        static const int years[] = {-1, 0, 0, 0, 1};
        op.amount = years[rng.below(5)];
        break;
    }
    case SettingsChange::ClosingDay: {
        static const int days[] = {5, 10, 15, 20, 25, 28, 29, 31};
        op.amount = days[rng.below(8)];
        break;
    }
    case SettingsChange::MovePeriodDay:
        // Gives 1 to 3 or -1 to -3 and never 0, so the date really moves.
        op.amount = rng.chance(50) ? 1 + rng.below(3) : -1 - rng.below(3);
        break;
    case SettingsChange::Locks:
        // Bit m - 1 stands for month m: 0x5 toggles months 1 and 3. The second bit may hit the
        // same month as the first, which then leaves one month toggled.
        op.amount = (1 << rng.below(12)) | (rng.chance(40) ? 1 << rng.below(12) : 0);
        break;
    default:
        op.amount = rng.below(4);
        break;
    }
    return op;
}

// Prints the indexes as drawn, before the handlers bring them into range, so the text needs no
// session. Which book or line was really met is told by the outcome's note.
QString Describe(const Op& op)
{
    const auto book = [&] {
        static const char16_t* kinds[] = {u"main", u"petty", u"bank"};
        return QString::fromUtf16(kinds[op.bookKind]) + (op.bookKind ? QStringLiteral("#%1").arg(op.bookIndex) : QString());
    };
    const auto viewText = [&] {
        switch (op.view) {
        case ViewPick::AllBooks: return QStringLiteral("view all-books");
        case ViewPick::CategoryAllMonths: return QStringLiteral("view %1 category#%2 all-months").arg(book()).arg(op.pick);
        case ViewPick::Book: break;
        }
        return QStringLiteral("view %1 tab %2").arg(book()).arg(op.tab);
    };
    const auto entryText = [&] {
        static const char16_t* pages[] = {u"category", u"petty", u"bank"};
        return QStringLiteral("day %1 page %2 item %3 (partner#%4) tekiyou %5 income %6 expense %7")
            .arg(op.day)
            .arg(QString::fromUtf16(pages[static_cast<int>(op.page)]), Quoted(op.item))
            .arg(op.pick)
            .arg(Quoted(op.description), AmountToText(op.income), AmountToText(op.expense));
    };
    switch (op.kind) {
    case OpKind::NewYear:
        // Repeats the arithmetic of Session::newYear, and the two must change together. Day 10,
        // month 12 and amount 1 give mode 2 on 2021/1/10.
        return QStringLiteral("new year, mode %1, today %2/%3/10").arg(op.amount % 2 ? 2 : 1).arg(2019 + op.day % 8).arg(1 + op.month % 12);
    case OpKind::View:
        return viewText();
    case OpKind::Store:
        return QStringLiteral("store [%1] %2 blank-line answer %3").arg(viewText(), entryText()).arg(op.yes);
    case OpKind::Edit:
        return QStringLiteral("edit [%1] row#%2 fields %3: %4").arg(viewText()).arg(op.row).arg(op.editFields).arg(entryText());
    case OpKind::Delete:
        return QStringLiteral("delete [%1] row#%2 confirmed %3").arg(viewText()).arg(op.row).arg(op.yes);
    case OpKind::MoveDown:
        return QStringLiteral("move-down [%1] row#%2").arg(viewText()).arg(op.row);
    case OpKind::AddBook:
        return QStringLiteral("add book %1 %2 opening %3").arg(op.bookKind == 2 ? u"bank" : u"petty", Quoted(op.name))
            .arg(op.openingYen);
    case OpKind::ChangeBook:
        return QStringLiteral("change book %1#%2 name %3 opening %4")
            .arg(op.bookKind == 2 ? u"bank" : u"petty")
            .arg(op.bookIndex)
            .arg(op.keepName ? QStringLiteral("kept") : Quoted(op.name),
                 op.keepOpening ? QStringLiteral("kept") : QString::number(op.openingYen));
    case OpKind::DeleteBook:
        return QStringLiteral("delete book %1#%2 confirmed %3").arg(op.bookKind == 2 ? u"bank" : u"petty").arg(op.bookIndex)
            .arg(op.yes);
    case OpKind::Settings: {
        QString what;
        switch (op.change) {
        // arg() writes a minus sign by itself but no plus, so the plus is put in by hand.
        case SettingsChange::StartMonth: what = QStringLiteral("start month %1, year %2%3").arg(op.month).arg(op.amount >= 0 ? "+" : "").arg(op.amount); break;
        case SettingsChange::ClosingDay: what = QStringLiteral("closing day %1 from the start month").arg(op.amount); break;
        case SettingsChange::MovePeriodDay:
            what = QStringLiteral("month %1 %2 day moved %3").arg(op.month).arg(op.atEnd ? "last" : "first").arg(op.amount);
            break;
        case SettingsChange::Locks: what = QStringLiteral("locks toggled 0x%1").arg(op.amount, 0, 16); break;
        case SettingsChange::Opening: what = QStringLiteral("opening balance %1").arg(op.openingYen); break;
        case SettingsChange::BookMode: what = QStringLiteral("other book mode"); break;
        }
        return QStringLiteral("settings: %1, confirmed %2").arg(what).arg(op.yes);
    }
    case OpKind::NextYear:
        return QStringLiteral("next year");
    }
    return {};
}

// ---------------------------------------------------------------------------------------------------

std::optional<QString> Session::relist()
{
    // The window's relisting: a listing that cannot be built is reported, and the year stays as it is.
    try {
        listing = view.relist();
        return std::nullopt;
    } catch (const AppError& e) {
        return e.message();
    }
}

// The main book stands in when there is no book of the kind, so a view can be brought up in a year
// without other books. Its title is read from the ledger each time because a change of book mode
// renames it. Index 3 with two books gives the second one.
BookId Session::bookOf(int kind, int index) const
{
    if (kind == 0)
        return {BookKind::Main, ld.bookTitle};
    const QString& k = kind == 1 ? BookKind::Petty : BookKind::Bank;
    const std::vector<BookEntry> books = BooksOfKind(ld, k);
    if (books.empty())
        return {BookKind::Main, ld.bookTitle};
    return {k, books[static_cast<size_t>(index) % books.size()].name};
}

// Counted from the first day of the model's start month, which need not be 1 January. The result
// may lie outside the year; whether such a date is accepted is left to the ledger.
QDate Session::dayOfYear(int day) const
{
    return model.start[model.startMonth].addDays(day);
}

// Goes through the steps one by one and relists after each, so intermediate listings are exercised
// too. A listing that fails here does not refuse the operation: it goes into the note and the
// caller carries on with the view as it is.
void Session::bringUpView(const Op& op, OpOutcome& out)
{
    std::optional<QString> problem;
    // A later listing that works does not clear an earlier problem; with several failures the last
    // one is told.
    const auto show = [&] {
        if (const std::optional<QString> p = relist())
            problem = p;
    };
    if (op.view == ViewPick::AllBooks) {
        view.setAllBooks(true);
        view.applyAllBooks();
        show();
    } else {
        // A search or the all-books view is cancelled before another book is chosen.
        if (vs.allBooks || vs.anySearchKey() || vs.dateFilter) {
            view.resetSearch(SearchReset::Everything);
            show();
        }
        const BookId b = bookOf(op.bookKind, op.bookIndex);
        view.switchBook(b.kind == BookKind::Petty ? BookSwitch::Petty
                        : b.kind == BookKind::Bank ? BookSwitch::Bank
                                                   : BookSwitch::Main,
                        b.name);
        show();
        view.selectTab(op.tab);
        show();
        // The key is taken from categories present in the book, so the search has something to
        // find; a book without lines stays in its month tab. Repeated categories are kept in the
        // list, which makes frequent ones likelier.
        if (op.view == ViewPick::CategoryAllMonths) {
            QStringList own;
            LineFields s;
            for (int i = 0; i < ld.dataLines.Count(); ++i) {
                SplitLine(ld.dataLines[i], s);
                // Lines that have this book merely as partner do not count.
                if (s[F_BookKind] == vs.bookKind && s[F_BookName] == vs.bookName)
                    own << s[F_Category].toString();
            }
            if (!own.isEmpty()) {
                view.setSearchKey(SearchKey::Category, own[op.pick % own.size()]);
                show();
                view.selectTab(0);
                show();
            }
        }
    }
    if (problem)
        out.note += QStringLiteral("(listing failed: %1) ").arg(*problem);
}

// Edit and Delete share a handler because both pick a grid row, read its line as a model entry and
// take that entry out of the model.
OpOutcome Session::apply(const Op& op)
{
    switch (op.kind) {
    case OpKind::NewYear: return newYear(op);
    case OpKind::View: {
        OpOutcome out;
        bringUpView(op, out);
        out.note += QStringLiteral("shown: %1 %2 month %3").arg(vs.bookKind, vs.bookName).arg(ld.currentMonth);
        return out;
    }
    case OpKind::Store: return store(op);
    case OpKind::Edit:
    case OpKind::Delete: return editOrDelete(op);
    case OpKind::MoveDown: return moveDown(op);
    case OpKind::AddBook: return addBook(op);
    case OpKind::ChangeBook: return changeBook(op);
    case OpKind::DeleteBook: return deleteBook(op);
    case OpKind::Settings: return settings(op);
    case OpKind::NextYear: return nextYear(op);
    }
    return {};
}

// Starts the model afresh instead of adjusting it, so nothing of an earlier year stays behind. The
// start month is left at the model's default, and the periods set here must agree with those
// NewYear gives the ledger.
OpOutcome Session::newYear(const Op& op)
{
    OpOutcome out;
    // Day 10 exists in each month, so the date is valid whatever month is drawn; the month is
    // turned by one, 12 becoming January.
    const QDate today(2019 + op.day % 8, 1 + op.month % 12, 10);
    const BookMode mode = op.amount % 2 ? BookMode::Allowance : BookMode::Cash;
    NewYear(ld, mode, today);
    view.openYear(today);
    relist();
    model = YearModel{};
    model.bookMode = static_cast<int>(mode);
    model.fiscalYear = today.year();
    for (int m = 1; m <= 12; ++m) {
        model.start[m] = QDate(today.year(), m, 1);
        // One month on and one day back gives the month's last day without a table: 1 February
        // 2020 leads to 1 March and then to 29 February.
        model.end[m] = model.start[m].addMonths(1).addDays(-1);
    }
    out.note = QStringLiteral("a new %1 of %2").arg(ld.bookTitle).arg(today.year());
    return out;
}

namespace {

// The books a petty-cash or bank page offers as partners, in the order shown: the main book first when
// the own book is of that kind, then the books of that kind but the own one.
std::vector<BookId> Offered(const YearModel& model, const BookId& own, EntryPage page)
{
    std::vector<BookId> out;
    if (page == EntryPage::Category)
        return out;
    const QString& kind = page == EntryPage::Petty ? BookKind::Petty : BookKind::Bank;
    // From petty book A, with B as the other petty book, the petty page offers the main book and
    // then B, while the bank page offers the bank books alone.
    if (own.kind == kind)
        out.push_back(model.mainBook());
    for (const BookId& b : model.books)
        if (b.kind == kind && !(b == own))
            out.push_back(b);
    return out;
}

// On the petty and bank pages the category follows from the page and not from what was typed. The
// category page yields an empty text here; the callers use the item StoreEntry returned in that
// case.
QString PageCategory(EntryPage page)
{
    return page == EntryPage::Petty ? QStringLiteral("小口現金") : page == EntryPage::Bank ? BookKind::Bank : QString();
}

// Serves the note of store alone, where it marks texts that kept a comma, a quote or a control
// character. An empty text passes.
bool CleanText(const QString& text)
{
    for (const QChar c : text)
        if (c == u',' || c == u'"' || IsControl(c))
            return false;
    return true;
}

} // namespace

// Enters a line the way the entry dialog does. The model's entry takes item and description from
// StoreEntry's result and not from the drawn texts, so it follows what the ledger reports to have
// kept.
OpOutcome Session::store(const Op& op)
{
    OpOutcome out;
    bringUpView(op, out);
    // A view that takes no input ends the operation before anything is entered, so the bytes may
    // be taken after the check. changesEntries stays unset on this path.
    if (const std::optional<Notice> refusal = CheckDataInput(ld, vs)) {
        out.refused = true;
        out.note += refusal->text;
        out.before = SavedBytes(ld);
        return out;
    }
    // The search is cleared before the entry, and the own book is read from the view state
    // afterwards. The bytes before are also taken after this step, so that they differ from the
    // later ones by the entry itself.
    view.resetSearch(SearchReset::Everything);
    relist();

    EntryInput in;
    in.date = dayOfYear(op.day);
    in.ownKind = vs.bookKind;
    in.ownName = vs.bookName;
    in.page = op.page;
    in.item = op.item;
    const BookId own{in.ownKind, in.ownName};
    const std::vector<BookId> offered = Offered(model, own, in.page);
    // An entry without a transfer has its own book as partner; editOrDelete keeps to the same
    // convention.
    BookId partner = own;
    if (in.page != EntryPage::Category) {
        if (offered.empty()) {
            in.page = EntryPage::Category; // an empty list offers nothing to choose
        } else {
            partner = offered[static_cast<size_t>(op.pick) % offered.size()];
            in.item = partner.name;
        }
    }
    in.description = op.description;
    in.income = op.income;
    in.expense = op.expense;

    out.changesEntries = true;
    out.before = SavedBytes(ld);
    out.lockedBefore = LockedLines(ld, model);
    // The empty third argument means a new line; editOrDelete passes a line and its date there to
    // replace one. The callback answers the question about a blank line.
    const StoreResult r = StoreEntry(ld, in, {}, [&](const QString&) { return op.yes; });
    if (r.refusal || !r.stored) {
        out.refused = true;
        out.note += r.refusal ? r.refusal->text : QStringLiteral("not stored (blank line declined)");
        return out;
    }
    view.entryStored(r.month, in.date);
    // The outcome counts as refused although the line is already in the ledger, and the model does
    // not get the entry. A comparison with the bytes from before will therefore show the
    // difference.
    if (const std::optional<QString> problem = relist()) {
        out.refused = true;
        out.note += QStringLiteral("stored at line %1, then the listing failed: %2").arg(r.lineIndex).arg(*problem);
        return out;
    }
    ModelEntry e;
    e.date = in.date;
    e.own = own;
    e.partner = partner;
    // Asks in.page and not op.page, as an empty partner list may have turned the entry back to the
    // category page.
    e.category = in.page == EntryPage::Category ? r.item : PageCategory(in.page);
    e.description = r.description;
    e.income = in.income;
    e.expense = in.expense;
    model.entries.push_back(e);
    out.note += QStringLiteral("stored at line %1 as %2").arg(r.lineIndex).arg(e.key());
    // Looks at the returned texts, so the remark tells which characters got through StoreEntry.
    if (!CleanText(r.item) || !CleanText(r.description))
        out.note += QStringLiteral(" (texts kept unclean)");
    return out;
}

// Picks a line through the grid, as a user would, and then deletes or rewrites it. The model has
// no line numbers, so its entry is found again by content.
OpOutcome Session::editOrDelete(const Op& op)
{
    OpOutcome out;
    bringUpView(op, out);
    // Grid rows count from 1: op.row 37 with 10 rows gives row 8. The lower bound of 1 avoids a
    // modulo by zero on an empty listing; row 1 then goes to CheckEdit to be judged.
    const int row = 1 + op.row % std::max<int>(1, static_cast<int>(listing.rows.size()));
    const EditCheck check = CheckEdit(ld, vs, listing, row);
    if (check.refusal) {
        out.refused = true;
        out.note += QStringLiteral("grid row %1: %2").arg(row).arg(check.refusal->text);
        out.before = SavedBytes(ld);
        return out;
    }
    LineValues v;
    ReadLineValues(ld, check.line, v);
    // The old values are copied before the ledger is touched, because afterwards the line number
    // may belong to another line.
    ModelEntry old;
    old.date = v.date;
    old.own = {v.bookKind, v.bookName};
    old.partner = {v.partnerKind, v.partnerName};
    old.category = v.category;
    old.description = v.description;
    old.income = v.income;
    old.expense = v.expense;
    // Takes out one entry with the same key and stops. Entries with equal keys are
    // interchangeable, so it does not matter which of them goes, but removing more than one would
    // lose real entries.
    const auto dropOld = [&] {
        const QString key = old.key();
        for (size_t i = 0; i < model.entries.size(); ++i) {
            if (model.entries[i].key() == key) {
                model.entries.erase(model.entries.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    };

    out.changesEntries = true;
    if (op.kind == OpKind::Delete) {
        out.before = SavedBytes(ld);
        out.lockedBefore = LockedLines(ld, model);
        if (!op.yes) {
            out.refused = true;
            out.note += QStringLiteral("line %1 not deleted (declined)").arg(check.line);
            return out;
        }
        const int line = check.line;
        // A returned notice, a thrown AppError and a listing that fails afterwards all end in this
        // one refusal; the model drops the entry when none of them occurred.
        std::optional<Notice> refusal;
        try {
            refusal = RefusalOf([&] { return DeleteEntry(ld, line, v.bookKind, v.bookName); });
        } catch (const AppError& e) {
            refusal = Notice{QString(), e.message()};
        }
        if (!refusal) {
            if (const std::optional<QString> problem = relist())
                refusal = Notice{QString(), *problem};
        }
        if (refusal) {
            out.refused = true;
            out.note += QStringLiteral("line %1: %2").arg(line).arg(refusal->text);
            return out;
        }
        dropOld();
        out.note += QStringLiteral("deleted line %1: %2").arg(line).arg(old.key());
        return out;
    }

    // Starts from the values of the line and overwrites the fields named in editFields. The page
    // stays that of the line, whatever op.page says, so an edit does not turn a category entry
    // into a transfer.
    EntryInput in = EditInputOf(v);
    if (op.editFields & 1)
        in.date = dayOfYear(op.day);
    BookId partner = old.partner;
    if (op.editFields & 2) {
        if (in.page == EntryPage::Category) {
            // With no partner on offer the old one stays, even though the mask asked for a change.
            in.item = op.item;
        } else if (const std::vector<BookId> offered = Offered(model, old.own, in.page); !offered.empty()) {
            partner = offered[static_cast<size_t>(op.pick) % offered.size()];
            in.item = partner.name;
        }
    }
    if (op.editFields & 4)
        in.description = op.description;
    if (op.editFields & 8) {
        in.income = op.income;
        in.expense = op.expense;
    }
    out.before = SavedBytes(ld);
    out.lockedBefore = LockedLines(ld, model);
    // The line and its old date mark this as a replacement. The line can land at another index,
    // which is why the note gives r.lineIndex beside the old number.
    const StoreResult r = StoreEntry(ld, in, {check.line, v.date}, [&](const QString&) { return op.yes; });
    if (r.refusal || !r.stored) {
        out.refused = true;
        out.note += QStringLiteral("line %1: %2").arg(check.line).arg(r.refusal ? r.refusal->text : QStringLiteral("not stored"));
        return out;
    }
    view.entryStored(r.month, in.date);
    if (const std::optional<QString> problem = relist()) {
        out.refused = true;
        out.note += QStringLiteral("line %1 changed, then the listing failed: %2").arg(check.line).arg(*problem);
        return out;
    }
    ModelEntry e;
    e.date = in.date;
    e.own = old.own;
    e.partner = in.page == EntryPage::Category ? old.own : partner;
    e.category = in.page == EntryPage::Category ? r.item : PageCategory(in.page);
    e.description = r.description;
    e.income = in.income;
    e.expense = in.expense;
    // The changed entry goes to the end of the list; the order of model.entries says nothing about
    // the order of the ledger's lines.
    dropOld();
    model.entries.push_back(e);
    out.note += QStringLiteral("line %1 %2 became line %3 %4").arg(check.line).arg(old.key()).arg(r.lineIndex).arg(e.key());
    return out;
}

// Changes the order of lines and no values, so the model, which does not follow line order, is
// left alone.
OpOutcome Session::moveDown(const Op& op)
{
    OpOutcome out;
    bringUpView(op, out);
    const int row = 1 + op.row % std::max<int>(1, static_cast<int>(listing.rows.size()));
    const MoveCheck check = CheckMoveDown(ld, listing, row);
    out.changesEntries = true;
    out.before = SavedBytes(ld);
    out.lockedBefore = LockedLines(ld, model);
    if (check.refusal) {
        out.refused = true;
        out.note += QStringLiteral("grid row %1: %2").arg(row).arg(check.refusal->text);
        return out;
    }
    // As in the deletion, a notice, an exception and a failed listing are brought together, so
    // there is one path for refusals.
    std::optional<Notice> refusal;
    try {
        refusal = RefusalOf([&] { return MoveLineDown(ld, check.a, check.b, vs.bookKind, vs.bookName); });
    } catch (const AppError& e) {
        refusal = Notice{QString(), e.message()};
    }
    if (!refusal) {
        if (const std::optional<QString> problem = relist())
            refusal = Notice{QString(), *problem};
    }
    if (refusal) {
        out.refused = true;
        out.note += QStringLiteral("lines %1, %2: %3").arg(check.a).arg(check.b).arg(refusal->text);
        return out;
    }
    out.note += QStringLiteral("grid row %1: line %2 moved below line %3").arg(row).arg(check.a).arg(check.b);
    return out;
}


// Needs no view brought up, as the book dialogs do not depend on the listing. The ledger answers
// with a code, which BookEditRefusal turns into text.
OpOutcome Session::addBook(const Op& op)
{
    OpOutcome out;
    const QString& kind = op.bookKind == 2 ? BookKind::Bank : BookKind::Petty;
    // The name edit holds at most 16 characters, the balance edit whole yen.
    const QString name = op.name.left(16);
    const Currency opening = Currency::fromYen(op.openingYen);
    out.before = SavedBytes(ld);
    const BookEdit r = AddBook(ld, kind, name, opening);
    if (r != BookEdit::Done) {
        out.refused = true;
        out.note = BookEditRefusal(r);
        return out;
    }
    if (const std::optional<QString> problem = relist()) {
        out.refused = true;
        out.note = QStringLiteral("added, then the listing failed: %1").arg(*problem);
        return out;
    }
    // The name is read back instead of reusing the typed one, so the model has what the ledger
    // stored. This relies on AddBook putting the new book last among those of its kind.
    const BookId added{kind, BooksOfKind(ld, kind).back().name};
    // books and bookOpenings run in parallel and are matched by index, so both must grow together.
    model.books.push_back(added);
    model.bookOpenings.push_back(opening);
    out.note = QStringLiteral("added %1").arg(Visible(added.text()));
    return out;
}

// Renames a book, changes its opening balance, or both. With both kept, the present values are
// handed in again, which must work as well.
OpOutcome Session::changeBook(const Op& op)
{
    OpOutcome out;
    const QString& kind = op.bookKind == 2 ? BookKind::Bank : BookKind::Petty;
    const std::vector<BookEntry> books = BooksOfKind(ld, kind);
    out.before = SavedBytes(ld);
    // Having no book to change is not a refusal: the outcome is an ordinary one with an unchanged
    // year.
    if (books.empty()) {
        out.note = QStringLiteral("no such book");
        return out;
    }
    const int row = op.bookIndex % static_cast<int>(books.size());
    const BookEntry old = books[static_cast<size_t>(row)];
    const QString name = op.keepName ? old.name : op.name.left(16);
    const Currency opening = op.keepOpening ? old.opening : Currency::fromYen(op.openingYen);
    BookEdit result = BookEdit::Done;
    std::optional<Notice> refusal;
    try {
        // The change handed to the guard returns nothing, so the code of ChangeBook comes out
        // through a captured variable and is looked at only if the guard raised no refusal.
        refusal = WithinRange<LedgerData>(ld, [&](LedgerData& l) { result = ChangeBook(l, kind, row, name, opening); });
    } catch (const AppError& e) {
        refusal = Notice{QString(), e.message()};
    }
    if (!refusal && result != BookEdit::Done)
        refusal = Notice{QString(), BookEditRefusal(result)};
    if (refusal) {
        out.refused = true;
        out.note = refusal->text;
        return out;
    }
    // Read back from the same row, which relies on a changed book keeping its place among those of
    // its kind.
    const QString newName = BooksOfKind(ld, kind)[static_cast<size_t>(row)].name;
    // The view hears of the new name before the relisting, as it may be showing the book under the
    // old one.
    if (newName != old.name)
        view.bookRenamed(kind, old.name, newName);
    if (const std::optional<QString> problem = relist()) {
        out.refused = true;
        out.note = QStringLiteral("changed, then the listing failed: %1").arg(*problem);
        return out;
    }
    const BookId from{kind, old.name}, to{kind, newName};
    // The rename comes first because the loop below looks for the book by its new name.
    model.renameBook(from, to);
    for (size_t i = 0; i < model.books.size(); ++i)
        if (model.books[i] == to)
            model.bookOpenings[i] = opening;
    out.note = QStringLiteral("%1 is now %2 opening %3").arg(Visible(from.text()), Visible(to.text()), AmountToText(opening));
    return out;
}

// Removes a book together with its lines. Where the range guard exists, lines and book line go in
// one guarded change; otherwise the book line waits until the view has been told.
OpOutcome Session::deleteBook(const Op& op)
{
    OpOutcome out;
    const QString& kind = op.bookKind == 2 ? BookKind::Bank : BookKind::Petty;
    const std::vector<BookEntry> books = BooksOfKind(ld, kind);
    out.before = SavedBytes(ld);
    if (books.empty()) {
        out.note = QStringLiteral("no such book");
        return out;
    }
    const int row = op.bookIndex % static_cast<int>(books.size());
    const QString name = books[static_cast<size_t>(row)].name;
    if (!op.yes) {
        out.refused = true;
        out.note = QStringLiteral("%1 not deleted (declined)").arg(Visible(name));
        return out;
    }
    std::optional<Notice> refusal;
    try {
        refusal = WithinRange<LedgerData>(ld, [&](LedgerData& l) {
            DeleteBookLines(l, kind, name);
            if constexpr (RangeGuarded<LedgerData>)
                DeleteBookLine(l, kind, row);
        });
    } catch (const AppError& e) {
        refusal = Notice{QString(), e.message()};
    }
    if (refusal) {
        out.refused = true;
        out.note = refusal->text;
        return out;
    }
    // The window tells the view of the lines gone and relists; the book line goes after that.
    view.bookDeleted(kind, name);
    std::optional<QString> problem = relist();
    if constexpr (!RangeGuarded<LedgerData>)
        DeleteBookLine(ld, kind, row);
    // This listing sees the year without the book line, the one before may not have. Either of
    // them failing is enough, since success here does not clear an earlier problem.
    if (const std::optional<QString> again = relist())
        problem = again;
    if (problem) {
        out.refused = true;
        out.note = QStringLiteral("deleted, then the listing failed: %1").arg(*problem);
        return out;
    }
    model.removeBook({kind, name});
    out.note = QStringLiteral("deleted %1:%2").arg(kind, Visible(name));
    return out;
}

// Fills in the settings dialog with the year's values, makes one change to them and applies the
// whole. An unrelated change thus also writes back the other fields as the dialog held them.
OpOutcome Session::settings(const Op& op)
{
    OpOutcome out;
    out.before = SavedBytes(ld);
    // During a category search nothing has been touched, so the plain saved bytes taken above
    // serve for the comparison.
    if (!vs.categoryKey.isEmpty()) {
        out.refused = true;
        out.note = QStringLiteral("科目検索指定時は環境設定の変更はできません");
        return out;
    }
    // From here on the main book is renamed and lines are retagged even after a refusal, so the
    // bytes are compared as a recalculation leaves them and not as they happen to stand.
    out.canonicalCompare = true;
    out.before = CanonicalBytes(ld);

    // The dialog opens on the year's values; the opening balance edit holds whole yen.
    ConfigInput in;
    in.fiscalYear = ld.fiscalYear;
    // The division drops a fraction of a yen, whatever setting is being changed; the model takes
    // over this cut value when the settings are applied.
    in.openingBalance = Currency::fromYen(ld.openingBalance.raw() / Currency::Scale);
    in.startMonth = ld.startMonth;
    for (int m = 1; m <= 12; ++m) {
        in.rows.start[m] = ld.periodStart[m];
        in.rows.end[m] = ld.periodEnd[m];
        in.lock[m] = ld.monthLock[m];
    }
    in.bookMode = ld.bookMode;
    QString told;
    switch (op.change) {
    case SettingsChange::StartMonth:
        in.fiscalYear += op.amount;
        // Year and start month are set first because the periods are worked out from both.
        in.startMonth = op.month;
        WholeMonthPeriods(in.rows, in.fiscalYear, in.startMonth);
        break;
    case SettingsChange::ClosingDay: {
        // The first month's row set by hand to end on the closing day, then "開始月を基準に自動設定".
        const int m = in.startMonth;
        const QDate firstOfMonth(m >= in.startMonth ? in.fiscalYear : in.fiscalYear + 1, m, 1);
        // A closing day beyond the month's end becomes its last day: 31 in April gives the 30th.
        const QDate end(firstOfMonth.year(), m, std::min(op.amount, firstOfMonth.daysInMonth()));
        in.rows.end[m] = end;
        // An end of 20 April gives a start of 21 March. For 31 March, a month back is the last day
        // of February, and the day after it is 1 March.
        in.rows.start[m] = end.addMonths(-1).addDays(1);
        // The notice does not stop the change; it is put in front of whatever the outcome says.
        if (const std::optional<Notice> notice = ClosingDayPeriods(in.rows, in.startMonth))
            told = notice->text + QStringLiteral("; ");
        break;
    }
    case SettingsChange::MovePeriodDay: {
        // Moves one bound and leaves the neighbouring month alone, which opens a gap or an
        // overlap: a month's end moved from the 31st to the 29th leaves two days in no period.
        QDate& d = op.atEnd ? in.rows.end[op.month] : in.rows.start[op.month];
        d = d.addDays(op.amount);
        break;
    }
    case SettingsChange::Locks:
        for (int m = 1; m <= 12; ++m)
            if (op.amount & (1 << (m - 1)))
                in.lock[m] = in.lock[m] ? 0 : 1;
        break;
    case SettingsChange::Opening:
        in.openingBalance = Currency::fromYen(op.openingYen);
        break;
    case SettingsChange::BookMode:
        in.bookMode = ld.bookMode == 1 ? 2 : 1;
        break;
    }

    const ApplyPlan plan = PlanApply(ld, in);
    std::optional<Notice> refusal = plan.refusal;
    // The order decides which reason is reported: the plan's own refusal, then a declined
    // question, then the order of the periods, then the range. Nothing is committed unless all
    // four pass.
    if (!refusal && plan.askChange && !op.yes)
        refusal = Notice{QString(), QStringLiteral("開始月、開始残高の変更を取り止め")};
    if (!refusal)
        refusal = plan.orderRefusal;
    if (!refusal)
        refusal = RangeRefusalOf(plan);
    const QString confPath = folder + QStringLiteral("/zenicho.conf");
    if (!refusal) {
        try {
            CommitConfig(ld, in, confPath);
        } catch (const AppError& e) {
            refusal = Notice{QString(), e.message()};
        }
    }

    // Applied or not, the window then follows the year: the main book's title, the month tags, the
    // main book in the month tab shown before.
    const int tab = std::max(1, view.tabOfMonth(ld.currentMonth));
    RenameMainBookByMode(ld);
    std::optional<QString> problem;
    try {
        // A failure here is kept and not returned at once, so that the view is still brought back
        // to the main book and listed; a failed listing then replaces the message.
        RetagLines(ld);
    } catch (const AppError& e) {
        problem = e.message();
    }
    view.switchBook(BookSwitch::Main);
    view.selectTab(tab);
    if (const std::optional<QString> p = relist())
        problem = p;

    // A refusal is told ahead of a listing problem. Both returns come before the model is touched.
    if (refusal) {
        out.refused = true;
        out.note = told + refusal->text;
        return out;
    }
    if (problem) {
        out.refused = true;
        out.note = told + QStringLiteral("applied, then the listing failed: %1").arg(*problem);
        return out;
    }
    // The title is taken before the fields change, since it can differ afterwards; the entries of
    // the main book then have to be moved to the new title.
    const QString oldTitle = model.title();
    model.fiscalYear = in.fiscalYear;
    model.opening = in.openingBalance;
    model.startMonth = in.startMonth;
    model.start = in.rows.start;
    model.end = in.rows.end;
    model.lock = in.lock;
    model.bookMode = in.bookMode == 2 ? 2 : 1;
    if (model.title() != oldTitle)
        model.renameBook({BookKind::Main, oldTitle}, model.mainBook());
    out.note = told + QStringLiteral("applied");
    return out;
}

// Turns the session over to the following year: the ledger goes on as the new year, and the model
// is rebuilt from its own closing balances, independently of the ledger's figures.
OpOutcome Session::nextYear(const Op&)
{
    OpOutcome out;
    out.before = SavedBytes(ld);
    SaveContext ctx;
    // A fixed time keeps the run repeatable, as the clock then has no part in what is written.
    ctx.now = QDateTime(QDate(2030, 1, 2), QTime(3, 4, 5));
    try {
        MakeNextYearFile(ld, folder + QStringLiteral("/next.exv"), backups, ctx);
    } catch (const AppError& e) {
        out.refused = true;
        out.note = e.message();
        return out;
    }
    view.switchBook(BookSwitch::Main);
    view.selectMonth(ld.currentMonth);
    if (const std::optional<QString> problem = relist()) {
        out.refused = true;
        out.note = QStringLiteral("made, then the listing failed: %1").arg(*problem);
        return out;
    }
    // Every book's closing balance opens the next year; a book line holds whole yen only, so a fraction
    // of a yen is cut there.
    YearModel next = model;
    // Emptied in the copy alone: the closings below are worked out from model, which still needs
    // its entries.
    next.entries.clear();
    next.opening = Currency::fromRaw(static_cast<int64_t>(model.closing(model.mainBook())));
    for (size_t i = 0; i < model.books.size(); ++i) {
        const int64_t closing = static_cast<int64_t>(model.closing(model.books[i]));
        // Dividing and multiplying again cuts towards zero: one and a half yen becomes 1, minus
        // one and a half becomes -1. The main book's opening above keeps its fraction.
        next.bookOpenings[i] = Currency::fromRaw(closing / Currency::Scale * Currency::Scale);
    }
    next.fiscalYear += 1;
    // A year on: month ends stay month ends (February follows leap years), and a period that began the
    // day after the one before it still does.
    for (int m = 1; m <= 12; ++m) {
        const QDate end = model.end[m], later = end.addYears(1);
        // 28 February 2023 is a month end and becomes 29 February 2024, while a closing on 20
        // April stays on the 20th.
        next.end[m] = end.day() == end.daysInMonth() ? QDate(later.year(), later.month(), later.daysInMonth()) : end.addMonths(12);
        next.lock[m] = 0;
    }
    // Goes by the order of the periods and not of the calendar, because each start may depend on
    // the end of the period before. The ends must all be set by then, hence the separate loop; the
    // first period has none before it and just moves by twelve months.
    for (int k = 1; k <= 12; ++k) {
        const int m = model.calendarOf(k);
        const int before = k > 1 ? model.calendarOf(k - 1) : 0;
        // Moving the start by itself would not do: after an end on 28 February 2024 the next
        // period starts on the 29th, which a year on becomes 28 February 2025, a day the earlier
        // period already holds. Taken from the new end it is 1 March.
        next.start[m] = before != 0 && model.start[m] == model.end[before].addDays(1) ? next.end[before].addDays(1)
                                                                                       : model.start[m].addMonths(12);
    }
    model = next;
    out.note = QStringLiteral("now the year %1").arg(ld.fiscalYear);
    return out;
}

// ---------------------------------------------------------------------------------------------------

QByteArray SavedBytes(LedgerData& ld)
{
    try {
        return YearFileBytes(ld, QStringLiteral("year.exv"));
    } catch (const AppError& e) {
        // A year that cannot be saved still yields bytes, so it can be compared: it equals another
        // state that fails with the same message and differs from a saved one.
        return QByteArrayLiteral("cannot be saved: ") + e.message().toUtf8();
    }
}

// Works on a copy, so that taking the snapshot does not itself recalculate the year under test.
QByteArray CanonicalBytes(const LedgerData& ld)
{
    LedgerData copy = ld;
    try {
        RecalculateBooks(copy, BookKind::Main, copy.bookTitle);
    } catch (const AppError&) {
        // The bytes as they stand then: a year out of range is compared as it is.
    }
    return SavedBytes(copy);
}

// The locked lines as text, in the order of the ledger, so a reordering shows up as well as a
// change. Which dates are locked is asked of the model, and lines whose date cannot be read are
// passed over.
QStringList LockedLines(const LedgerData& ld, const YearModel& model)
{
    QStringList out;
    LineFields s;
    for (int i = 0; i < ld.dataLines.Count(); ++i) {
        SplitLine(ld.dataLines[i], s);
        QDate d;
        if (!TryParseShortDate(s[F_Date], d) || !model.lockedDate(d))
            continue;
        // The balance is left blank because a change in an open month may rightly alter the
        // running balance of locked lines after it.
        out << JoinEntryFields(s, F_Balance, QStringView());
    }
    return out;
}
