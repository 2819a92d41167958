#include "app/answer.h"
#include "app/answer_edit.h"
#include "app/exam.h"
#include "app/main_window.h"
#include "app/program.h"
#include "core/colorref.h"
#include "core/random.h"
#include "pupil.h"
#include "settings/settings_dialog.h"
#include "settings/setup.h"
#include "test_support.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QRawFont>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTextLayout>
#include <QtTest>
#include <limits>
#include <memory>

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        PrepareTestApplication();
        KALKO_SKIP_IF_MISSING(MissingDeclaredFonts());
    }
    void init();
    void cleanup();
    void startPaintsTheWindowOnce();
    void wholeExaminationOnTheDefaults();
    void divisionAnswersAndTheirLines();
    void malformedAnswerChangesNothing_data();
    void malformedAnswerChangesNothing();
    void longAnswerTakesTimeLinearInItsLength();
    void answerBoxHoldsItsDesignedLength_data();
    void answerBoxHoldsItsDesignedLength();
    void keyFilterAndEnterWhileDisabled();
    void typingBehindTheCoverAnswersNothing();
    void nothingUnderTheCoverTakesTabOrClicks_data();
    void nothingUnderTheCoverTakesTabOrClicks();
    void enablingRuleForDivision();
    void layoutAtTheDesignedSize_data();
    void layoutAtTheDesignedSize();
    void resizingDuringDivisionKeepsBoxesSideBySide();
    void problemTextIsFittedToTheWidth();
    void layoutAfterAChangeIsMeasuredAgain_data();
    void layoutAfterAChangeIsMeasuredAgain();
    void romanProblemsThroughTheWindow_data();
    void romanProblemsThroughTheWindow();
    void wordsProblemExpectsTheNumber();
    void newExaminationWhileOneRuns();
    void twoStartsPoseDifferentProblems();
    void solvedFromTheScreen_data();
    void solvedFromTheScreen();
    void closingAnsweredNoKeepsTheExamination();
    void closingAnsweredYesEndsTheProgram_data();
    void closingAnsweredYesEndsTheProgram();
    void pastedScriptsAreDrawnInTheDesignedFaces_data();
    void pastedScriptsAreDrawnInTheDesignedFaces();

private:
    // Begins an examination by Ctrl+N, so the menu's shortcut is tested along with it.
    void start();
    // Ends the examination if one runs and reads the wrong-answer list, as
    // the pupil sees it on the evaluation page.
    QStringList wrongAnswers();
    // A null remainder leaves the second box untouched, which is what problems other than
    // divisions need.
    void answer(const QString &text, const QString &remainder = QString());
    void setClientSize(int w, int h);
    void useOnly(std::uint8_t op, int firstMin, int firstMax, int secondMin, int secondMax);
    // A missing widget ends the whole run through qFatal, so callers use the result without a
    // check. Where a widget may not exist yet, as with Panel5 just after the start, the tests wait
    // with findChild, which returns null instead.
    template <typename T> T *find(const char *name)
    {
        T *w = form->findChild<T *>(QLatin1String(name));
        if (!w)
            qFatal("no %s", name);
        return w;
    }
    QString text(const char *label) { return find<QLabel>(label)->text(); }

    std::unique_ptr<ProgramFixture> fx;
    // This pointer and the next point into what fx owns. They dangle once fx is reset or makes
    // another program, so a test that does either has to fetch what it uses again.
    FakeSeam *seam = nullptr;
    TForm1 *form = nullptr;
};

void TestMainWindow::init()
{
    fx = std::make_unique<ProgramFixture>();
    QVERIFY(fx->start());
    form = fx->form;
    seam = &fx->seam;
    // The coordinates expected by the layout tests assume this client size unless they set
    // another.
    setClientSize(611, 413);
    // Seeded after the program has started, because its start takes a seed from the clock that
    // would replace this one. From here on the problems are the same in each run.
    SeedRandom(2024);
}

void TestMainWindow::cleanup() { fx.reset(); }

void TestMainWindow::setClientSize(int w, int h) { QVERIFY(fx->setClientSize(w, h)); }

// Leaves one kind of problem switched on and sets both number ranges. Equal bounds pin a number:
// 17, 17, 5, 5 with opDiv can pose nothing but 17 : 5. Called while an examination runs, it
// affects the next problem posed, not the one on the screen.
void TestMainWindow::useOnly(std::uint8_t op, int firstMin, int firstMax, int secondMin,
                             int secondMax)
{
    Setup.UseAdd = op == opAdd;
    Setup.UseSub = op == opSub;
    Setup.UseMul = op == opMul;
    Setup.UseDiv = op == opDiv;
    Setup.UseRoman = op == opRoman;
    Setup.UseWords = op == opWords;
    Setup.FirstMin = firstMin;
    Setup.FirstMax = firstMax;
    Setup.SecondMin = secondMin;
    Setup.SecondMax = secondMax;
    // Comes after the flags, since the kinds to choose from are built out of them.
    BuildOps();
}

void TestMainWindow::start() { QTest::keyClick(form, Qt::Key_N, Qt::ControlModifier); }

