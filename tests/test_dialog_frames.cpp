#include "about/about_box.h"
#include "app/main_window.h"
#include "app/program.h"
#include "settings/settings_dialog.h"
#include "test_support.h"

#include <QAction>
#include <QWindow>
#include <QtTest>

// The settings dialog and the About box have the frame of a fixed-size
// dialog on every platform. Where the window system leaves the frame to
// Qt's own title bar (Wayland compositors such as weston), that bar draws
// the buttons the window's flags ask for: a title and a close button,
// nothing more. No compositor runs here, so the flags are read as the
// platform window is given them.
class TestDialogFrames : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { PrepareTestApplication(); }
    void fixedDialogFrame_data();
    void fixedDialogFrame();
};

void TestDialogFrames::fixedDialogFrame_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QSize>("size");
    QTest::newRow("settings dialog") << QStringLiteral("NS") << QSize(383, 313);
    QTest::newRow("About box") << QStringLiteral("NA2") << QSize(298, 213);
}

void TestDialogFrames::fixedDialogFrame()
{
    QFETCH(QString, item);
    QFETCH(QSize, size);
    ProgramFixture fx;
    QVERIFY(fx.start());
    fx.form->findChild<QAction *>(item)->trigger();
    QWidget *box = item == QLatin1String("NS") ? static_cast<QWidget *>(fx.program->Form2.get())
                                               : &fx.program->aboutBox();
    QTRY_VERIFY(box->isVisible());
    QWindow *window = box->windowHandle();
    QVERIFY(window);
    const Qt::WindowFlags flags = window->flags();
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
    // Customised: Qt adds no button of its own choosing to these.
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowFullscreenButtonHint));
    QCOMPARE(window->minimumSize(), size);
    QCOMPARE(window->maximumSize(), size);
}

QTEST_MAIN(TestDialogFrames)
#include "test_dialog_frames.moc"
