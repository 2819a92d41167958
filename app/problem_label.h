#pragma once

#include <QLabel>
#include <optional>

// The problem text (Label10), its font fitted to the window's width.
class ProblemLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

    // The largest size from 50 points down at which the text fits `width`,
    // 0 when it fits at no size; then the label's height is 75.
    void fit(int width);
    // The size of the last fit.
    int points() const { return fittedPoints; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void setPoints(int points);

    int fittedPoints = 50;
    // The last fit; dropped whenever the font changes.
    struct Fit {
        QString text;
        int width, points;
    };
    std::optional<Fit> fitted;
};
