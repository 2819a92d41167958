/*
 * Checks the settings record, the fonts and colours kept in it, and the faces those fonts lead to.
 * Expected values are written out as raw bytes, so a change of layout, field order or default
 * shows up as a failed comparison. The record tests put junk into the global Setup, call
 * DefaultSetup() or BuildOps() and read the result back; init() gives each test function and data
 * row a fresh record first. The font tests convert between TFont and TSetupFont, or draw a
 * designed font and its shown counterpart and compare the pixels.
 */
#include "core/cp1250.h"
#include "settings/setup.h"
#include "test_support.h"

#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QScopeGuard>
#include <QtTest>
#include <cstring>

namespace {

// Copies the record's memory as it stands, gap bytes included, so an offset into the result is the
// offset of the field itself.
QByteArray bytesOf(const TSetup &s)
{
    return QByteArray(reinterpret_cast<const char *>(&s), sizeof s);
}

TFont timesCE77() { return DesignFont(QStringLiteral("Times New Roman CE"), 77); }

} // namespace

class TestSetup : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        PrepareTestApplication();
        KALKO_SKIP_IF_MISSING(MissingDeclaredFonts());
    }
    void init() { ResetProgramState(); }
    void defaultRecordBytes();
    void buildOps_data();
    void buildOps();
    void fontDescriptionRoundTrip();
    void oversizedFontIsReduced();
    void damagedNameLengthStaysInsideTheField();
    void systemColourFollowsThePalette();
    void windowsFaceNamesResolveToInstalledFamilies();
    void shownFontDrawsLikeTheDesignedFace_data();
    void shownFontDrawsLikeTheDesignedFace();
    void silencedWarningsAreOnlyOpenTypes();
};

void TestSetup::defaultRecordBytes()
{
    // A compared field that DefaultSetup() failed to write would still read ab. The gaps are
    // zeroed by hand so that this junk cannot turn up in a compared slice through them.
    std::memset(&Setup, 0xAB, sizeof Setup);
    Setup.Gap1[0] = Setup.Gap1[1] = Setup.Gap2 = 0;
    DefaultSetup(timesCE77());
    const QByteArray b = bytesOf(Setup);
    QCOMPARE(b.size(), 132);
    QCOMPARE(b.left(12).toHex(' '), QByteArray("0a 00 00 00 01 00 00 00 00 00 00 00"));
    QCOMPARE(b.mid(12, 16).toHex(' '),
             QByteArray("00 00 00 00 0a 00 00 00 00 00 00 00 0a 00 00 00"));
    QCOMPARE(b.mid(28, 8).toHex(' '), QByteArray("c0 c0 c0 00 ff ff ff 00"));
    // Two font records of 44 bytes, alike by default. The first ten bytes, low byte first, are the
    // colour 80000008, the size 3a (58, from the 77 given to DesignFont), four style bytes and the
    // name length 12 (18). The name starts at offset 10 and has 30 bytes, so the character set is
    // at 40.
    for (int font : {36, 80}) {
        QCOMPARE(b.mid(font, 10).toHex(' '), QByteArray("08 00 00 80 3a 00 00 00 00 12"));
        QCOMPARE(b.mid(font + 10, 18), QByteArray("Times New Roman CE"));
        QCOMPARE(quint8(b.at(font + 40)), quint8(238));
    }
    // Six operation codes, then the index of the last one in use: with addition alone that is code
    // 0, five fillers of 4, and index 0.
    QCOMPARE(b.mid(124, 7).toHex(' '), QByteArray("00 04 04 04 04 04 00"));
}

// In the order of the flags the codes are 0, 1, 2, 3, 5, 6; 4 belongs to no flag and fills the
// slots left over. opLast is the number of set flags less one: "all but division" sets five, which
// gives 0 1 2 5 6, one filler, and 4. The lengths are passed because the literals contain zero
// bytes, where a QByteArray made from the pointer alone would end.
void TestSetup::buildOps_data()
{
    QTest::addColumn<QByteArray>("flags"); // add, sub, mul, div, roman, words
    QTest::addColumn<QByteArray>("ops");
    QTest::addColumn<int>("opLast");
    QTest::newRow("addition only")
        << QByteArray("\1\0\0\0\0\0", 6) << QByteArray("\0\4\4\4\4\4", 6) << 0;
    QTest::newRow("all six") << QByteArray("\1\1\1\1\1\1", 6) << QByteArray("\0\1\2\3\5\6", 6) << 5;
    QTest::newRow("all but division")
        << QByteArray("\1\1\1\0\1\1", 6) << QByteArray("\0\1\2\5\6\4", 6) << 4;
    QTest::newRow("words only") << QByteArray("\0\0\0\0\0\1", 6) << QByteArray("\6\4\4\4\4\4", 6)
                                << 0;
    QTest::newRow("five, no words")
        << QByteArray("\1\1\1\1\1\0", 6) << QByteArray("\0\1\2\3\5\4", 6) << 4;
    // A flag counts when it is not zero, rather than when it is 1: the second and fifth give codes
    // 1 and 5, so opLast is 1.
    QTest::newRow("flag byte 2 counts as set")
        << QByteArray("\0\2\0\0\2\0", 6) << QByteArray("\1\5\4\4\4\4", 6) << 1;
}

