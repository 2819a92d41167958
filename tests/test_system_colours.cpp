#include "core/colorref.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>
#include <QtTest>

// A system colour drawn on a fixed RGB colour comes from the standard
// palette of the style in use, which the program keeps rather than asks the
// style for at every colour: a new style must bring its own.
class TestSystemColours : public QObject {
    Q_OBJECT
private slots:
    void followTheStyleInUse();
};

void TestSystemColours::followTheStyleInUse()
{
    QColor seen[2], standard[2];
    const char *const styles[] = {"Windows", "Fusion"};
    for (int i = 0; i < 2; ++i) {
        QStyle *style = QStyleFactory::create(QLatin1String(styles[i]));
        QVERIFY2(style, styles[i]);
        standard[i] = style->standardPalette().color(QPalette::Button);
        QApplication::setStyle(style);
        // The button face reads on black in both styles, so no
        // replacement for legibility comes in between.
        seen[i] = ResolveColor(clBtnFace, clBlack);
        QCOMPARE(seen[i], standard[i]);
    }
    QVERIFY2(standard[0] != standard[1], "the two styles' button faces are alike");
}

QTEST_MAIN(TestSystemColours)
#include "test_system_colours.moc"
