#pragma once

// How an answer flows: Ctrl+N runs ZK1Click, which resets Exam, draws a
// problem (DrawProblem) and shows it (NapisPriklad: ComputeExpected, the
// problem text, FitProblemText, FormResize, then the status line and
// UpdateEvaluation). Typing goes through AnswerEdit's key filter; every text
// change runs Edit1Change, which enables "OK" for an acceptable answer.
// "OK" or Enter runs Button1Click: ConvertAnswer, the verdict in Panel14,
// the counters, a WrongAnswerLine for a wrong answer, then the next
// DrawProblem and NapisPriklad, which ends the examination (EndExamination)
// once AnsweredCount reaches Setup.ProblemCount.

#include "platform/tfont.h"
#include "settings/setup.h"

#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <optional>

class AnswerEdit;
class QAction;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QMenuBar;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QToolButton;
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
    int problemPointSize() const { return problemPoints; }
    const TFont &defaultFont() const { return label11Font; }

    void ZK1Click();
    void ZK2Click();
    void ZK3Click();
    void NSClick();
    void NA1Click();
    void NA2Click();
    void Button1Click();
    void Edit1Change();
    void ComboBox1Change();
    void SpeedButton1Click();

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
    void buildMenu();
    void buildClientArea();
    void buildStatusLine();
    void placeStatusLine();
    void placeStatusPanels();
    // The evaluation page, made when it is first needed; until then what it
    // is to show is kept here.
    QFrame *evaluationPage();
    void buildEvaluationPage();
    void startEvaluation(const QString &problemCount, const QString &summary);
    void clearWrongAnswers();
    void addWrongAnswer(const QString &line);
    void showEvaluationFigures();
    void applySetupToEvaluationPage(const TSetup &setup);
    void fitAnswerBoxHeights();
    void applyAnswerBoxFonts(const TSetup &setup);
    void setProblemPoints(int points);
    void enterInAnswerBox();

    TForm2 *Form2 = nullptr;
    std::function<TAboutBox &()> AboutBox;
    TFont label11Font;
    int problemPoints = 50;
    // The problem text's last fit; dropped whenever the problem's font changes.
    struct ProblemFit {
        QString text;
        int width, points;
    };
    std::optional<ProblemFit> fitted;
    bool centred = false;
    bool coverOnly = true; // no examination yet: the cover panel hides the rest
    struct EvaluationFigures {
        int answered, correct, wrong, problems;
    };
    struct PendingEvaluation {
        QString problemCount, summary;
        QStringList wrongAnswers;
        std::optional<EvaluationFigures> figures; // of the last evaluation step
        std::optional<TSetup> setup;              // the colours and fonts applied last
    } pending;

public:
    // Components, named as the object names tests find them by.
    QMenuBar *MainMenu1;
    QMenu *ZK, *NA;
    QAction *ZK1, *ZK2, *N2, *ZK3, *NS, *NA1, *N1, *NA2;

    QWidget *Client;
    QFrame *Bevel1, *Panel1, *Panel2, *Panel3;
    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8, *Label9,
        *Label12, *Label13;
    QLabel *Panel13, *Panel14;
    QLabel *Label10, *Label11;
    AnswerEdit *Edit1, *Edit2;
    QPushButton *Button1;
    QStatusBar *StatusBar1;
    QLabel *Panel4;

    // The evaluation page's, null until the first examination ends.
    QFrame *Panel5 = nullptr, *Panel6, *Panel7, *Panel8, *Panel9, *Panel10, *Panel11, *Panel12;
    QLabel *Label14, *Label15, *Label16, *Label17, *Label18, *Label19, *Label20, *Label21,
        *Label22, *Label23, *Label24, *Label25, *Label26, *Label27;
    QProgressBar *Gauge1, *Gauge2, *Gauge3, *Gauge4, *Gauge5;
    QToolButton *SpeedButton1;
    QGroupBox *GroupBox1;
    QListWidget *ListBox1;
    QComboBox *ComboBox1;
};
