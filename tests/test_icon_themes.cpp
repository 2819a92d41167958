// The program's pictures: the quick answer from the desktop themes' GTK
// caches must never say "none" where Qt would find a picture, and the
// renderings made at build time must be what the drawings give.

#include "app/menu_icons.h"
#include "app/own_picture.h"
#include "platform/icon_themes.h"

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

namespace {

const QString Name = QStringLiteral("preferences-system");

// A folder of icon themes as a desktop has them.
class Themes {
public:
    QString path(const QString &sub = {}) const { return dir.path() + QLatin1Char('/') + sub; }

    void theme(const QString &name, const QByteArray &inherits = {})
    {
        QVERIFY(QDir().mkpath(path(name + QStringLiteral("/16x16/apps"))));
        QFile index(path(name + QStringLiteral("/index.theme")));
        QVERIFY(index.open(QIODevice::WriteOnly));
        index.write("[Icon Theme]\nName=" + name.toUtf8() + "\n");
        if (!inherits.isEmpty())
            index.write("Inherits=" + inherits + "\n");
        index.write("Directories=16x16/apps\n\n[16x16/apps]\nSize=16\nType=Fixed\n");
        // Other pictures, so that no cache is empty.
        picture(name + QStringLiteral("/16x16/apps/accessories-calculator.png"), Qt::blue);
    }

    void picture(const QString &file, QColor colour = Qt::red)
    {
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(colour);
        QVERIFY(QDir().mkpath(QFileInfo(path(file)).path()));
        QVERIFY(image.save(path(file)));
    }

    void cache(const QString &theme)
    {
        QProcess tool;
        tool.start(QStringLiteral("gtk-update-icon-cache"),
                   {QStringLiteral("--force"), QStringLiteral("--quiet"), path(theme)});
        QVERIFY2(tool.waitForFinished() && tool.exitCode() == 0, tool.readAllStandardError());
        QVERIFY(QFile::exists(path(theme + QStringLiteral("/icon-theme.cache"))));
    }

    void write(const QString &file, const QByteArray &bytes)
    {
        QFile f(path(file));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(bytes), bytes.size());
    }

    void touch(const QString &file)
    {
        QFile f(path(file));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }

    // Makes a folder look changed ten seconds from now, well after its
    // theme's cache was made.
    void later(const QString &folder)
    {
        struct timespec times[2];
        QVERIFY(clock_gettime(CLOCK_REALTIME, &times[0]) == 0);
        times[0].tv_sec += 10;
        times[1] = times[0];
        QVERIFY(utimensat(AT_FDCWD, QFile::encodeName(path(folder)).constData(), times, 0) == 0);
    }

    void patch(const QString &file, qint64 at, const QByteArray &bytes)
    {
        QFile f(path(file));
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.seek(at));
        QCOMPARE(f.write(bytes), bytes.size());
    }

private:
    QTemporaryDir dir;
};

} // namespace

class TestIconThemes : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void cachesAnswerOnlyWhenSure_data();
    void cachesAnswerOnlyWhenSure();
    void renderingsAreTheDrawing_data();
    void renderingsAreTheDrawing();

private:
    QStringList searchPaths, loosePaths;
    QString themeName, fallbackName;
};

void TestIconThemes::initTestCase()
{
    searchPaths = QIcon::themeSearchPaths();
    loosePaths = QIcon::fallbackSearchPaths();
    themeName = QIcon::themeName();
    fallbackName = QIcon::fallbackThemeName();
}

void TestIconThemes::cleanup()
{
    QIcon::setThemeSearchPaths(searchPaths);
    QIcon::setFallbackSearchPaths(loosePaths);
    QIcon::setFallbackThemeName(fallbackName);
    QIcon::setThemeName(themeName);
}

