#pragma once

#include <QColor>
#include <QProgressBar>

// A bar with a single black border that prints its filled share as a
// percentage: in the background colour over the filled part and in the
// fill colour over the empty part, each darkened or lightened where needed
// until it reads on what lies under it (aqua on yellow would not).
class Gauge : public QProgressBar {
    Q_OBJECT
public:
    Gauge(const QColor &fill, const QColor &background, QWidget *parent = nullptr);

    QColor fillColor() const { return fill; }
    QColor backgroundColor() const { return background; }
    // The filled part of the inside, left-aligned.
    QRect filledRect() const;
    // In ASCII digits whatever the locale, as every number of the program.
    QString text() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor fill;
    QColor background;
};
