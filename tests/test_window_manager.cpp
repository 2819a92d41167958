#include "about/about_box.h"
#include "app/answer.h"
#include "app/answer_edit.h"
#include "app/exam.h"
#include "app/main_window.h"
#include "app/program.h"
#include "settings/settings_dialog.h"
#include "test_support.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QtTest>

// The program under a real window manager (openbox, in the X session
// tests/xsession.sh makes): the settings dialog and the About box stay above
// the main window and come to the front when asked for again; the main
// window, given the focus as it appears, is painted once.
namespace {

// The window manager's stacking order, bottom first.
QList<WId> stacking()
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    xprop.waitForFinished();
    QList<WId> ids;
    const QString out = QString::fromLatin1(xprop.readAllStandardOutput());
    for (auto it = QRegularExpression(QStringLiteral("0x[0-9a-f]+")).globalMatch(out);
         it.hasNext();)
        ids << it.next().captured(0).toULongLong(nullptr, 16);
    return ids;
}

// Where the window system has put a window's client area, on the screen.
QPoint placeOnScreen(QWidget *window)
{
    QProcess xwininfo;
    xwininfo.start(QStringLiteral("xwininfo"),
                   {QStringLiteral("-id"), QString::number(window->winId())});
    xwininfo.waitForFinished();
    const QString out = QString::fromLatin1(xwininfo.readAllStandardOutput());
    const auto x =
        QRegularExpression(QStringLiteral("Absolute upper-left X: +(-?\\d+)")).match(out);
    const auto y =
        QRegularExpression(QStringLiteral("Absolute upper-left Y: +(-?\\d+)")).match(out);
    return x.hasMatch() && y.hasMatch() ? QPoint(x.captured(1).toInt(), y.captured(1).toInt())
                                        : QPoint(-1, -1);
}

// The place once the window manager has finished with the window: the same
// on two looks a moment apart.
QPoint settledPlace(QWidget *window)
{
    QPoint last = placeOnScreen(window);
    for (int i = 0; i < 20; ++i) {
        QTest::qWait(100);
        const QPoint now = placeOnScreen(window);
        if (now == last)
            return now;
        last = now;
    }
    return last;
}

// The window a menu item ("NS" or "NA2") shows.
QWidget *windowOf(ProgramFixture &fx, const QString &item)
{
    return item == QLatin1String("NS") ? static_cast<QWidget *>(fx.program->Form2.get())
                                       : &fx.program->aboutBox();
}

// The program started, its main window active.
bool startedWithFocus(ProgramFixture &fx)
{
    if (!fx.start())
        return false;
    return MakeActive(fx.form);
}

bool above(QWidget *upper, QWidget *lower)
{
    const QList<WId> ids = stacking();
    return ids.indexOf(upper->winId()) > ids.indexOf(lower->winId()) &&
           ids.contains(lower->winId());
}

} // namespace

class TestWindowManager : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void secondaryWindowsBelongToTheMainWindow_data();
    void secondaryWindowsBelongToTheMainWindow();
    void secondaryWindowsKeepTheirPlace_data();
    void secondaryWindowsKeepTheirPlace();
    void largePasteLeavesTheBoxAnsweringKeys_data();
    void largePasteLeavesTheBoxAnsweringKeys();
    void windowShortcutsBeforeTheBoxsEditingKeys_data();
    void windowShortcutsBeforeTheBoxsEditingKeys();
    void startPaintsTheCoverOnce();
    void dialogsAskForAFixedDialogFrame_data();
    void dialogsAskForAFixedDialogFrame();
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
    QVERIFY(startedWithFocus(fx));
    TForm1 *form = fx.form;
    QAction *action = form->findChild<QAction *>(item);

    action->trigger();
    QWidget *box = windowOf(fx, item);
    // Not waited for until it has the focus: openbox may refuse the main
    // window's request for the focus below if the box has only just got it.
    QVERIFY(QTest::qWaitForWindowActive(box));
    QCOMPARE(box->windowHandle()->transientParent(), form->windowHandle());
    QTRY_VERIFY(above(box, form));

    // The main window raised and given the focus, as a click on it does:
    // the box stays above it.
    form->raise();
    QVERIFY(MakeActive(form));
    QTest::qWait(200);
    QVERIFY(above(box, form));

    // Asked for again, the open box comes to the front with the focus.
    action->trigger();
    QVERIFY(WaitUntilActive(box));
    QVERIFY(above(box, form));

    // Hidden and asked for again, it is shown above the main window.
    box->hide();
    QTRY_VERIFY(!stacking().contains(box->winId()));
    action->trigger();
    QVERIFY(WaitUntilActive(box));
    QTRY_VERIFY(above(box, form));
}

