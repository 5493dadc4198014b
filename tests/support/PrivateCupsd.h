// A CUPS scheduler of the test's own, in a folder of the test: its configuration, spool and socket
// there, a raw queue "plain" (the default queue) and a queue "margins" whose driver declares 28 pt
// margins on A4 and none on JIS B5 and B4. Every document a job submitted is kept in the spool.
// While it runs, CUPS_SERVER points this process and the programs it starts at it.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <algorithm>
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <vector>

// Build it, check running(), and read problem() if that is false. The server setting is
// process-wide, so keep one instance at a time.
class PrivateCupsd {
public:
    // The id is the scheduler's own job number and is what documentOf expects. The queue is the
    // destination's name, such as "plain".
    struct Job {
        int id = 0;
        QString queue, title;
    };

    // The order matters: folders and configuration files must exist before the daemon starts, and
    // its socket before lpadmin can add queues. A failed start or queue command returns early with
    // running() still false and the reason in problem().
    explicit PrivateCupsd(const QString& folder)
        : m_root(folder)
    {
        for (const char* sub : {"spool/tmp", "cache", "state", "log", "ppd"})
            QDir().mkpath(m_root + u'/' + QLatin1String(sub));
        // The scheduler hands documents to its helpers as the user "lp": they must reach the spool.
        QFile::setPermissions(m_root, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                          | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                          | QFileDevice::ExeOther);
        // PreserveJobFiles keeps the documents that documentOf points to, and PreserveJobHistory
        // keeps finished jobs in the list jobs() reads. MaxJobs 0 sets no limit, so old jobs are
        // not dropped. The open policy lets lpadmin work without a password prompt.
        write("cupsd.conf", "Listen " + socket().toUtf8() + "\n"
                            "LogLevel warn\nPreserveJobFiles Yes\nPreserveJobHistory Yes\nMaxJobs 0\n"
                            "Browsing No\nWebInterface No\nDefaultAuthType None\n"
                            "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                            "<Policy default>\n  <Limit All>\n    Order allow,deny\n    Allow all\n  </Limit>\n</Policy>\n");
        const QByteArray root = m_root.toUtf8();
        // Everything the scheduler writes goes below the test's folder, and RequestRoot must stay
        // in step with the path in documentOf. Only the helper programs and data files come from
        // the installed CUPS.
        write("cups-files.conf", "ServerRoot " + root + "\nRequestRoot " + root + "/spool\nTempDir " + root
                                     + "/spool/tmp\nCacheDir " + root + "/cache\nStateDir " + root + "/state\nErrorLog "
                                     + root + "/log/error_log\nAccessLog " + root + "/log/access_log\nPageLog " + root
                                     + "/log/page_log\nFileDevice Yes\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n");
        write("margins.ppd", MarginsPpd());
        m_daemon.setProgram(QStringLiteral("/usr/sbin/cupsd"));
        // With -f the scheduler stays in the foreground and remains the child of m_daemon, so the
        // destructor can stop it.
        m_daemon.setArguments({"-f", "-c", m_root + "/cupsd.conf", "-s", m_root + "/cups-files.conf"});
        m_daemon.setProcessChannelMode(QProcess::MergedChannels);
        m_daemon.start();
        if (!m_daemon.waitForStarted(10000)) {
            m_problem = QStringLiteral("cupsd did not start: ") + m_daemon.errorString();
            return;
        }
        // The variable reaches programs started from here, lpadmin included, and cupsSetServer
        // directs this process's own CUPS calls. Both must be set before the first admin call, or
        // the queues would go to the system's scheduler.
        qputenv("CUPS_SERVER", socket().toUtf8());
        cupsSetServer(socket().toUtf8().constData());
        // Waits up to 200 x 50 ms = 10 seconds for the socket. A timeout is not reported here but
        // left to the lpadmin call that follows.
        for (int tries = 0; tries < 200 && !QFileInfo::exists(socket()); ++tries)
            QThread::msleep(50);
        // After -p, -E enables the queue and lets it accept jobs. Output goes to /dev/null, so
        // tests look at the spooled document instead. The chain stops at the first failure, so
        // problem() describes that one.
        if (!admin("lpadmin", {"-p", "plain", "-E", "-v", "file:///dev/null", "-m", "raw"})
            || !admin("lpadmin", {"-p", "margins", "-E", "-v", "file:///dev/null", "-P", m_root + "/margins.ppd"})
            || !admin("lpadmin", {"-d", "plain"}))
            return;
        m_running = true;
    }

    // Asks the scheduler to end, kills it after 10 seconds, and then waits so that the process is
    // reaped. The last wait returns at once if it has already ended.
    ~PrivateCupsd()
    {
        cupsSetServer(nullptr);
        qunsetenv("CUPS_SERVER");
        if (m_daemon.state() != QProcess::NotRunning) {
            m_daemon.terminate();
            if (!m_daemon.waitForFinished(10000))
                m_daemon.kill();
            m_daemon.waitForFinished(5000);
        }
    }

    bool running() const { return m_running; }
    // Holds the latest failure, including one from a later admin call. A success does not clear
    // it, so go by admin's return value.
    const QString& problem() const { return m_problem; }
    QString socket() const { return m_root + QStringLiteral("/cups.sock"); }

    // An administration command (lpadmin, cupsreject, cupsdisable…) against this scheduler.
    bool admin(const char* command, const QStringList& args)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("/usr/sbin/") + QLatin1String(command), args);
        // The exit code means something only after a normal exit, so a crash or a 30-second
        // timeout is ruled out first.
        const bool ok = p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        if (!ok)
            m_problem = QLatin1String(command) + u' ' + args.join(u' ') + QStringLiteral(": ") + QString::fromUtf8(p.readAll());
        return ok;
    }

    // Every job the scheduler has seen, oldest first.
    std::vector<Job> jobs() const
    {
        cups_job_t* list = nullptr;
        // A null name and 0 ask for the jobs of all queues and all users. On an error the count is
        // -1, the loop does not run and the result is empty.
        const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &list, nullptr, 0, CUPS_WHICHJOBS_ALL);
        std::vector<Job> out;
        for (int k = 0; k < count; ++k)
            out.push_back({list[k].id, QString::fromUtf8(list[k].dest), QString::fromUtf8(list[k].title)});
        // CUPS allocated the list. The strings were copied into QString above, so nothing returned
        // points into it.
        cupsFreeJobs(count, list);
        std::sort(out.begin(), out.end(), [](const Job& a, const Job& b) { return a.id < b.id; });
        return out;
    }

    // The document job `id` submitted, as the scheduler keeps it.
    QString documentOf(int id) const
    {
        // The number is padded to five digits and 001 is the job's first document, so job 7 gives
        // d00007-001. The path is returned without checking that the file exists.
        return m_root + QStringLiteral("/spool/d%1-001").arg(id, 5, 10, QLatin1Char('0'));
    }

