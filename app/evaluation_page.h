#pragma once

#include <QFrame>

class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QToolButton;
class QVBoxLayout;
struct TSetup;

// The evaluation page (Panel5): it fills the cover panel it is made in and
// shows the figures of the last examination, its grade on the scale chosen
// in ComboBox1 and the list of wrong answers, which SpeedButton1 prints.
class EvaluationPage : public QFrame {
    Q_OBJECT
public:
    explicit EvaluationPage(QWidget *cover);

    // A new examination of `problemCount` problems, of the kinds `summary`
    // names: the list of wrong answers is emptied.
    void start(const QString &problemCount, const QString &summary);
    // The evaluation step: the figures, the bars and the grade on the chosen
    // scale, which it keeps in Exam.ElementaryScale.
    void showFigures(int answered, int correct, int wrong, int problems);
    void addWrongAnswer(const QString &line);
    // The record's colours and fonts for the page's texts and controls.
    void applySetup(const TSetup &setup);

    void ComboBox1Change();
    void SpeedButton1Click();

    // Components, named as the object names tests find them by.
    QFrame *Panel6, *Panel7, *Panel8, *Panel9, *Panel10, *Panel11, *Panel12;
    QLabel *Label14, *Label15, *Label16, *Label17, *Label18, *Label19, *Label20, *Label21, *Label22,
        *Label23, *Label24, *Label25, *Label26, *Label27;
    QProgressBar *Gauge1, *Gauge2, *Gauge3, *Gauge4, *Gauge5;
    QToolButton *SpeedButton1;
    QGroupBox *GroupBox1;
    QListWidget *ListBox1;
    QComboBox *ComboBox1;

private:
    // The constructor's three parts, in the order the page is made.
    void makeFigures(QVBoxLayout *page);
    void makeGrade();
    void makeList(QVBoxLayout *page);
    void chooseScale();
};
