#include "app/problem_label.h"

#include "app/fitting.h"

#include <QEvent>
#include <QFontMetrics>

void ProblemLabel::fit(int w)
{
    // Each problem is fitted several times as the window is laid out; the
    // text is measured only for a new text, width or font.
    int points = 50;
    if (fitted && fitted->text == text() && fitted->width == w) {
        points = fitted->points;
    } else {
        QFont f = font();
        points = LargestFitting(points, 0, [&](int size) {
            f.setPointSize(size);
            return QFontMetrics(f).horizontalAdvance(text()) <= w;
        });
    }
    setPoints(points);
    // Kept after the size is set: a new size changes the font, which drops
    // the fit kept before.
    fitted = Fit{text(), w, points};
    resize(width(), 75);
}

void ProblemLabel::setPoints(int points)
{
    fittedPoints = points;
    QFont f = font();
    if (points > 0)
        f.setPointSize(points);
    else
        f.setPixelSize(1); // Qt has no font of 0 points; this is as close.
    setFont(f);
}

void ProblemLabel::changeEvent(QEvent *event)
{
    // The record's font, or the screen's resolution, changes what the
    // problem measures.
    if (event->type() == QEvent::FontChange)
        fitted.reset();
    QLabel::changeEvent(event);
}
