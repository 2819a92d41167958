// A printout that does not reach the printer or the disk is reported: a
// CUPS queue that refuses jobs (a real scheduler, started here with its own
// configuration, socket and spool) and a PDF that the disk cannot hold.

#include "results/print_job.h"
#include "results/printout.h"
#include "test_support.h"

#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <cups/cups.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// cupsd in the foreground, everything it keeps in one temporary folder.
class Scheduler {
public:
    // Ends the process while its folder still exists; the members are destroyed only after this
    // body.
    ~Scheduler() { stop(); }

    // Lays out the folders, writes both configuration files, launches cupsd and returns true only
    // once it has answered. The order matters, as cupsd reads its configuration when it starts.
    bool start()
    {
        if (!dir.isValid())
            return false;
        const QString root = dir.path();
        for (const char *sub : {"conf", "spool", "cache", "state", "log", "tmp"})
            QDir().mkpath(root + QLatin1Char('/') + QLatin1String(sub));
        // An absolute path after Listen makes cupsd open a Unix socket instead of a network port.
        // Such paths are limited to about a hundred bytes, so the temporary folder must not lie
        // too deep.
        socket = root + QStringLiteral("/cups.sock");
        // The policy sets no authentication, so lpadmin and cupsreject can change queues without a
        // password prompt that nobody would answer.
        write(QStringLiteral("conf/cupsd.conf"),
              "Listen " + socket.toUtf8() +
                  "\nLogLevel warn\nWebInterface No\nBrowsing No\n"
                  "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
                  "<Policy default>\n<Limit All>\nOrder deny,allow\n</Limit>\n</Policy>\n");
        QByteArray files;
        // Each directory is redirected into the temporary folder, giving lines like "CacheDir
        // <root>/cache", so that this scheduler keeps apart from one installed on the system.
        for (const auto &[key, sub] : {std::pair{"ServerRoot", "conf"},
                                       {"RequestRoot", "spool"},
                                       {"CacheDir", "cache"},
                                       {"StateDir", "state"},
                                       {"TempDir", "tmp"}})
            files += QByteArray(key) + ' ' + root.toUtf8() + '/' + sub + '\n';
        for (const char *log : {"AccessLog", "ErrorLog", "PageLog"})
            files += QByteArray(log) + ' ' + root.toUtf8() + "/log/" + log + '\n';
        // Lets cupsd accept the file: device that addQueue gives its queues.
        files += "FileDevice Yes\n";
        write(QStringLiteral("conf/cups-files.conf"), files);

        daemon.setProgram(QStringLiteral("/usr/sbin/cupsd"));
        // With -f cupsd stays in the foreground and remains the very process QProcess started;
        // otherwise it would detach and stop() could not reach it.
        daemon.setArguments({QStringLiteral("-f"), QStringLiteral("-c"),
                             root + QStringLiteral("/conf/cupsd.conf"), QStringLiteral("-s"),
                             root + QStringLiteral("/conf/cups-files.conf")});
        daemon.setProcessChannelMode(QProcess::ForwardedChannels);
        // A test that dies (a signal, say) takes its scheduler with it.
        daemon.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        daemon.start();
        // This tells only that the program was launched, not that it listens yet, hence the
        // polling below.
        if (!daemon.waitForStarted())
            return false;
        // Ready once it answers on its socket ("lpstat -r" succeeds either way
        // and only says whether the scheduler runs).
        return QTest::qWaitFor(
            [this] { return output("lpstat", {QStringLiteral("-r")}) == "scheduler is running\n"; },
            15000);
    }

    // Does nothing if the process is not running, so cleanupTestCase and the destructor can both
    // call it. A polite request comes first, and a kill only after ten seconds.
    void stop()
    {
        if (daemon.state() != QProcess::NotRunning) {
            daemon.terminate();
            if (!daemon.waitForFinished(10000))
                daemon.kill();
        }
    }

    // Runs one of CUPS's commands against this scheduler.
    bool run(const char *command, QStringList arguments)
    {
        QProcess p;
        // Prepending in reverse order puts "-h <socket>" ahead of the caller's arguments.
        arguments.prepend(socket);
        arguments.prepend(QStringLiteral("-h"));
        p.start(QLatin1String(command), arguments);
        // The exit status counts only once the process has finished; a timeout or a failed launch
        // already gives false.
        return p.waitForFinished(15000) && p.exitStatus() == QProcess::NormalExit &&
               p.exitCode() == 0;
    }

    // What such a command writes to its standard output.
    QByteArray output(const char *command, QStringList arguments)
    {
        QProcess p;
        arguments.prepend(socket);
        arguments.prepend(QStringLiteral("-h"));
        p.start(QLatin1String(command), arguments);
        // A timeout is not reported: the caller gets whatever was written by then. That suits
        // start(), which compares the whole text and asks again.
        p.waitForFinished(15000);
        return p.readAllStandardOutput();
    }