void TestWindowManager::secondaryWindowsKeepTheirPlace_data()
{
    secondaryWindowsBelongToTheMainWindow_data();
}

// Closed and asked for again, the box comes back where it was first shown,
// to the pixel, however often that happens.
void TestWindowManager::secondaryWindowsKeepTheirPlace()
{
    QFETCH(QString, item);
    ProgramFixture fx;
    QVERIFY(startedWithFocus(fx));
    QAction *action = fx.form->findChild<QAction *>(item);

    QList<QPoint> places;
    for (int time = 0; time < 3; ++time) {
        action->trigger();
        QWidget *box = windowOf(fx, item);
        QVERIFY(WaitUntilActive(box));
        places << settledPlace(box);
        QVERIFY2(places.last().x() > 0 && places.last().y() > 0, "the box is not on the screen");
        box->close();
        QTRY_VERIFY(!stacking().contains(box->winId()));
    }
    QCOMPARE(places.at(1), places.at(0));
    QCOMPARE(places.at(2), places.at(0));
}

void TestWindowManager::largePasteLeavesTheBoxAnsweringKeys_data()
{
    QTest::addColumn<qsizetype>("length");
    QTest::addColumn<bool>("digits");
    QTest::newRow("100 000 digits") << qsizetype(100'000) << true;
    QTest::newRow("1 MB of text") << qsizetype(1'000'000) << false;
    QTest::newRow("10 MB of digits") << qsizetype(10'000'000) << true;
}

void TestWindowManager::largePasteLeavesTheBoxAnsweringKeys()
{
    QFETCH(qsizetype, length);
    QFETCH(bool, digits);
    ProgramFixture fx;
    QVERIFY(fx.start());
    TForm1 *form = fx.form;
    QVERIFY(MakeActive(form));
    QTest::keyClick(form, Qt::Key_N, Qt::ControlModifier);
    AnswerEdit *edit1 = form->Edit1;
    QCOMPARE(QApplication::focusWidget(), edit1);

    QString text(length, QLatin1Char('7'));
    if (!digits) {
        const QLatin1String prose("Lorem ipsum 12, dolor -sit amet.\n");
        for (qsizetype i = 0; i < length; ++i)
            text[i] = prose[i % prose.size()];
    }
    // Through the X clipboard, with Ctrl+V, as a pupil pastes.
    QApplication::clipboard()->setText(text);
    QTest::keyClick(edit1, Qt::Key_V, Qt::ControlModifier);
    QTest::qWait(50);
    const QString held = edit1->text();
    QCOMPARE(held, text.left(held.size()));
    QVERIFY(held.size() >= std::min<qsizetype>(length, 30'000));

    // Each key is answered at once, the box drawn again included.
    for (int key = 0; key < 3; ++key) {
        QElapsedTimer timer;
        timer.start();
        QTest::keyClick(edit1, Qt::Key_1);
        edit1->repaint();
        const qint64 ms = timer.elapsed();
        QVERIFY2(ms < 100, qPrintable(QStringLiteral("a key took %1 ms").arg(ms)));
    }
    // The answer is judged as any other: digits enable "OK" and the error box
    // quotes their beginning; letters leave "OK" disabled.
    QTest::keyClick(edit1, Qt::Key_Return);
    if (digits)
        QCOMPARE(fx.seam.errors,
                 QStringList{NotAnIntegerMessage(edit1->text()) + QLatin1Char('.')});
    else
        QVERIFY(fx.seam.errors.isEmpty() && !form->Button1->isEnabled());
    QCOMPARE(Exam.AnsweredCount, 0);
}

void TestWindowManager::windowShortcutsBeforeTheBoxsEditingKeys_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<QKeySequence::StandardKey>("editing"); // what the box would take it for
    QTest::newRow("Ctrl+U ends the examination") << Qt::Key_U << QKeySequence::DeleteCompleteLine;
    QTest::newRow("Ctrl+K asks to close") << Qt::Key_K << QKeySequence::DeleteEndOfLine;
}

// Under X a line edit takes Ctrl+U and Ctrl+K as editing keys; typed in an
// answer box, they are still the window's "Ukončit" shortcuts.
void TestWindowManager::windowShortcutsBeforeTheBoxsEditingKeys()
{
    QFETCH(Qt::Key, key);
    QFETCH(QKeySequence::StandardKey, editing);
    const QKeySequence pressed(Qt::CTRL | key);
    if (!QKeySequence::keyBindings(editing).contains(pressed))
        QSKIP("this desktop's key bindings do not edit with the key");
    ProgramFixture fx;
    QVERIFY(fx.start());
    TForm1 *form = fx.form;
    QVERIFY(MakeActive(form));
    QTest::keyClick(form, Qt::Key_N, Qt::ControlModifier);
    AnswerEdit *edit1 = form->Edit1;
    QCOMPARE(QApplication::focusWidget(), edit1);
    QTest::keyClicks(edit1, QStringLiteral("12"));
    edit1->setCursorPosition(1); // something to delete on either side
    QTest::keyClick(edit1, key, Qt::ControlModifier);
    if (key == Qt::Key_U) {
        QVERIFY(!Exam.TestRunning);
        QVERIFY(fx.seam.questions.isEmpty());
    } else {
        QCOMPARE(fx.seam.questions.size(), 1);
    }
}

// The window manager gives the window the focus just after its first paint.
// A label repaints itself whole for the focus, and draws its text a pixel or
// so elsewhere once it has had it: the caption moved 10 ms after the start.
void TestWindowManager::startPaintsTheCoverOnce()
{
    PaintCounter paints;
    ProgramFixture fx;
    fx.create();
    TForm1 *form = fx.form;
    auto *cover = form->findChild<QLabel *>(QStringLiteral("Panel4"));
    QWidget *client = form->centralWidget();
    paints.watch({client, cover});
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form));
    QTRY_COMPARE(QApplication::focusWidget(), cover);
    // The page made when the program is idle, and whatever was left to be
    // painted again, are done by then.
    QTRY_VERIFY(form->findChild<QFrame *>(QStringLiteral("Panel5")));
    QTest::qWait(200);
    QCOMPARE(paints.of(client), 1);
    QCOMPARE(paints.of(cover), 1);

    // On the screen, the caption as a label that has had the focus draws it.
    QLabel focused(QStringLiteral("Kalko"));
    focused.setFont(cover->font());
    QPalette colours = cover->palette(); // with what it inherits
    colours.setResolveMask(~QPalette::ResolveMask(0));
    focused.setPalette(colours);
    focused.setAlignment(cover->alignment());
    focused.setAutoFillBackground(true);
    focused.resize(cover->size());
    QFocusEvent in(QEvent::FocusIn);
    QCoreApplication::sendEvent(&focused, &in);
    const QPoint at = cover->mapTo(form, QPoint(0, 0));
    const QImage shown = form->screen()
                             ->grabWindow(form->winId(), at.x(), at.y(), cover->width(),
                                          cover->height())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown, focused.grab().toImage().convertToFormat(QImage::Format_RGB32));
}

