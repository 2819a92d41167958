// The program's pictures: the desktop theme's where a desktop theme has one,
// the program's own otherwise, and sharp at every scale, through whichever
// engine Qt asks.

#include "app/menu_icons.h"
#include "app/own_picture.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QResource>
#include <QTemporaryDir>
#include <QtTest>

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
    }

    // A red picture of that name in a theme.
    void picture(const QString &theme)
    {
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(
            path(theme + QStringLiteral("/16x16/apps/") + Name + QStringLiteral(".png"))));
    }

private:
    QTemporaryDir dir;
};

// How far apart two images of one size are: the mean difference of a colour
// channel, over every pixel and channel.
double meanDifference(const QImage &a, const QImage &b)
{
    const QImage x = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    qint64 sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        for (int column = 0; column < x.width(); ++column) {
            const QRgb p = x.pixel(column, row), q = y.pixel(column, row);
            for (int shift : {0, 8, 16, 24})
                sum += std::abs(int((p >> shift) & 0xff) - int((q >> shift) & 0xff));
        }
    }
    return double(sum) / (4.0 * x.width() * x.height());
}

} // namespace

class TestIconThemes : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void themesPictureOrOwn_data();
    void themesPictureOrOwn();
    void sharpAtEveryScale_data();
    void sharpAtEveryScale();

private:
    QStringList searchPaths;
    QString themeName, fallbackName;
};

void TestIconThemes::initTestCase()
{
    KALKO_SKIP_IF_MISSING(MissingSvgPlugins());
    searchPaths = QIcon::themeSearchPaths();
    themeName = QIcon::themeName();
    fallbackName = QIcon::fallbackThemeName();
}

void TestIconThemes::cleanup()
{
    QIcon::setThemeSearchPaths(searchPaths);
    QIcon::setFallbackThemeName(fallbackName);
    QIcon::setThemeName(themeName);
}

void TestIconThemes::themesPictureOrOwn_data()
{
    // The desktop's theme; `red`: the theme's picture is expected, not the
    // program's own. Where there is a theme, Qt would find a red one in it.
    QTest::addColumn<QString>("theme");
    QTest::addColumn<bool>("red");
    QTest::newRow("a desktop theme with the picture") << "Desk" << true;
    QTest::newRow("a desktop theme that inherits it") << "Child" << true;
    QTest::newRow("hicolor, though it has the picture") << "hicolor" << false;
    QTest::newRow("no desktop theme") << "" << false;
}

void TestIconThemes::themesPictureOrOwn()
{
    QFETCH(QString, theme);
    QFETCH(bool, red);
    Themes themes;
    themes.theme(QStringLiteral("hicolor"));
    themes.picture(QStringLiteral("hicolor"));
    themes.theme(QStringLiteral("Desk"));
    themes.picture(QStringLiteral("Desk"));
    themes.theme(QStringLiteral("Child"), "Desk");
    QIcon::setThemeSearchPaths({themes.path()});
    QIcon::setFallbackThemeName(QStringLiteral("hicolor"));
    QIcon::setThemeName(theme);
    QCOMPARE(QIcon::themeName(), theme);
    if (!theme.isEmpty())
        QVERIFY2(!QIcon::fromTheme(Name).isNull(), "Qt would show a picture from the themes");

    const QImage shown = MenuIcon(Name).pixmap(QSize(16, 16), 1.0).toImage();
    const QImage own = OwnPicture(Name).pixmap(QSize(16, 16), 1.0).toImage();
    QVERIFY(!own.isNull());
    if (red)
        QCOMPARE(shown.pixelColor(8, 8), QColor(Qt::red));
    else
        QCOMPARE(shown, own);
}