void TestIconThemes::cachesAnswerOnlyWhenSure_data()
{
    // How the themes are laid out; `lack`: the answer expected; `red`: a red
    // picture of that name (or its shorter name) is there for Qt to find.
    QTest::addColumn<std::function<void(Themes &)>>("setUp");
    QTest::addColumn<QString>("theme");
    QTest::addColumn<bool>("lack");
    QTest::addColumn<bool>("red");

    // The desktop's theme "desk" inherits "base", which inherits "desk" (a
    // loop, which must end); every theme falls back on hicolor whatever it
    // inherits. All three are cached unless a row says otherwise.
    auto cached = [](std::function<void(Themes &)> more) {
        return std::function<void(Themes &)>([more](Themes &t) {
            t.theme(QStringLiteral("desk"), "base");
            t.theme(QStringLiteral("base"), "desk");
            t.theme(QStringLiteral("hicolor"));
            if (more)
                more(t);
            for (const char *theme : {"desk", "base", "hicolor"})
                if (!QFile::exists(t.path(QStringLiteral("%1/nocache").arg(QLatin1String(theme)))))
                    t.cache(QLatin1String(theme));
        });
    };
    // The same, then changed once the caches are made.
    auto changed = [cached](std::function<void(Themes &)> after) {
        return std::function<void(Themes &)>([cached, after](Themes &t) {
            cached({})(t);
            after(t);
        });
    };
    auto red = [](const char *file) {
        return [file](Themes &t) { t.picture(QLatin1String(file)); };
    };

    QTest::newRow("no theme has it") << cached({}) << "desk" << true << false;
    QTest::newRow("the desktop's theme has it")
        << cached(red("desk/16x16/apps/preferences-system.png")) << "desk" << false << true;
    QTest::newRow("it has the shorter name")
        << cached(red("desk/16x16/apps/preferences.png")) << "desk" << false << true;
    QTest::newRow("an inherited theme has it")
        << cached(red("base/16x16/apps/preferences-system.png")) << "desk" << false << true;
    QTest::newRow("only hicolor has it")
        << cached(red("hicolor/16x16/apps/preferences-system.png")) << "desk" << false << true;
    QTest::newRow("a loose picture") << cached(red("pixmaps/preferences-system.png")) << "desk"
                                     << false << true;
    QTest::newRow("the desktop's theme is not installed") << cached({}) << "gone" << true << false;
    QTest::newRow("hicolor is the desktop's theme")
        << cached({}) << "hicolor" << true << false;
    QTest::newRow("added after the cache was made")
        << changed([](Themes &t) {
               t.picture(QStringLiteral("base/16x16/apps/preferences-system.png"));
               t.later(QStringLiteral("base/16x16/apps"));
           })
        << "desk" << false << true;
    QTest::newRow("a new folder after the cache was made")
        << changed([](Themes &t) {
               t.picture(QStringLiteral("base/new/preferences-system.png"));
               t.later(QStringLiteral("base"));
           })
        << "desk" << false << false;
    QTest::newRow("a theme without a cache")
        << cached([](Themes &t) { t.touch(QStringLiteral("base/nocache")); })
        << "desk" << false << false;
    QTest::newRow("a cache of another version")
        << changed([](Themes &t) {
               t.patch(QStringLiteral("hicolor/icon-theme.cache"), 0, QByteArray("\x00\x02", 2));
           })
        << "desk" << false << false;
    QTest::newRow("a cut-off cache")
        << changed([](Themes &t) {
               QVERIFY(QFile::resize(t.path(QStringLiteral("base/icon-theme.cache")), 14));
           })
        << "desk" << false << false;
    QTest::newRow("a cache pointing past its end")
        << changed([](Themes &t) {
               t.patch(QStringLiteral("desk/icon-theme.cache"), 4, QByteArray("\x7f\xff\xff\x00", 4));
           })
        << "desk" << false << false;
    // Index files that Qt's INI reader takes in its own way: Qt finds the
    // inherited theme's picture, so the caches must not be trusted to say
    // there is none.
    const std::pair<const char *, QByteArray> oddIndexes[] = {
        {"an index with a byte-order mark", "\xEF\xBB\xBF[Icon Theme]\nInherits=base\n"},
        {"an index with CR line ends", "[Icon Theme]\rName=desk\rInherits=base\r"},
        {"the group given twice", "[Icon Theme]\nName=desk\n\n[x]\nSize=1\n\n[Icon Theme]\nInherits=base\n"},
        {"an encoded group name", "[Icon%20Theme]\nInherits=base\n"},
        {"a comment after the list", "[Icon Theme]\nInherits=base;hicolor;\n"},
        {"the key given twice", "[Icon Theme]\nInherits=nothere\nInherits=base\n"},
    };
    for (const auto &[row, index] : oddIndexes) {
        const QByteArray text = index + "Directories=16x16/apps\n\n[16x16/apps]\nSize=16\nType=Fixed\n";
        QTest::newRow(row) << cached([text](Themes &t) {
            t.write(QStringLiteral("desk/index.theme"), text);
            t.picture(QStringLiteral("base/16x16/apps/preferences-system.png"));
        }) << "desk" << false << true;
    }
    QTest::newRow("a quoted list of inherited themes")
        << changed([](Themes &t) {
               t.write(QStringLiteral("desk/index.theme"),
                       "[Icon Theme]\nName=desk\nInherits=\"base\"\nDirectories=16x16/apps\n\n"
                       "[16x16/apps]\nSize=16\nType=Fixed\n");
           })
        << "desk" << false << false;
}

