#include "app/exam.h"
#include "app/main_window.h"
#include "app/program.h"
#include "core/random.h"
#include "pupil.h"
#include "settings/number_field.h"
#include "settings/settings_dialog.h"
#include "settings/setup.h"
#include "test_support.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

// What the evaluation page and the status sentence show after an
// examination, answered through the window: one row per way an examination
// goes (right and wrong answers, ended early, the count changed midway).
class TestEvaluation : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { PrepareTestApplication(); }
    void init();
    void cleanup() { fx.reset(); }
    void figuresAfterAnExamination_data();
    void figuresAfterAnExamination();
    void pageKeepsItsPlacesWhenNarrow_data();
    void pageKeepsItsPlacesWhenNarrow();
    void everyWrongLineReadsToItsEnd_data();
    void everyWrongLineReadsToItsEnd();

private:
    void answer(bool right);
    QString text(const char *name) { return find<QLabel>(name)->text(); }
    template <typename T> T *find(const char *name)
    {
        T *w = fx->form->findChild<T *>(QLatin1String(name));
        if (!w)
            qFatal("no %s", name);
        return w;
    }
    std::unique_ptr<ProgramFixture> fx;
};

void TestEvaluation::init()
{
    fx = std::make_unique<ProgramFixture>();
    QVERIFY(fx->start());
    SeedRandom(7);
}

void TestEvaluation::answer(bool right)
{
    const auto solved = SolveAsAPupil(text("Label10"));
    QVERIFY2(solved, qPrintable(text("Label10")));
    auto *edit1 = find<QLineEdit>("Edit1");
    edit1->setText(QString::number(solved->result + (right ? 0 : 1)));
    QTest::keyClick(edit1, Qt::Key_Return);
}

// Gauges: "fill/maximum". The status sentence: the five numbers in order
// (answered, problems, still to go, right, wrong).
void TestEvaluation::figuresAfterAnExamination_data()
{
    QTest::addColumn<int>("problems");
    QTest::addColumn<QString>("answers"); // R right, W wrong, | the count changed here
    QTest::addColumn<int>("changedTo");
    QTest::addColumn<bool>("endedEarly");    // Ctrl+U after the answers
    QTest::addColumn<QStringList>("values"); // Label20 … Label24
    QTest::addColumn<QStringList>("gauges"); // Gauge1 … Gauge4
    QTest::addColumn<QStringList>("sentence");
    QTest::addColumn<QString>("elementary");
    QTest::addColumn<QString>("secondary");

    QTest::newRow("10: 5 right, 3 wrong, ended early")
        << 10 << "RRRRRWWW" << 0 << true << QStringList{"10", "8", "5", "3", "62"}
        << QStringList{"62/100", "3/10", "5/10", "8/10"} << QStringList{"8", "10", "2", "5", "3"}
        << "3"
        << "5";
    QTest::newRow("10: all right")
        << 10 << "RRRRRRRRRR" << 0 << false << QStringList{"10", "10", "10", "0", "100"}
        << QStringList{"100/100", "0/10", "10/10", "10/10"}
        << QStringList{"10", "10", "0", "10", "0"} << "1"
        << "1";
    QTest::newRow("10: 3 of 3 right, then Ctrl+U")
        << 10 << "RRR" << 0 << true << QStringList{"10", "3", "3", "0", "100"}
        << QStringList{"100/100", "0/10", "3/10", "3/10"} << QStringList{"3", "10", "7", "3", "0"}
        << "4"
        << "5";
    QTest::newRow("10: ended before any answer")
        << 10 << "" << 0 << true << QStringList{"10", "0", "0", "0", "0"}
        << QStringList{"0/100", "0/10", "0/10", "0/10"} << QStringList{"0", "10", "10", "0", "0"}
        << "5"
        << "5";
    QTest::newRow("10: 7 right, 3 wrong, mixed")
        << 10 << "RWRRWRRWRR" << 0 << false << QStringList{"10", "10", "7", "3", "70"}
        << QStringList{"70/100", "3/10", "7/10", "10/10"} << QStringList{"10", "10", "0", "7", "3"}
        << "2"
        << "3";
    QTest::newRow("8: 1 right of 8")
        << 8 << "WWWWRWWW" << 0 << false << QStringList{"8", "8", "1", "7", "12"}
        << QStringList{"12/100", "7/8", "1/8", "8/8"} << QStringList{"8", "8", "0", "1", "7"} << "5"
        << "5";
    QTest::newRow("1: one wrong answer ends it")
        << 1 << "W" << 0 << false << QStringList{"1", "1", "0", "1", "0"}
        << QStringList{"0/100", "1/1", "0/1", "1/1"} << QStringList{"1", "1", "0", "0", "1"} << "5"
        << "5";
    // Lowered below the answered count: the next answer ends the examination.
    // The texts written at the start stay; the bars are full, not beyond.
    QTest::newRow("10 lowered to 2 after 3 right")
        << 10 << "RRR|R" << 2 << false << QStringList{"10", "4", "4", "0", "100"}
        << QStringList{"100/100", "0/2", "2/2", "2/2"} << QStringList{"4", "10", "-2", "4", "0"}
        << "1"
        << "1";
    // 3 of 1 is 300 %, of which the grade keeps the low 8 bits: 44 %.
    QTest::newRow("10 lowered to 1 after 2 right, then wrong")
        << 10 << "RRW|R" << 1 << false << QStringList{"10", "4", "3", "1", "75"}
        << QStringList{"75/100", "1/1", "1/1", "1/1"} << QStringList{"4", "10", "-3", "3", "1"}
        << "3"
        << "5";
    // Lowered to the count already answered: the very next answer ends it.
    QTest::newRow("10 lowered to 2 after 2 wrong")
        << 10 << "WW|R" << 2 << false << QStringList{"10", "3", "1", "2", "33"}
        << QStringList{"33/100", "2/2", "1/2", "2/2"} << QStringList{"3", "10", "-1", "1", "2"}
        << "3"
        << "5";
}