void TestSetup::buildOps()
{
    QFETCH(QByteArray, flags);
    QFETCH(QByteArray, ops);
    QFETCH(int, opLast);
    // 0x77 is no code, so a slot left unwritten stands out. The copy below relies on the six flags
    // lying side by side from UseAdd on, in the order of the column.
    std::memset(Setup.Ops, 0x77, sizeof Setup.Ops);
    std::memcpy(&Setup.UseAdd, flags.constData(), 6);
    BuildOps();
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(Setup.Ops), 6), ops);
    QCOMPARE(int(Setup.OpLast), opLast);
}

// Converts to the record, back, and to the record again, so a loss in either direction shows. Two
// styles are set and two are not, which reveals a set one being mixed up with an unset one.
void TestSetup::fontDescriptionRoundTrip()
{
    TFont f;
    f.font = QFont(QStringLiteral("Čeština Sans"));
    f.font.setPointSize(72);
    f.font.setBold(true);
    f.font.setStrikeOut(true);
    f.color = 0x00123456;
    f.charset = 238;
    const TSetupFont d = FontToSetupFont(f);
    QCOMPARE(int(d.Size), 72);
    QCOMPARE(int(d.Bold), 1);
    QCOMPARE(int(d.Italic), 0);
    QCOMPARE(int(d.Underline), 0);
    QCOMPARE(int(d.StrikeOut), 1);
    QCOMPARE(quint32(d.Color), 0x00123456u);
    QCOMPARE(QByteArray(d.Name, d.NameLength), ToCp1250(QStringLiteral("Čeština Sans")));
    QCOMPARE(quint8(d.Name[0]), quint8(0xC8)); // Č in code page 1250

    const TFont back = SetupFontToFont(d);
    QCOMPARE(back.font.family(), QStringLiteral("Čeština Sans"));
    QCOMPARE(back.font.pointSize(), 72);
    QVERIFY(back.font.bold() && back.font.strikeOut() && !back.font.italic());
    QCOMPARE(back.color, TColor(0x00123456));
    QCOMPARE(int(back.charset), 238);
    const TSetupFont again = FontToSetupFont(back);
    // 41 bytes reach up to and including the character set at offset 40; the rest of the 44-byte
    // record is left out of the comparison.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(&again), 41),
             QByteArray(reinterpret_cast<const char *>(&d), 41));
}

// Both values are too large for their fields. The size has one byte, so 300 becomes 300 − 256 =
// 44, and the 31 characters of the name are cut to 30.
void TestSetup::oversizedFontIsReduced()
{
    TFont f;
    f.font = QFont(QString(31, QLatin1Char('A')));
    f.font.setPointSize(300);
    const TSetupFont d = FontToSetupFont(f);
    QCOMPARE(int(d.Size), 44);
    QCOMPARE(int(d.NameLength), 30);
    QCOMPARE(QByteArray(d.Name, 30), QByteArray(30, 'A'));
}

void TestSetup::damagedNameLengthStaysInsideTheField()
{
    TSetup record;
    // Z around the name and N inside it tell the two apart: a conversion that believed the length
    // of 255 would read on past the 30 bytes of the field and bring a Z into the family name.
    std::memset(&record, 'Z', sizeof record);
    TSetupFont &d = record.LabelFont;
    d.NameLength = 255;
    std::memset(d.Name, 'N', sizeof d.Name);
    d.Size = 12;
    const TFont f = SetupFontToFont(d);
    QCOMPARE(f.font.family(), QString(30, QLatin1Char('N')));
}

void TestSetup::systemColourFollowsThePalette()
{
    const QPalette saved = QApplication::palette();
    // Runs however the function is left, also when a failing QCOMPARE returns early. The palette
    // belongs to the whole application and would otherwise stay changed for the tests that follow.
    const auto restore = qScopeGuard([&saved] { QApplication::setPalette(saved); });
    QPalette p = saved;
    p.setColor(QPalette::WindowText, QColor(10, 20, 30));
    QApplication::setPalette(p);
    QCOMPARE(ColorToQColor(clWindowText), QColor(10, 20, 30));
    // A TColor has red in its lowest byte: 0x00FF8000 is red 00, green 80, blue FF. The other way
    // round, 12, 34, 56 becomes 0x00563412.
    QCOMPARE(ColorToQColor(0x00FF8000), QColor(0x00, 0x80, 0xFF));
    QCOMPARE(QColorToColor(QColor(0x12, 0x34, 0x56)), TColor(0x00563412));
}

void TestSetup::windowsFaceNamesResolveToInstalledFamilies()
{
    const QString serif = QFontInfo(QFont(QStringLiteral("Times New Roman"))).family();
    QCOMPARE(QFontInfo(QFont(QStringLiteral("Times New Roman CE"))).family(), serif);
    // If this name gave the serif family too, all the names might be ending at one default font,
    // and the equality above would prove little.
    QVERIFY(QFontInfo(QFont(QStringLiteral("MS Sans Serif"))).family() != serif);
}

