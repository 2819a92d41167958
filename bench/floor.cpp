// The floors Kalko is measured against: plain Qt programs, linked with Qt
// Widgets alone and built with the same flags.
//   floor empty    an empty QMainWindow of Kalko's size, ended at its first paint
//   floor label    the same window showing one label: what any window that
//                  shows text pays for its fonts
//   floor answers [whole|changed [N]]
//                  a label in Times New Roman at 50 points (the largest
//                  problem Kalko shows) and an entry box in it at 58 points
//                  (77 pixels, Kalko's answer boxes): 10 000 answers (or N)
//                  typed and confirmed with Enter, the label set to the next
//                  problem, then painted what changed (or the whole window);
//                  prints the time of every answer in µs
//   floor first    the one-label window, then, once idle, a label and an
//                  entry box as large as those above put in its place and
//                  painted: a first problem shown; prints its time in µs
#include "report.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct ProblemAndBox {
    QLabel *problem;
    QLineEdit *edit;
};

// A problem label over an answer box, shown in the window with the box's
// "?" selected.
ProblemAndBox ShowProblemAndBox(QMainWindow &window)
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    auto *problem = new QLabel(QStringLiteral("7 + 5 = ?"));
    // The problem as large as Kalko shows it at most (50 points), the answer
    // as large as Kalko's answer boxes draw it (58 points, 77 pixels).
    QFont big(QStringLiteral("Times New Roman"));
    big.setPointSize(58);
    QFont problemFont = big;
    problemFont.setPointSize(50);
    problem->setFont(problemFont);
    problem->setAlignment(Qt::AlignCenter);
    auto *edit = new QLineEdit(QStringLiteral("?"));
    // Kalko's box draws the answer in its 77-pixel font, not in the
    // desktop's small one; so does this one.
    edit->setFont(big);
    layout->addWidget(problem);
    layout->addWidget(edit);
    window.setCentralWidget(box);
    window.show();
    edit->setFocus();
    edit->selectAll();
    return {problem, edit};
}

int Answers(QMainWindow &window, bool whole, int count)
{
    const ProblemAndBox shown = ShowProblemAndBox(window);
    QLabel *problem = shown.problem;
    QLineEdit *edit = shown.edit;
    int a = 7, b = 5, right = 0;
    QObject::connect(edit, &QLineEdit::returnPressed, [&] {
        right += edit->text().toInt() == a + b;
        a = (a * 31 + 7) % 44500;
        b = (b * 17 + 3) % 44500;
        problem->setText(QStringLiteral("%1 + %2 = ?").arg(a).arg(b));
        edit->setText(QStringLiteral("?"));
        edit->selectAll();
    });
    QCoreApplication::processEvents();
    std::vector<qint64> times;
    times.reserve(count);
    QElapsedTimer timer;
    bench::CountFromHere();
    for (int i = 0; i < count; ++i) {
        const QString answer = QString::number(a + b + (i % 2));
        timer.start();
        bench::Type(edit, answer);
        bench::Key(edit, Qt::Key_Return, QStringLiteral("\r"));
        if (whole)
            window.repaint();
        else
            QCoreApplication::sendPostedEvents();
        times.push_back(timer.nsecsElapsed() / 1000);
    }
    bench::CountedUntilHere("answers");
    if (right != count / 2)
        return 1;
    for (qint64 t : times)
        std::printf("%lld\n", static_cast<long long>(t));
    return 0;
}

int First(QMainWindow &window)
{
    window.setCentralWidget(new QLabel(QStringLiteral("Kalko")));
    window.show();
    QTimer::singleShot(100, [&window] {
        QElapsedTimer timer;
        timer.start();
        bench::CountFromHere();
        ShowProblemAndBox(window);
        QCoreApplication::sendPostedEvents(); // lays out and paints the problem
        bench::CountedUntilHere("first problem");
        std::printf("%lld\n", static_cast<long long>(timer.nsecsElapsed() / 1000));
        QCoreApplication::exit(0);
    });
    return QApplication::exec();
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2)
        return 2;
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(611, 432);
    const char *mode = argv[1];
    if (std::strcmp(mode, "answers") == 0)
        return Answers(window, argc > 2 && std::strcmp(argv[2], "whole") == 0,
                       argc > 3 ? std::atoi(argv[3]) : 10000);
    if (std::strcmp(mode, "first") == 0)
        return First(window);
    if (std::strcmp(mode, "label") == 0)
        window.setCentralWidget(new QLabel(QStringLiteral("Kalko")));
    else if (std::strcmp(mode, "empty") != 0)
        return 2;
    bench::FirstPaint report(&window, [] { return true; });
    window.show();
    return app.exec();
}
