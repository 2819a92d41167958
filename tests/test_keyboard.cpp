#include "app/exam.h"
#include "app/main_window.h"
#include "app/program.h"
#include "core/random.h"
#include "settings/number_field.h"
#include "settings/settings_dialog.h"
#include "settings/setup.h"
#include "test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QToolButton>
#include <QtTest>

// From start to print with the keyboard alone: every step below is a key.
class TestKeyboard : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { PrepareTestApplication(); }
    void startToPrintWithoutAMouse();

private:
    // Keys go where the focus is, as on a real desktop.
    static void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *target = QApplication::activePopupWidget(); // an open menu
        if (!target)
            target = QApplication::focusWidget();
        if (!target)
            target = QApplication::activeWindow();
        QVERIFY(target);
        QTest::keyClick(target, Qt::Key(key), modifiers);
    }
    static void type(const QString &text)
    {
        QWidget *target = QApplication::focusWidget();
        QVERIFY(target);
        QTest::keyClicks(target, text);
    }
    static QString focused()
    {
        QWidget *w = QApplication::focusWidget();
        return w ? w->objectName() : QString();
    }
};

void TestKeyboard::startToPrintWithoutAMouse()
{
    ProgramFixture fx;
    QVERIFY(fx.start());
    TForm1 *form = fx.form;
    QVERIFY(MakeActive(form));
    SeedRandom(3);

    // The settings through the menu's letter: three problems, subtraction too.
    press(Qt::Key_N, Qt::AltModifier);
    TForm2 *dialog = fx.program->Form2.get();
    QVERIFY(dialog->isVisible());
    // It belongs to the main window, on every platform.
    QCOMPARE(dialog->windowHandle()->transientParent(), form->windowHandle());
    QVERIFY(MakeActive(dialog)); // the window manager gives a new window the focus
    QCOMPARE(focused(), QStringLiteral("CheckBox1"));
    const QStringList tabOrder{"CheckBox2", "CheckBox3", "CheckBox4", "CheckBox6", "CheckBox7",
                               "SpinEdit1", "SpinEdit2", "Button8",   "SpinEdit3", "SpinEdit4",
                               "Button9",   "SpinEdit5", "Button7",   "Button1",   "Button2",
                               "Button3",   "Button4",   "Button5",   "Button6",   "CheckBox1"};
    for (const QString &next : tabOrder) {
        press(Qt::Key_Tab);
        QCOMPARE(focused(), next);
    }
    press(Qt::Key_Tab);
    QCOMPARE(focused(), QStringLiteral("CheckBox2"));
    press(Qt::Key_Space);
    QVERIFY(dialog->CheckBox2->isChecked());
    while (focused() != QLatin1String("SpinEdit5"))
        press(Qt::Key_Tab);
    press(Qt::Key_A, Qt::ControlModifier);
    type(QStringLiteral("3"));
    press(Qt::Key_Return);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(int(Setup.ProblemCount), 3);
    QVERIFY(Setup.UseSub);

    // The examination: Ctrl+N, answers and Enter, the first one wrong.
    QVERIFY(MakeActive(form));
    press(Qt::Key_N, Qt::ControlModifier);
    QVERIFY(Exam.TestRunning);
    QCOMPARE(focused(), QStringLiteral("Edit1"));
    for (int i = 0; i < 3; ++i) {
        type(QString::number(Exam.ExpectedResult + (i == 0 ? 1 : 0)));
        press(Qt::Key_Return);
    }
    QVERIFY(!Exam.TestRunning);
    QCOMPARE(form->findChild<QLabel *>("Label25")->text(), QStringLiteral("2"));

    // The scale on the evaluation page, then the print button.
    while (focused() != QLatin1String("ComboBox1"))
        press(Qt::Key_Tab);
    press(Qt::Key_Down);
    QCOMPARE(form->findChild<QComboBox *>("ComboBox1")->currentIndex(), 1);
    QCOMPARE(form->findChild<QLabel *>("Label25")->text(), QStringLiteral("4"));
    const QString pdf = fx.folders.path(QStringLiteral("keys.pdf"));
    fx.seam.printToPdf(pdf);
    while (focused() != QLatin1String("SpeedButton1"))
        press(Qt::Key_Tab);
    press(Qt::Key_Space);
    QCOMPARE(fx.seam.printDialogs, 1);
    QVERIFY(QFileInfo(pdf).size() > 0);

    // And out through the menu letters: Zkoušení, Ukončit program.
    press(Qt::Key_Z, Qt::AltModifier);
    QTRY_VERIFY(QApplication::activePopupWidget());
    press(Qt::Key_K);
    QCOMPARE(fx.seam.questions.size(), 1);
    QVERIFY(!form->isVisible());
}

QTEST_MAIN(TestKeyboard)
#include "test_keyboard.moc"
