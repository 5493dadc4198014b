// Random sessions of the window's operations on a random year, each year's invariants checked after
// every operation (Checks.h). The suite runs a fixed set of seeds for a few seconds. The environment:
//   ZENICHO_INVARIANT_SECONDS=N   new seeds for N seconds, each in a child process, every distinct
//                                 finding collected and shortened, instead of the fixed seeds
//   ZENICHO_INVARIANT_SEED=S      only seed S (ZENICHO_INVARIANT_OPS=K: its first K operations;
//                                 ZENICHO_INVARIANT_KEEP=0,1,7: only these of them, as a finding prints)
//   ZENICHO_INVARIANT_AVOID=a,b   leaves families of draws out (Family::All), to see what remains
#include "Checks.h"
#include "Operations.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define ZENICHO_WITH_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZENICHO_WITH_SANITIZER 1
#endif
#endif
#ifdef ZENICHO_WITH_SANITIZER
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

constexpr int SuiteSeeds = 12;
// Counts the two opening operations, and is also the length of a session in the long run unless
// the environment sets another.
constexpr int OpsPerSeed = 40;

// What the session has done so far, written out when a sanitizer or an abort ends the process.
std::string g_progress;

// Writes straight to descriptor 2, without stdio buffers. The leading line break puts the heading
// on a line of its own, which Isolated needs because it looks for that exact line in the child's
// output.
void WriteProgress()
{
    if (g_progress.empty())
        return;
    const std::string text = "\ninvariant test: the process ended during this session:\n" + g_progress;
    [[maybe_unused]] const ssize_t n = write(2, text.data(), text.size());
}

void OnAbort(int)
{
    WriteProgress();
    // With the default action back in place, the second signal ends the process as an abort, and a
    // waiting parent sees that status. Without this the raise would lead back into this handler.
    std::signal(SIGABRT, SIG_DFL);
    std::raise(SIGABRT);
}

void InstallProgressReport()
{
    // The hooks are set once per process. Forked children inherit them, together with g_progress.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
#ifdef ZENICHO_WITH_SANITIZER
    __sanitizer_set_death_callback(WriteProgress);
#endif
    std::signal(SIGABRT, OnAbort);
}

QString Env(const char* name)
{
    // An unset variable reads as an empty string, which the callers take as not given.
    return qEnvironmentVariable(name);
}

DrawOptions OptionsFromEnvironment()
{
    DrawOptions o;
    for (const QString& f : Env("ZENICHO_INVARIANT_AVOID").split(u',', Qt::SkipEmptyParts)) {
        // An unknown name fails the test but does not stop it, and the name still goes into the
        // set.
        if (!Family::All().contains(f.trimmed()))
            ADD_FAILURE() << "ZENICHO_INVARIANT_AVOID: no family " << f.toStdString() << "; the families are "
                          << Family::All().join(u',').toStdString();
        o.avoid.insert(f.trimmed());
    }
    return o;
}

// The outcome of one session. failedAt is the operation's number in the full sequence and stays -1
// without a finding; log gets one item per operation, holding its description and its result.
struct RunResult {
    std::optional<Finding> finding;
    int failedAt = -1;
    QStringList log;
};

// The first operations of every session: a new year, then its start month or closing day.
std::vector<Op> StartOps(Rng& rng, const Session& s, const DrawOptions& o)
{
    Op year;
    year.kind = OpKind::NewYear;
    year.day = rng.below(8);
    year.month = 1 + rng.below(12);
    year.amount = rng.below(2);
    // Draw fills in a whole operation and the fields that matter are then overwritten. Both
    // operations are made before either is applied, so this draw sees the session as it was before
    // the new year. The order of the rng calls is part of what a seed means: changing it changes
    // every later draw.
    Op settings = Session::Draw(rng, s, o);
    settings.kind = OpKind::Settings;
    settings.change = rng.chance(50) ? SettingsChange::StartMonth : SettingsChange::ClosingDay;
    settings.amount = settings.change == SettingsChange::StartMonth ? 0 : 5 + rng.below(24);
    settings.yes = true;
    return {year, settings};
}

