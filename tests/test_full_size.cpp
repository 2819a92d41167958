/*
 * Runs one whole examination of 10 000 problems through the real main window and recomputes each
 * result independently. Every pass reads the problem from the global Exam, works it out in 64
 * bits, types an answer into the edit fields and presses Return, which grades it and poses the
 * next problem. Even passes answer right and odd ones wrong, so the counters, the list and the
 * percentage are known in advance.
 */
#include "app/answer_edit.h"
#include "app/exam.h"
#include "app/main_window.h"
#include "core/random.h"
#include "numbers/roman.h"
#include "settings/setup.h"
#include "test_support.h"

#include <QLabel>
#include <QListWidget>
#include <QtTest>
#include <limits>

// The largest examination on the widest record: 10 000 problems of all six
// kinds with both ranges at −44500 … 44500, half of them answered wrong.
class TestFullSize : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { PrepareTestApplication(); }
    void hostileSettingsAtFullSize();
};

void TestFullSize::hostileSettingsAtFullSize()
{
    ProgramFixture fx;
    QVERIFY(fx.start());
    UseWidestRecord(10000);
    QCOMPARE(SetupViolation(Setup), QString());
    SeedRandom(44500);

    TForm1 *form = fx.form;
    auto *edit1 = form->findChild<AnswerEdit *>("Edit1");
    auto *edit2 = form->findChild<AnswerEdit *>("Edit2");
    auto *problem = form->findChild<QLabel *>("Label10");
    QTest::keyClick(form, Qt::Key_N, Qt::ControlModifier);
    // Indexed by the operation code, so the codes must stay below 7.
    int kinds[7] = {};
    for (int i = 0; i < 10000; ++i) {
        QVERIFY(Exam.TestRunning);
        // Taken as 64-bit values so that the check itself cannot overflow where a 32-bit result
        // would.
        const std::int64_t a = Exam.FirstNumber, b = Exam.SecondNumber;
        std::int64_t exact = 0;
        switch (Exam.CurrentOp) {
        case opAdd:
            exact = a + b;
            break;
        case opSub:
            exact = a - b;
            break;
        case opMul:
            exact = a * b;
            break;
        case opDiv:
            QVERIFY2(b != 0, "a divisor 0 was shown");
            QVERIFY(problem->text().contains(QStringLiteral(" : ")));
            exact = a / b;
            QCOMPARE(std::int64_t(Exam.ExpectedRemainder), a - exact * b);
            break;
        case opRoman:
            QVERIFY(!problem->text().isEmpty());
            QCOMPARE(problem->text(), RomanNumeral(Exam.FirstNumber));
            exact = a;
            break;
        case opWords:
            exact = b;
            break;
        default:
            QFAIL("an operation that is not in the list was drawn");
        }
        ++kinds[Exam.CurrentOp];
        QVERIFY(exact >= std::numeric_limits<std::int32_t>::min() &&
                exact <= std::numeric_limits<std::int32_t>::max());
        QCOMPARE(std::int64_t(Exam.ExpectedResult), exact);

        const bool right = i % 2 == 0;
        // Only the result is made wrong; the remainder typed below is always the expected one.
        edit1->setText(QString::number(Exam.ExpectedResult + (right ? 0 : 1)));
        edit2->setText(QString::number(Exam.ExpectedRemainder));
        QTest::keyClick(edit1, Qt::Key_Return);
        QCOMPARE(Exam.AnsweredCount, i + 1);
        QCOMPARE(Exam.CorrectCount + Exam.WrongCount, Exam.AnsweredCount);
        // After passes 0, 1 and 2 the count of right answers is 1, 1 and 2.
        QCOMPARE(Exam.CorrectCount, i / 2 + 1);
    }
    QVERIFY(!Exam.TestRunning);
    // One line for each wrong answer.
    QCOMPARE(form->findChild<QListWidget *>("ListBox1")->count(), 5000);
    QCOMPARE(form->findChild<QLabel *>("Label24")->text(), QStringLiteral("50"));
    // An even choice gives each kind about 1667 problems; 1400 leaves room for chance.
    for (int op : {opAdd, opSub, opMul, opDiv, opRoman, opWords})
        QVERIFY2(kinds[op] > 1400, qPrintable(QString::number(op)));
    QVERIFY(fx.seam.errors.isEmpty());
}

QTEST_MAIN(TestFullSize)
#include "test_full_size.moc"