// Has a side effect: a running examination is ended by Ctrl+U before the list is read. Tests
// therefore call it when they have no more answers to give.
QStringList TestMainWindow::wrongAnswers()
{
    if (Exam.TestRunning)
        QTest::keyClick(form, Qt::Key_U, Qt::ControlModifier);
    auto *list = find<QListWidget>("ListBox1");
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

// Types as a pupil would, so the characters pass through the key filter, and then confirms. Tests
// that need text the filter would reject put it in with setText instead.
void TestMainWindow::answer(const QString &quotient, const QString &remainder)
{
    auto *edit1 = find<AnswerEdit>("Edit1");
    // The box may hold "?" or an earlier text; with all of it selected, the first key typed
    // replaces it.
    edit1->selectAll();
    QTest::keyClicks(edit1, quotient);
    if (!remainder.isNull()) {
        auto *edit2 = find<AnswerEdit>("Edit2");
        edit2->selectAll();
        QTest::keyClicks(edit2, remainder);
    }
    // Sent to the first box even after a remainder was typed; confirming reads both boxes for a
    // division.
    QTest::keyClick(edit1, Qt::Key_Return);
}

// The first paint applies the settings as it begins: applied from within
// it, they changed what was being painted and the whole window was painted
// a second time, pixel for pixel the same. The cover's caption is laid out
// before it is painted: laid out by its paint, it asked for another.
void TestMainWindow::startPaintsTheWindowOnce()
{
    PaintCounter paints;
    // Makes the program without showing it, unlike the start done in init, so that the counter can
    // be attached before anything is painted. The form from init is gone after this and has to be
    // fetched again.
    fx->create();
    form = fx->form;
    QWidget *client = form->centralWidget();
    QWidget *cover = find<QLabel>("Panel4");
    // Has to come before show, or the first paint would be missed and the counts would be one too
    // low.
    paints.watch({client, cover});
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QVERIFY(QTest::qWaitFor([] { return Exam.FirstPaintDone; }));
    // Whatever the first paint left to be painted again, and the page made
    // when the program is idle, are done by then.
    QTRY_VERIFY(form->findChild<QFrame *>(QStringLiteral("Panel5")));
    // Gives a late second paint time to arrive; checked at once, the counts could still be 1 with
    // another paint on its way.
    QTest::qWait(100);
    QCOMPARE(paints.of(client), 1);
    QCOMPARE(paints.of(cover), 1);
}

void TestMainWindow::wholeExaminationOnTheDefaults()
{
    auto *zk2 = find<QAction>("ZK2");
    auto *ns = find<QAction>("NS");
    auto *verdict = find<QLabel>("Panel14");
    QVERIFY(!zk2->isEnabled() && ns->isEnabled());
    QVERIFY(find<QLabel>("Panel4")->isVisible());
    // The evaluation page is made, hidden, once the window has been painted
    // and the program is idle: neither the first Ctrl+N nor the answer that
    // ends the examination has to make it.
    QTRY_VERIFY(form->findChild<QFrame *>(QStringLiteral("Panel5")));
    const QFrame *page = find<QFrame>("Panel5");
    QVERIFY(!page->isVisible());

    start();
    QVERIFY(Exam.TestRunning);
    QCOMPARE(find<QFrame>("Panel5"), page);
    QVERIFY(!page->isVisible());
    QVERIFY(zk2->isEnabled() && !ns->isEnabled());
    QVERIFY(!find<QLabel>("Panel4")->isVisible());
    QCOMPARE(text("Label4"), QStringLiteral("10"));
    QCOMPARE(find<QLabel>("Panel13")->text(), QStringLiteral("  Zkouší se ze sčítání"));
    QCOMPARE(find<AnswerEdit>("Edit1")->selectedText(), QStringLiteral("?"));

    QStringList expectedLines;
    for (int i = 0; i < 10; ++i) {
        QCOMPARE(text("Label2"), QString::number(i));
        QCOMPARE(text("Label13"), QString::number(10 - i));
        const QString problem = text("Label10");
        QVERIFY(problem.endsWith(QStringLiteral(" = ?")) &&
                problem.contains(QStringLiteral(" + ")));
        QVERIFY(Exam.FirstNumber >= 0 && Exam.FirstNumber <= 10);
        QVERIFY(Exam.SecondNumber >= 0 && Exam.SecondNumber <= 10);
        QCOMPARE(Exam.ExpectedResult, Exam.FirstNumber + Exam.SecondNumber);
        const bool right = i % 3 != 1;
        const int given = right ? Exam.ExpectedResult : Exam.ExpectedResult + 1;
        if (!right)
            expectedLines << QStringLiteral("Příklad č. %1:   %2   vaše odpověď byla:   %3   ale "
                                            "správně to mělo být:   %4")
                                 .arg(i + 1)
                                 .arg(problem)
                                 .arg(given)
                                 .arg(Exam.ExpectedResult);
        answer(QString::number(given));
        QCOMPARE(verdict->text(), right ? QStringLiteral("Minulý příklad byl zodpovězen správně.")
                                        : QStringLiteral("Minulý příklad byl zodpovězen chybně."));
        // Green or red, darkened just enough to read on the silver panel.
        QCOMPARE(verdict->palette().color(QPalette::WindowText),
                 LegibleOn(right ? QColor(0, 128, 0) : QColor(255, 0, 0),
                           verdict->palette().color(QPalette::Window)));
        QCOMPARE(Exam.AnsweredCount, i + 1);
        QCOMPARE(Exam.CorrectCount + Exam.WrongCount, Exam.AnsweredCount);
    }
    QCOMPARE(Exam.CorrectCount, 7);
    QCOMPARE(Exam.WrongCount, 3);
    QVERIFY(!Exam.TestRunning);
    QCOMPARE(wrongAnswers(), expectedLines);
    QCOMPARE(text("Label27"), QStringLiteral("  Zkoušení proběhlo ze sčítání."));
    QVERIFY(!zk2->isEnabled() && ns->isEnabled());
    QVERIFY(find<QLabel>("Panel4")->isVisible());
    QVERIFY(find<QFrame>("Panel5")->isVisible());
    QCOMPARE(text("Label2"), QStringLiteral("10"));
    QCOMPARE(text("Label13"), QStringLiteral("0"));
    QCOMPARE(text("Label21"), QStringLiteral("10"));
    QCOMPARE(text("Label22"), QStringLiteral("7"));
    QCOMPARE(text("Label23"), QStringLiteral("3"));
    QCOMPARE(text("Label24"), QStringLiteral("70"));
    QCOMPARE(text("Label25"), QStringLiteral("2"));
    QVERIFY(seam->errors.isEmpty());
}

void TestMainWindow::divisionAnswersAndTheirLines()
{
    // Each problem is 17 : 5, with quotient 3 and remainder 2, so the three answers below can be
    // judged by hand.
    useOnly(opDiv, 17, 17, 5, 5);
    start();
    auto *edit1 = find<AnswerEdit>("Edit1");
    auto *edit2 = find<AnswerEdit>("Edit2");
    QCOMPARE(text("Label10"), QStringLiteral("17 : 5 = ?"));
    QVERIFY(edit2->isVisible());
    QCOMPARE(edit2->y(), edit1->y());
    QCOMPARE(edit2->x(), edit1->x() + edit1->width());

    // The quotient is right and the remainder is not, which counts as a wrong answer as a whole.
    // The list then shows both parts as typed, "3; 1", next to the right "3; 2".
    answer(QStringLiteral("3"), QStringLiteral("1"));
    answer(QStringLiteral("4"), QStringLiteral("1-2")); // wrong quotient: remainder never read
    answer(QStringLiteral("3"), QStringLiteral("2"));
    QVERIFY(seam->errors.isEmpty());
    QCOMPARE(Exam.WrongCount, 2);
    QCOMPARE(Exam.CorrectCount, 1);
    QCOMPARE(wrongAnswers(),
             (QStringList{QStringLiteral("Příklad č. 1:   17 : 5 = ?   vaše odpověď byla:   3; 1  "
                                         " ale správně to mělo být:   3; 2"),
                          QStringLiteral("Příklad č. 2:   17 : 5 = ?   vaše odpověď byla:   4; "
                                         "1-2   ale správně to mělo být:   3; 2")}));
}

// Each row pairs a text that does not convert to a 32-bit integer with the exact message expected
// for it.
void TestMainWindow::malformedAnswerChangesNothing_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    // Digits and a minus pass the key filter in any order, so a pupil can really type this one. It
    // also enables "OK", and the fault shows up at the conversion.
    QTest::newRow("5-") << "5-"
                        << "'5-' is not a valid integer value.";
    QTest::newRow("1-2") << "1-2"
                         << "'1-2' is not a valid integer value.";
    // The largest 32-bit integer is 2147483647, so these eleven digits are well formed but out of
    // range.
    QTest::newRow("beyond 32 bits") << "99999999999"
                                    << "'99999999999' is not a valid integer value.";
    // However long the answer, the box quotes no more than 40 characters.
    const QString cut = QStringLiteral("'%1…' is not a valid integer value.");
    // Exactly at the limit of 40: this text is quoted whole, and the next row adds one digit to
    // get the ellipsis in place of the 41st character.
    const QString longest(40, QLatin1Char('8'));
    QTest::newRow("longest quoted whole")
        << longest << QStringLiteral("'%1' is not a valid integer value.").arg(longest);
    QTest::newRow("one more, cut") << longest + QLatin1Char('9') << cut.arg(longest);
    QTest::newRow("100000 digits pasted")
        << QString(100000, QLatin1Char('7')) << cut.arg(QString(40, QLatin1Char('7')));
    QTest::newRow("five million digits pasted")
        << QString(5'000'000, QLatin1Char('7')) << cut.arg(QString(40, QLatin1Char('7')));
}