void TestEvaluation::figuresAfterAnExamination()
{
    QFETCH(int, problems);
    QFETCH(QString, answers);
    QFETCH(int, changedTo);
    QFETCH(bool, endedEarly);
    QFETCH(QStringList, values);
    QFETCH(QStringList, gauges);
    QFETCH(QStringList, sentence);
    QFETCH(QString, elementary);
    QFETCH(QString, secondary);

    Setup.ProblemCount = problems;
    TForm1 *form = fx->form;
    TForm2 *dialog = fx->program->Form2.get();
    if (changedTo > 0)
        form->NSClick(); // left open: it stays usable during the examination
    QTest::keyClick(form, Qt::Key_N, Qt::ControlModifier);
    int wrong = 0;
    for (QChar a : answers) {
        if (a == QLatin1Char('|')) {
            QVERIFY(Exam.TestRunning);
            dialog->SpinEdit5->lineEdit()->selectAll();
            QTest::keyClicks(dialog->SpinEdit5, QString::number(changedTo));
            QTest::mouseClick(dialog->Button5, Qt::LeftButton);
            QCOMPARE(int(Setup.ProblemCount), changedTo);
            QVERIFY(Exam.TestRunning); // the examination ends only at the next answer
            continue;
        }
        QVERIFY2(Exam.TestRunning, "ended before the last answer");
        answer(a == QLatin1Char('R'));
        wrong += a == QLatin1Char('W');
    }
    QCOMPARE(Exam.TestRunning, endedEarly);
    if (endedEarly)
        QTest::keyClick(form, Qt::Key_U, Qt::ControlModifier);
    QVERIFY(!Exam.TestRunning);
    QVERIFY(find<QFrame>("Panel5")->isVisible());
    QVERIFY(!find<QAction>("ZK2")->isEnabled());
    QVERIFY(find<QAction>("NS")->isEnabled());
    QCOMPARE(find<QListWidget>("ListBox1")->count(), wrong);

    auto shownValues = [&] {
        return QStringList{text("Label20"), text("Label21"), text("Label22"), text("Label23"),
                           text("Label24")};
    };
    auto shownGauges = [&] {
        QStringList out;
        for (const char *name : {"Gauge1", "Gauge2", "Gauge3", "Gauge4"}) {
            const auto *g = find<QProgressBar>(name);
            // A bar whose range does not start at 0 shows a wrong share.
            out << QStringLiteral("%1/%2")
                       .arg(g->value() - g->minimum())
                       .arg(g->maximum() - g->minimum());
        }
        return out;
    };
    const QStringList shownSentence{text("Label2"), text("Label4"), text("Label13"), text("Label6"),
                                    text("Label8")};
    QCOMPARE(shownValues(), values);
    QCOMPARE(shownGauges(), gauges);
    const auto *full = find<QProgressBar>("Gauge5");
    QVERIFY(full->maximum() > 0 && full->value() == full->maximum());
    QCOMPARE(shownSentence, sentence);
    QCOMPARE(text("Label25"), elementary);

    // The other scale changes the grade alone; going back restores it.
    auto *scale = find<QComboBox>("ComboBox1");
    QCOMPARE(scale->currentText(), QStringLiteral("Na základní škole"));
    QTest::keyClick(scale, Qt::Key_Down);
    QCOMPARE(scale->currentText(), QStringLiteral("Na střední škole"));
    QCOMPARE(text("Label25"), secondary);
    QCOMPARE(Exam.ElementaryScale, 0);
    QCOMPARE(shownValues(), values);
    QCOMPARE(shownGauges(), gauges);
    QTest::keyClick(scale, Qt::Key_Up);
    QCOMPARE(text("Label25"), elementary);
    QCOMPARE(Exam.ElementaryScale, 1);

    // The chosen scale stays for the next examination, whose first refresh
    // finds every count at zero.
    QTest::keyClick(scale, Qt::Key_Down);
    QTest::keyClick(form, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(Exam.ElementaryScale, 0);
    QCOMPARE(text("Label24"), QStringLiteral("0"));
    QCOMPARE(text("Label25"), QStringLiteral("5"));
    for (const char *name : {"Gauge1", "Gauge2", "Gauge3", "Gauge4"})
        QCOMPARE(find<QProgressBar>(name)->value(), 0);
    QCOMPARE(find<QListWidget>("ListBox1")->count(), 0);
}

// A narrower window cuts the page off at its right edge: the panels of the
// figures row keep their designed places and widths, so no figure slides
// over a caption and the scale selector stays clear of the bars.
void TestEvaluation::pageKeepsItsPlacesWhenNarrow_data()
{
    QTest::addColumn<int>("width");
    for (int width : {611, 400, 200})
        QTest::addRow("%d px", width) << width;
}

void TestEvaluation::pageKeepsItsPlacesWhenNarrow()
{
    QFETCH(int, width);
    QVERIFY(fx->setClientSize(width, 413));
    QTest::keyClick(fx->form, Qt::Key_N, Qt::ControlModifier);
    answer(false);
    QTest::keyClick(fx->form, Qt::Key_U, Qt::ControlModifier);
    auto *row = find<QFrame>("Panel6");
    QVERIFY(row->isVisible());
    QCOMPARE(row->width(), width - 1);

    // Left to right: margin, captions, values, gap, bars, grade.
    const std::pair<const char *, QRect> columns[] = {
        {"Panel9", {0, 0, 11, 141}},    {"Panel7", {11, 0, 299, 141}},
        {"Panel8", {310, 0, 28, 141}},  {"Panel11", {338, 0, 10, 141}},
        {"Panel10", {348, 0, 92, 141}}, {"Panel12", {440, 0, 157, 141}},
    };
    for (const auto &[name, designed] : columns)
        QCOMPARE(find<QFrame>(name)->geometry(), designed);

    auto inRow = [&](const char *name) {
        const QWidget *w = find<QWidget>(name);
        return QRect(w->mapTo(row, QPoint(0, 0)), w->size());
    };
    const char *const texts[] = {"Label15", "Label16", "Label17", "Label18", "Label19",  "Label20",
                                 "Label21", "Label22", "Label23", "Label24", "Gauge1",   "Gauge2",
                                 "Gauge3",  "Gauge4",  "Gauge5",  "Label26", "ComboBox1"};
    for (const char *a : texts) {
        for (const char *b : texts) {
            if (a != b)
                QVERIFY2(!inRow(a).intersects(inRow(b)),
                         qPrintable(QStringLiteral("%1 over %2").arg(a, b)));
        }
    }
}

// A long line (an answer typed with leading zeros) among short ones, at
// either end of the list or inside it: scrolled to the right, the list
// shows every line to its last character, however narrow the window.
void TestEvaluation::everyWrongLineReadsToItsEnd_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("longRow");
    for (int width : {611, 300}) {
        for (int row : {0, 1, 2})
            QTest::addRow("%d px, long line %d", width, row) << width << row;
    }
}

