/*
 * The executable plays two parts, and an environment variable tells main which. The parent runs
 * the Qt tests and starts the same executable again for each locale; that child drives the main
 * window and the settings dialog and writes lines to its standard output. The run under the C
 * locale is kept as the reference for the rows. Lines are compared by position, four against fixed
 * texts and the rest against the reference, so a line added to or moved in the child's output
 * needs the same change in the parent.
 */
#include "app/answer_edit.h"
#include "app/exam.h"
#include "app/main_window.h"
#include "app/program.h"
#include "core/random.h"
#include "settings/number_field.h"
#include "settings/settings_dialog.h"
#include "settings/setup.h"
#include "test_support.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>
#include <cstdio>

// The program under the locales its users' sessions set (LANG and LC_ALL),
// each in a child process of its own as a session starts it: numbers shown
// and read back by the settings dialog, and every text of an examination.
namespace {

QByteArray bytesOf(const TSetup &s)
{
    // The constructor copies the bytes, so a snapshot keeps its content while the record goes on
    // changing. Comparing two snapshots covers the fields that are not printed as well.
    return QByteArray(reinterpret_cast<const char *>(&s), sizeof s);
}

// The child: prints what it saw, one fact a line; the parent compares.
int runChild()
{
    PrepareApplication(*qApp); // the locale stays the session's
    // A text stream writes integers in the C locale unless told otherwise, so 1234 and -44500 come
    // out the same in every child. The locale's own form of -5 has to be asked of QLocale.
    QTextStream out(stdout);
    out << "locale " << QLocale().name() << " shows -5 as " << QLocale().toString(-5) << '\n';

    // Locals are destroyed in reverse order, so the folders and the seam outlive the program that
    // is made after them.
    TestFolders folders;
    FakeSeam seam;
    ResetProgramState();
    Program program;
    TForm1 *form = program.Form1.get();
    TForm2 *dialog = program.Form2.get();
    // A stored record with negative ranges and a four-digit count.
    Setup.ProblemCount = 1234;
    Setup.UseSub = Setup.UseDiv = 1;
    Setup.FirstMin = -44500;
    Setup.FirstMax = -3;
    Setup.SecondMin = -1200;
    Setup.SecondMax = -7;
    BuildOps();
    // Taken after BuildOps and before the window is shown, so a difference found later arose in
    // between.
    const QByteArray stored = bytesOf(Setup);
    form->show();
    if (!QTest::qWaitFor([] { return Exam.FirstPaintDone; }))
        return 2;
    out << "record after the first paint " << (bytesOf(Setup) == stored ? "unchanged" : "CHANGED")
        << ": " << Setup.ProblemCount << ' ' << Setup.FirstMin << ' ' << Setup.FirstMax << ' '
        << Setup.SecondMin << ' ' << Setup.SecondMax << '\n';

    form->NSClick();
    NumberField *field = dialog->SpinEdit1;
    out << "field shows " << field->lineEdit()->text() << '\n';
    field->setFocus();
    field->lineEdit()->clear();
    QTest::keyClicks(field, QStringLiteral("-5"));
    // This button is the dialog's OK. FirstMin is read after the click, so the line reports what
    // reached the record, not what the field displays.
    QTest::mouseClick(dialog->Button5, Qt::LeftButton);
    out << "typed -5, stored " << Setup.FirstMin << '\n';

    // A short examination of every kind over negative and positive numbers.
    UseWidestRecord(6);
    // The same seed in every child gives the same problems, without which the texts could not be
    // compared with the reference.
    SeedRandom(12);
    form->ZK1Click();
    auto text = [form](const char *name) { return form->findChild<QLabel *>(name)->text(); };
    auto *edit1 = form->findChild<AnswerEdit *>("Edit1");
    auto *edit2 = form->findChild<AnswerEdit *>("Edit2");
    for (int i = 0; Exam.TestRunning; ++i) {
        out << "problem " << text("Label10") << " | " << text("Label2") << ' ' << text("Label4")
            << ' ' << text("Label13") << '\n';
        // The first, third and fifth problems are answered right, the others one too high: for an
        // expected -8 the child types -7. Both verdicts and the list of wrong answers thus get
        // content.
        const bool right = i % 2 == 0;
        edit1->setFocus();
        edit1->selectAll();
        QTest::keyClicks(edit1, QString::number(Exam.ExpectedResult + (right ? 0 : 1)));
        if (edit2->isVisible()) {
            edit2->setFocus();
            edit2->selectAll();
            QTest::keyClicks(edit2, QString::number(Exam.ExpectedRemainder));
        }
        QTest::keyClick(edit1, Qt::Key_Return);
    }
    for (const char *name :
         {"Label20", "Label21", "Label22", "Label23", "Label24", "Label25", "Label27"})
        out << name << ' ' << text(name) << '\n';
    for (const char *name : {"Gauge1", "Gauge2", "Gauge3", "Gauge4", "Gauge5"})
        out << name << ' ' << form->findChild<QProgressBar *>(name)->text() << '\n';
    auto *list = form->findChild<QListWidget *>("ListBox1");
    for (int i = 0; i < list->count(); ++i)
        out << "wrong " << list->item(i)->text() << '\n';
    return 0;
}

} // namespace

