#include "CliCommands.h"

#include "BookBalances.h"
#include "Dates.h"
#include "Errors.h"
#include "NewYear.h"
#include "YearFile.h"

#include <QCoreApplication>
#include <QDir>

namespace {

const char* const Usage =
    "使い方: zenicho5-cli [--today yyyy/mm/dd] コマンド ...\n"
    "  zenicho5-cli resave IN OUT              IN を開いて再計算し、保存と同じ内容で OUT に書きます\n"
    "  zenicho5-cli balances IN --month M      IN を開き、M 月 (1～12) の帳簿別残高を表示します\n"
    "  zenicho5-cli next-year IN OUT           IN から残高を引き継いだ次年度分を OUT に書きます\n"
    "  zenicho5-cli new --mode 1|2 OUT         新規の年度 (1 現金出納帳, 2 おこづかい帳) を OUT に書きます\n"
    "  --today は今日の日付の代わりに使う日付です（年の省略された見出しや新規の年度に効きます）\n";

// Messages carry CR LF line breaks for the dialogs; a terminal wants plain LF.
QString forTerminal(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

int usage(CliStreams io, const QString& problem = {})
{
    if (!problem.isEmpty())
        io.err << problem << '\n';
    io.err << Usage;
    return 2;
}

// Loads as the program does when it opens a file; notices go to standard error.
bool load(LedgerData& ld, const QString& path, const QDate& today, CliStreams io)
{
    LoadContext ctx;
    ctx.today = today;
    ctx.programFolder = QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
    if (!QFileInfo(path).isFile()) {
        io.err << QStringLiteral("ファイルが見つかりません: ") << path << '\n';
        return false;
    }
    const LoadResult r = LoadYearFile(ld, path, ctx);
    for (const auto& notice : r.notices)
        io.err << notice.heading << ": " << forTerminal(notice.text) << '\n';
    return r.loaded;
}

int monthArgument(const QString& text)
{
    bool ok = false;
    const int m = text.toInt(&ok);
    return ok && m >= 1 && m <= 12 ? m : 0;
}

} // namespace

int RunCli(QStringList args, CliStreams io)
{
    QDate today = QDate::currentDate();
    if (args.size() >= 2 && args[0] == u"--today") {
        if (!TryParseShortDate(args[1], today))
            return usage(io, QStringLiteral("日付は yyyy/mm/dd で指定してください: %1").arg(args[1]));
        args.remove(0, 2);
    }
    if (args.isEmpty() || args[0] == u"--help" || args[0] == u"-h" || args[0] == u"help") {
        (args.isEmpty() ? io.err : io.out) << Usage;
        return args.isEmpty() ? 2 : 0;
    }
    const QString& command = args[0];
    try {
        LedgerData ld;
        if (command == u"resave" || command == u"next-year") {
            if (args.size() != 3)
                return usage(io, QStringLiteral("%1 には IN と OUT が要ります。").arg(command));
            if (!load(ld, args[1], today, io))
                return 1;
            if (command == u"next-year")
                makeNextData(ld);
            WriteYearFile(ld, args[2]);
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
            ld.currentMonth = month;
            for (const BookBalanceRow& row : noteListup(ld))
                io.out << row.cell() << '\n';
            return 0;
        }
        if (command == u"new") {
            if (args.size() != 4 || args[1] != u"--mode" || (args[2] != u"1" && args[2] != u"2"))
                return usage(io, QStringLiteral("new には --mode 1|2 と OUT が要ります。"));
            NewYear(ld, args[2].toInt(), today);
            WriteYearFile(ld, args[3]);
            return 0;
        }
        return usage(io, QStringLiteral("不明なコマンドです: %1").arg(command));
    } catch (const AppError& e) {
        io.err << forTerminal(e.message()) << '\n';
        return 1;
    }
}
