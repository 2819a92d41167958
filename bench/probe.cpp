// The processes the benchmarks measure from outside:
//   probe startup-floor   an empty QMainWindow, ended at its first paint
//   probe startup-text    the same window with one line of text in it: what
//                         any window that shows text pays for its fonts
//   probe startup-kalko   Kalko's windows, ended at the first paint of the
//                         main window, once the settings have been applied
//   probe exam            one examination of 10 000 problems of all six kinds
//                         through the real window, typed answers and Enter,
//                         half of them wrong, the window painted after each
//                         answer; prints the time of every answer in µs
#include "app/answer_edit.h"
#include "app/exam.h"
#include "app/main_window.h"
#include "app/program.h"
#include "platform/random.h"
#include "settings/setup.h"
#include "test_support.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMainWindow>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Quits once the watched window has painted and `ready` holds.
class QuitAfterPaint : public QObject {
public:
    QuitAfterPaint(QWidget *window, bool (*ready)()) : ready(ready) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            QTimer::singleShot(0, [this] {
                if (ready())
                    QCoreApplication::quit();
            });
        return false;
    }

private:
    bool (*ready)();
};

int exam(TForm1 &form)
{
    UseWidestRecord(10000);
    SeedRandom(10000);
    auto *edit1 = form.findChild<AnswerEdit *>(QStringLiteral("Edit1"));
    auto *edit2 = form.findChild<AnswerEdit *>(QStringLiteral("Edit2"));
    QTest::keyClick(&form, Qt::Key_N, Qt::ControlModifier);
    form.repaint();
    std::vector<qint64> times;
    times.reserve(10000);
    QElapsedTimer timer;
    for (int i = 0; i < 10000; ++i) {
        const QString answer = QString::number(Exam.ExpectedResult + (i % 2));
        const QString remainder = QString::number(Exam.ExpectedRemainder);
        const bool division = Exam.CurrentOp == opDiv;
        timer.start();
        QTest::keyClicks(edit1, answer);
        if (division) {
            edit2->selectAll(); // as a pupil who clicks into the box
            QTest::keyClicks(edit2, remainder);
        }
        QTest::keyClick(edit1, Qt::Key_Return);
        form.repaint();
        times.push_back(timer.nsecsElapsed() / 1000);
    }
    if (Exam.TestRunning || Exam.AnsweredCount != 10000)
        return 1;
    for (qint64 t : times)
        std::printf("%lld\n", static_cast<long long>(t));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2)
        return 2;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const char *mode = argv[1];
    if (std::strcmp(mode, "startup-floor") == 0) {
        QMainWindow window;
        window.resize(611, 432);
        QuitAfterPaint quit(&window, [] { return true; });
        window.show();
        return app.exec();
    }
    if (std::strcmp(mode, "startup-text") == 0) {
        QMainWindow window;
        window.resize(611, 432);
        window.setCentralWidget(new QLabel(QStringLiteral("Kalko")));
        QuitAfterPaint quit(&window, [] { return true; });
        window.show();
        return app.exec();
    }
    PrepareApplication(app);
    FakeSeam seam; // nothing here waits for a person
    Program program;
    if (std::strcmp(mode, "startup-kalko") == 0) {
        QuitAfterPaint quit(program.Form1.get(), [] { return Exam.FirstPaintDone; });
        program.Form1->show();
        return app.exec();
    }
    if (std::strcmp(mode, "exam") == 0) {
        program.Form1->show();
        if (!QTest::qWaitForWindowExposed(program.Form1.get()) ||
            !QTest::qWaitFor([] { return Exam.FirstPaintDone; }))
            return 1;
        return exam(*program.Form1);
    }
    return 2;
}
