#include <QProcess>
#include <QtTest>

// The real program: what it prints and how it ends. Without any display, had
// it tried to open a window, Qt would abort for want of one.
class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void answersWithoutAWindow_data();
    void answersWithoutAWindow();
    void leavesQtItsOptions_data();
    void leavesQtItsOptions();

private:
    // Beside the program's own codes, exitCode can be -1, when the wait for its end failed as at
    // the time limit, or -2, when it crashed.
    struct Result {
        int exitCode = 0;
        QString out, err;
    };
    Result run(const QStringList &arguments, const QString &locale, bool display);
    static void check(const Result &got, int exitCode, const QString &out, const QString &err);
    QTemporaryDir home;
};

void TestCommandLine::answersWithoutAWindow_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");

    const QString help = QStringLiteral("Použití: kalko [volby]\n");
    const QString hint = QStringLiteral("\nPřehled voleb vypíše „kalko --help“.\n");
    const QString version = QStringLiteral("Kalko " KALKO_VERSION "\n");
    // The help is checked by its first line and the options it lists; every
    // other output is compared whole.
    QTest::newRow("--help") << QStringList{"--help"} << "cs_CZ.UTF-8" << 0 << help << "";
    QTest::newRow("-h, C locale") << QStringList{"-h"} << "C" << 0 << help << "";
    QTest::newRow("--version") << QStringList{"--version"} << "C.UTF-8" << 0 << version << "";
    QTest::newRow("-v") << QStringList{"-v"} << "C" << 0 << version << "";
    QTest::newRow("Qt's own option passes")
        << QStringList{"-style", "Fusion", "--version"} << "C" << 0 << version << "";
    QTest::newRow("help over an unknown option")
        << QStringList{"--size=3", "--help"} << "C" << 0 << help << "";
    QTest::newRow("a value for --version") << QStringList{"--version=3"} << "C" << 2 << ""
                                           << "kalko: volba „--version“ nepřijímá hodnotu" + hint;
    QTest::newRow("a value for --help") << QStringList{"--help=x"} << "cs_CZ.UTF-8" << 2 << ""
                                        << "kalko: volba „--help“ nepřijímá hodnotu" + hint;
    QTest::newRow("a value for -v") << QStringList{"-v=1"} << "C" << 2 << ""
                                    << "kalko: volba „-v“ nepřijímá hodnotu" + hint;
    // With no display, Qt's options are still taken and anything else refused.
    QTest::newRow("unknown option") << QStringList{"--foo"} << "C.UTF-8" << 2 << ""
                                    << "kalko: neznámá volba „--foo“" + hint;
    QTest::newRow("Qt's options, then an unknown one")
        << QStringList{"-style", "Fusion", "-reverse", "-x"} << "C" << 2 << ""
        << "kalko: neznámá volba „-x“" + hint;
    QTest::newRow("a stray argument") << QStringList{"soubor.txt"} << "cs_CZ.UTF-8" << 2 << ""
                                      << "kalko: nadbytečný argument „soubor.txt“" + hint;
}

void TestCommandLine::answersWithoutAWindow()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, locale);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    check(run(arguments, locale, false), exitCode, out, err);
}

// What Qt takes, it keeps, whichever Qt it is; what is left is refused once
// QApplication has read its own options. A program that runs is still running
// after a few seconds, and is then stopped (exit code -1 in the table).
void TestCommandLine::leavesQtItsOptions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("err");

    const QString hint = QStringLiteral("\nPřehled voleb vypíše „kalko --help“.\n");
    // For a row with -1 the err column is not compared, since check() returns before it.
    QTest::newRow("-testability") << QStringList{"-testability"} << -1 << "";
    QTest::newRow("-style, -reverse, --stylesheet=")
        << QStringList{"-style", "Fusion", "-reverse", "--stylesheet="} << -1 << "";
    QTest::newRow("unknown long option") << QStringList{"-style", "Fusion", "--bogus"} << 2
                                         << "kalko: neznámá volba „--bogus“" + hint;
    QTest::newRow("unknown option with a value")
        << QStringList{"--size=3"} << 2 << "kalko: neznámá volba „--size“" + hint;
    QTest::newRow("unknown short option")
        << QStringList{"-x"} << 2 << "kalko: neznámá volba „-x“" + hint;
    QTest::newRow("a stray argument") << QStringList{"-reverse", "soubor.txt"} << 2
                                      << "kalko: nadbytečný argument „soubor.txt“" + hint;
    // After -- the same -x that was an unknown option above counts as a plain argument.
    QTest::newRow("an option after --")
        << QStringList{"--", "-x"} << 2 << "kalko: nadbytečný argument „-x“" + hint;
}

void TestCommandLine::leavesQtItsOptions()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, err);
    check(run(arguments, QStringLiteral("C.UTF-8"), true), exitCode, QString(), err);
}

TestCommandLine::Result TestCommandLine::run(const QStringList &arguments, const QString &locale,
                                             bool display)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Nothing of a session either: Qt warns about a missing runtime folder.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR"})
        env.remove(QLatin1String(name));
    if (display) {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // A window that starts reads the settings: none of this machine's.
        for (const char *name :
             {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_STATE_HOME", "XDG_RUNTIME_DIR"})
            env.insert(QLatin1String(name), home.path());
    }
    env.insert(QStringLiteral("LC_ALL"), locale);
    QProcess kalko;
    kalko.setProcessEnvironment(env);
    kalko.start(qEnvironmentVariable("KALKO_PROGRAM"), arguments);
    Result result;
    if (!kalko.waitForFinished(display ? 4000 : 20000)) {
        kalko.kill();
        kalko.waitForFinished();
        result.exitCode = -1;
    } else {
        result.exitCode = kalko.exitStatus() == QProcess::NormalExit ? kalko.exitCode() : -2;
    }
    result.out = QString::fromUtf8(kalko.readAllStandardOutput());
    result.err = QString::fromUtf8(kalko.readAllStandardError());
    return result;
}

void TestCommandLine::check(const Result &got, int exitCode, const QString &out, const QString &err)
{
    QCOMPARE(got.exitCode, exitCode);
    if (exitCode == -1)
        return; // it ran; what Qt printed meanwhile is its own
    QCOMPARE(got.err, err);
    const QString help = QStringLiteral("Použití: kalko [volby]\n");
    // The bare first line selects the looser comparison, so it must stay identical to the help
    // text in the table; otherwise the help rows would be compared whole.
    if (out == help) {
        QVERIFY2(got.out.startsWith(help), qPrintable(got.out));
        // The leading line break makes sure that the option begins a line of the list.
        for (const char *option : {"\n  -h, --help ", "\n  -v, --version "})
            QVERIFY2(got.out.contains(QLatin1String(option)), option);
    } else {
        QCOMPARE(got.out, out);
    }
}

// The test itself needs no display, as windows belong to the child process alone.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_command_line.moc"
