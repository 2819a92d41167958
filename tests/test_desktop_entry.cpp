/*
 * Parses the desktop entry into a map once, before the other tests, and compares that map with a
 * table in both directions, so a missing, changed or extra key fails. The remaining tests read the
 * man pages, the AppStream metainfo and the help page from the source tree, along with the
 * program's own help output. Markup and line breaks are flattened to plain words first, so that
 * one phrase can be looked for in every text. The _data functions supply the rows and the function
 * of the same name checks one row at a time.
 */
#include "app/command_line.h"
#include "test_support.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMap>
#include <QRegularExpression>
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
    void oneNameForWhatItExamines_data();
    void oneNameForWhatItExamines();
    void manPagesListEveryExitStatus_data();
    void manPagesListEveryExitStatus();
    void czechManPageKeepsNumbersWithTheirUnits();

private:
    // Key, with any locale suffix, to value. Filled by initTestCase, which Qt Test runs before the
    // _data functions, so those may read it too.
    QMap<QString, QString> entry;
};

// A failed check here makes Qt Test skip the remaining tests, so none of them runs on a
// half-filled map.
void TestDesktopEntry::initTestCase()
{
    PrepareTestApplication();
    QFile file(QStringLiteral(KALKO_DESKTOP_ENTRY));
    QVERIFY2(file.open(QIODevice::ReadOnly | QIODevice::Text), KALKO_DESKTOP_ENTRY);
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    QCOMPARE(lines.first(), QStringLiteral("[Desktop Entry]"));
    for (const QString &line : lines.mid(1)) {
        // A newline at the end of the file leaves an empty last element after the split, skipped
        // here like a comment.
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        QVERIFY2(!line.startsWith(QLatin1Char('[')), qPrintable("a second group: " + line));
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Refuses a line without an equals sign (-1) and one with an empty key (0).
        QVERIFY2(equals > 0, qPrintable("not a key: " + line));
        QVERIFY2(!entry.contains(line.left(equals)), qPrintable("twice: " + line));
        // Only the first equals sign divides the line, so a value may contain more. Nothing is
        // trimmed: "Name = Kalko" would be stored under "Name " with the space and fail.
        entry.insert(line.left(equals), line.mid(equals + 1));
    }
}

