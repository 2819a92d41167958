/*
 * Reads the installed desktop entry once into a map and compares that map with a fixed table in
 * both directions: each row of the table must be in the file with exactly its value, and the file
 * may hold no key beyond the table. The reading happens in initTestCase, which Qt Test runs before
 * the other slots, so they share the filled map and only read it. The last test compares the
 * file's name with the one the running application reports.
 */
#include "test_support.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMap>
#include <QtTest>

// The desktop entry as the package installs it: every key a menu, a dock or
// a search reads, untranslated in English and [cs] in Czech, and the
// program's own idea of which entry is its.
class TestDesktopEntry : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void keys_data();
    void keys();
    void noOtherKeys();
    void programNamesItsEntry();

private:
    QMap<QString, QString> entry;
};

void TestDesktopEntry::initTestCase()
{
    PrepareTestApplication();
    QFile file(QStringLiteral(KALKO_DESKTOP_ENTRY));
    QVERIFY2(file.open(QIODevice::ReadOnly | QIODevice::Text), KALKO_DESKTOP_ENTRY);
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    QCOMPARE(lines.first(), QStringLiteral("[Desktop Entry]"));
    for (const QString &line : lines.mid(1)) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // All keys go into one map without their group, so a key from a second group could
        // otherwise pass for one of the main group.
        QVERIFY2(!line.startsWith(QLatin1Char('[')), qPrintable("a second group: " + line));
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // This refuses both a line without "=" (-1) and one with an empty key name (0).
        QVERIFY2(equals > 0, qPrintable("not a key: " + line));
        // QMap::insert replaces an existing value, so a repeated key has to be caught before it
        // hides the first one.
        QVERIFY2(!entry.contains(line.left(equals)), qPrintable("twice: " + line));
        // The split is at the first "=", and nothing is trimmed: "Exec=kalko" has it at 4 and
        // gives "Exec" and "kalko".
        entry.insert(line.left(equals), line.mid(equals + 1));
    }
}

namespace {

struct Key {
    const char *name;
    const char *value;
};

const Key expected[] = {
    {"Type", "Application"},
    {"Name", "Kalko"},
    {"GenericName", "Arithmetic Examination"},
    {"GenericName[cs]", "Zkoušení z počítání"},
    {"Comment", "Examines pupils in addition, subtraction, multiplication, division, "
                "Roman numerals and numbers written in words"},
    {"Comment[cs]", "Zkouší žáky z příkladů na sčítání, odčítání, násobení, dělení, "
                    "římská čísla a čísla zapsaná slovy"},
    {"Exec", "kalko"},
    {"Icon", "example.korvel.Kalko"},
    {"Terminal", "false"},
    {"Categories", "Education;Math;"},
    {"Keywords", "arithmetic;mathematics;school;examination;"},
    {"Keywords[cs]", "matematika;počítání;aritmetika;škola;zkoušení;příklady;sčítání;odčítání;"
                     "násobení;dělení;římská čísla;"},
    // Qt names the X window's class after the application, "Kalko".
    {"StartupWMClass", "Kalko"},
};

} // namespace

void TestDesktopEntry::keys_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    for (const Key &key : expected)
        QTest::newRow(key.name) << QString::fromUtf8(key.name) << QString::fromUtf8(key.value);
}

void TestDesktopEntry::keys()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QVERIFY2(entry.contains(key), qPrintable("the entry has no " + key));
    QCOMPARE(entry.value(key), value);
}

void TestDesktopEntry::noOtherKeys()
{
    // Works on a copy of the key list, and what remains after the removals is named in the failure
    // message.
    QStringList unexpected = entry.keys();
    for (const Key &key : expected)
        unexpected.removeAll(QString::fromUtf8(key.name));
    QVERIFY2(unexpected.isEmpty(), qPrintable("keys not checked here: " + unexpected.join(", ")));
}

void TestDesktopEntry::programNamesItsEntry()
{
    // Wayland compositors and docks match the window to the entry by this.
    QCOMPARE(QGuiApplication::desktopFileName() + QStringLiteral(".desktop"),
             QFileInfo(QStringLiteral(KALKO_DESKTOP_ENTRY)).fileName());
}

QTEST_MAIN(TestDesktopEntry)
#include "test_desktop_entry.moc"
