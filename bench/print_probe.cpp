// The printout to a PDF file, timed from making the printer to the end of
// the job:
//   print_probe list     10 000 wrong answers through Kalko's printer stream
//   print_probe painter  the same lines drawn by a plain QPainter loop to the
//                        same printer, writing the same file: the floor
//   print_probe line N   one wrong answer of N characters
// Prints the time in ms.
#include "report.h"
#include "results/printout.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

QStringList TenThousand()
{
    QStringList lines;
    for (int i = 1; i <= 10000; ++i)
        lines << QStringLiteral("Příklad č. %1:   čtyřicet čtyři tisíce pětset   vaše odpověď "
                                "byla:   %2   ale správně to mělo být:   44500")
                     .arg(i)
                     .arg(i);
    return lines;
}

void ToPdf(QPrinter &printer, const char *file)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromLocal8Bit(file));
}

// The title and the lines in the printout's fonts, one under another, a new
// page when the next would not fit: what any program printing these lines
// has to do.
bool PlainLoop(const QStringList &lines, const char *file)
{
    QPrinter printer(QPrinter::HighResolution);
    ToPdf(printer, file);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    QFont text(QStringLiteral("Times New Roman"));
    text.setPointSize(10);
    QFont title = text;
    title.setPointSize(20);
    title.setBold(true);
    QFont indent = text;
    indent.setPointSize(12);
    const QFontMetrics textMetrics(text, painter.device()), titleMetrics(title, painter.device()),
        indentMetrics(indent, painter.device());
    const int left = indentMetrics.horizontalAdvance(QStringLiteral("   "));
    // A line is as high as its tallest font: the indent's.
    const int lineHeight = std::max(textMetrics.height(), indentMetrics.height());
    const int gap = int(1.5 * painter.device()->logicalDpiY() / 72.0);
    const int height = painter.device()->height();
    int y = 2 * (textMetrics.height() + gap);
    painter.setFont(title);
    painter.drawText(left, y + titleMetrics.ascent(), QStringLiteral("Špatně řešené příklady"));
    y += titleMetrics.height() + gap + textMetrics.height() + gap;
    painter.setFont(text);
    for (const QString &line : lines) {
        if (y + lineHeight > height) {
            printer.newPage();
            y = 0;
        }
        painter.drawText(left, y + textMetrics.ascent(), line);
        y += lineHeight + gap;
    }
    return painter.end();
}

bool Stream(const QStringList &lines, const char *file)
{
    QPrinter printer(QPrinter::HighResolution);
    ToPdf(printer, file);
    PrinterDeviceStream stream(&printer);
    if (!stream.open())
        return false;
    PrintWrongAnswerList(stream, lines);
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3)
        return 2;
    QApplication app(argc, argv);
    const char *mode = argv[1];
    const char *file = argv[2];
    QStringList lines;
    if (std::strcmp(mode, "line") == 0 && argc > 3) {
        QString line = QStringLiteral("Příklad č. 1:   7 : 3 = ?   vaše odpověď byla:   2; ");
        const int length = std::atoi(argv[3]);
        const QString pattern = QStringLiteral("0123456789ěščřžýáíé ");
        while (line.size() < length)
            line += pattern;
        line.truncate(length);
        lines << line;
    } else {
        lines = TenThousand();
    }
    QElapsedTimer timer;
    timer.start();
    bench::CountFromHere();
    const bool done = std::strcmp(mode, "painter") == 0 ? PlainLoop(lines, file)
                                                        : Stream(lines, file);
    bench::CountedUntilHere("print");
    if (!done)
        return 1;
    std::printf("%.1f\n", timer.nsecsElapsed() / 1e6);
    return 0;
}
