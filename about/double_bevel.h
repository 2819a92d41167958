#pragma once

#include <QFrame>
#include <QPaintEvent>
#include <QPainter>
#include <qdrawutil.h>

// A panel framed by two bevels: lowered outside, raised inside. The About
// box's form promotes its Panel1 to it.
class DoubleBevel : public QFrame {
public:
    explicit DoubleBevel(QWidget *parent = nullptr) : QFrame(parent)
    {
        // Two one-pixel bevels: the contents start two pixels in.
        setFrameStyle(QFrame::Panel | QFrame::Plain);
        setLineWidth(2);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        qDrawShadePanel(&painter, rect(), palette(), true, 1);
        qDrawShadePanel(&painter, rect().adjusted(1, 1, -1, -1), palette(), false, 1);
    }
};
