/*
 * Turns a year's shape into text lines with a seeded random generator and keeps the files made
 * from them in one temporary folder per process. Both path functions go through the same cache,
 * which writes a file on the first request for a combination and returns the stored path
 * afterwards. The variant with balances is then loaded and written back by the program's own code;
 * the other stays as generated. Loading a year parses the balanced file anew, so callers may
 * change their copy.
 */
#include "bench/YearGenerator.h"

#include "common/Currency.h"
#include "common/Dates.h"
#include "ledger/LedgerData.h"
#include "ledger/Recalc.h"
#include "ledger/YearFile.h"

#include <QTemporaryDir>
#include <map>
#include <tuple>
#include <random>

LightStringList GenerateYearLines(const YearShape& shape)
{
    // One generator serves all draws in a fixed order, so the same shape gives the same lines; a
    // draw added or moved changes the lines after it.
    std::mt19937 rng(shape.seed);
    struct Book { QString kind, name; };
    std::vector<Book> books{{BookKind::Main, CashBookTitle}};
    for (int i = 1; i <= shape.pettyBooks; ++i)
        books.push_back({BookKind::Petty, QStringLiteral("小口%1").arg(i)});
    for (int i = 1; i <= shape.bankBooks; ++i)
        books.push_back({BookKind::Bank, QStringLiteral("銀行%1").arg(i)});
    const QStringList category{"売上", "仕入", "消耗品費", "交通費", "通信費", "水道光熱費", "雑費", "給料", "家賃", "接待交際費"};
    const QStringList description{"店頭売上", "文具～ボールペン", "電車代－往復", "電話料金①", "電気代", "コピー用紙", "ｶﾞｿﾘﾝ代", "お茶菓子"};

    const QDate first(shape.fiscalYear, shape.startMonth, 1);
    const QDate last = first.addYears(1).addDays(-1);
    // Both ends count: 1 April 2024 to 31 March 2025 is 364 days apart, so the span is 365 and the
    // offsets run from 0 to 364.
    const qint64 span = first.daysTo(last) + 1;
    std::vector<qint64> days(static_cast<size_t>(shape.entries));
    std::uniform_int_distribution<qint64> dayDist(0, span - 1);
    for (auto& d : days)
        d = dayDist(rng);
    // Sorting the offsets puts the entries in date order, so the running number i rises with the
    // date.
    std::sort(days.begin(), days.end());

    std::uniform_int_distribution<int> bookDist(0, static_cast<int>(books.size()) - 1);
    std::uniform_int_distribution<int> pct(0, 99);
    std::uniform_int_distribution<int> amount(1, 50000);
    LightStringList lines;
    // Room for the entries, a line for each book but the main one, twelve periods and the header,
    // with one to spare.
    lines.SetCapacity(shape.entries + static_cast<int>(books.size()) + 13);
    for (int i = 0; i < shape.entries; ++i) {
        const QDate date = first.addDays(days[static_cast<size_t>(i)]);
        // The main book gets 40% outright plus its share of the rest: with 21 books about 43% of
        // the entries.
        const Book& own = pct(rng) < 40 ? books[0] : books[static_cast<size_t>(bookDist(rng))];
        const Book* partner = &own;
        QString cat = category[pct(rng) % category.size()];
        // About one entry in ten is a transfer; otherwise the partner stays the own book. The size
        // check matters: with the main book alone the loop below would never find another partner.
        if (pct(rng) < 10 && books.size() > 1) {
            do
                partner = &books[static_cast<size_t>(bookDist(rng))];
            while (partner == &own);
            cat = partner->kind == BookKind::Petty ? QStringLiteral("小口現金")
                : partner->kind == BookKind::Bank  ? QStringLiteral("預金")
                                                   : QStringLiteral("現金");
        }
        const bool income = pct(rng) < 35;
        const QString a = QString::number(amount(rng));
        lines.Add(MonthTag(date.month()) + u',' + DateToShort(date) + u',' + QString::number(i) + u',' + cat + u','
                  + description[pct(rng) % description.size()] + u',' + (income ? a : QStringLiteral("0")) + u','
                  + (income ? QStringLiteral("0") : a) + QStringLiteral(",,") + own.kind + u',' + own.name + u','
                  + partner->kind + u',' + partner->name + u',');
    }
    for (size_t b = 1; b < books.size(); ++b)
        lines.Add(QStringLiteral("z,") + books[b].kind + u',' + books[b].name + u',' + QString::number(b * 1000) + u',');
    for (int m = 1; m <= 12; ++m) {
        // Months before the start month belong to the next calendar year: with start 4 and year
        // 2024, month 3 begins on 2025-03-01 and month 4 on 2024-04-01.
        const QDate s(m >= shape.startMonth ? shape.fiscalYear : shape.fiscalYear + 1, m, 1);
        lines.Add(QStringLiteral("f,%1,%2,0").arg(DateToShort(s), DateToShort(s.addMonths(1).addDays(-1))));
    }
    lines.Add(QStringLiteral("g,100000,%1,1,%2,").arg(shape.startMonth).arg(shape.fiscalYear));
    return lines;
}

namespace {

QTemporaryDir& benchFolder()
{
    // Created on first use and removed with its files when the process ends, so the cached paths
    // hold for the whole run.
    static QTemporaryDir dir;
    return dir;
}

// The generated lines of a shape, written once per shape and kind; `save` opens and saves the file as
// the program does.
const QString& generatedYear(int entries, int books, bool save)
{
    // References into a std::map survive later insertions, so a returned path stays valid when
    // other shapes are added.
    static std::map<std::tuple<int, int, bool>, QString> files;
    auto it = files.find({entries, books, save});
    if (it == files.end()) {
        YearShape shape;
        shape.entries = entries;
        // An odd count gives the extra book to the banks: 5 becomes 2 and 3. The main book comes
        // on top.
        shape.pettyBooks = books / 2;
        shape.bankBooks = books - books / 2;
        const QString path = benchFolder().filePath(
            QStringLiteral("year%1x%2%3.exv").arg(entries).arg(books).arg(save ? QLatin1String() : QLatin1String("-unsaved")));
        GenerateYearLines(shape).SaveToFile(path);
        if (save) {
            LedgerData ld;
            LoadYearFile(ld, path);
            WriteYearFile(ld, path);
        }
        it = files.emplace(std::tuple(entries, books, save), path).first;
    }
    return it->second;
}

} // namespace

const QString& BenchYearFile(int entries, int books)
{
    return generatedYear(entries, books, true);
}

const QString& BenchYearFileWithoutBalances(int entries, int books)
{
    return generatedYear(entries, books, false);
}

LedgerData LoadBenchYear(int entries, int books)
{
    LedgerData ld;
    LoadYearFile(ld, BenchYearFile(entries, books));
    return ld;
}

EntryInput OctoberExpense(const LedgerData& ld)
{
    EntryInput in;
    // The generated years start in April, so October lies in the calendar year fiscalYear itself.
    in.date = QDate(ld.fiscalYear, 10, 15);
    in.ownKind = BookKind::Main;
    in.ownName = ld.bookTitle;
    in.item = QStringLiteral("雑費");
    in.description = QStringLiteral("茶菓子");
    in.expense = Currency::fromYen(500);
    return in;
}