namespace {

struct Key {
    const char *name;
    const char *value;
};

// Shared by keys and noOtherKeys: a key added to the entry needs a row here as well.
const Key expected[] = {
    {"Type", "Application"},
    {"Name", "Kalko"},
    {"GenericName", "Arithmetic Examination"},
    {"GenericName[cs]", "Zkoušení z počítání"},
    {"Comment", "Examines pupils in addition, subtraction, multiplication, division, "
                "Roman numerals and numbers written in words"},
    {"Comment[cs]", "Zkouší žáky z jednoduchých příkladů na sčítání, odčítání, násobení, dělení "
                    "se zbytkem, čtení římských čísel a čtení čísel zapsaných slovy"},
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
    // value() gives an empty string for an absent key, so absence is checked separately to get a
    // clear message.
    QVERIFY2(entry.contains(key), qPrintable("the entry has no " + key));
    QCOMPARE(entry.value(key), value);
}

void TestDesktopEntry::noOtherKeys()
{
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

namespace {

// Takes a path relative to the source tree. QVERIFY needs a function returning void, so an
// unreadable file ends the whole run through qFatal.
QString sourceText(const char *path)
{
    QFile file(QStringLiteral(KALKO_SOURCE_DIR "/") + QLatin1String(path));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", path);
    return QString::fromUtf8(file.readAll());
}

// A man page's words as they read: no-break spaces and line ends are spaces.
QString manWords(const QString &page)
{
    // Works on a copy, since replace() changes its string in place. "132\~bajtů" at a line's end
    // followed by "a" reads "132 bajtů a".
    return QString(page).replace(QLatin1String("\\~"), QStringLiteral(" ")).simplified();
}

} // namespace

// Every place that says what Kalko examines says it as the help does, and
// names the colours and fonts as the settings dialog does.
void TestDesktopEntry::oneNameForWhatItExamines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("namesTheSettings");
    QTest::newRow("desktop entry") << entry.value(QStringLiteral("Comment[cs]")) << false;
    QTest::newRow("--help")
        << ReadOwnOptions({QStringLiteral("kalko"), QStringLiteral("--help")}).output.simplified()
        << false;
    const QString metainfo = sourceText("dist/example.korvel.Kalko.metainfo.xml");
    // Group 2 is the text up to the next tag, so words after a nested element are not captured.
    const QRegularExpression czech(QStringLiteral("<(p|caption) xml:lang=\"cs\">([^<]*)<"));
    QString metainfoCzech;
    // The added space keeps the last word of one element apart from the first of the next.
    for (auto it = czech.globalMatch(metainfo); it.hasNext();)
        metainfoCzech += it.next().captured(2) + QLatin1Char(' ');
    QTest::newRow("metainfo") << metainfoCzech.simplified() << true;
    QTest::newRow("Czech man page") << manWords(sourceText("dist/cs/kalko.1.in")) << true;
    QTest::newRow("help page") << QString(sourceText("about/Help/Darid/Kalko/index.htm"))
                                      .replace(QLatin1String("&nbsp;"), QStringLiteral(" "))
                                      .remove(QRegularExpression(QStringLiteral("<[^>]*>")))
                                      .simplified()
                               << true;
}

void TestDesktopEntry::oneNameForWhatItExamines()
{
    QFETCH(QString, text);
    QFETCH(bool, namesTheSettings);
    // The phrase must appear unbroken, so its order and commas count too.
    QVERIFY2(text.contains(QStringLiteral("na sčítání, odčítání, násobení, "
                                          "dělení se zbytkem, čtení římských čísel a čtení čísel "
                                          "zapsaných slovy")),
             qPrintable(text));
    if (namesTheSettings)
        QVERIFY2(text.contains(QStringLiteral("barvy a fonty")), qPrintable(text));
}

// The statuses the program ends with: a normal end, the display lost, a
// refused command line, SIGHUP and SIGTERM.
void TestDesktopEntry::manPagesListEveryExitStatus_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("section");
    QTest::newRow("English") << sourceText("dist/kalko.1.in") << "EXIT STATUS";
    QTest::newRow("Czech") << sourceText("dist/cs/kalko.1.in") << "NÁVRATOVÝ KÓD";
}

void TestDesktopEntry::manPagesListEveryExitStatus()
{
    QFETCH(QString, page);
    QFETCH(QString, section);
    const qsizetype start = page.indexOf(QStringLiteral(".SH ") + section);
    QVERIFY(start >= 0);
    // The section ends at the next .SH that begins a line; .SS subsections stay part of it.
    const qsizetype end = page.indexOf(QLatin1String("\n.SH "), start + 1);
    const QString text = manWords(page.mid(start, end - start));
    for (const char *word : {"0", "1", "2", "129", "143", "SIGHUP", "SIGTERM"}) {
        // Matches whole words only: "1" is not found in "129", nor in "kalko.1" because of the
        // dot. A number directly after a font escape such as \fB is not found either, as the B
        // counts as a word character.
        const QRegularExpression whole(QStringLiteral("(?<![\\w.])%1(?!\\w)").arg(word));
        QVERIFY2(text.contains(whole), qPrintable(QStringLiteral("no %1 in: %2").arg(word, text)));
    }
}

// "132 bajtů" and "64 KiB" never broken across a line.
void TestDesktopEntry::czechManPageKeepsNumbersWithTheirUnits()
{
    // Read raw: manWords would turn the no-break spaces into plain ones, and the pattern below
    // would then match correct text.
    const QString page = sourceText("dist/cs/kalko.1.in");
    const QRegularExpression broken(QStringLiteral("\\d[ \\n]+(bajt|KiB)"));
    const QRegularExpressionMatch m = broken.match(page);
    QVERIFY2(!m.hasMatch(), qPrintable(m.captured()));
    // Without this, a page that no longer gave the figure at all would pass.
    QVERIFY(page.contains(QStringLiteral("132\\~bajtů")));
}

QTEST_MAIN(TestDesktopEntry)
#include "test_desktop_entry.moc"