    bool addQueue(const QString &name)
    {
        // What is printed goes to /dev/null, and the raw model passes the data on unfiltered. The
        // place of -E matters: after -p it enables the queue and lets it accept jobs, before it
        // lpadmin takes it as a request for encryption.
        return run("/usr/sbin/lpadmin", {QStringLiteral("-p"), name, QStringLiteral("-v"),
                                         QStringLiteral("file:///dev/null"), QStringLiteral("-E"),
                                         QStringLiteral("-m"), QStringLiteral("raw")});
    }

    // Empty until start() has run; the test passes it on to the CUPS library through CUPS_SERVER.
    QString socket;

private:
    void write(const QString &relative, const QByteArray &content)
    {
        QFile f(dir.path() + QLatin1Char('/') + relative);
        if (f.open(QIODevice::WriteOnly))
            f.write(content);
    }

    // Declared before the process so that it is destroyed after it; the folder is removed last.
    QTemporaryDir dir;
    QProcess daemon;
};

// The jobs CUPS holds for a queue, finished or not.
int jobsOf(const char *queue)
{
    // The library allocates the array, and cupsFreeJobs needs the same count to release it.
    // Finished jobs have to be included, as one sent to /dev/null may be done before it is
    // counted. The 0 asks for the jobs of all users.
    cups_job_t *jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue, 0, CUPS_WHICHJOBS_ALL);
    cupsFreeJobs(count, jobs);
    return count;
}

// Limits the size of any file this process writes, as a full disk would.
// That a write beyond it fails instead of ending the process is the
// program's own start-up (PrepareApplication), not this test's.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // Only the soft limit is lowered. The hard one stays as it was, so the destructor can
        // raise the soft limit again without privileges.
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit limit = saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved); }

private:
    rlimit saved{};
};

// Sixty lines make the whole PDF larger than 3000 bytes, which the "room for a part" row depends
// on. Shortening the list can break that.
const QStringList Lines = [] {
    QStringList lines;
    for (int i = 1; i <= 60; ++i)
        lines << QStringLiteral("Příklad č. %1:   7 + 5 = ?   vaše odpověď byla:   11   ale "
                                "správně to mělo být:   12")
                     .arg(i);
    return lines;
}();

} // namespace

class TestPrintFailures : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { scheduler.stop(); }
    void queueThatRefusesJobs_data();
    void queueThatRefusesJobs();
    void pdfTheDiskCannotHold_data();
    void pdfTheDiskCannotHold();
    void pdfTheDiskCannotHoldAsNobody();

private:
    // One scheduler serves the whole run: initTestCase starts it and cleanupTestCase stops it.
    Scheduler scheduler;
};

void TestPrintFailures::initTestCase()
{
    PrepareTestApplication();
    // The run as nobody only writes PDF files.
    if (qEnvironmentVariableIsSet("KALKO_PDF_ONLY"))
        return;
    // A skip inside initTestCase skips the whole class, the PDF tests included.
    for (const char *program : {"/usr/sbin/cupsd", "/usr/sbin/lpadmin", "/usr/bin/lpstat"})
        if (!QFileInfo(QLatin1String(program)).isExecutable())
            QSKIP(qPrintable(QStringLiteral("needs a CUPS scheduler of its own, and %1 is not "
                                            "installed here (packages cups, cups-client)")
                                 .arg(QLatin1String(program))));
    QVERIFY(scheduler.start());
    // Before anything in the process asks CUPS: it remembers its server.
    qputenv("CUPS_SERVER", scheduler.socket.toUtf8());
    // Both queues are set up alike and differ only in the cupsreject call, so a different outcome
    // can come only from the refusal.
    QVERIFY(scheduler.addQueue(QStringLiteral("kalko-takes")));
    QVERIFY(scheduler.addQueue(QStringLiteral("kalko-refuses")));
    QVERIFY(scheduler.run("/usr/sbin/cupsreject", {QStringLiteral("kalko-refuses")}));
}

void TestPrintFailures::queueThatRefusesJobs_data()
{
    QTest::addColumn<QString>("queue");
    QTest::addColumn<bool>("taken");
    QTest::newRow("accepting queue") << "kalko-takes" << true;
    QTest::newRow("queue rejecting jobs") << "kalko-refuses" << false;
}