// Confirms a text that cannot be converted and checks that, apart from one error message, nothing
// moves: counters, problem, verdict, the text in the box and the list of wrong answers. The one
// wrong answer given first makes the counts and the verdict differ from their starting values, so
// that a reset would be noticed too.
void TestMainWindow::malformedAnswerChangesNothing()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    start();
    answer(QString::number(Exam.ExpectedResult + 1)); // one wrong answer first
    // Read after the first answer, so these belong to the problem that the malformed text is then
    // given for.
    const QString problem = text("Label10");
    const QString verdict = find<QLabel>("Panel14")->text();
    auto *edit1 = find<AnswerEdit>("Edit1");
    edit1->setText(typed); // as pasted: the key filter does not see it
    auto *ok = find<QPushButton>("Button1");
    QVERIFY(ok->isEnabled());
    QTest::keyClick(edit1, Qt::Key_Enter);
    QCOMPARE(seam->errors, QStringList{message});
    QCOMPARE(Exam.AnsweredCount, 1);
    QCOMPARE(Exam.WrongCount, 1);
    QCOMPARE(text("Label10"), problem);
    QCOMPARE(find<QLabel>("Panel14")->text(), verdict);
    // As much as the box holds, unchanged.
    QCOMPARE(edit1->text(), typed.left(LongestAnswer));
    QVERIFY(ok->isEnabled());
    // The one line is from the first answer; the refused text has added none.
    QCOMPARE(wrongAnswers().size(), 1);
}

void TestMainWindow::longAnswerTakesTimeLinearInItsLength()
{
    start();
    auto *edit1 = find<AnswerEdit>("Edit1");
    // From the paste to the error box: the enabling rule, the box drawn,
    // the conversion and the message. The best of three runs, so that a
    // moment of a busy machine does not count.
    auto handle = [&](qsizetype length) {
        // Built before the timer starts, so the cost of making the string is not part of the
        // measurement.
        const QString digits(length, QLatin1Char('7'));
        qint64 best = std::numeric_limits<qint64>::max();
        for (int run = 0; run < 3; ++run) {
            edit1->clear();
            // Each run should add exactly one message; without this the check below would also
            // count those of earlier runs.
            seam->errors.clear();
            QElapsedTimer timer;
            timer.start();
            edit1->setText(digits);
            // repaint draws at once, where update would leave the drawing to the event loop and
            // outside the measured time.
            edit1->repaint();
            QTest::keyClick(edit1, Qt::Key_Return);
            best = std::min(best, timer.nsecsElapsed());
            // A run without exactly one error did not go the way to be measured. The -1 makes the
            // check that both times are positive fail, so such a run cannot pass as a fast one.
            if (seam->errors.size() != 1)
                return qint64(-1);
        }
        return best;
    };
    const qint64 one = handle(1'000'000);
    const qint64 four = handle(4'000'000);
    QVERIFY(one > 0 && four > 0);
    // Four times the length takes about four times as long when the cost is
    // linear, sixteen times when it is quadratic; the factor between leaves
    // room for a machine that is busy with other work.
    QVERIFY2(four < 8 * one, qPrintable(QStringLiteral("%1 ms for 1 M digits, %2 ms for 4 M")
                                            .arg(one / 1'000'000)
                                            .arg(four / 1'000'000)));
    // Six texts were refused in all, three of each length, and none of them may count as an
    // answer.
    QCOMPARE(Exam.AnsweredCount, 0);
}

// The designed length, stated as the number: a box that holds ten times as
// much brings back the lag of pasted megabytes, one that holds less cuts
// answers the design keeps.
void TestMainWindow::answerBoxHoldsItsDesignedLength_data()
{
    QTest::addColumn<int>("pasted");
    QTest::addColumn<bool>("typedOneMore");
    QTest::addColumn<int>("held");
    QTest::newRow("32,767 pasted") << 32'767 << false << 32'767;
    QTest::newRow("32,768 pasted") << 32'768 << false << 32'767;
    QTest::newRow("the 32,767th typed") << 32'766 << true << 32'767;
    QTest::newRow("the 32,768th typed") << 32'767 << true << 32'767;
}

void TestMainWindow::answerBoxHoldsItsDesignedLength()
{
    QFETCH(int, pasted);
    QFETCH(bool, typedOneMore);
    QFETCH(int, held);
    start();
    auto *edit1 = find<AnswerEdit>("Edit1");
    edit1->setText(QString(pasted, QLatin1Char('7')));
    if (typedOneMore) {
        edit1->end(false);
        QTest::keyClick(edit1, Qt::Key_8);
    }
    QCOMPARE(edit1->text().size(), held);
    QCOMPARE(edit1->text().back(), typedOneMore && pasted < held ? u'8' : u'7');
}

void TestMainWindow::keyFilterAndEnterWhileDisabled()
{
    start();
    auto *edit1 = find<AnswerEdit>("Edit1");
    edit1->clear();
    QTest::keyClicks(edit1, QStringLiteral("a 1x-+2"));
    QCOMPARE(edit1->text(), QStringLiteral("1-2"));
    QTest::keyClick(edit1, Qt::Key_Backspace);
    QTest::keyClick(edit1, Qt::Key_Left);
    QTest::keyClick(edit1, Qt::Key_Delete);
    QCOMPARE(edit1->text(), QStringLiteral("1"));
    // Delete as X11 sends it, with a text, is still no typed character.
    edit1->setText(QStringLiteral("12"));
    edit1->setCursorPosition(0);
    QKeyEvent x11Delete(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QStringLiteral("\x7f"));
    QApplication::sendEvent(edit1, &x11Delete);
    QCOMPARE(edit1->text(), QStringLiteral("2"));
    edit1->setText(QStringLiteral("-"));
    QVERIFY(!find<QPushButton>("Button1")->isEnabled());
    QTest::keyClick(edit1, Qt::Key_Return);
    QCOMPARE(Exam.AnsweredCount, 0);
    QCOMPARE(edit1->text(), QStringLiteral("-"));
}

void TestMainWindow::typingBehindTheCoverAnswersNothing()
{
    // QApplication::focusWidget returns null while no window of the program is active, and the
    // checks on the focus would then prove nothing.
    QVERIFY(MakeActive(form));
    auto *edit1 = find<AnswerEdit>("Edit1");
    for (int round = 0; round < 2; ++round) {
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus != edit1 && focus != find<AnswerEdit>("Edit2"));
        // If nothing has the focus the keys go to the form, where a shortcut or a default button
        // could still react to them.
        QTest::keyClicks(focus ? focus : form, QStringLiteral("12"));
        QTest::keyClick(focus ? focus : form, Qt::Key_Return);
        // In the second round the 1 is left from the examination that ended the first; the keys
        // just typed must not raise it.
        QCOMPARE(Exam.AnsweredCount, round == 0 ? 0 : 1);
        QCOMPARE(edit1->text(), QStringLiteral("?"));
        // After an examination the cover is back and so is the rule.
        start();
        // Changed after the examination has begun: the count is looked at when an answer is
        // confirmed, so a single answer ends it. Whether that answer, 0, is right does not matter
        // here.
        Setup.ProblemCount = 1;
        answer(QStringLiteral("0"));
        QVERIFY(!Exam.TestRunning);
    }
}

