#include "app/evaluation_page.h"
#include "app/exam.h"
#include "app/main_window.h"
#include "core/random.h"
#include "results/printout.h"
#include "settings/setup.h"
#include "test_support.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QProcess>
#include <QToolButton>
#include <QXmlStreamReader>
#include <QtTest>
#include <dlfcn.h>
#include <limits>
#include <map>

// Counts the text shaping that Qt asks of HarfBuzz: defined here, it stands
// before the library's own for every caller in the process.
namespace {
long shapings = 0;
}
extern "C" int hb_shape_full(void *font, void *buffer, const void *features, unsigned int count,
                             const char *const *shapers)
{
    using Real = int (*)(void *, void *, const void *, unsigned int, const char *const *);
    static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "hb_shape_full"));
    ++shapings;
    return real(font, buffer, features, count, shapers);
}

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

// A text as long as a pasted answer: `length` characters of `pattern`.
QString LongText(const QString &pattern, int length)
{
    QString text;
    text.reserve(length);
    while (text.size() < length)
        text += pattern;
    text.truncate(length);
    return text;
}

// Prints the list alone to a PDF file through the real printer stream; the
// time it took, in ms.
qint64 PrintToPdf(const QStringList &lines, const QString &pdf, QRectF *paintRect = nullptr)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    if (paintRect)
        *paintRect = printer.pageLayout().paintRectPoints();
    QElapsedTimer timer;
    timer.start();
    PrinterDeviceStream stream(&printer);
    if (!stream.open())
        return -1;
    PrintWrongAnswerList(stream, lines);
    return timer.elapsed();
}

struct PrintedLine {
    double left, right;
    QString words; // separated by single spaces
};

// The lines of the PDF with where they start and end on the page, in points.
QList<PrintedLine> PdfLines(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-bbox-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(120000);
    QList<PrintedLine> lines;
    QXmlStreamReader xml(p.readAllStandardOutput());
    while (xml.readNextStartElement() || !xml.atEnd()) {
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("line")) {
            lines.append({xml.attributes().value("xMin").toDouble(),
                          xml.attributes().value("xMax").toDouble(),
                          {}});
        } else if (xml.name() == QLatin1String("word") && !lines.isEmpty()) {
            QString &words = lines.last().words;
            words += (words.isEmpty() ? QString() : QStringLiteral(" ")) + xml.readElementText();
        }
    }
    return lines;
}

struct LineBox {
    QRectF box; // in points from the page's top left corner
    QString words;
    int page; // from 0
};

// The PDF's lines, page by page and top to bottom, each the words that
// stand on one baseline, left to right; `pages` gets the number of pages,
// empty ones too.
QList<LineBox> PdfLineBoxes(const QString &pdf, int *pages)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    p.waitForFinished(120000);
    // pdftotext gives the words of a page in its own reading order, which
    // may run down a column first: they are put in place here.
    std::map<std::pair<int, qint64>, std::map<double, std::pair<QRectF, QString>>> words;
    int page = -1;
    QXmlStreamReader xml(p.readAllStandardOutput());
    while (xml.readNextStartElement() || !xml.atEnd()) {
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("page")) {
            ++page;
        } else if (xml.name() == QLatin1String("word")) {
            const auto at = [&](const char *name) {
                return xml.attributes().value(name).toDouble();
            };
            const QRectF box(QPointF(at("xMin"), at("yMin")), QPointF(at("xMax"), at("yMax")));
            words[{page, std::llround(box.bottom() * 100)}][box.left()] = {box,
                                                                           xml.readElementText()};
        }
    }
    *pages = page + 1;
    QList<LineBox> lines;
    for (const auto &[where, line] : words) {
        LineBox &l = lines.emplace_back(LineBox{{}, {}, where.first});
        for (const auto &[left, word] : line) {
            l.box = l.words.isEmpty() ? word.first : l.box | word.first;
            l.words += (l.words.isEmpty() ? QString() : QStringLiteral(" ")) + word.second;
        }
    }
    return lines;
}