class TestLocales : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void sameInEveryLocale_data();
    void sameInEveryLocale();

private:
    static QStringList runIn(const QString &locale, int *status);
    QStringList reference;
};

QStringList TestLocales::runIn(const QString &locale, int *status)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString value = locale == QLatin1String("C") ? locale : locale + QStringLiteral(".UTF-8");
    env.insert(QStringLiteral("LANG"), value);
    // LC_ALL overrides LANG and any single LC_ variable inherited from the session that runs the
    // tests.
    env.insert(QStringLiteral("LC_ALL"), value);
    env.insert(QStringLiteral("KALKO_LOCALE_CHILD"), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    // The child's warnings go to the parent's error output and stay out of the lines that are
    // compared by position.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {});
    child.waitForFinished(60000);
    *status = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    return QString::fromUtf8(child.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

void TestLocales::initTestCase()
{
    int status = 0;
    reference = runIn(QStringLiteral("C"), &status);
    QCOMPARE(status, 0);
    // The examination must have shown negative numbers and wrong answers
    // for the comparison to mean anything.
    QVERIFY(reference.filter(QRegularExpression(QStringLiteral("^problem -\\d+ "))).size() > 0);
    QVERIFY(reference.filter(QStringLiteral("(-")).size() > 0);
    QVERIFY(reference.filter(QRegularExpression(QStringLiteral("^wrong "))).size() > 0);
}

void TestLocales::sameInEveryLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("minusFive");
    // The second column shows how the locale itself writes -5, so a row
    // proves the child really ran in that locale.
    QTest::newRow("C") << "C"
                       << "-5";
    QTest::newRow("cs_CZ") << "cs_CZ"
                           << "-5";
    QTest::newRow("sv_SE") << "sv_SE" << QString::fromUtf8("\u22125");
    QTest::newRow("he_IL") << "he_IL" << QString::fromUtf8("\u200e-5");
    QTest::newRow("fa_IR") << "fa_IR" << QString::fromUtf8("\u200e\u2212\u06f5");
    // Here the sign follows an invisible direction mark and the digit is an Arabic-Indic five, so
    // text formatted by this locale differs from plain "-5" in every part but the hyphen.
    QTest::newRow("ar_EG") << "ar_EG" << QString::fromUtf8("\u061c-\u0665");
    QTest::newRow("de_DE") << "de_DE"
                           << "-5";
}

void TestLocales::sameInEveryLocale()
{
    QFETCH(QString, locale);
    QFETCH(QString, minusFive);
    int status = 0;
    const QStringList seen = runIn(locale, &status);
    QCOMPARE(status, 0);
    QVERIFY(!seen.isEmpty());
    QCOMPARE(seen.first(), QStringLiteral("locale %1 shows -5 as %2").arg(locale, minusFive));
    QCOMPARE(seen.at(1), QStringLiteral("record after the first paint unchanged: 1234 -44500 -3 "
                                        "-1200 -7"));
    QCOMPARE(seen.at(2), QStringLiteral("field shows -44500"));
    QCOMPARE(seen.at(3), QStringLiteral("typed -5, stored -5"));
    // Problems, labels, gauges and wrong answers must match the C run. The C row compares two runs
    // in one locale, which shows that the output repeats at all.
    QCOMPARE(seen.mid(4), reference.mid(4));
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The application object exists by now because the child uses qApp and widgets. Without this
    // branch a child would run the tests itself and start further children.
    if (qEnvironmentVariableIsSet("KALKO_LOCALE_CHILD"))
        return runChild();
    TestLocales test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_locales.moc"