// How the window came to be covered before the keys and clicks try to reach
// what lies under the cover.
enum class Covered { BeforeTheFirst, AfterTheLastAnswer, EndedEarly, DivisionEnded, AnswerTyped };
Q_DECLARE_METATYPE(Covered)

void TestMainWindow::nothingUnderTheCoverTakesTabOrClicks_data()
{
    QTest::addColumn<Covered>("covered");
    QTest::newRow("before the first examination") << Covered::BeforeTheFirst;
    QTest::newRow("ended on its last answer") << Covered::AfterTheLastAnswer;
    QTest::newRow("ended early") << Covered::EndedEarly;
    // The remainder box is shown until the end, and stays so under the cover.
    QTest::newRow("a division ended early") << Covered::DivisionEnded;
    // "OK" is enabled until the end.
    QTest::newRow("ended with an answer typed") << Covered::AnswerTyped;
}

void TestMainWindow::nothingUnderTheCoverTakesTabOrClicks()
{
    QFETCH(Covered, covered);
    QVERIFY(MakeActive(form));
    auto *edit1 = find<AnswerEdit>("Edit1");
    auto *edit2 = find<AnswerEdit>("Edit2");
    auto *ok = find<QPushButton>("Button1");
    QWidget *client = find<QWidget>("Client");
    auto underTheCover = [&](QWidget *w) { return w == edit1 || w == edit2 || w == ok; };
    Setup.ProblemCount = 2;
    switch (covered) {
    case Covered::BeforeTheFirst:
        break;
    case Covered::AfterTheLastAnswer:
        start();
        answer(QString::number(Exam.ExpectedResult + 1));
        answer(QStringLiteral("1"));
        break;
    case Covered::EndedEarly:
        start();
        answer(QString::number(Exam.ExpectedResult + 1));
        QTest::keyClick(form, Qt::Key_U, Qt::ControlModifier);
        break;
    case Covered::DivisionEnded:
        useOnly(opDiv, 10, 10, 3, 3);
        start();
        answer(QStringLiteral("4"), QStringLiteral("0"));
        QVERIFY(edit2->isVisible());
        QTest::keyClick(form, Qt::Key_U, Qt::ControlModifier);
        break;
    case Covered::AnswerTyped:
        start();
        answer(QString::number(Exam.ExpectedResult + 1));
        QTest::keyClicks(edit1, QStringLiteral("7"));
        QVERIFY(ok->isEnabled());
        QTest::keyClick(form, Qt::Key_U, Qt::ControlModifier);
        break;
    }
    QVERIFY(!Exam.TestRunning);
    const int answered = Exam.AnsweredCount, wrong = Exam.WrongCount;
    // Each key goes where the focus is by then: Space opens the grade's
    // list, Enter picks from it. A list left open is closed as a person
    // closes it, and the window is active again, so that what has the focus
    // next is what the keys would reach.
    const auto keys = [&] {
        const auto focus = [&]() -> QWidget * {
            QWidget *w = QApplication::focusWidget();
            return w ? w : form;
        };
        QTest::keyClicks(focus(), QStringLiteral("1"));
        QTest::keyClick(focus(), Qt::Key_Space);
        QTest::keyClick(focus(), Qt::Key_Return);
        if (QWidget *popup = QApplication::activePopupWidget())
            QTest::keyClick(popup, Qt::Key_Escape);
        return MakeActive(form);
    };
    for (int i = 0; i < 12; ++i) {
        QWidget *target = QApplication::focusWidget();
        QTest::keyClick(target ? target : form, Qt::Key_Tab);
        target = QApplication::focusWidget();
        QVERIFY2(!underTheCover(target), qPrintable(QStringLiteral("Tab %1").arg(i)));
        QVERIFY(keys());
    }
    // Clicks as the window system delivers them, to whatever is on top at
    // that point: the middle of each and the last column of the boxes, which
    // the cover leaves free.
    QList<QPoint> points = {edit1->geometry().center(), ok->geometry().center(),
                            QPoint(client->width() - 1, edit1->geometry().center().y())};
    if (edit2->isVisible())
        points << edit2->geometry().center() << edit1->geometry().topRight();
    for (QPoint p : points) {
        QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {}, client->mapTo(form, p));
        QVERIFY2(!underTheCover(QApplication::focusWidget()),
                 qPrintable(QStringLiteral("click at %1,%2").arg(p.x()).arg(p.y())));
        QVERIFY(keys());
    }
    QCOMPARE(Exam.AnsweredCount, answered);
    QCOMPARE(Exam.WrongCount, wrong);
    QVERIFY(!Exam.TestRunning);

    // Uncovered, the boxes and "OK" work as before.
    useOnly(opAdd, 1, 1, 1, 1);
    start();
    QCOMPARE(QApplication::focusWidget(), edit1);
    answer(QStringLiteral("3"));
    QCOMPARE(QApplication::focusWidget(), edit1);
    QCOMPARE(Exam.AnsweredCount, 1);
    QCOMPARE(Exam.WrongCount, 1);
}

void TestMainWindow::enablingRuleForDivision()
{
    // Each problem is 10 : 3, so 3 with remainder 1 is the right answer.
    useOnly(opDiv, 10, 10, 3, 3);
    start();
    auto *edit1 = find<AnswerEdit>("Edit1");
    auto *edit2 = find<AnswerEdit>("Edit2");
    auto *ok = find<QPushButton>("Button1");
    edit1->setText(QStringLiteral("3"));
    QVERIFY(!ok->isEnabled()); // the remainder still shows "?"
    edit2->setText(QStringLiteral("1"));
    QVERIFY(ok->isEnabled());
    edit1->clear();
    QVERIFY(!ok->isEnabled());
    edit1->setText(QStringLiteral("3"));
    edit2->clear();
    QVERIFY(!ok->isEnabled());

    // For any other kind the hidden remainder box does not count.
    useOnly(opAdd, 1, 1, 1, 1);
    // Answers the division still on the screen. The addition set up just before is posed next, and
    // with it the remainder box is hidden.
    answer(QStringLiteral("3"), QStringLiteral("1"));
    QVERIFY(edit2->isHidden());
    // No number at all, and yet "OK" has to follow the first box alone.
    edit2->setText(QStringLiteral("x"));
    edit1->setText(QStringLiteral("2"));
    QVERIFY(ok->isEnabled());
}

// With whole-number halves the first box is w / 2 - 1 wide and the second w / 2. For 611 that is
// 304 and 305, and for 610 the same, since both halve to 305; for 400 it is 199 and 200.
void TestMainWindow::layoutAtTheDesignedSize_data()
{
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("edit1Width");
    QTest::addColumn<int>("edit2Width");
    QTest::newRow("611 wide") << 611 << 304 << 305;
    QTest::newRow("610 wide") << 610 << 304 << 305;
    QTest::newRow("400 wide") << 400 << 199 << 200;
}