void TestIconThemes::sharpAtEveryScale_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("side");
    QTest::addColumn<QIcon::Mode>("mode");
    QTest::addColumn<bool>("menu");     // through the menu's icon, with no desktop theme
    QTest::addColumn<bool>("rendered"); // for scales 1, 1.5 and 2 its pixels were made

    // The window icon at every size X asks for.
    for (int side : {16, 32, 64, 128})
        QTest::addRow("window icon %d", side) << "kalko" << side << QIcon::Normal << false << true;
    QTest::newRow("Nastavení") << Name << 16 << QIcon::Normal << false << true;
    QTest::newRow("Nastavení in the menu") << Name << 16 << QIcon::Normal << true << true;
    QTest::newRow("the evaluation page's printer")
        << "printer" << 16 << QIcon::Normal << false << true;
    // Anything else is drawn.
    QTest::newRow("Nastavení disabled") << Name << 16 << QIcon::Disabled << false << true;
    QTest::newRow("Nastavení selected in the menu")
        << Name << 16 << QIcon::Selected << true << true;
    QTest::newRow("a size not rendered") << Name << 22 << QIcon::Normal << false << false;
    QTest::newRow("a picture not rendered")
        << "help-about" << 16 << QIcon::Normal << false << false;
    QTest::newRow("a picture not rendered, in the menu")
        << "document-new" << 16 << QIcon::Normal << true << false;
}

// Each picture at scale 1, 1.5 and 2 comes in device pixels, with the scale
// as its ratio, and is the drawing at that many pixels: a picture made at
// scale 1 and enlarged differs from it along every edge.
void TestIconThemes::sharpAtEveryScale()
{
    QFETCH(QString, name);
    QFETCH(int, side);
    QFETCH(QIcon::Mode, mode);
    QFETCH(bool, menu);
    QFETCH(bool, rendered);
    QIcon::setThemeName(QString());

    for (const qreal scale : {1.0, 1.5, 2.0}) {
        const int pixels = qRound(side * scale);
        const QResource pixelsMade(
            QStringLiteral(":/kalko/rendered/%1-%2.rgba").arg(name).arg(pixels));
        QCOMPARE(pixelsMade.isValid(), rendered);
        if (rendered) {
            QCOMPARE(pixelsMade.uncompressedSize(), qint64(pixels) * pixels * 4);
            // What a start at scale 1 shows is stored as it is, so that the
            // start copies it and unpacks nothing.
            if (scale == 1.0)
                QCOMPARE(pixelsMade.compressionAlgorithm(), QResource::NoCompression);
        }
        const QIcon icon = menu ? MenuIcon(name) : OwnPicture(name);
        const QPixmap shown = icon.pixmap(QSize(side, side), scale, mode);
        const QImage drawn = QIcon(QStringLiteral(":/kalko/%1.svg").arg(name))
                                 .pixmap(QSize(pixels, pixels), 1.0, mode)
                                 .toImage();
        QCOMPARE(drawn.size(), QSize(pixels, pixels));
        QCOMPARE(shown.size(), QSize(pixels, pixels));
        QCOMPARE(shown.devicePixelRatio(), scale);
        // The renderings were drawn by one Qt; another smooths an edge a shade
        // differently (0.1 on average from Qt 6.4's to Qt 6.8's). The drawing
        // made at scale 1 and enlarged, the blur this rules out, is 0.8 or
        // more away.
        const double limit = 0.25;
        const double difference = meanDifference(shown.toImage(), drawn);
        QVERIFY2(
            difference <= limit,
            qPrintable(
                QStringLiteral("scale %1: %2 apart from the drawing").arg(scale).arg(difference)));
        if (scale > 1) {
            const QImage enlarged = QIcon(QStringLiteral(":/kalko/%1.svg").arg(name))
                                        .pixmap(QSize(side, side), 1.0, mode)
                                        .toImage()
                                        .scaled(pixels, pixels);
            QVERIFY(meanDifference(enlarged, drawn) > 3 * limit);
        }
    }
}

QTEST_MAIN(TestIconThemes)
#include "test_icon_themes.moc"
