#include "app/cover_label.h"

#include "core/tfont.h"

CoverLabel::CoverLabel(QWidget *parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("Panel4"));
    setAlignment(Qt::AlignCenter);
    setAutoFillBackground(true);
    // A label draws its text as a text document once it has had the focus,
    // and before that a pixel or so away: the caption moved when the window
    // manager gave the window the focus, just after the first paint. Drawn
    // as a document from the start, it is where it stays.
    setTextFormat(Qt::RichText);
    DesignFont(TimesNewRomanCE, 93).applyTo(this);
    // Given once the font is: given before, the caption was laid out in the
    // desktop's font too (2 million instructions of the start).
    setText(QStringLiteral("Kalko"));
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