void TestMainWindow::layoutAtTheDesignedSize()
{
    QFETCH(int, w);
    QFETCH(int, edit1Width);
    QFETCH(int, edit2Width);
    setClientSize(w, 413);
    auto *edit1 = find<AnswerEdit>("Edit1");
    auto *edit2 = find<AnswerEdit>("Edit2");
    auto *ok = find<QPushButton>("Button1");
    auto *cover = find<QLabel>("Panel4");
    QCOMPARE(edit1->height(), 84);
    // The cover takes y = 2 to 392 of the 413 rows: 19 belong to the status bar, which starts at
    // 394, and one row between them stays free.
    QCOMPARE(cover->geometry(), QRect(0, 2, w - 1, 413 - 19 - 3));
    QCOMPARE(edit1->geometry(), QRect(0, 146, w, 84));
    // The button is 291 wide and begins 145 left of the middle: at 611 its x is 305 - 145 = 160,
    // at 400 it is 55.
    QCOMPARE(ok->geometry(), QRect(w / 2 - 145, 240, 291, 66));
    QCOMPARE(find<QWidget>("StatusBar1")->geometry(), QRect(0, 413 - 19, w, 19));

    useOnly(opDiv, 9, 9, 2, 2);
    start();
    QCOMPARE(edit1->geometry(), QRect(0, 146, edit1Width, 84));
    QCOMPARE(edit2->geometry(), QRect(edit1Width, 146, edit2Width, 84));
    QVERIFY(cover->isHidden());

    // Ended on a division: the answer box has the full width again.
    QTest::keyClick(form, Qt::Key_U, Qt::ControlModifier);
    QCOMPARE(edit1->geometry(), QRect(0, 146, w, 84));
    QVERIFY(cover->isVisible());
}

void TestMainWindow::resizingDuringDivisionKeepsBoxesSideBySide()
{
    useOnly(opDiv, 9, 9, 2, 2);
    start();
    // The window changes while both boxes are visible, so the resize itself has to split the new
    // width: 501 halves to 250, which gives 249 and 250.
    setClientSize(501, 400);
    auto *edit1 = find<AnswerEdit>("Edit1");
    auto *edit2 = find<AnswerEdit>("Edit2");
    QCOMPARE(edit1->width(), 249);
    QCOMPARE(edit2->geometry(), QRect(249, 146, 250, 84));
    QCOMPARE(find<QPushButton>("Button1")->x(), 250 - 145);

    // Ending shows the cover with the bounds of the current size.
    QTest::keyClick(form, Qt::Key_U, Qt::ControlModifier);
    QCOMPARE(find<QLabel>("Panel4")->geometry(), QRect(0, 2, 500, 400 - 22));
}

void TestMainWindow::problemTextIsFittedToTheWidth()
{
    // A words problem takes its number from the second range, so the first one is left at zero.
    // This number makes a text too long for the window at 50 points.
    useOnly(opWords, 0, 0, -44444, -44444);
    start();
    QCOMPARE(text("Label10"),
             QStringLiteral("mínus čtyřicet čtyři tisíce čtyřista čtyřicet čtyři"));
    const int narrowed = form->problemPointSize();
    QVERIFY2(narrowed < 50 && narrowed > 5, qPrintable(QString::number(narrowed)));
    auto *problem = find<QLabel>("Label10");
    QCOMPARE(problem->height(), 75);
    QVERIFY(QFontMetrics(problem->font()).horizontalAdvance(problem->text()) <= 611);
    // The size chosen has to be the largest that fits: the text is within 611 pixels at this size
    // and beyond them at one point more.
    QFont bigger = problem->font();
    bigger.setPointSize(narrowed + 1);
    QVERIFY(QFontMetrics(bigger).horizontalAdvance(problem->text()) > 611);

    useOnly(opAdd, 1, 1, 1, 1);
    // A wrong answer to the long problem, given to have the next one posed. Its short text has to
    // bring the size back up to 50.
    answer(QStringLiteral("0"));
    QCOMPARE(text("Label10"), QStringLiteral("1 + 1 = ?"));
    QCOMPARE(form->problemPointSize(), 50);

    // Narrow, then wide again: never above 50 points.
    setClientSize(60, 413);
    QVERIFY(form->problemPointSize() < 50);
    setClientSize(900, 413);
    QCOMPARE(form->problemPointSize(), 50);
    // In one pixel no size fits, and the search ends at 0 instead of going below it.
    setClientSize(1, 413);
    QCOMPARE(form->problemPointSize(), 0);
}

// What can make measured text widths out of date: the problem's own font, the width it has to fit,
// or the fonts of the sentence made up of small labels.
enum class Change { LabelFontThroughTheDialog, NarrowerWindow, StatusFont };

void TestMainWindow::layoutAfterAChangeIsMeasuredAgain_data()
{
    QTest::addColumn<Change>("change");
    QTest::newRow("label font through the settings dialog") << Change::LabelFontThroughTheDialog;
    QTest::newRow("narrower window") << Change::NarrowerWindow;
    // As a move to a screen of another resolution changes it.
    QTest::newRow("status sentence's font") << Change::StatusFont;
}

// Makes one change during an examination, has the same problem text posed again, and then checks
// fit and positions against measurements made here with QFontMetrics. The expected values come
// from the labels' present fonts, so a result remembered from before the change does not match
// them.
void TestMainWindow::layoutAfterAChangeIsMeasuredAgain()
{
    QFETCH(Change, change);
    // Every problem is the same text, too wide for 50 points: a fit or a
    // width kept from before the change would be applied to the next one.
    useOnly(opWords, 0, 0, -44444, -44444);
    // The action that opens the settings is disabled while an examination runs, so the dialog has
    // to be open before start.
    if (change == Change::LabelFontThroughTheDialog)
        form->NSClick(); // opened before the examination, confirmed during it
    start();
    auto *problem = find<QLabel>("Label10");
    const int pointsBefore = form->problemPointSize();
    QVERIFY(pointsBefore < 50);
    // In the order in which the labels stand from left to right; the check of their positions at
    // the end depends on it.
    const char *const sentence[] = {"Label1", "Label2", "Label3", "Label4", "Label12", "Label13",
                                    "Label5", "Label6", "Label7", "Label8", "Label9"};
    int width = 611;
    switch (change) {
    case Change::LabelFontThroughTheDialog: {
        TFont chosen;
        chosen.font = QFont(QStringLiteral("Liberation Sans"));
        chosen.font.setPointSize(40);
        chosen.charset = 238;
        // What the seam returns when the dialog's font button asks for a font. It has to be set
        // before Button3 is clicked.
        seam->fontAnswer = chosen;
        TForm2 *dialog = fx->program->Form2.get();
        QTest::mouseClick(dialog->Button3, Qt::LeftButton);
        QTest::mouseClick(dialog->Button5, Qt::LeftButton); // OK
        QCOMPARE(problem->font().family(), QStringLiteral("Liberation Sans"));
        break;
    }
    case Change::NarrowerWindow:
        width = 430;
        setClientSize(width, 413);
        break;
    case Change::StatusFont:
        for (const char *name : sentence) {
            QFont f = find<QLabel>(name)->font();
            f.setPointSize(f.pointSize() + 4);
            find<QLabel>(name)->setFont(f);
        }
        break;
    }
    // The changed settings and fonts have to hold for the next problem too, and a confirmed answer
    // poses it. The answer is one too high, which makes no difference to the layout.
    answer(QString::number(Exam.ExpectedResult + 1));
    QCOMPARE(text("Label10"),
             QStringLiteral("mínus čtyřicet čtyři tisíce čtyřista čtyřicet čtyři"));

    // What a window laid out for the first time after the change shows.
    const int points = form->problemPointSize();
    QCOMPARE(problem->font().pointSize(), points);
    QVERIFY(QFontMetrics(problem->font()).horizontalAdvance(problem->text()) <= width);
    QFont bigger = problem->font();
    bigger.setPointSize(points + 1);
    QVERIFY(QFontMetrics(bigger).horizontalAdvance(problem->text()) > width);
    if (change != Change::StatusFont)
        QVERIFY(points != pointsBefore); // else the row would prove nothing
    // Each label begins where the text before it ends, with no gap. If the first two texts were 40
    // and 25 pixels wide, the labels would stand at 9, 49 and 74.
    int x = 9;
    for (const char *name : sentence) {
        auto *label = find<QLabel>(name);
        const int textWidth = label->fontMetrics().horizontalAdvance(label->text());
        QCOMPARE(label->geometry(), QRect(x, 9, textWidth, 20));
        x += textWidth;
    }
}

