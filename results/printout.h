#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <deque>
#include <stdexcept>

class QPrinter;
class QTextLine;
class QWidget;

// A failure of the printer while printing; its text is shown as it stands.
struct PrintError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Text written line by line onto the printer, at a current position and in
// a current font.
class PrinterStream {
public:
    struct Font {
        QString name;
        QColor color;
        bool bold = false;
        int points = 10;
        bool operator==(const Font &) const = default;
    };

    virtual ~PrinterStream() = default;
    virtual void setFont(const Font &font) = 0;
    virtual Font font() const = 0;
    // Draws at the current position and moves right; a text too wide for
    // the rest of the line continues at the left edge of the next one.
    virtual void write(const QString &text) = 0;
    // To the left edge, one line lower; a new page when the next line would
    // not fit.
    virtual void endLine() = 0;
    virtual void close() = 0;
};

// The stream over a real printer (or a PDF file it writes).
class PrinterDeviceStream final : public PrinterStream {
public:
    explicit PrinterDeviceStream(QPrinter *printer);
    // Starts the job; on failure the printer's complaint is in errorText().
    bool open();
    QString errorText() const { return error; }

    void setFont(const Font &font) override;
    Font font() const override { return current; }
    void write(const QString &text) override;
    void endLine() override;
    void close() override;

private:
    // Draws characters from..to of the text's shaped line at the current
    // position (fromX: where they start in the line) and moves right by width.
    void drawRange(const QString &text, const QTextLine &line, int from, int to, qreal fromX,
                   int width);
    void writeShaped(const QString &text);
    // Moves past a text of blanks that fits on the line, without shaping it.
    bool skipBlank(const QString &text);
    void moveBy(int width);
    // Moves to the top of the next page when a line of that height would
    // not fit; the page itself begins with the first thing drawn on it.
    void newPageIfBelow(int height);
    void beginPage();

    QPrinter *printer;
    QPainter painter;
    Font current;
    struct Face {
        Font font;
        QFont qfont;
        int height, ascent;
        QString blank; // the text of blanks last skipped in it, and its width
        int blankWidth;
    };
    std::deque<Face> faces; // keeps its elements in place
    Face *face = nullptr;
    QString error;
    int x = 0, y = 0, lineHeight = 0, pageWidth = 0, pageHeight = 0;
    bool pageBegun = false;
};

// Three spaces at 12 points, normal, leaving the stream's font as it was.
void PrintIndent(PrinterStream &stream);

// The page below the open stream: two empty lines, the title, an empty line,
// then each list line after the indent. The stream is closed whatever fails;
// a failure goes on to the caller after that.
void PrintWrongAnswerList(PrinterStream &stream, const QStringList &lines);

// The print button: nothing for an empty list, else the print dialog and, if
// the user prints, the page on the chosen printer. Failures are shown.
void PrintWrongAnswers(const QStringList &lines, QWidget *parent);