// One operation and, unless `check` is off, the invariants after it.
bool Step(Session& s, const Op& op, int index, bool check, RunResult& r)
{
    const QString head = QStringLiteral("#%1 %2").arg(index).arg(Describe(op));
    // Recorded before the operation runs, so that if apply ends the process the report still names
    // the operation that did it.
    g_progress += head.toStdString() + '\n';
    const OpOutcome outcome = s.apply(op);
    const QString line = head + QStringLiteral("\n      → ") + (outcome.refused ? QStringLiteral("refused: ") : QString())
                       + Visible(outcome.note);
    r.log << line;
    g_progress += "      → " + Visible(outcome.note).toStdString() + '\n';
    if (!check)
        return true;
    // CheckYear runs when the outcome itself shows no fault, so a step yields at most one finding.
    // A refused operation is checked like any other.
    std::optional<Finding> f = CheckOutcome(s, outcome);
    if (!f)
        f = CheckYear(s);
    if (f) {
        r.finding = f;
        r.failedAt = index;
        return false;
    }
    return true;
}

// The operations `seed` draws, each drawn for the year the ones before it left.
std::vector<Op> DrawnOps(uint64_t seed, int count, const DrawOptions& o, const QString& folder, RunResult* run)
{
    // The generator and the session both start afresh, so a seed with the same options draws the
    // same operations again, and a smaller count gives the beginning of the same sequence. Without
    // `run` the operations are applied but not checked; the checks are not handed the generator,
    // so leaving them out takes no draws away.
    Rng rng(seed);
    Session s(folder);
    std::vector<Op> ops;
    RunResult quiet;
    RunResult& r = run ? *run : quiet;
    g_progress = "seed " + std::to_string(seed) + '\n';
    for (int i = 0; i < count; ++i) {
        // The first round adds two operations and moves i to 1, so the next round starts at 2 and
        // i again equals the position of the operation about to be added. A count of 1 therefore
        // still gives two operations.
        if (i == 0) {
            for (const Op& op : StartOps(rng, s, o)) {
                ops.push_back(op);
                if (!Step(s, op, static_cast<int>(ops.size()) - 1, run != nullptr, r))
                    return ops;
            }
            i = 1;
            continue;
        }
        // Must come after the previous Step, since the draw looks at the year as it now stands.
        ops.push_back(Session::Draw(rng, s, o));
        if (!Step(s, ops.back(), i, run != nullptr, r))
            return ops;
    }
    return ops;
}

// Given operations in turn, with the invariants after each; the numbers are those of the full sequence.
RunResult RunOps(const std::vector<Op>& ops, const std::vector<int>& numbers, const QString& folder)
{
    // A new session, so nothing is left over from an earlier trial. `numbers` runs beside `ops`
    // and needs at least as many items.
    Session s(folder);
    RunResult r;
    g_progress = "a shortened sequence\n";
    for (size_t i = 0; i < ops.size(); ++i)
        if (!Step(s, ops[i], numbers[i], true, r))
            break;
    return r;
}