private:
    // The name is relative to the test's folder, and an existing file is replaced.
    void write(const char* name, const QByteArray& bytes) const
    {
        QFile f(m_root + u'/' + QLatin1String(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // A PostScript driver that takes PDF as it is, with 28 pt margins on A4 only.
    static QByteArray MarginsPpd()
    {
        // ImageableArea gives the left, bottom, right and top edges in points. For A4, 595 - 567 =
        // 28 and 842 - 814 = 28, so all four margins are 28. For B5 and B4 the area equals the
        // sheet. The cupsFilter line with "-" passes PDF on without a filter program.
        return "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n*LanguageVersion: English\n"
               "*LanguageEncoding: ISOLatin1\n*PCFileName: \"MARGINS.PPD\"\n*Manufacturer: \"Test\"\n"
               "*Product: \"(Margins)\"\n*ModelName: \"Test Margins Printer\"\n*ShortNickName: \"Test Margins Printer\"\n"
               "*NickName: \"Test Margins Printer\"\n*PSVersion: \"(3010.000) 0\"\n*LanguageLevel: \"3\"\n"
               "*ColorDevice: False\n*DefaultColorSpace: Gray\n*FileSystem: False\n*Throughput: \"1\"\n"
               "*TTRasterizer: Type42\n*cupsFilter: \"application/pdf 0 -\"\n"
               "*OpenUI *PageSize/Media Size: PickOne\n*OrderDependency: 10 AnySetup *PageSize\n*DefaultPageSize: A4\n"
               "*PageSize A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n"
               "*PageSize B5/JIS B5: \"<</PageSize[516 729]>>setpagedevice\"\n"
               "*PageSize B4/JIS B4: \"<</PageSize[729 1032]>>setpagedevice\"\n*CloseUI: *PageSize\n"
               "*OpenUI *PageRegion: PickOne\n*OrderDependency: 10 AnySetup *PageRegion\n*DefaultPageRegion: A4\n"
               "*PageRegion A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n"
               "*PageRegion B5/JIS B5: \"<</PageSize[516 729]>>setpagedevice\"\n"
               "*PageRegion B4/JIS B4: \"<</PageSize[729 1032]>>setpagedevice\"\n*CloseUI: *PageRegion\n"
               "*DefaultImageableArea: A4\n*ImageableArea A4/A4: \"28 28 567 814\"\n"
               "*ImageableArea B5/JIS B5: \"0 0 516 729\"\n*ImageableArea B4/JIS B4: \"0 0 729 1032\"\n"
               "*DefaultPaperDimension: A4\n*PaperDimension A4/A4: \"595 842\"\n*PaperDimension B5/JIS B5: \"516 729\"\n"
               "*PaperDimension B4/JIS B4: \"729 1032\"\n*DefaultResolution: 600dpi\n*DefaultFont: Courier\n"
               "*Font Courier: Standard \"(002.004S)\" Standard ROM\n";
    }

    QString m_root;
    QProcess m_daemon;
    QString m_problem;
    // Set last in the constructor, once the scheduler runs and both queues exist.
    bool m_running = false;
};