void TestSetup::shownFontDrawsLikeTheDesignedFace_data()
{
    QTest::addColumn<QString>("face");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    // True where ShownFont() has to answer with another family name than the one asked for.
    // QFont::family() gives the name requested and QFontInfo the family found for it, so the name
    // may change while the resolved family has to stay the same.
    QTest::addColumn<bool>("renamed");
    QTest::newRow("Times New Roman CE")
        << QStringLiteral("Times New Roman CE") << false << false << true;
    QTest::newRow("bold") << QStringLiteral("Times New Roman CE") << true << false << true;
    QTest::newRow("bold italic") << QStringLiteral("Times New Roman CE") << true << true << true;
    QTest::newRow("Arial CE") << QStringLiteral("Arial CE") << false << false << true;
    QTest::newRow("MS Sans Serif") << QStringLiteral("MS Sans Serif") << false << false << true;
    // A fixed-pitch twin named directly would take some characters from
    // other faces: it keeps its designed name.
    QTest::newRow("Courier New CE") << QStringLiteral("Courier New CE") << false << false << false;
    QTest::newRow("installed family") << QStringLiteral("DejaVu Sans") << false << false << false;
}

// While the OpenType warnings are silenced, nested or not, only they are.
// Other messages still reach Qt Test, which matches them against what a test
// expects.
void TestSetup::silencedWarningsAreOnlyOpenTypes()
{
    const OpenTypeWarningsSilenced quiet;
    const OpenTypeWarningsSilenced nested;
    // An OpenType warning that gets through to Qt Test fails the test, and so does the other
    // warning if it never arrives, since an ignored message is also an expected one.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("OpenType")));
    qWarning("OpenType support missing for \"N'Ko\", script 66");
    QTest::ignoreMessage(QtWarningMsg, "any other warning");
    qWarning("any other warning");
}

// Every character of the Basic Multilingual Plane and a few beyond it, the
// ones the face lacks included, drawn in the designed face (reached through
// its substitution) and in the font a widget is given for it. Left out are
// the scripts Qt shapes only with OpenType tables, for which the two names'
// fallback lists can give other faces (the answer boxes, which take any
// script, keep the designed name), and the private-use characters, which no
// two faces need agree on; the windows show neither.
void TestSetup::shownFontDrawsLikeTheDesignedFace()
{
    QFETCH(QString, face);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(bool, renamed);
    const OpenTypeWarningsSilenced quiet;
    QFont designed(face);
    designed.setPixelSize(16);
    designed.setBold(bold);
    designed.setItalic(italic);
    const QFont shown = ShownFont(designed);
    QCOMPARE(shown.family() != face, renamed);
    QCOMPARE(QFontInfo(shown).family(), QFontInfo(designed).family());
    QCOMPARE(QFontInfo(shown).bold(), bold);
    QCOMPARE(QFontInfo(shown).italic(), italic);

    auto drawn = [](const QFont &font, const QString &text) {
        // Leaves about 37 pixels for each of 64 characters at a pixel size of 16. The fill is
        // needed because a new QImage has undefined contents, which would make equal drawings
        // differ.
        QImage image(2400, 28, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPointF(4, 20), text);
        return image;
    };
    const QFontMetrics faceOnly(QFont(QFontInfo(designed).family()));
    int fromFallbacks = 0;
    QList<char32_t> characters;
    auto needsOpenType = [](char32_t c) {
        const QChar::Script script = QChar::script(c);
        // Relies on the order of Qt's enumeration: Arabic comes just before Syriac and Thai just
        // after Sinhala, so both of these are still drawn.
        return (script >= QChar::Script_Syriac && script <= QChar::Script_Sinhala) ||
               script == QChar::Script_Khmer || script == QChar::Script_Nko;
    };
    for (char32_t c = 0x20; c <= 0xFFFD; ++c)
        if (QChar::category(c) != QChar::Other_NotAssigned &&
            QChar::category(c) != QChar::Other_Surrogate &&
            QChar::category(c) != QChar::Other_PrivateUse && !needsOpenType(c))
            characters << c;
    characters << 0x1F600 << 0x1F44D << 0x1D400 << 0x20000;
    // A failure names the first character of its piece; the one that differs can be any of the 64
    // in it.
    for (qsizetype at = 0; at < characters.size(); at += 64) {
        const auto piece = characters.mid(at, 64);
        const QString text = QString::fromUcs4(piece.constData(), piece.size());
        const QImage expected = drawn(designed, text);
        QVERIFY2(
            drawn(shown, text) == expected,
            qPrintable(QStringLiteral("U+%1").arg(uint(piece.first()), 4, 16, QLatin1Char('0'))));
        for (char32_t c : piece)
            fromFallbacks += !faceOnly.inFontUcs4(c);
    }
    // The comparison covered characters the face itself does not have.
    QVERIFY(fromFallbacks > 1000);
}

QTEST_MAIN(TestSetup)
#include "test_setup.moc"