// Runs `body` in a child process: a sanitizer's end of the child is a finding like any other.
QString Isolated(const std::function<QString()>& body)
{
    QTemporaryDir dir;
    const QString errors = dir.filePath(QStringLiteral("stderr"));
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return QStringLiteral("cannot make a pipe");
    // Empties the stdio buffers before the fork, so the child holds no copy of pending output that
    // could be printed a second time.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeFds[0]);
        // The child's stderr goes to a file in the parent's temporary folder, where the parent can
        // read a sanitizer's report after the child has gone.
        if (FILE* f = std::freopen(errors.toLocal8Bit().constData(), "w", stderr))
            (void)f;
        const QByteArray answer = body().toUtf8();
        // A pipe may take less than it is offered, so the rest is sent in further writes.
        for (qsizetype done = 0; done < answer.size();) {
            const ssize_t n = write(pipeFds[1], answer.constData() + done, static_cast<size_t>(answer.size() - done));
            if (n <= 0)
                break;
            done += n;
        }
        // Leaves without running destructors. A normal return would let the child's copy of `dir`
        // delete the folder the parent still has to read, and would carry on with the test in two
        // processes.
        _exit(0);
    }
    // The parent must give up its own writing end, or the read below would wait for an end of file
    // that never comes.
    close(pipeFds[1]);
    QByteArray answer;
    char buf[4096];
    // Reads to the end before waiting for the child. A child with more to say than the pipe holds
    // blocks in write until someone reads, so waiting first could hang both.
    for (ssize_t n; (n = read(pipeFds[0], buf, sizeof buf)) > 0;)
        answer.append(buf, n);
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // Even a run without a finding sends "ok", so an empty answer counts as an early end whatever
    // the exit status.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && !answer.isEmpty())
        return QString::fromUtf8(answer);
    // The child ended early: the sanitizer's first report line names the fault.
    QFile f(errors);
    // The fallback when no report line is found. The number is the raw wait status, not an exit
    // code.
    QString cause = QStringLiteral("the process ended (status %1)").arg(status);
    if (f.open(QIODevice::ReadOnly)) {
        const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
        for (const QString& l : lines) {
            if (l.contains(QStringLiteral("runtime error")) || l.contains(QStringLiteral("ERROR: AddressSanitizer"))) {
                // Keeps what follows the last slash, so "/src/a/File.cpp:12:3: runtime error: x"
                // becomes "File.cpp:12:3: runtime error: x". The cause becomes part of the check
                // name by which findings are grouped, and should not vary with the source folder.
                cause = l.section(u'/', -1).trimmed();
                break;
            }
        }
        const int progress = static_cast<int>(lines.indexOf(QStringLiteral("invariant test: the process ended during this session:")));
        // The same layout as Encode but without the operation number: the third line is where the
        // progress text begins, such as "seed 5", and Decode tells the two apart by that.
        if (progress >= 0)
            return QStringLiteral("died: %1\n%2\n%3").arg(cause, cause, lines.mid(progress + 1).join(u'\n'));
    }
    return QStringLiteral("died: %1\n%2\n").arg(cause, cause);
}

// "check\ndetail\nfailed-at\nlog..." of a run: what a child sends back.
QString Encode(const RunResult& r)
{
    // The detail passes through Visible because a line break in it would push the number off the
    // third line. The log comes last since it may have any number of lines.
    if (!r.finding)
        return QStringLiteral("ok\n");
    return r.finding->check + u'\n' + Visible(r.finding->detail) + u'\n' + QString::number(r.failedAt) + u'\n'
         + r.log.join(u'\n');
}

struct Trial {
    QString check; // empty: no finding
    QString detail;
    int failedAt = -1;
    QString log;
};

// Reads both layouts, that of Encode and that of a child that died. If the third line is a number
// it is failedAt and the log starts after it; otherwise the log starts at that line and failedAt
// is -1.
Trial Decode(const QString& text)
{
    Trial t;
    const QStringList parts = text.split(u'\n');
    if (parts.value(0) == u"ok")
        return t;
    t.check = parts.value(0);
    t.detail = parts.value(1);
    bool number = false;
    t.failedAt = parts.value(2).toInt(&number);
    t.log = parts.mid(number ? 3 : 2).join(u'\n');
    if (!number)
        t.failedAt = -1;
    return t;
}

Trial RunTrial(const std::vector<Op>& ops, const std::vector<int>& numbers, bool isolated)
{
    // The temporary folder is made inside the body, so every trial gets its own, and an isolated
    // one is made and removed by the child. Both ways pass through the same text, so callers need
    // not know which was used.
    const auto body = [&] {
        QTemporaryDir dir;
        return Encode(RunOps(ops, numbers, dir.path()));
    };
    return Decode(isolated ? Isolated(body) : body());
}

// Leaves out operations one at a time, the new year kept, while the same check still fails.
std::vector<int> Shorten(const std::vector<Op>& all, int failedAt, const QString& check, bool isolated)
{
    // Holds positions in `all`, not operations, so what survives can be printed for a replay.
    // Operations after the failing one are dropped at once: a failure at #7 starts with 0 to 7.
    std::vector<int> keep;
    for (int i = 0; i <= failedAt && i < static_cast<int>(all.size()); ++i)
        keep.push_back(i);
    QElapsedTimer budget;
    budget.start();
    // Compares the check's name and not its detail, since amounts and dates in the detail may
    // change as operations go.
    const auto fails = [&](const std::vector<int>& numbers) {
        std::vector<Op> ops;
        for (int n : numbers)
            ops.push_back(all[static_cast<size_t>(n)]);
        return RunTrial(ops, numbers, isolated).check == check;
    };
    // Passes repeat until one removes nothing, because an operation may become needless once a
    // later one has gone. The time limit is looked at between trials, so a trial already running
    // is finished.
    for (bool shorter = true; shorter && budget.elapsed() < 60'000;) {
        shorter = false;
        // Goes from the end down to 1, so position 0, the new year, stays. A removal does not move
        // the items before it: after {0,1,2,3} loses position 3, position 2 is still the next to
        // try.
        for (size_t i = keep.size() - 1; i >= 1 && budget.elapsed() < 60'000; --i) {
            std::vector<int> fewer = keep;
            fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(i));
            if (fails(fewer)) {
                keep = fewer;
                shorter = true;
            }
        }
    }
    return keep;
}