void TestMainWindow::romanProblemsThroughTheWindow_data()
{
    QTest::addColumn<int>("lo");
    QTest::addColumn<int>("hi");
    QTest::addColumn<QStringList>("allowed"); // empty: any of 1 … 3998
    // Roman numerals begin at 1, so of -5 to 3 only 1, 2 and 3 remain.
    QTest::newRow("-5 … 3") << -5 << 3 << QStringList{"I", "II", "III"};
    // Nothing in this range can be written in Roman numerals, and the whole of 1 to 3998 is used
    // instead.
    QTest::newRow("-5 … 0") << -5 << 0 << QStringList{};
    QTest::newRow("14 … 14") << 14 << 14 << QStringList{"XIV"};
}

// Poses 150 problems from one range and checks each numeral and the number behind it. The range is
// random in two rows, so one problem would show little; over many, a number outside the allowed
// ones is likely to turn up if it can be posed.
void TestMainWindow::romanProblemsThroughTheWindow()
{
    QFETCH(int, lo);
    QFETCH(int, hi);
    QFETCH(QStringList, allowed);
    useOnly(opRoman, lo, hi, 0, 10);
    // More than the 150 answers given below, so the examination does not end in the middle of the
    // loop.
    Setup.ProblemCount = 200;
    start();
    bool beyondThree = false;
    for (int i = 0; i < 150; ++i) {
        const QString shown = text("Label10");
        if (!allowed.isEmpty())
            QVERIFY2(allowed.contains(shown), qPrintable(shown));
        QVERIFY(Exam.FirstNumber >= 1 && Exam.FirstNumber <= 3998);
        QCOMPARE(Exam.ExpectedResult, Exam.FirstNumber);
        // Remembers whether a number above 3 was ever posed, which tells the full range apart from
        // one cut down to its lowest numerals.
        beyondThree |= Exam.FirstNumber > 3;
        // The first answer is 2 too high and the rest are right, hence 149 right ones. In the row
        // fixed at 14 it gives the 16 quoted in the expected line.
        answer(QString::number(Exam.ExpectedResult + (i == 0 ? 2 : 0)));
    }
    if (allowed.isEmpty())
        QVERIFY(beyondThree); // the numbers come from the whole of 1 … 3998
    QCOMPARE(Exam.CorrectCount, 149);
    if (lo == 14)
        QCOMPARE(wrongAnswers(),
                 QStringList{QStringLiteral("Příklad č. 1:   XIV   vaše odpověď byla:   16   ale "
                                            "správně to mělo být:   14")});
}

void TestMainWindow::wordsProblemExpectsTheNumber()
{
    useOnly(opWords, 0, 0, -7, -7);
    start();
    QCOMPARE(text("Label10"), QStringLiteral("mínus sedm"));
    answer(QStringLiteral("-7"));
    QCOMPARE(Exam.CorrectCount, 1);
    // The sign is part of the number asked for: the same digits without the minus are wrong. As
    // the second answer it is listed as number 2, although it is the first wrong one.
    answer(QStringLiteral("7"));
    QCOMPARE(wrongAnswers(),
             QStringList{QStringLiteral("Příklad č. 2:   mínus sedm   vaše odpověď byla:   7   ale "
                                        "správně to mělo být:   -7")});
}

void TestMainWindow::newExaminationWhileOneRuns()
{
    start();
    answer(QString::number(Exam.ExpectedResult + 1));
    answer(QString::number(Exam.ExpectedResult));
    QCOMPARE(Exam.AnsweredCount, 2);
    Setup.UseSub = 1;
    BuildOps();
    start();
    QCOMPARE(Exam.AnsweredCount, 0);
    QCOMPARE(Exam.CorrectCount, 0);
    QCOMPARE(Exam.WrongCount, 0);
    QVERIFY(find<QLabel>("Panel14")->text().isEmpty());
    QCOMPARE(find<QLabel>("Panel13")->text(), QStringLiteral("  Zkouší se ze sčítání, odčítání"));
    QCOMPARE(wrongAnswers(), QStringList{});
}

void TestMainWindow::closingAnsweredNoKeepsTheExamination()
{
    start();
    answer(QString::number(Exam.ExpectedResult));
    const QString problem = text("Label10");
    QSignalSpy closed(form, &TForm1::closed);
    seam->confirmAnswer = false;
    QTest::keyClick(form, Qt::Key_K, Qt::ControlModifier);
    QCOMPARE(seam->questions, QStringList{QStringLiteral("Confirm|Opravdu si přeješ skončit?")});
    QVERIFY(form->isVisible());
    QCOMPARE(closed.count(), 0);
    QVERIFY(Exam.TestRunning);
    QCOMPARE(Exam.AnsweredCount, 1);
    QCOMPARE(text("Label10"), problem);
    QVERIFY(find<QAction>("ZK2")->isEnabled());
}

void TestMainWindow::closingAnsweredYesEndsTheProgram_data()
{
    QTest::addColumn<int>("key"); // with Ctrl; 0 for the close box
    QTest::newRow("close box") << 0;
    QTest::newRow("Ctrl+K") << int(Qt::Key_K);
    QTest::newRow("Ctrl+Q") << int(Qt::Key_Q);
}

void TestMainWindow::closingAnsweredYesEndsTheProgram()
{
    QFETCH(int, key);
    QSignalSpy closed(form, &TForm1::closed);
    if (key)
        QTest::keyClick(form, Qt::Key(key), Qt::ControlModifier);
    else
        QVERIFY(form->close());
    // One question, whichever way the closing began: a shortcut must not ask and then have the
    // closing of the window ask again.
    QCOMPARE(seam->questions.size(), 1);
    QCOMPARE(closed.count(), 1);
    QVERIFY(!form->isVisible());
}