void TestWindowManager::dialogsAskForAFixedDialogFrame_data()
{
    secondaryWindowsBelongToTheMainWindow_data();
}

// What the window manager is asked for: a frame with a title and a close
// button, no minimise or maximise button and no such function (the Motif
// hints' flags, functions and decorations as Qt writes them), and one size.
// openbox by its own policy still offers both buttons.
void TestWindowManager::dialogsAskForAFixedDialogFrame()
{
    QFETCH(QString, item);
    ProgramFixture fx;
    QVERIFY(startedWithFocus(fx));
    fx.form->findChild<QAction *>(item)->trigger();
    QWidget *box = windowOf(fx, item);
    QVERIFY(WaitUntilActive(box));
    auto property = [box](const char *name) {
        QProcess xprop;
        xprop.start(QStringLiteral("xprop"),
                    {QStringLiteral("-id"), QString::number(box->winId()), QLatin1String(name)});
        xprop.waitForFinished();
        return QString::fromLatin1(xprop.readAllStandardOutput());
    };
    const QString motif = property("_MOTIF_WM_HINTS");
    QVERIFY2(motif.contains(QLatin1String("= 0x3, 0x26, 0x1e, 0x0, 0x0")), qPrintable(motif));
    const QString sizes = property("WM_NORMAL_HINTS");
    const auto minimum =
        QRegularExpression(QStringLiteral("minimum size: (\\d+) by (\\d+)")).match(sizes);
    const auto maximum =
        QRegularExpression(QStringLiteral("maximum size: (\\d+) by (\\d+)")).match(sizes);
    QVERIFY2(minimum.hasMatch() && maximum.hasMatch(), qPrintable(sizes));
    QCOMPARE(maximum.captured(0).mid(8), minimum.captured(0).mid(8));

    // openbox lets it be minimised all the same: asked for again, it comes
    // back with the focus.
    box->showMinimized();
    QTRY_VERIFY(property("_NET_WM_STATE").contains(QLatin1String("_NET_WM_STATE_HIDDEN")));
    fx.form->findChild<QAction *>(item)->trigger();
    QVERIFY(WaitUntilActive(box));
    QTRY_VERIFY(!property("_NET_WM_STATE").contains(QLatin1String("_NET_WM_STATE_HIDDEN")));
    QTRY_VERIFY(!box->isMinimized());
}

QTEST_MAIN(TestWindowManager)
#include "test_window_manager.moc"
