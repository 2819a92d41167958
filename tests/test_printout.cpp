#include "app/exam.h"
#include "app/main_window.h"
#include "platform/random.h"
#include "results/printout.h"
#include "settings/setup.h"
#include "test_support.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QProcess>
#include <QProgressBar>
#include <QStandardPaths>
#include <QToolButton>
#include <QtTest>

namespace {

// Keeps what the printout asked of the stream, as the lines of a page.
class RecordingStream : public PrinterStream {
public:
    struct Piece {
        QString text;
        Font font;
    };
    QList<QList<Piece>> lines{{}};
    QList<Font> emptyLineFonts{Font{}};
    Font current;
    int closes = 0;
    int failAtWrite = -1; // the write that fails, counted from 0
    int writes = 0;

    void setFont(const Font &font) override { current = font; }
    Font font() const override { return current; }
    void write(const QString &text) override
    {
        if (writes++ == failAtWrite)
            throw PrintError("I/O error 5");
        lines.back().append({text, current});
    }
    void endLine() override
    {
        emptyLineFonts.back() = current;
        lines.append(QList<Piece>{});
        emptyLineFonts.append(current);
    }
    void close() override { ++closes; }
};

using Font = PrinterStream::Font;
const Font Text10{QStringLiteral("Times New Roman"), Qt::black, false, 10};
const Font Indent12{QStringLiteral("Times New Roman"), Qt::black, false, 12};
const Font Title20{QStringLiteral("Times New Roman"), Qt::black, true, 20};

QString pdfText(const QString &pdf, int firstPage = 0, int lastPage = 0)
{
    QStringList args{QStringLiteral("-layout")};
    if (firstPage > 0)
        args << QStringLiteral("-f") << QString::number(firstPage) << QStringLiteral("-l")
             << QString::number(lastPage);
    args << pdf << QStringLiteral("-");
    QProcess p;
    p.start(QStringLiteral("pdftotext"), args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class TestPrintout : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup() { fx.reset(); }
    void pageAsTheStreamSeesIt_data();
    void pageAsTheStreamSeesIt();
    void failedWriteStillClosesTheStream();
    void evaluationAfterAnEarlyEnd();
    void perfectExaminationEndsAtOnce();
    void nothingToPrintOrCancelled();
    void printerThatCannotStartIsReported();
    void realPdfWithCzechLetters();
    void tenThousandWrongAnswersOnManyPages();

private:
    void answerTimes(int right, int wrong);
    std::unique_ptr<ProgramFixture> fx;
    bool havePdfToText = false;
};

void TestPrintout::initTestCase()
{
    PrepareTestApplication();
    havePdfToText = !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

void TestPrintout::init()
{
    fx = std::make_unique<ProgramFixture>();
    QVERIFY(fx->start());
    SeedRandom(5);
}

void TestPrintout::pageAsTheStreamSeesIt_data()
{
    QTest::addColumn<QStringList>("list");
    QTest::newRow("one line") << QStringList{QStringLiteral("Příklad č. 1:   1 + 1 = ?")};
    QTest::newRow("three lines") << QStringList{QStringLiteral("a"), QStringLiteral("b"),
                                                QStringLiteral("č")};
}

void TestPrintout::pageAsTheStreamSeesIt()
{
    QFETCH(QStringList, list);
    RecordingStream stream;
    PrintWrongAnswerList(stream, list);
    QCOMPARE(stream.closes, 1);
    // The lines written, then the empty one the last "end line" opens.
    QCOMPARE(stream.lines.size(), 4 + list.size() + 1);
    for (int empty : {0, 1, 3}) {
        QVERIFY(stream.lines[empty].isEmpty());
        QCOMPARE(stream.emptyLineFonts[empty], Text10);
    }
    const auto &title = stream.lines[2];
    QCOMPARE(title.size(), 2);
    QCOMPARE(title[0].text, QStringLiteral("   "));
    QCOMPARE(title[0].font, Indent12);
    QCOMPARE(title[1].text, QStringLiteral("Špatně řešené příklady"));
    QCOMPARE(title[1].font, Title20);
    for (int i = 0; i < list.size(); ++i) {
        const auto &line = stream.lines[4 + i];
        QCOMPARE(line.size(), 2);
        QCOMPARE(line[0].text, QStringLiteral("   "));
        QCOMPARE(line[0].font, Indent12);
        QCOMPARE(line[1].text, list[i]);
        QCOMPARE(line[1].font, Text10);
    }
    QVERIFY(stream.lines.last().isEmpty());
}

void TestPrintout::failedWriteStillClosesTheStream()
{
    RecordingStream stream;
    stream.failAtWrite = 3; // the indent of the first list line
    QVERIFY_THROWS_EXCEPTION(PrintError, PrintWrongAnswerList(stream, {"a", "b"}));
    QCOMPARE(stream.closes, 1);
    QCOMPARE(stream.lines[2][1].text, QStringLiteral("Špatně řešené příklady"));
}

void TestPrintout::answerTimes(int right, int wrong)
{
    auto *edit1 = fx->form->findChild<QLineEdit *>("Edit1");
    for (int i = 0; i < right + wrong; ++i) {
        const int given = i < right ? Exam.ExpectedResult : Exam.ExpectedResult + 1;
        edit1->setText(QString::number(given));
        QTest::keyClick(edit1, Qt::Key_Return);
    }
}

void TestPrintout::evaluationAfterAnEarlyEnd()
{
    TForm1 *form = fx->form;
    QTest::keyClick(form, Qt::Key_N, Qt::ControlModifier);
    answerTimes(5, 3);
    QTest::keyClick(form, Qt::Key_U, Qt::ControlModifier);
    auto label = [&](const char *name) { return form->findChild<QLabel *>(name)->text(); };
    auto gauge = [&](const char *name) { return form->findChild<QProgressBar *>(name); };
    QCOMPARE(label("Label20"), QStringLiteral("10"));
    QCOMPARE(label("Label21"), QStringLiteral("8"));
    QCOMPARE(label("Label22"), QStringLiteral("5"));
    QCOMPARE(label("Label23"), QStringLiteral("3"));
    QCOMPARE(label("Label24"), QStringLiteral("62"));
    QCOMPARE(label("Label25"), QStringLiteral("3"));
    QCOMPARE(gauge("Gauge1")->value(), 62);
    QCOMPARE(gauge("Gauge4")->value(), 8);
    QCOMPARE(gauge("Gauge4")->maximum(), 10);
    QCOMPARE(gauge("Gauge5")->value(), gauge("Gauge5")->maximum());

    const QStringList before{label("Label21"), label("Label22"), label("Label23"),
                             label("Label24")};
    auto *scale = form->findChild<QComboBox *>("ComboBox1");
    scale->setCurrentIndex(1);
    emit scale->activated(1);
    QCOMPARE(label("Label25"), QStringLiteral("5"));
    QCOMPARE(Exam.ElementaryScale, 0);
    QCOMPARE((QStringList{label("Label21"), label("Label22"), label("Label23"), label("Label24")}),
             before);
    scale->setCurrentIndex(0);
    emit scale->activated(0);
    QCOMPARE(label("Label25"), QStringLiteral("3"));

    // The scale stays for the next examination; its first refresh finds zeros.
    scale->setCurrentIndex(1);
    emit scale->activated(1);
    QTest::keyClick(form, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(label("Label24"), QStringLiteral("0"));
    QCOMPARE(label("Label25"), QStringLiteral("5"));
    QCOMPARE(Exam.ElementaryScale, 0);
}

void TestPrintout::perfectExaminationEndsAtOnce()
{
    QTest::keyClick(fx->form, Qt::Key_N, Qt::ControlModifier);
    answerTimes(10, 0);
    QVERIFY(!Exam.TestRunning);
    QCOMPARE(fx->form->findChild<QLabel *>("Label24")->text(), QStringLiteral("100"));
    QCOMPARE(fx->form->findChild<QLabel *>("Label25")->text(), QStringLiteral("1"));
}

void TestPrintout::nothingToPrintOrCancelled()
{
    auto *print = fx->form->findChild<QToolButton *>("SpeedButton1");
    QTest::keyClick(fx->form, Qt::Key_N, Qt::ControlModifier);
    QTest::keyClick(fx->form, Qt::Key_U, Qt::ControlModifier);
    QTest::mouseClick(print, Qt::LeftButton);
    QCOMPARE(fx->seam.printDialogs, 0);

    QTest::keyClick(fx->form, Qt::Key_N, Qt::ControlModifier);
    answerTimes(0, 1);
    QTest::keyClick(fx->form, Qt::Key_U, Qt::ControlModifier);
    fx->seam.printAnswer = [](QPrinter *) { return false; };
    QTest::mouseClick(print, Qt::LeftButton);
    QCOMPARE(fx->seam.printDialogs, 1);
    QVERIFY(fx->seam.errors.isEmpty());
    QCOMPARE(fx->form->findChild<QListWidget *>("ListBox1")->count(), 1);
}

void TestPrintout::printerThatCannotStartIsReported()
{
    QTest::keyClick(fx->form, Qt::Key_N, Qt::ControlModifier);
    answerTimes(0, 2);
    QTest::keyClick(fx->form, Qt::Key_U, Qt::ControlModifier);
    const QString nowhere = fx->folders.path(QStringLiteral("missing/folder/out.pdf"));
    fx->seam.printToPdf(nowhere);
    fx->form->SpeedButton1Click();
    QCOMPARE(fx->seam.errors, QStringList{QStringLiteral("Printer selected is not valid.")});
    QVERIFY(!QFile::exists(nowhere));
    QCOMPARE(fx->form->findChild<QListWidget *>("ListBox1")->count(), 2);
}

void TestPrintout::realPdfWithCzechLetters()
{
    QVERIFY2(havePdfToText, "pdftotext is missing: scripts/install-deps.sh installs poppler-utils");
    // Words with "í", "č" and "ř" in every problem.
    Setup.UseAdd = 0;
    Setup.UseWords = 1;
    Setup.SecondMin = -44444;
    Setup.SecondMax = -44443;
    BuildOps();
    QTest::keyClick(fx->form, Qt::Key_N, Qt::ControlModifier);
    answerTimes(0, 3);
    auto *list = fx->form->findChild<QListWidget *>("ListBox1");
    list->addItem(QStringLiteral("Příklad č. 4:   ") + QString(300, QLatin1Char('W')) +
                  QStringLiteral(" konec"));
    QTest::keyClick(fx->form, Qt::Key_U, Qt::ControlModifier);
    const QString pdf = fx->folders.path(QStringLiteral("list.pdf"));
    fx->seam.printToPdf(pdf);
    QTest::mouseClick(fx->form->findChild<QToolButton *>("SpeedButton1"), Qt::LeftButton);
    QVERIFY(fx->seam.errors.isEmpty());
    const QString text = pdfText(pdf);
    QCOMPARE(text.count(QStringLiteral("Špatně řešené příklady")), 1);
    for (int i = 0; i < 3; ++i) {
        const QString line = list->item(i)->text();
        QVERIFY2(line.contains(QStringLiteral(":   mínus čtyřicet čtyři tisíce čtyřista čtyřicet ")),
                 qPrintable(line));
        QVERIFY2(text.contains(line.simplified()) || text.simplified().contains(line.simplified()),
                 qPrintable(line));
    }
    // The line wider than the page goes on at the left edge of the next one.
    const QStringList printed = text.split(QLatin1Char('\n'));
    const auto wide = std::find_if(printed.begin(), printed.end(), [](const QString &l) {
        return l.contains(QStringLiteral("Příklad č. 4:"));
    });
    QVERIFY(wide != printed.end());
    QVERIFY(!wide->contains(QStringLiteral("konec")));
    QVERIFY(text.contains(QStringLiteral("W konec")));
}

void TestPrintout::tenThousandWrongAnswersOnManyPages()
{
    QVERIFY2(havePdfToText, "pdftotext is missing: scripts/install-deps.sh installs poppler-utils");
    QStringList lines;
    for (int i = 1; i <= 10000; ++i)
        lines << QStringLiteral("Příklad č. %1:   %2 - (-%3) = ?   vaše odpověď byla:   0   ale "
                                "správně to mělo být:   %4")
                     .arg(i)
                     .arg(i % 97)
                     .arg(i % 89)
                     .arg(i % 97 + i % 89);
    const QString pdf = fx->folders.path(QStringLiteral("long.pdf"));
    fx->seam.printToPdf(pdf);
    // How fast this goes is measured in bench/, away from a busy test run.
    PrintWrongAnswers(lines, fx->form);
    QVERIFY(fx->seam.errors.isEmpty());

    const QString all = pdfText(pdf);
    const QStringList pages = all.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QVERIFY2(pages.size() > 100, qPrintable(QString::number(pages.size())));
    QVERIFY(pages.first().contains(QStringLiteral("Špatně řešené příklady")));
    QCOMPARE(all.count(QStringLiteral("Špatně řešené příklady")), 1);
    const QString words = all.simplified();
    for (int i : {1, 2, 5000, 9999, 10000})
        QVERIFY2(words.contains(lines[i - 1].simplified()), qPrintable(lines[i - 1]));
    QCOMPARE(all.count(QStringLiteral("vaše odpověď byla")), 10000);
}

QTEST_MAIN(TestPrintout)
#include "test_printout.moc"
