#include "results/printout.h"

#include "platform/seam.h"
#include "results/print_job.h"

#include <QFontMetrics>
#include <QPrinter>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

const QString FontName = QStringLiteral("Times New Roman");
const QString Title = QStringLiteral("Špatně řešené příklady");
const QString Indent = QStringLiteral("   ");

// The gap below every line, in points.
constexpr double LineGapPoints = 1.5;

// The longest text shaped as one line: a few printed lines of it.
constexpr qsizetype MaxShapedLength = 1000;

} // namespace

PrinterDeviceStream::PrinterDeviceStream(QPrinter *onPrinter) : printer(onPrinter) {}

bool PrinterDeviceStream::open()
{
    if (!painter.begin(printer)) {
        error = QStringLiteral("Printer selected is not valid");
        return false;
    }
    pageWidth = painter.device()->width();
    pageHeight = painter.device()->height();
    x = y = lineHeight = 0;
    pageBegun = true;
    return true;
}

void PrinterDeviceStream::setFont(const Font &font)
{
    if (face && font == current)
        return;
    current = font;
    // The indent switches the font twice a line: each font is looked up
    // and measured once.
    const auto known = std::find_if(faces.begin(), faces.end(),
                                    [&](const Face &f) { return f.font == font; });
    if (known != faces.end()) {
        face = &*known;
        return;
    }
    QFont named(font.name);
    named.setPointSize(font.points);
    named.setBold(font.bold);
    // Taken to the printer's resolution here once, not by every line's
    // layout.
    const QFont qfont(named, painter.device());
    const QFontMetrics metrics(qfont, painter.device());
    face = &faces.emplace_back(Face{font, qfont, metrics.height(), metrics.ascent(), {}, -1});
}

void PrinterDeviceStream::newPageIfBelow(int height)
{
    if (y > 0 && y + height > pageHeight) {
        y = 0;
        pageBegun = false;
    }
}

void PrinterDeviceStream::beginPage()
{
    // Begun only for something drawn on it: a list that ends at a page's
    // last line leaves no empty sheet behind.
    if (pageBegun)
        return;
    if (!printer->newPage())
        throw PrintError("I/O error 5");
    pageBegun = true;
}

namespace {

bool IsBlank(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
}

} // namespace

void PrinterDeviceStream::moveBy(int width)
{
    x += width;
    lineHeight = std::max(lineHeight, face->height);
}

bool PrinterDeviceStream::skipBlank(const QString &text)
{
    // The indent before every line: measured once a font.
    if (face->blankWidth < 0 || face->blank != text) {
        face->blank = text;
        face->blankWidth = QFontMetrics(face->qfont, painter.device()).horizontalAdvance(text);
    }
    if (x + face->blankWidth > pageWidth)
        return false;
    newPageIfBelow(face->height);
    moveBy(face->blankWidth);
    return true;
}

void PrinterDeviceStream::drawRange(const QString &text, const QTextLine &line, int from, int to,
                                    qreal fromX, int width)
{
    newPageIfBelow(face->height);
    // Blanks only move the position: drawn, they would leave nothing on the
    // page.
    if (!IsBlank(QStringView(text).sliced(from, to - from))) {
        beginPage();
        if (painter.pen().color() != current.color)
            painter.setPen(current.color);
        const QPointF origin(x - fromX, y + face->ascent - line.ascent());
        if (from == 0 && to == text.size())
            line.draw(&painter, origin);
        else
            for (const QGlyphRun &run : line.glyphRuns(from, to - from))
                painter.drawGlyphRun(origin, run);
    }
    moveBy(width);
}

void PrinterDeviceStream::write(const QString &text)
{
    // A text longer than a few printed lines (a pasted answer can be any
    // length) is shaped in pieces: measuring a position in a shaped line
    // costs as much as the line is long, so one piece per printed line over
    // the whole text would be quadratic. The pieces end after a blank where
    // there is one, so that no pair of letters loses its kerning.
    qsizetype from = 0;
    std::optional<QTextBoundaryFinder> graphemes;
    while (text.size() - from > MaxShapedLength) {
        if (!graphemes)
            graphemes.emplace(QTextBoundaryFinder::Grapheme, text);
        graphemes->setPosition(from + MaxShapedLength);
        if (!graphemes->isAtBoundary())
            graphemes->toPreviousBoundary();
        qsizetype to = graphemes->position();
        if (to <= from) { // one letter with a thousand accents stays whole
            graphemes->setPosition(from + MaxShapedLength);
            to = graphemes->toNextBoundary();
            if (to < 0)
                to = text.size();
        }
        for (qsizetype blank = to; blank > std::max(from + 1, to - MaxShapedLength / 8); --blank)
            if (text[blank - 1].isSpace()) {
                to = blank;
                break;
            }
        writeShaped(text.mid(from, to - from));
        from = to;
    }
    writeShaped(from == 0 ? text : text.mid(from));
}

void PrinterDeviceStream::writeShaped(const QString &text)
{
    if (text.isEmpty())
        return;
    if (IsBlank(text) && skipBlank(text))
        return;
    // Shaped once, for the widths and for the drawing: shaping is most of
    // the cost of a long list.
    QTextLayout layout(text, face->qfont);
    layout.setCacheEnabled(true);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    // A piece of a longer text may end in blanks, which move what follows.
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e9);
    layout.endLayout();

    const qreal total = line.naturalTextWidth();
    int from = 0;
    qreal fromX = 0;
    for (;;) {
        const int restWidth = int(std::ceil(total - fromX));
        if (x + restWidth <= pageWidth) {
            drawRange(text, line, from, text.size(), fromX, restWidth);
            return;
        }
        // Break at the right edge: the longest start that fits, at least one
        // character on an empty line so that the text always moves on.
        const qreal room = pageWidth - x;
        auto fits = [&](int to) { return line.cursorToX(to) - fromX <= room; };
        int to = std::max(from, line.xToCursor(fromX + room, QTextLine::CursorBetweenCharacters));
        while (to > from && !fits(to))
            to = layout.previousCursorPosition(to);
        for (int next = layout.nextCursorPosition(to);
             next > to && next < text.size() && fits(next); next = layout.nextCursorPosition(to))
            to = next;
        if (to == from && x == 0)
            to = layout.nextCursorPosition(from);
        const qreal toX = line.cursorToX(to);
        if (to > from)
            drawRange(text, line, from, to, fromX, int(std::round(toX - fromX)));
        from = to;
        fromX = toX;
        endLine();
        if (from >= text.size())
            return;
    }
}

void PrinterDeviceStream::endLine()
{
    const int height = lineHeight > 0 ? lineHeight : face->height;
    const int gap = int(LineGapPoints * painter.device()->logicalDpiY() / 72.0);
    y += height + gap;
    x = 0;
    lineHeight = 0;
    newPageIfBelow(face->height);
}

void PrinterDeviceStream::close()
{
    if (!painter.isActive())
        return;
    if (!painter.end())
        throw PrintError("I/O error 5");
    // Ended is not printed: the print system may refuse the job, and the
    // disk may not have held the whole file.
    if (const QString failure = JobFailure(*printer); !failure.isEmpty())
        throw PrintError(failure.toStdString());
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
    PrinterDeviceStream stream(&printer);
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