namespace {

// A font file's names (family, full name, PostScript name) changed to
// `family`; the new names are no longer than the old ones.
QByteArray Renamed(QByteArray face, const QString &family)
{
    // Reads two bytes with the high one first, the byte order of font files. The casts to quint8
    // keep bytes from 0x80 up from being widened as negative numbers.
    auto get = [&face](qsizetype at) {
        return quint16(quint8(face[at]) << 8 | quint8(face[at + 1]));
    };
    auto put = [&face](qsizetype at, quint16 v) {
        face[at] = char(v >> 8);
        face[at + 1] = char(v);
    };
    // The number of tables stands at offset 4, and the directory follows the 12-byte header with
    // 16 bytes for each table: tag, checksum, offset and length.
    for (int t = 0; t < get(4); ++t) {
        const qsizetype entry = 12 + 16 * t;
        if (face.mid(entry, 4) != "name")
            continue;
        // A 32-bit offset joined from its two halves: 0x0001 and 0x2345 give 0x12345.
        const qsizetype table = qsizetype(get(entry + 8)) << 16 | get(entry + 10);
        // The texts lie in an area of their own, whose start is given relative to the name table;
        // each record's offset in turn counts from there.
        const qsizetype strings = table + get(table + 4);
        for (int r = 0; r < get(table + 2); ++r) {
            const qsizetype record = table + 6 + 12 * r;
            const int id = get(record + 6);
            if (id != 1 && id != 4 && id != 6 && id != 16)
                continue;
            // A PostScript name may not contain spaces, so "Luxi Serif" goes in as "LuxiSerif".
            const QString name = id == 6 ? QString(family).remove(QLatin1Char(' ')) : family;
            QByteArray bytes;
            // Platform 1 is Macintosh, with one byte a character; the others hold UTF-16 with the
            // high byte first. "Luxi Serif" takes 10 bytes in the one form and 20 in the other.
            if (get(record) == 1) {
                bytes = name.toLatin1();
            } else {
                for (QChar c : name)
                    bytes.append(char(c.unicode() >> 8)).append(char(c.unicode()));
            }
            // The new text is written over the old one, so it must not be longer: it would run
            // into whatever is stored behind it.
            if (bytes.size() > get(record + 8))
                continue;
            // As many bytes are replaced as are put in, so the file keeps its size and the offsets
            // in it stay valid. What is left of a longer old name is cut off by the new length
            // written next.
            face.replace(strings + get(record + 10), bytes.size(), bytes);
            put(record + 8, quint16(bytes.size()));
        }
    }
    return face;
}

// The file of an installed face, as fontconfig finds it; empty if that face
// is not installed (fontconfig then names another family).
QString FontFile(const QString &family)
{
    QProcess match;
    match.start(QStringLiteral("fc-match"), {QStringLiteral("--format=%{family[0]}\n%{file}"),
                                             family + QStringLiteral(":style=Book")});
    if (!match.waitForFinished() || match.exitCode() != 0)
        return {};
    // The format asks for the family, a line break and the file, so a usable answer has exactly
    // two parts.
    const QStringList found =
        QString::fromLocal8Bit(match.readAllStandardOutput()).split(QLatin1Char('\n'));
    return found.size() == 2 && found[0] == family ? found[1] : QString();
}

// The faces a text is drawn in, in order.
QStringList FacesOf(const QString &text, const QFont &font)
{
    // The text has to be laid out before it has glyph runs. Qt begins a new run where it changes
    // to another face, so a text that needs a fallback face lists that face at its place.
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList faces;
    for (const QGlyphRun &run : layout.glyphRuns())
        faces << run.rawFont().familyName();
    return faces;
}

} // namespace

void TestMainWindow::pastedScriptsAreDrawnInTheDesignedFaces_data()
{
    QTest::addColumn<int>("recordGiven"); // 0 never, 1 before the examination, 2 during it
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::newRow("as started") << 0 << false << false;
    QTest::newRow("record before: bold italic") << 1 << true << true;
    QTest::newRow("record during: plain") << 2 << false << false;
    QTest::newRow("record during: bold") << 2 << true << false;
}

// N'Ko needs OpenType tables that the serif twin lacks, so Qt takes it from
// the first face of a fallback list that has them. A serif face that has
// them (a renamed copy of DejaVu Sans, under a name fontconfig ranks among
// the serif faces) makes the serif twin's list differ from the one of the
// designed name, which is not installed: a box the pupil pastes N'Ko into
// must draw it as the designed font does.
void TestMainWindow::pastedScriptsAreDrawnInTheDesignedFaces()
{
    QFETCH(int, recordGiven);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    // A named object, so that it lasts until the method returns.
    const OpenTypeWarningsSilenced quiet;
    const QString dejaVuFile = FontFile(QStringLiteral("DejaVu Sans"));
    if (dejaVuFile.isEmpty())
        QSKIP(
            "fontconfig's fc-match finds no DejaVu Sans (packages fontconfig, fonts-dejavu-core)");
    QFile dejaVu(dejaVuFile);
    QVERIFY2(dejaVu.open(QIODevice::ReadOnly), qPrintable(dejaVu.fileName()));
    const int serif = QFontDatabase::addApplicationFontFromData(
        Renamed(dejaVu.readAll(), QStringLiteral("Luxi Serif")));
    QVERIFY(serif >= 0);
    // Also runs when a check below returns early or fails, so that the renamed face does not stay
    // installed for the rows and tests that follow.
    const auto removed = qScopeGuard([serif] { QFontDatabase::removeApplicationFont(serif); });
    QCOMPARE(QFontDatabase::applicationFontFamilies(serif), QStringList{"Luxi Serif"});

    // Puts the font into Setup in the form the settings record stores and has the window apply it,
    // as a change of settings would.
    auto giveRecord = [&] {
        TFont window = DesignFont(TimesNewRomanCE, 27, bold);
        window.font.setItalic(italic);
        Setup.WindowFont = FontToSetupFont(window);
        form->ApplySetup(Setup);
    };
    if (recordGiven == 1)
        giveRecord();
    start();
    if (recordGiven == 2)
        giveRecord();
    // Read back from the record, so the comparison uses the font as the program gets it. In the
    // row without a new record this is the one from the start.
    const QFont designed = SetupFontToFont(Setup.WindowFont).font;
    QCOMPARE(designed.family(), TimesNewRomanCE);
    const QString nko = QStringLiteral("ߊߋߌ ߓߔ");
    // The fixture takes effect: named directly, the twin draws it elsewhere.
    QVERIFY2(FacesOf(nko, designed) != FacesOf(nko, ShownFont(designed)),
             qPrintable(FacesOf(nko, designed).join(QLatin1Char(','))));

    // Pasting does not go through the key filter, which is how letters other than digits can get
    // into an answer box at all.
    QApplication::clipboard()->setText(nko);
    for (const char *name : {"Edit1", "Edit2"}) {
        auto *box = find<AnswerEdit>(name);
        box->selectAll();
        box->paste();
        QCOMPARE(box->text(), nko);
        QCOMPARE(FacesOf(box->text(), box->font()), FacesOf(nko, designed));
    }
}