void TestIconThemes::cachesAnswerOnlyWhenSure()
{
    QFETCH(std::function<void(Themes &)>, setUp);
    QFETCH(QString, theme);
    QFETCH(bool, lack);
    QFETCH(bool, red);

    Themes themes;
    setUp(themes);
    if (QTest::currentTestFailed())
        return;
    const IconThemeSearch where{theme, QStringLiteral("hicolor"), {themes.path()},
                                {themes.path(QStringLiteral("pixmaps"))}};
    QCOMPARE(IconThemesLack(Name, where), lack);

    // Qt, asked the same, agrees: it finds a picture where the row put one,
    // and none where the caches said so.
    QIcon::setThemeSearchPaths(where.themePaths);
    QIcon::setFallbackSearchPaths(where.loosePicturePaths);
    QIcon::setFallbackThemeName(where.fallbackTheme);
    QIcon::setThemeName(theme);
    const QIcon qt = QIcon::fromTheme(Name);
    QCOMPARE(!qt.isNull(), red);
    if (lack)
        QVERIFY(qt.isNull());

    // The menu shows the theme's picture where there is one, its own where
    // there is none.
    const QImage shown = MenuIcon(Name).pixmap(QSize(16, 16), 1.0).toImage();
    const QImage own = QIcon(QStringLiteral(":/kalko/%1.svg").arg(Name)).pixmap(QSize(16, 16), 1.0).toImage();
    QVERIFY(!own.isNull());
    if (red)
        QCOMPARE(shown.pixelColor(8, 8), QColor(Qt::red));
    else
        QCOMPARE(shown, own);
}

void TestIconThemes::renderingsAreTheDrawing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("side");
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<QIcon::Mode>("mode");
    QTest::addColumn<bool>("rendered"); // a rendering of that many device pixels was made

    // The window icon at every size X asks for, at scale 1 and 2.
    for (int side : {16, 32, 64, 128}) {
        QTest::addRow("window icon %d", side) << "kalko" << side << 1.0 << QIcon::Normal << true;
        QTest::addRow("window icon %d at scale 2", side) << "kalko" << side << 2.0 << QIcon::Normal << true;
    }
    QTest::newRow("Nastavení") << "preferences-system" << 16 << 1.0 << QIcon::Normal << true;
    QTest::newRow("Nastavení at scale 2") << "preferences-system" << 16 << 2.0 << QIcon::Normal << true;
    // Anything else is drawn.
    QTest::newRow("Nastavení at scale 1.5") << "preferences-system" << 16 << 1.5 << QIcon::Normal << false;
    QTest::newRow("Nastavení disabled") << "preferences-system" << 16 << 1.0 << QIcon::Disabled << true;
    QTest::newRow("Nastavení selected at scale 2")
        << "preferences-system" << 16 << 2.0 << QIcon::Selected << true;
    QTest::newRow("a size not rendered") << "preferences-system" << 22 << 1.0 << QIcon::Normal << false;
    QTest::newRow("a picture not rendered") << "help-about" << 16 << 1.0 << QIcon::Normal << false;
}

void TestIconThemes::renderingsAreTheDrawing()
{
    QFETCH(QString, name);
    QFETCH(int, side);
    QFETCH(qreal, scale);
    QFETCH(QIcon::Mode, mode);
    QFETCH(bool, rendered);

    const int pixels = qRound(side * scale);
    QCOMPARE(QFile::exists(QStringLiteral(":/kalko/rendered/%1-%2").arg(name).arg(pixels)), rendered);
    const QPixmap shown = OwnPicture(name).pixmap(QSize(side, side), scale, mode);
    const QPixmap drawn = QIcon(QStringLiteral(":/kalko/%1.svg").arg(name)).pixmap(QSize(side, side), scale, mode);
    QVERIFY(!drawn.isNull());
    QCOMPARE(shown.size(), drawn.size());
    QCOMPARE(shown.devicePixelRatio(), drawn.devicePixelRatio());
    QCOMPARE(shown.toImage(), drawn.toImage());
}

QTEST_MAIN(TestIconThemes)
#include "test_icon_themes.moc"
