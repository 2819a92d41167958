#include "about/about_box.h"
#include "app/main_window.h"
#include "app/program.h"
#include "settings/settings_dialog.h"
#include "test_support.h"

#include <QAction>
#include <QApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

// The settings dialog and the About box under a real window manager
// (openbox, in the X session tests/xsession.sh makes): they stay above the
// main window and come to the front when asked for again.
namespace {

// The window manager's stacking order, bottom first.
QList<WId> stacking()
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    xprop.waitForFinished();
    QList<WId> ids;
    const QString out = QString::fromLatin1(xprop.readAllStandardOutput());
    for (auto it = QRegularExpression(QStringLiteral("0x[0-9a-f]+")).globalMatch(out); it.hasNext();)
        ids << it.next().captured(0).toULongLong(nullptr, 16);
    return ids;
}

bool above(QWidget *upper, QWidget *lower)
{
    const QList<WId> ids = stacking();
    return ids.indexOf(upper->winId()) > ids.indexOf(lower->winId()) && ids.contains(lower->winId());
}

} // namespace

class TestWindowManager : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void secondaryWindowsBelongToTheMainWindow_data();
    void secondaryWindowsBelongToTheMainWindow();
};

void TestWindowManager::initTestCase()
{
    PrepareTestApplication();
    QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"),
             "run under tests/xsession.sh");
}

void TestWindowManager::secondaryWindowsBelongToTheMainWindow_data()
{
    QTest::addColumn<QString>("item");
    QTest::newRow("settings dialog") << QStringLiteral("NS");
    QTest::newRow("About box") << QStringLiteral("NA2");
}

void TestWindowManager::secondaryWindowsBelongToTheMainWindow()
{
    QFETCH(QString, item);
    ProgramFixture fx;
    QVERIFY(fx.start());
    TForm1 *form = fx.form;
    QAction *action = form->findChild<QAction *>(item);
    auto window = [&]() -> QWidget * {
        return item == QLatin1String("NS") ? static_cast<QWidget *>(fx.program->Form2.get())
                                           : &fx.program->aboutBox();
    };
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));

    action->trigger();
    QWidget *box = window();
    QVERIFY(QTest::qWaitForWindowActive(box));
    QCOMPARE(box->windowHandle()->transientParent(), form->windowHandle());
    QTRY_VERIFY(above(box, form));

    // The main window raised and given the focus, as a click on it does:
    // the box stays above it.
    form->raise();
    form->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), form);
    QTest::qWait(200);
    QVERIFY(above(box, form));

    // Asked for again, the open box comes to the front with the focus.
    action->trigger();
    QTRY_COMPARE(QApplication::activeWindow(), box);
    QVERIFY(above(box, form));

    // Hidden and asked for again, it is shown above the main window.
    box->hide();
    QTRY_VERIFY(!stacking().contains(box->winId()));
    action->trigger();
    QVERIFY(QTest::qWaitForWindowActive(box));
    QTRY_VERIFY(above(box, form));
}

QTEST_MAIN(TestWindowManager)
#include "test_window_manager.moc"
