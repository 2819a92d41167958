#pragma once

#include <QFrame>

class QLabel;
struct TSetup;

// The status line at the top of the problem screen (Panel1): the sentence
// that counts the problems, the summary of the examination along its bottom
// (Panel13) and the verdict on the previous answer at its right (Panel14).
// Placed by hand, not by a layout: a layout would squeeze the labels of a
// sentence wider than the window, and the pupil would read cut figures.
class StatusLine : public QFrame {
    Q_OBJECT
public:
    explicit StatusLine(QWidget *parent);

    // A new examination: its number of problems and its running summary;
    // no verdict yet.
    void start(const QString &problemCount, const QString &runningSummary);
    void showCounts(int answered, int problems, int correct, int wrong);
    void showVerdict(bool right);
    void applySetup(const TSetup &setup);

    // The margins and the two panels along the bottom follow the width.
    void placePanels();
    // The panels and the sentence, each label as wide as its text. The
    // sentence is measured (which loads its fonts) only when it is placed.
    void place();

    // Components, named as the object names tests find them by.
    QFrame *Panel2, *Panel3;
    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8, *Label9,
        *Label12, *Label13;
    QLabel *Panel13, *Panel14;
};