void TestMainWindow::twoStartsPoseDifferentProblems()
{
    // Each start begins from the state a fresh process's generator has, so
    // only the seed taken from the clock can make them differ.
    QStringList posed[2];
    qint64 startedAt = 0;
    for (QStringList &problems : posed) {
        // Waits until the clock is at least two milliseconds past the last start, so that a seed
        // taken from it can differ. On the first pass startedAt is 0 and there is no wait.
        QTRY_VERIFY(QDateTime::currentMSecsSinceEpoch() > startedAt + 1);
        startedAt = QDateTime::currentMSecsSinceEpoch();
        // The old program has to be gone before the next one is made, since both use the same
        // global state. Assigning to fx alone would build the new one first and destroy the old
        // one after it.
        fx.reset();
        // A default-constructed mt19937 has a fixed seed, so both passes begin with the same
        // sequence.
        RandomEngine() = std::mt19937();
        fx = std::make_unique<ProgramFixture>();
        QVERIFY(fx->start());
        form = fx->form;
        UseWidestRecord(10);
        // Takes the first problem of six examinations in a row. One problem could be the same
        // twice by chance; six in the same order hardly could.
        for (int i = 0; i < 6; ++i) {
            start();
            problems << text("Label10");
        }
    }
    QVERIFY2(posed[0] != posed[1], qPrintable(posed[0].join(QStringLiteral(" | "))));
}

// Combines each kind of problem with each way to confirm: 6 kinds by 4 ways, and one more way for
// division, make 25 rows.
void TestMainWindow::solvedFromTheScreen_data()
{
    QTest::addColumn<int>("op");
    QTest::addColumn<QList<int>>("ranges");
    QTest::addColumn<QString>("path");
    const std::tuple<const char *, std::uint8_t, QList<int>> kinds[] = {
        {"addition", opAdd, {-30, 30, -30, 30}},       {"subtraction", opSub, {-30, 30, -30, 30}},
        {"multiplication", opMul, {-12, 12, -12, 12}}, {"division", opDiv, {-50, 50, -9, 9}},
        {"Roman numerals", opRoman, {1, 3998, 0, 10}}, {"words", opWords, {0, 0, -44500, 44500}},
    };
    for (const auto &[name, op, ranges] : kinds) {
        QStringList paths{"typed, Enter", "keypad, keypad Enter", "typed, OK clicked",
                          "typed, Tab to OK, Space"};
        // Just a division has a second box from which to go back.
        if (op == opDiv)
            paths << "typed, back to the quotient, Enter";
        for (const QString &path : paths)
            QTest::addRow("%s: %s", name, qPrintable(path)) << int(op) << ranges << path;
    }
}

// A pupil reads each problem off the screen, types the answer where the
// focus is and confirms it the way the row says; the last answer is one too
// many. A division's remainder goes into the box that Tab leads to.
void TestMainWindow::solvedFromTheScreen()
{
    QFETCH(int, op);
    QFETCH(QList<int>, ranges);
    QFETCH(QString, path);
    const bool keypad = path.startsWith(QLatin1String("keypad"));
    useOnly(std::uint8_t(op), ranges[0], ranges[1], ranges[2], ranges[3]);
    Setup.ProblemCount = 6;
    QVERIFY(MakeActive(form));
    // Input goes to whatever has the focus and not to a box looked up by name, so a focus left in
    // the wrong place makes the test fail.
    auto focused = [] {
        QWidget *w = QApplication::focusWidget();
        if (!w)
            qFatal("nothing has the focus");
        return w;
    };
    // On the keypad each key carries the keypad modifier, and a digit's key is found by counting
    // from Key_0: 7 becomes Key_7. The texts come from QString::number, so the minus is the one
    // character that is not a digit.
    auto type = [&](const QString &text) {
        if (!keypad) {
            QTest::keyClicks(focused(), text);
            return;
        }
        for (QChar c : text)
            QTest::keyClick(focused(),
                            c == QLatin1Char('-') ? Qt::Key_Minus
                                                  : Qt::Key(Qt::Key_0 + c.digitValue()),
                            Qt::KeypadModifier);
    };
    QTest::keyClick(focused(), Qt::Key_N, Qt::ControlModifier);
    QString lastShown, lastTyped, lastRight;
    for (int i = 0; i < 6; ++i) {
        QVERIFY(Exam.TestRunning);
        lastShown = text("Label10");
        // Worked out from the text of the label alone; the expected result kept in Exam is not
        // consulted, so a problem shown wrongly is noticed.
        const auto solved = SolveAsAPupil(lastShown);
        QVERIFY2(solved, qPrintable(lastShown));
        QCOMPARE(solved->remainder.has_value(), op == opDiv);
        // The sixth and last answer is one too high, and it is the line looked for in the list at
        // the end.
        const bool wrong = i == 5;
        lastTyped = QString::number(solved->result + (wrong ? 1 : 0));
        lastRight = QString::number(solved->result);
        QCOMPARE(focused(), find<AnswerEdit>("Edit1"));
        type(lastTyped);
        if (solved->remainder) {
            QTest::keyClick(focused(), Qt::Key_Tab);
            QCOMPARE(focused(), find<AnswerEdit>("Edit2"));
            type(QString::number(*solved->remainder));
            // Built in the form the list uses, quotient and remainder parted by a semicolon. The
            // remainder is right even in the last answer, so the quotient alone makes it wrong.
            lastTyped += QStringLiteral("; ") + QString::number(*solved->remainder);
            lastRight += QStringLiteral("; ") + QString::number(*solved->remainder);
            if (path.contains(QLatin1String("back to the quotient")))
                QTest::keyClick(focused(), Qt::Key_Backtab, Qt::ShiftModifier);
        }
        // From the last box filled in, Tab has to lead to "OK": from the first box directly, or
        // from the remainder box in a division.
        if (path.contains(QLatin1String("Tab to OK"))) {
            QTest::keyClick(focused(), Qt::Key_Tab);
            QCOMPARE(focused(), find<QPushButton>("Button1"));
            QTest::keyClick(focused(), Qt::Key_Space);
        } else if (path.contains(QLatin1String("OK clicked")))
            QTest::mouseClick(find<QPushButton>("Button1"), Qt::LeftButton);
        else if (keypad)
            QTest::keyClick(focused(), Qt::Key_Enter, Qt::KeypadModifier);
        else
            QTest::keyClick(focused(), Qt::Key_Return);
        QVERIFY2(seam->errors.isEmpty(), qPrintable(seam->errors.join('\n')));
        QCOMPARE(Exam.AnsweredCount, i + 1);
        // Counts up with each answer to 5 and stays there after the wrong sixth.
        QCOMPARE(Exam.CorrectCount, wrong ? 5 : i + 1);
    }
    QVERIFY(!Exam.TestRunning);
    QCOMPARE(text("Label22"), QStringLiteral("5"));
    auto *list = find<QListWidget>("ListBox1");
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->item(0)->text(), QStringLiteral("Příklad č. 6:   ") + lastShown +
                                        QStringLiteral("   vaše odpověď byla:   ") + lastTyped +
                                        QStringLiteral("   ale správně to mělo být:   ") +
                                        lastRight);
}

QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