void TestPrintFailures::queueThatRefusesJobs()
{
    QFETCH(QString, queue);
    QFETCH(bool, taken);
    FakeSeam seam;
    // Plays the user who picks this queue in the print dialog and confirms. The native format
    // sends the output to CUPS rather than into a file.
    seam.printAnswer = [queue](QPrinter *printer) {
        printer->setOutputFormat(QPrinter::NativeFormat);
        printer->setPrinterName(queue);
        return true;
    };
    // Kept in a variable because the pointer from constData is used twice and must outlive both
    // calls.
    const QByteArray name = queue.toUtf8();
    // Taken right before printing, so that the check compares a difference and does not depend on
    // jobs already held.
    const int before = jobsOf(name.constData());
    PrintWrongAnswers(Lines, nullptr);
    QCOMPARE(seam.printDialogs, 1);
    // What CUPS itself says: a job more, or none.
    QCOMPARE(jobsOf(name.constData()), before + (taken ? 1 : 0));
    if (taken) {
        QCOMPARE(seam.errors, QStringList());
    } else {
        // Exactly one message, and it has to name the queue that refused.
        QCOMPARE(seam.errors.size(), 1);
        QVERIFY2(seam.errors.first().contains(queue), qPrintable(seam.errors.first()));
    }
}

void TestPrintFailures::pdfTheDiskCannotHold_data()
{
    QTest::addColumn<qint64>("limit"); // bytes a file may have; 0: no limit
    // Nothing but the first byte fits in the second row, while in the third the writing fails
    // midway.
    QTest::newRow("room enough") << qint64(0);
    QTest::newRow("full disk") << qint64(1);
    QTest::newRow("room for a part") << qint64(3000);
}

void TestPrintFailures::pdfTheDiskCannotHold()
{
    QFETCH(qint64, limit);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("chyby.pdf"));
    FakeSeam seam;
    seam.printToPdf(file);
    {
        // The limit applies to every regular file the process writes, a redirected test log
        // included, so it is lifted at the end of this block, before the checks can report
        // anything.
        std::optional<FileSizeLimit> full;
        if (limit > 0)
            full.emplace(rlim_t(limit));
        PrintWrongAnswers(Lines, nullptr);
    }
    // A file that does not exist has size 0 here, so the limited rows also accept that no file is
    // left behind.
    const qint64 size = QFileInfo(file).size();
    if (limit == 0) {
        // Shows that 3000 bytes really is only a part of this document.
        QVERIFY(size > 3000);
        QVERIFY(IsWholePdf(file));
        QCOMPARE(seam.errors, QStringList());
    } else {
        QVERIFY2(size <= limit, qPrintable(QString::number(size)));
        QVERIFY(!IsWholePdf(file));
        QCOMPARE(seam.errors, QStringList{QStringLiteral("Disk full.")});
    }
}

void TestPrintFailures::pdfTheDiskCannotHoldAsNobody()
{
    // Switching to another user with runuser takes root, so any other user skips this test.
    if (geteuid() != 0)
        QSKIP("this run is unprivileged already");
    const QString runuser = QStandardPaths::findExecutable(QStringLiteral("runuser"));
    QVERIFY2(!runuser.isEmpty(), "runuser is needed to test as nobody");
    // A copy of this test where nobody may run it, wherever the build lies.
    QTemporaryDir place(QStringLiteral("/tmp/kalko-test-XXXXXX"));
    QVERIFY(place.isValid());
    const QString copy = place.filePath(QStringLiteral("test_print_failures"));
    QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), copy));
    // QTemporaryDir makes its folder accessible to the owner alone. Without the execute bit for
    // others on the folder, nobody could not reach the copy inside it.
    const auto everyone = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                          QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                          QFileDevice::ExeOther;
    QVERIFY(QFile::setPermissions(place.path(), everyone));
    QVERIFY(QFile::setPermissions(copy, everyone));
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    // The last argument makes the copy run only the slot pdfTheDiskCannotHold, with all its rows,
    // and KALKO_PDF_ONLY makes initTestCase return before it starts a scheduler. TMPDIR and HOME
    // are replaced so that the child does not depend on root's folders.
    child.start(runuser,
                {QStringLiteral("-u"), QStringLiteral("nobody"), QStringLiteral("--"),
                 QStringLiteral("env"), QStringLiteral("QT_QPA_PLATFORM=offscreen"),
                 QStringLiteral("TMPDIR=/tmp"), QStringLiteral("HOME=/tmp"),
                 QStringLiteral("XDG_RUNTIME_DIR=") + RuntimeFolder(place.path(), "nobody"),
                 QStringLiteral("KALKO_PDF_ONLY=1"), copy, QStringLiteral("pdfTheDiskCannotHold")});
    QVERIFY(child.waitForFinished(60000));
    const QByteArray output = child.readAll();
    // Qt Test returns the number of failed tests, so 0 means none failed; the child's whole output
    // serves as the message.
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
             output.constData());
    // An exit code of 0 would also come from a run that skipped the row, so its PASS line must be
    // there too.
    QVERIFY2(output.contains("PASS   : TestPrintFailures::pdfTheDiskCannotHold(full disk)"),
             output.constData());
}

// Unlike the guiless variant this creates a GUI application, which QPrinter needs.
QTEST_MAIN(TestPrintFailures)
#include "test_print_failures.moc"
