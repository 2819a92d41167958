// One examination of 10 000 problems (or the count given after "whole" or
// "changed") of all six kinds through Kalko's real window: answers typed
// and confirmed with Enter, half of them wrong, and painted what each
// answer changed (or, given "whole", the whole window); prints the time of
// every answer in µs. Given "first", prints instead the time from the first
// Ctrl+N after the start, on the standard settings, to its problem painted,
// in µs.
#include "app/answer_edit.h"
#include "app/exam.h"
#include "app/main_window.h"
#include "app/program.h"
#include "core/random.h"
#include "report.h"
#include "settings/setup.h"
#include "test_support.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <cstdlib>
#include <vector>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const bool whole = argc > 1 && qstrcmp(argv[1], "whole") == 0;
    const bool first = argc > 1 && qstrcmp(argv[1], "first") == 0;
    const int count = argc > 2 ? std::atoi(argv[2]) : 10000;
    PrepareApplication(app);
    FakeSeam seam; // nothing here waits for a person
    Program program;
    TForm1 &form = *program.Form1;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form) ||
        !QTest::qWaitFor([] { return Exam.FirstPaintDone; }))
        return 1;
    if (first) {
        // A pupil presses it in the active window, well after it appeared.
        form.activateWindow();
        if (!QTest::qWaitForWindowActive(&form))
            return 1;
        QTest::qWait(100);
        SeedRandom(1);
        QElapsedTimer timer;
        timer.start();
        bench::CountFromHere();
        QTest::keyClick(&form, Qt::Key_N, Qt::ControlModifier);
        QCoreApplication::sendPostedEvents(); // lays out and paints the problem
        bench::CountedUntilHere("first problem");
        std::printf("%lld\n", static_cast<long long>(timer.nsecsElapsed() / 1000));
        return Exam.TestRunning ? 0 : 1;
    }
    UseWidestRecord(count);
    SeedRandom(10000);
    auto *edit1 = form.findChild<AnswerEdit *>(QStringLiteral("Edit1"));
    auto *edit2 = form.findChild<AnswerEdit *>(QStringLiteral("Edit2"));
    QTest::keyClick(&form, Qt::Key_N, Qt::ControlModifier);
    form.repaint();
    std::vector<qint64> times;
    times.reserve(count);
    QElapsedTimer timer;
    bench::CountFromHere();
    for (int i = 0; i < count; ++i) {
        const QString answer = QString::number(Exam.ExpectedResult + (i % 2));
        const QString remainder = QString::number(Exam.ExpectedRemainder);
        const bool division = Exam.CurrentOp == opDiv;
        timer.start();
        bench::Type(edit1, answer);
        if (division) {
            edit2->selectAll(); // as a pupil who clicks into the box
            bench::Type(edit2, remainder);
        }
        bench::Key(edit1, Qt::Key_Return, QStringLiteral("\r"));
        // What the event loop does next: lays out and paints what changed.
        if (whole)
            form.repaint();
        else
            QCoreApplication::sendPostedEvents();
        times.push_back(timer.nsecsElapsed() / 1000);
    }
    bench::CountedUntilHere("answers");
    if (Exam.TestRunning || Exam.AnsweredCount != count || Exam.WrongCount != count / 2)
        return 1;
    for (qint64 t : times)
        std::printf("%lld\n", static_cast<long long>(t));
    return 0;
}
