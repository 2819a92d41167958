#include <QProcess>
#include <QtTest>

// The real program, started without any display: what it prints and how it
// ends. Had it tried to open a window, Qt would abort for want of a display.
class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void answersWithoutAWindow_data();
    void answersWithoutAWindow();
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
    // The help is checked by its first line and the options it lists; every
    // other output is compared whole.
    QTest::newRow("--help") << QStringList{"--help"} << "cs_CZ.UTF-8" << 0 << help << "";
    QTest::newRow("-h, C locale") << QStringList{"-h"} << "C" << 0 << help << "";
    QTest::newRow("--version") << QStringList{"--version"} << "C.UTF-8" << 0 << "Kalko 1.0\n" << "";
    QTest::newRow("-v") << QStringList{"-v"} << "C" << 0 << "Kalko 1.0\n" << "";
    QTest::newRow("Qt's own option passes")
        << QStringList{"-style", "Fusion", "--version"} << "C" << 0 << "Kalko 1.0\n" << "";
    QTest::newRow("unknown long option")
        << QStringList{"--bogus"} << "C" << 2 << "" << "kalko: neznámá volba „--bogus“" + hint;
    QTest::newRow("unknown option with a value")
        << QStringList{"--size=3", "--help"} << "C" << 2 << ""
        << "kalko: neznámá volba „--size“" + hint;
    QTest::newRow("unknown short option")
        << QStringList{"-x"} << "cs_CZ.UTF-8" << 2 << "" << "kalko: neznámá volba „-x“" + hint;
    QTest::newRow("a stray argument")
        << QStringList{"soubor.txt"} << "C" << 2 << ""
        << "kalko: nadbytečný argument „soubor.txt“" + hint;
    QTest::newRow("a missing value")
        << QStringList{"-style"} << "C" << 2 << "" << "kalko: volbě „-style“ chybí hodnota" + hint;
    QTest::newRow("a value for --version")
        << QStringList{"--version=3"} << "C" << 2 << ""
        << "kalko: volba „--version“ nepřijímá hodnotu" + hint;
    QTest::newRow("a value for --help")
        << QStringList{"--help=x"} << "cs_CZ.UTF-8" << 2 << ""
        << "kalko: volba „--help“ nepřijímá hodnotu" + hint;
    QTest::newRow("a value for -v")
        << QStringList{"-v=1"} << "C" << 2 << "" << "kalko: volba „-v“ nepřijímá hodnotu" + hint;
    QTest::newRow("a value for Qt's flag, then a missing value")
        << QStringList{"-reverse=1", "-style"} << "C" << 2 << ""
        << "kalko: volba „-reverse“ nepřijímá hodnotu" + hint;
}

void TestCommandLine::answersWithoutAWindow()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, locale);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    const QString help = QStringLiteral("Použití: kalko [volby]\n");

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QLatin1String(name));
    env.insert(QStringLiteral("LC_ALL"), locale);
    QProcess kalko;
    kalko.setProcessEnvironment(env);
    kalko.start(qEnvironmentVariable("KALKO_PROGRAM"), arguments);
    QVERIFY2(kalko.waitForFinished(20000), "the program did not end by itself");
    QCOMPARE(kalko.exitStatus(), QProcess::NormalExit);
    const QString gotOut = QString::fromUtf8(kalko.readAllStandardOutput());
    const QString gotErr = QString::fromUtf8(kalko.readAllStandardError());
    QCOMPARE(kalko.exitCode(), exitCode);
    QCOMPARE(gotErr, err);
    if (out == help) {
        QVERIFY2(gotOut.startsWith(help), qPrintable(gotOut));
        for (const char *option : {"\n  -h, --help ", "\n  -v, --version "})
            QVERIFY2(gotOut.contains(QLatin1String(option)), option);
    } else {
        QCOMPARE(gotOut, out);
    }
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_command_line.moc"
