#include <QFile>
#include <QRegularExpression>
#include <QtTest>

// The version is written in project() alone; the build hands it to the
// program, its man pages and the tests. The release notes are written by
// hand, so they are checked here: each names the project's version as its
// newest release.
class TestVersion : public QObject {
    Q_OBJECT
private slots:
    void releaseNotesNameTheVersion_data();
    void releaseNotesNameTheVersion();
};

void TestVersion::releaseNotesNameTheVersion_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("newest");
    // The first entry is the newest in both. A Debian version may carry an
    // epoch before the project's version and a revision after it.
    QTest::newRow("AppStream releases") << "dist/example.korvel.Kalko.metainfo.xml"
                                        << R"re(<release\s+version="([^"]+)")re";
    QTest::newRow("Debian changelog") << "debian/changelog"
                                      << R"re(^kalko \((?:[0-9]+:)?([^)\s]+?)(?:-[^-)\s]+)?\))re";
}

void TestVersion::releaseNotesNameTheVersion()
{
    QFETCH(QString, file);
    QFETCH(QString, newest);
    QFile notes(QStringLiteral(KALKO_SOURCE_DIR "/") + file);
    QVERIFY2(notes.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(notes.fileName()));
    const QRegularExpression entry(newest, QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = entry.match(QString::fromUtf8(notes.readAll()));
    QVERIFY2(match.hasMatch(), qPrintable(file + ": no release entry"));
    QCOMPARE(match.captured(1), QStringLiteral(KALKO_VERSION));
}

QTEST_GUILESS_MAIN(TestVersion)
#include "test_version.moc"