QString KeepText(const std::vector<int>& keep)
{
    QStringList n;
    for (int i : keep)
        n << QString::number(i);
    return n.join(u',');
}

// With `keep` the line names the operations to keep and `ops` is not used; without it the line
// gives the length. The avoided families are repeated because they change what a seed draws.
QString ReplayLine(uint64_t seed, const std::vector<int>* keep, int ops)
{
    QString line = QStringLiteral("ZENICHO_INVARIANT_SEED=%1 ").arg(seed);
    if (keep)
        line += QStringLiteral("ZENICHO_INVARIANT_KEEP=%1 ").arg(KeepText(*keep));
    else
        line += QStringLiteral("ZENICHO_INVARIANT_OPS=%1 ").arg(ops);
    const QString avoid = Env("ZENICHO_INVARIANT_AVOID");
    if (!avoid.isEmpty())
        line += QStringLiteral("ZENICHO_INVARIANT_AVOID=%1 ").arg(avoid);
    return line + QStringLiteral("tests/invariants/invariant_tests");
}

// A finding of `seed`, shortened, as the report prints it.
QString Report(uint64_t seed, const DrawOptions& o, const Trial& found, bool isolated)
{
    QTemporaryDir dir;
    // Trials carry text, not operations, so the sequence is drawn again from the seed: a failure
    // at #7 needs 8 operations.
    const std::vector<Op> all = DrawnOps(seed, found.failedAt + 1, o, dir.path(), nullptr);
    const std::vector<int> keep = Shorten(all, found.failedAt, found.check, isolated);
    std::vector<Op> ops;
    for (int n : keep)
        ops.push_back(all[static_cast<size_t>(n)]);
    // Runs the shortened sequence once more for its own log and detail. If it does not fail the
    // same check this time, the original finding is shown instead.
    const Trial shortest = RunTrial(ops, keep, isolated);
    const Trial& shown = shortest.check == found.check ? shortest : found;
    return QStringLiteral("FINDING: %1\n  seed %2, after operation #%3: %4\n  replay: %5\n  shortened to %6 operations "
                          "(replay: %7):\n%8\n")
        .arg(found.check)
        .arg(seed)
        .arg(found.failedAt)
        .arg(shown.detail, ReplayLine(seed, nullptr, found.failedAt + 1))
        .arg(keep.size())
        .arg(ReplayLine(seed, &keep, 0), shown.log);
}

Trial RunSeed(uint64_t seed, int count, const DrawOptions& o, bool isolated)
{
    const auto body = [&] {
        QTemporaryDir dir;
        // Passing a result to DrawnOps is what turns the checks on.
        RunResult r;
        DrawnOps(seed, count, o, dir.path(), &r);
        return Encode(r);
    };
    return Decode(isolated ? Isolated(body) : body());
}

// Undoes KeepText. Empty text gives an empty list, which the test takes as no choice of
// operations; a piece that is not a number becomes 0.
std::vector<int> Numbers(const QString& text)
{
    std::vector<int> out;
    for (const QString& n : text.split(u',', Qt::SkipEmptyParts))
        out.push_back(n.toInt());
    return out;
}

} // namespace

