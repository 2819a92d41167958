#include "results/printout.h"

#include "platform/seam.h"

#include <QFontMetrics>
#include <QTextLayout>
#include <QPrinter>
#include <algorithm>
#include <cmath>

namespace {

const QString FontName = QStringLiteral("Times New Roman");
const QString Title = QStringLiteral("Špatně řešené příklady");
const QString Indent = QStringLiteral("   ");

// The gap below every line, in points.
constexpr double LineGapPoints = 1.5;

} // namespace

QPrinterStream::QPrinterStream(QPrinter *printer) : printer(printer) {}

bool QPrinterStream::open()
{
    if (!painter.begin(printer)) {
        error = QStringLiteral("Printer selected is not valid");
        return false;
    }
    pageWidth = painter.device()->width();
    pageHeight = painter.device()->height();
    x = y = lineHeight = 0;
    return true;
}

void QPrinterStream::setFont(const Font &font)
{
    if (metrics && font == current)
        return;
    current = font;
    qfont = QFont(font.name);
    qfont.setPointSize(font.points);
    qfont.setBold(font.bold);
    metrics.emplace(qfont, painter.device());
}

void QPrinterStream::newPageIfBelow(int height)
{
    if (y > 0 && y + height > pageHeight) {
        if (!printer->newPage())
            throw PrintError("I/O error 5");
        y = 0;
    }
}

void QPrinterStream::drawPiece(const QString &piece, int width, const QTextLine *shaped)
{
    newPageIfBelow(metrics->height());
    // Blanks (the indent) only move the position: drawing them would leave
    // nothing on the page but would switch the painter's font twice a line.
    if (!piece.trimmed().isEmpty()) {
        if (painter.pen().color() != current.color)
            painter.setPen(current.color);
        if (shaped) {
            shaped->draw(&painter, QPointF(x, y + metrics->ascent() - shaped->ascent()));
        } else {
            if (painter.font() != qfont)
                painter.setFont(qfont);
            painter.drawText(x, y + metrics->ascent(), piece);
        }
    }
    x += width;
    lineHeight = std::max(lineHeight, metrics->height());
}

bool QPrinterStream::drawIfItFits(const QString &text)
{
    if (text.trimmed().isEmpty()) {
        const int width = metrics->horizontalAdvance(text);
        if (x + width > pageWidth)
            return false;
        drawPiece(text, width, nullptr);
        return true;
    }
    // Shaped once, for the width and for the drawing: shaping is most of
    // the cost of a long list.
    QTextLayout layout(text, qfont, painter.device());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e9);
    layout.endLayout();
    const int width = int(std::ceil(line.naturalTextWidth()));
    if (x + width > pageWidth)
        return false;
    drawPiece(text, width, &line);
    return true;
}

void QPrinterStream::write(const QString &text)
{
    const QFontMetrics &metrics = *this->metrics;
    QString rest = text;
    while (!rest.isEmpty()) {
        if (drawIfItFits(rest))
            return;
        // Break at the right edge: the longest start that fits, at least one
        // character on an empty line so that the text always moves on.
        qsizetype fits = 0;
        while (fits < rest.size() &&
               x + metrics.horizontalAdvance(rest.left(fits + 1)) <= pageWidth)
            ++fits;
        if (fits == 0 && x == 0)
            fits = 1;
        if (fits > 0)
            drawPiece(rest.left(fits), metrics.horizontalAdvance(rest.left(fits)), nullptr);
        rest = rest.mid(fits);
        endLine();
    }
}

void QPrinterStream::endLine()
{
    const int height = lineHeight > 0 ? lineHeight : metrics->height();
    const int gap = int(LineGapPoints * painter.device()->logicalDpiY() / 72.0);
    y += height + gap;
    x = 0;
    lineHeight = 0;
    newPageIfBelow(metrics->height());
}

void QPrinterStream::close()
{
    if (painter.isActive() && !painter.end())
        throw PrintError("I/O error 5");
}

void PrintIndent(PrinterStream &stream)
{
    PrinterStream::Font font = stream.font();
    const PrinterStream::Font remembered = font;
    font.bold = false;
    font.points = 12;
    stream.setFont(font);
    stream.write(Indent);
    font.bold = remembered.bold;
    font.points = remembered.points;
    stream.setFont(font);
}

void PrintWrongAnswerList(PrinterStream &stream, const QStringList &lines)
{
    try {
        PrinterStream::Font font{FontName, Qt::black, false, 10};
        stream.setFont(font);
        stream.endLine();
        stream.endLine();
        font.bold = true;
        font.points = 20;
        stream.setFont(font);
        PrintIndent(stream);
        stream.write(Title);
        stream.endLine();
        font.bold = false;
        font.points = 10;
        stream.setFont(font);
        stream.endLine();
        for (const QString &line : lines) {
            PrintIndent(stream);
            stream.write(line);
            stream.endLine();
        }
    } catch (...) {
        // What was written still goes to the printer.
        try {
            stream.close();
        } catch (const PrintError &) {
        }
        throw;
    }
    stream.close();
}

void PrintWrongAnswers(const QStringList &lines, QWidget *parent)
{
    if (lines.isEmpty())
        return;
    QPrinter printer(QPrinter::HighResolution);
    if (!Seam::instance().printDialog(&printer, parent))
        return;
    QPrinterStream stream(&printer);
    if (!stream.open()) {
        ShowError(stream.errorText());
        return;
    }
    try {
        PrintWrongAnswerList(stream, lines);
    } catch (const PrintError &e) {
        ShowError(QString::fromUtf8(e.what()));
    }
}