void TestEvaluation::everyWrongLineReadsToItsEnd()
{
    QFETCH(int, width);
    QFETCH(int, longRow);
    QVERIFY(fx->setClientSize(width, 413));
    QTest::keyClick(fx->form, Qt::Key_N, Qt::ControlModifier);
    for (int row = 0; row < 3; ++row) {
        const auto solved = SolveAsAPupil(text("Label10"));
        QVERIFY2(solved, qPrintable(text("Label10")));
        const QString wrong = QString::number(solved->result + 1);
        find<QLineEdit>("Edit1")->setText(row == longRow ? QString(150, QLatin1Char('0')) + wrong
                                                         : wrong);
        QTest::keyClick(find<QLineEdit>("Edit1"), Qt::Key_Return);
    }
    QTest::keyClick(fx->form, Qt::Key_U, Qt::ControlModifier);
    auto *list = find<QListWidget>("ListBox1");
    QCOMPARE(list->count(), 3);
    QTRY_VERIFY(list->isVisible());
    QCoreApplication::processEvents(); // the list's delayed layout

    const QFontMetrics metrics = list->fontMetrics();
    const int longest = metrics.horizontalAdvance(list->item(longRow)->text());
    QVERIFY2(longest > list->viewport()->width(), "the long line must need scrolling");
    QScrollBar *bar = list->horizontalScrollBar();
    QTRY_VERIFY(bar->isVisible());
    bar->setValue(bar->maximum());
    for (int row = 0; row < 3; ++row) {
        const QString line = list->item(row)->text();
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        const int end = rect.left() + metrics.horizontalAdvance(line);
        QVERIFY2(rect.width() >= metrics.horizontalAdvance(line), qPrintable(line));
        QVERIFY2(end <= list->viewport()->width() || row != longRow,
                 qPrintable(QStringLiteral("row %1 ends at %2 of %3")
                                .arg(row)
                                .arg(end)
                                .arg(list->viewport()->width())));
    }
}

QTEST_MAIN(TestEvaluation)
#include "test_evaluation.moc"