TEST(Invariants, RandomSessionsKeepEveryYearWhole)
{
    InstallProgressReport();
    const DrawOptions options = OptionsFromEnvironment();
    const int ops = Env("ZENICHO_INVARIANT_OPS").isEmpty() ? OpsPerSeed : Env("ZENICHO_INVARIANT_OPS").toInt();

    // A single seed runs in this process, so a crash shows directly in the terminal or a debugger.
    // It comes before the other modes, and a list of kept operations overrides the operation
    // count.
    if (!Env("ZENICHO_INVARIANT_SEED").isEmpty()) {
        const uint64_t seed = Env("ZENICHO_INVARIANT_SEED").toULongLong();
        const std::vector<int> keep = Numbers(Env("ZENICHO_INVARIANT_KEEP"));
        Trial t;
        if (keep.empty()) {
            t = RunSeed(seed, ops, options, false);
        } else {
            QTemporaryDir dir;
            // The draws up to the highest kept number must all be made, since each depends on the
            // ones before it: a list of 0,1,7 draws 8 operations and then picks three. Passing the
            // list on as the numbers keeps #7 as #7 in the log.
            const std::vector<Op> all = DrawnOps(seed, *std::max_element(keep.begin(), keep.end()) + 1, options, dir.path(), nullptr);
            std::vector<Op> chosen;
            for (int n : keep)
                chosen.push_back(all[static_cast<size_t>(n)]);
            t = RunTrial(chosen, keep, false);
        }
        std::printf("%s\n", qPrintable(t.log));
        EXPECT_TRUE(t.check.isEmpty()) << t.check.toStdString() << ": " << t.detail.toStdString();
        return;
    }

    const int seconds = Env("ZENICHO_INVARIANT_SECONDS").toInt();
    if (seconds <= 0) {
        // The suite: fixed seeds, each finding shortened once per kind of finding.
        QSet<QString> reported;
        for (uint64_t seed = 1; seed <= SuiteSeeds; ++seed) {
            const Trial t = RunSeed(seed, ops, options, false);
            if (t.check.isEmpty())
                continue;
            // A check already reported gets its replay line without shortening, which could take
            // up to a minute for each seed.
            if (reported.contains(t.check)) {
                ADD_FAILURE() << qPrintable(QStringLiteral("FINDING: %1\n  seed %2, after operation #%3: %4\n  replay: %5")
                                                .arg(t.check).arg(seed).arg(t.failedAt)
                                                .arg(t.detail, ReplayLine(seed, nullptr, t.failedAt + 1)));
                continue;
            }
            reported.insert(t.check);
            ADD_FAILURE() << qPrintable(Report(seed, options, t, false));
        }
        return;
    }

    // The long run: new seeds until the time is up, every distinct finding collected.
    QElapsedTimer timer;
    timer.start();
    // The clock gives each long run other seeds; a first seed from the environment makes the run
    // start where an earlier one did.
    const uint64_t first = Env("ZENICHO_INVARIANT_FIRST_SEED").isEmpty()
                             ? static_cast<uint64_t>(QDateTime::currentMSecsSinceEpoch())
                             : Env("ZENICHO_INVARIANT_FIRST_SEED").toULongLong();
    struct Seen {
        int count = 0;
        uint64_t seed = 0;
        Trial trial;
    };
    QMap<QString, Seen> found;
    uint64_t seed = first;
    int runs = 0;
    while (timer.elapsed() < seconds * 1000LL) {
        // In a child, so a crash costs one session and the loop goes on to the next seed.
        const Trial t = RunSeed(seed, ops, options, true);
        ++runs;
        if (!t.check.isEmpty()) {
            // A check seen for the first time gets a new record with a count of 0, which is what
            // lets its first trial be stored below.
            Seen& s = found[t.check];
            // The earliest failure of a kind is the easiest to read.
            if (s.count == 0 || t.failedAt < s.trial.failedAt) {
                s.seed = seed;
                s.trial = t;
            }
            ++s.count;
        }
        ++seed;
    }
    std::printf("invariant test: %d sessions of %d operations (seeds %llu..%llu) in %d s, %lld kinds of finding\n", runs, ops,
                static_cast<unsigned long long>(first), static_cast<unsigned long long>(seed - 1), seconds,
                static_cast<long long>(found.size()));
    // Shortening starts after the time is up, so the whole run takes longer than the seconds asked
    // for.
    for (auto it = found.cbegin(); it != found.cend(); ++it) {
        std::printf("%d sessions: %s\n", it->count, qPrintable(it->trial.check));
        ADD_FAILURE() << qPrintable(Report(it->seed, options, it->trial, true));
    }
}
