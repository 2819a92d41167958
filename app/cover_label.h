#pragma once

#include <QLabel>

// The cover over the window (Panel4) whenever no examination runs, its
// caption in the middle. It takes the focus then, so that keys typed reach
// no answer box.
class CoverLabel : public QLabel {
public:
    explicit CoverLabel(QWidget *parent);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};
