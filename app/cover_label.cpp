#include "app/cover_label.h"

CoverLabel::CoverLabel(QWidget *parent) : QLabel(parent)
{
    // A label draws its text as a text document once it has had the focus,
    // and before that a pixel or so away: the caption moved when the window
    // manager gave the window the focus, just after the first paint. Drawn
    // as a document from the start, it is where it stays.
    setTextFormat(Qt::RichText);
}

void CoverLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    // The document is laid out for the new size now (a label lays it out to
    // answer this): laid out by the paint, it asked for the whole label to be
    // painted again.
    (void)heightForWidth(width());
}

// Nothing the cover draws shows the focus, and a label repaints itself whole
// when it gains or loses it.
void CoverLabel::focusInEvent(QFocusEvent *) {}

void CoverLabel::focusOutEvent(QFocusEvent *) {}