QStringList NumberedLines(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("Příklad č. %1:   %1 + 1 = ?   vaše odpověď byla:   0").arg(i);
    return lines;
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
    void nothingToPrintOrCancelled();
    void printerThatCannotStartIsReported();
    void realPdfWithCzechLetters();
    void veryLongLineWrapsAtTheEdge_data();
    void veryLongLineWrapsAtTheEdge();
    void veryLongLineTakesTimeInProportion();
    void eachLineShapedOnce();
    void tenThousandWrongAnswersOnManyPages();
    void pageBreaks_data();
    void pageBreaks();

private:
    void answerTimes(int right, int wrong);
    struct Pages {
        int count = 0;
        QList<int> linesOnPage; // the list's lines, the title not counted
    };
    Pages printedPages(const QStringList &list);
    std::unique_ptr<ProgramFixture> fx;
};

void TestPrintout::initTestCase()
{
    PrepareTestApplication();
    // The printed pages are read back as text.
    KALKO_SKIP_IF_MISSING(MissingProgram(QStringLiteral("pdftotext"), "poppler-utils"));
    KALKO_SKIP_IF_MISSING(MissingDeclaredFonts());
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

void TestPrintout::nothingToPrintOrCancelled()
{
    QTest::keyClick(fx->form, Qt::Key_N, Qt::ControlModifier);
    QTest::keyClick(fx->form, Qt::Key_U, Qt::ControlModifier);
    auto *print = fx->form->findChild<QToolButton *>("SpeedButton1");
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
    fx->form->Panel5->SpeedButton1Click();
    QCOMPARE(fx->seam.errors, QStringList{QStringLiteral("Printer selected is not valid.")});
    QVERIFY(!QFile::exists(nowhere));
    QCOMPARE(fx->form->findChild<QListWidget *>("ListBox1")->count(), 2);
}

void TestPrintout::realPdfWithCzechLetters()
{
    // Words with "í", "č" and "ř" in every problem.
    Setup.UseAdd = 0;
    Setup.UseWords = 1;
    Setup.SecondMin = -44444;
    Setup.SecondMax = -44443;
    BuildOps();
    QTest::keyClick(fx->form, Qt::Key_N, Qt::ControlModifier);
    answerTimes(0, 3);
    QTest::keyClick(fx->form, Qt::Key_U, Qt::ControlModifier);
    auto *list = fx->form->findChild<QListWidget *>("ListBox1");
    list->addItem(QStringLiteral("Příklad č. 4:   ") + QString(300, QLatin1Char('W')) +
                  QStringLiteral(" konec"));
    const QString pdf = fx->folders.path(QStringLiteral("list.pdf"));
    fx->seam.printToPdf(pdf);
    QTest::mouseClick(fx->form->findChild<QToolButton *>("SpeedButton1"), Qt::LeftButton);
    QVERIFY(fx->seam.errors.isEmpty());
    const QString text = pdfText(pdf);
    QCOMPARE(text.count(QStringLiteral("Špatně řešené příklady")), 1);
    for (int i = 0; i < 3; ++i) {
        const QString line = list->item(i)->text();
        QVERIFY2(
            line.contains(QStringLiteral(":   mínus čtyřicet čtyři tisíce čtyřista čtyřicet ")),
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

void TestPrintout::veryLongLineWrapsAtTheEdge_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::newRow("no blank") << QStringLiteral("0123456789ěščřžýáíéúů");
    QTest::newRow("words") << QStringLiteral("čtyřicet čtyři tisíce pětset ");
}

// A pasted answer tens of thousands of characters long: every character is
// printed once, in order, each printed line filled up to the right edge and
// continued at the left one, words kept apart.
void TestPrintout::veryLongLineWrapsAtTheEdge()
{
    QFETCH(QString, pattern);
    const QString head = QStringLiteral("Příklad č. 1:   7 : 3 = ?   vaše odpověď byla:   2; ");
    const QString line = head + LongText(pattern, 50000) + QStringLiteral("x");
    const QString pdf = fx->folders.path(QStringLiteral("long-line.pdf"));
    QRectF page;
    QVERIFY(PrintToPdf({line}, pdf, &page) >= 0);
    QList<PrintedLine> printed = PdfLines(pdf);
    QVERIFY2(printed.size() > 300, qPrintable(QString::number(printed.size())));
    QVERIFY(printed.takeFirst().words == QStringLiteral("Špatně řešené příklady"));

    QString all;
    const QString simplified = line.simplified();
    for (int i = 0; i < printed.size(); ++i) {
        const PrintedLine &l = printed[i];
        all += l.words;
        QVERIFY2(simplified.contains(l.words), qPrintable(QString::number(i)));
        QVERIFY2(l.right <= page.right() + 0.5, qPrintable(QString::number(i)));
        // Each but the last is full: the next letter (narrower than the
        // 10-point font) would not have fitted.
        if (i + 1 < printed.size())
            QVERIFY2(l.right > page.right() - 10, qPrintable(QString::number(i)));
        // The indent (9 points) comes before the first line only; a later
        // line starts at the left edge, or after the blank that no longer
        // fitted on the line before.
        if (i == 0)
            QVERIFY2(l.left > page.left() + 8, qPrintable(QString::number(l.left)));
        else
            QVERIFY2(l.left > page.left() - 0.5 && l.left < page.left() + 3,
                     qPrintable(QString::number(i)));
    }
    QCOMPARE(all.remove(QLatin1Char(' ')), QString(line).remove(QLatin1Char(' ')));
}

// Ten times the text takes about ten times as long, not a hundred: a slow
// machine slows both alike.
void TestPrintout::veryLongLineTakesTimeInProportion()
{
    const QString pattern = QStringLiteral("0123456789ěščřžýáíéúů ");
    const QString pdf = fx->folders.path(QStringLiteral("long-line.pdf"));
    const QStringList shortList{LongText(pattern, 20000)};
    const QStringList longList{LongText(pattern, 200000)};
    qint64 short_ = std::numeric_limits<qint64>::max();
    for (int run = 0; run < 3; ++run)
        short_ = std::min(short_, PrintToPdf(shortList, pdf));
    short_ = std::max<qint64>(short_, 1);
    // Another try or two, in case the machine was busy just then.
    qint64 long_ = std::numeric_limits<qint64>::max();
    for (int run = 0; run < 3 && long_ >= 35 * short_; ++run)
        long_ = std::min(long_, PrintToPdf(longList, pdf));
    qInfo("20 000 characters in %lld ms, 200 000 in %lld ms", short_, long_);
    QVERIFY2(long_ < 35 * short_,
             qPrintable(QStringLiteral("%1 ms against %2 ms").arg(long_).arg(short_)));
}

void TestPrintout::eachLineShapedOnce()
{
    const QStringList lines = NumberedLines(1000);
    const QString pdf = fx->folders.path(QStringLiteral("list.pdf"));
    PrintToPdf(lines, pdf); // fonts and caches warmed up
    shapings = 0;
    QVERIFY(PrintToPdf(lines, pdf) >= 0);
    // The lines and the title, and the indent measured once.
    QVERIFY2(shapings > 0 && shapings <= lines.size() + 2, qPrintable(QString::number(shapings)));
}

void TestPrintout::tenThousandWrongAnswersOnManyPages()
{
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

// Prints the list to a PDF and checks its pages: every line's box inside
// the printable area, the title once at the top of the first page, the
// list's lines each once and in order, every page but the last full (the
// next line would have run past the bottom) and none empty.
TestPrintout::Pages TestPrintout::printedPages(const QStringList &list)
{
    Pages pages;
    const QString pdf = fx->folders.path(QStringLiteral("pages.pdf"));
    QRectF area;
    if (PrintToPdf(list, pdf, &area) < 0) {
        QTest::qFail("the printer did not start", __FILE__, __LINE__);
        return pages;
    }
    const QList<LineBox> printed = PdfLineBoxes(pdf, &pages.count);
    [&] {
        constexpr double Slack = 0.5; // the PDF's rounding, in points
        QVERIFY(!printed.isEmpty());
        QCOMPARE(printed.first().words, QStringLiteral("Špatně řešené příklady"));
        QCOMPARE(printed.first().page, 0);
        QCOMPARE(printed.size(), list.size() + 1);
        pages.linesOnPage.fill(0, pages.count);
        double pitch = 0;
        for (int i = 0; i < printed.size(); ++i) {
            const LineBox &line = printed[i];
            const QString where = QStringLiteral("line %1 on page %2: %3 … %4 pt, the page's "
                                                 "printable area %5 … %6 pt")
                                      .arg(i)
                                      .arg(line.page + 1)
                                      .arg(line.box.top())
                                      .arg(line.box.bottom())
                                      .arg(area.top())
                                      .arg(area.bottom());
            QVERIFY2(area.adjusted(-Slack, -Slack, Slack, Slack).contains(line.box),
                     qPrintable(where));
            if (i == 0)
                continue;
            QCOMPARE(line.words, list[i - 1].simplified());
            ++pages.linesOnPage[line.page];
            const LineBox &before = printed[i - 1];
            if (line.page == before.page) {
                if (i >= 2)
                    pitch = line.box.top() - before.box.top();
                continue;
            }
            QCOMPARE(line.page, before.page + 1);
            // A new page begins at its top, after a page that had no room
            // for one more line.
            QVERIFY2(std::abs(line.box.top() - area.top()) <= Slack, qPrintable(where));
            QVERIFY2(pitch > 0 && before.box.bottom() + pitch > area.bottom() - Slack,
                     qPrintable(QStringLiteral("page %1 ends at %2 pt, %3 pt a line")
                                    .arg(before.page + 1)
                                    .arg(before.box.bottom())
                                    .arg(pitch)));
        }
        for (int page = 1; page < pages.count; ++page)
            QVERIFY2(pages.linesOnPage[page] > 0,
                     qPrintable(QStringLiteral("page %1 is empty").arg(page + 1)));
    }();
    return pages;
}

void TestPrintout::pageBreaks_data()
{
    // The list's lines: so many full pages, then so many lines more.
    QTest::addColumn<int>("fullPages");
    QTest::addColumn<int>("more");
    QTest::newRow("less than a page") << 0 << 3;
    QTest::newRow("ends at the first page's last line") << 1 << 0;
    QTest::newRow("one line over the first page") << 1 << 1;
    QTest::newRow("ends at the second page's last line") << 2 << 0;
    QTest::newRow("one line over the second page") << 2 << 1;
    QTest::newRow("many pages") << 7 << 12;
}

void TestPrintout::pageBreaks()
{
    QFETCH(int, fullPages);
    QFETCH(int, more);
    // How many lines a page holds, from a printout that the same checks
    // passed: the first page has the title above its lines.
    const Pages reference = printedPages(NumberedLines(200));
    if (QTest::currentTestFailed())
        return;
    QVERIFY(reference.count >= 3);
    const int first = reference.linesOnPage[0], next = reference.linesOnPage[1];
    QCOMPARE(reference.linesOnPage[2], next);

    const int count = fullPages == 0 ? more : first + (fullPages - 1) * next + more;
    const Pages pages = printedPages(NumberedLines(count));
    if (QTest::currentTestFailed())
        return;
    // No empty page after a list that ends at a page's last line.
    QCOMPARE(pages.count, std::max(fullPages, 1) + (fullPages > 0 && more > 0 ? 1 : 0));
    if (fullPages > 0)
        QCOMPARE(pages.linesOnPage.last(), more > 0 ? more : pages.count == 1 ? first : next);
}

QTEST_MAIN(TestPrintout)
#include "test_printout.moc"
