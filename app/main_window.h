#pragma once

// How an answer flows: Ctrl+N runs ZK1Click, which resets Exam, draws a
// problem (DrawProblem) and shows it (NapisPriklad: ComputeExpected,
// FormResize for one or two answer boxes, the problem text, FitProblemText,
// UpdateEvaluation, then the status line placed). Typing goes through
// AnswerEdit's key filter; every text change runs Edit1Change, which enables
// "OK" for an acceptable answer. "OK" or Enter runs Button1Click:
// ConvertAnswer, the verdict in Panel14, the counters, a WrongAnswerLine for
// a wrong answer, then the next DrawProblem and NapisPriklad, whose
// UpdateEvaluation writes the counts into the status line and the
// evaluation page and ends the examination (EndExamination) once
// AnsweredCount reaches Setup.ProblemCount.

#include "core/tfont.h"
#include "settings/setup.h"

#include <QFont>
#include <QMainWindow>
#include <functional>

class AnswerEdit;
class CoverLabel;
class EvaluationPage;
class ProblemLabel;
class StatusLine;
class QAction;
class QFrame;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QStatusBar;
class TAboutBox;
class TForm2;
struct TSetup;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget *parent = nullptr);

    // The secondary windows: the settings dialog, created after the main
    // window, and the About box, made when first shown.
    void attach(TForm2 *settingsDialog, std::function<TAboutBox &()> aboutBox);

    void NapisPriklad();
    void FitProblemText();
    void FormResize();
    void UpdateEvaluation();
    void EndExamination();
    // Gives the main window the colours and fonts of the record.
    void ApplySetup(const TSetup &setup);

    // The problem text's fitted size; 0 when it fits at no size.
    int problemPointSize() const;
    const TFont &defaultFont() const { return label11Font; }

    void ZK1Click();
    void ZK2Click();
    void ZK3Click();
    void NSClick();
    void NA1Click();
    void NA2Click();
    void Button1Click();
    void Edit1Change();

signals:
    // The close was confirmed; the program ends.
    void closed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void FormPaint();
    void FormKeyDown(QKeyEvent *event);
    void DrawProblem();
    void prepareExamination();
    void buildMenu();
    void buildClientArea();
    void applyAnswerBoxFonts(const TSetup &setup);
    void enterInAnswerBox();
    void coverAnswerBoxes(bool covered);

    TForm2 *Form2 = nullptr;
    std::function<TAboutBox &()> AboutBox;
    TFont label11Font;
    bool centred = false;
    bool coverOnly = true;  // no examination yet: the cover panel hides the rest
    QFont answerFontLoaded; // until the first examination: see prepareExamination

public:
    // Components, named as the object names tests find them by.
    QMenuBar *MainMenu1;
    QMenu *ZK, *NA;
    QAction *ZK1, *ZK2, *N2, *ZK3, *NS, *NA1, *N1, *NA2;

    QWidget *Client;
    QFrame *Bevel1;
    StatusLine *Panel1;
    ProblemLabel *Label10;
    QLabel *Label11;
    AnswerEdit *Edit1, *Edit2;
    QPushButton *Button1;
    QStatusBar *StatusBar1;
    CoverLabel *Panel4;
    // The evaluation page inside it, made once the window has first been
    // painted (or by a Ctrl+N that comes before that).
    EvaluationPage *Panel5 = nullptr;
};
