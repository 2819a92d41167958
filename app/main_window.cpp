#include "app/main_window.h"

#include "about/about_box.h"
#include "about/help.h"
#include "app/answer.h"
#include "app/answer_edit.h"
#include "app/cover_label.h"
#include "app/evaluation_page.h"
#include "app/exam.h"
#include "app/menu_icons.h"
#include "app/problem_label.h"
#include "app/status_line.h"
#include "core/named.h"
#include "core/random.h"
#include "platform/announce.h"
#include "platform/key_preview.h"
#include "platform/seam.h"
#include "platform/shown_in_front.h"
#include "settings/settings_dialog.h"
#include "settings/settings_file.h"
#include "settings/setup.h"
#include "settings/standard_values.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QWindow>

TForm1::TForm1(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Kalko"));
    label11Font = DesignFont(TimesNewRomanCE, Standard.recordFontPixels);
    DesignFont(TimesNewRomanCE, 11).applyTo(this);
    ApplySurfaceColor(this, clBtnFace);

    buildMenu();
    buildClientArea();
    resize(611, 413 + menuBar()->sizeHint().height());
    new KeyPreview(this, [this](QKeyEvent *event) { FormKeyDown(event); });
    FormCreate();
}

void TForm1::attach(TForm2 *settingsDialog, std::function<TAboutBox &()> aboutBox)
{
    Form2 = settingsDialog;
    AboutBox = std::move(aboutBox);
}

void TForm1::buildMenu()
{
    MainMenu1 = named(new QMenuBar(this), "MainMenu1");
    // The menu keeps the desktop's font whatever font the window is given.
    MainMenu1->setFont(QApplication::font("QMenuBar"));
    setMenuBar(MainMenu1);

    ZK = named(MainMenu1->addMenu(QStringLiteral("&Zkoušení")), "ZK");
    ZK1 = named(ZK->addAction(QStringLiteral("&Nové zkoušení")), "ZK1");
    ZK1->setShortcut(Qt::CTRL | Qt::Key_N);
    ZK2 = named(ZK->addAction(QStringLiteral("&Ukončit toto zkoušení")), "ZK2");
    ZK2->setShortcut(Qt::CTRL | Qt::Key_U);
    ZK2->setEnabled(false);
    N2 = named(ZK->addSeparator(), "N2");
    ZK3 = named(ZK->addAction(QStringLiteral("U&končit program")), "ZK3");
    // Ctrl+Q as well, since that is how every Linux desktop program ends.
    ZK3->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_K), QKeySequence(Qt::CTRL | Qt::Key_Q)});

    NS = named(MainMenu1->addAction(QStringLiteral("&Nastavení")), "NS");

    NA = named(MainMenu1->addMenu(QStringLiteral("N&ápověda")), "NA");
    NA1 = named(NA->addAction(QStringLiteral("&Návod")), "NA1");
    N1 = named(NA->addSeparator(), "N1");
    NA2 = named(NA->addAction(QStringLiteral("&O programu...")), "NA2");

    // The shortcuts must work while the menu bar is hidden behind nothing
    // but also when the focus is in an answer box.
    for (QAction *a : {ZK1, ZK2, ZK3})
        addAction(a);

    const std::pair<QAction *, const char *> icons[] = {
        {ZK1, "document-new"},      {ZK2, "process-stop"},  {ZK3, "application-exit"},
        {NS, "preferences-system"}, {NA1, "help-contents"}, {NA2, "help-about"},
    };
    for (const auto &[action, icon] : icons)
        action->setIcon(MenuIcon(QLatin1String(icon)));
    ShowIconsBesideCaptions(MainMenu1);

    connect(ZK1, &QAction::triggered, this, &TForm1::ZK1Click);
    connect(ZK2, &QAction::triggered, this, &TForm1::ZK2Click);
    connect(ZK3, &QAction::triggered, this, &TForm1::ZK3Click);
    connect(NS, &QAction::triggered, this, &TForm1::NSClick);
    connect(NA1, &QAction::triggered, this, &TForm1::NA1Click);
    connect(NA2, &QAction::triggered, this, &TForm1::NA2Click);
}

void TForm1::buildClientArea()
{
    Client = named(new QWidget(this), "Client");
    Client->setAutoFillBackground(true); // the window's colour is the client area's
    setCentralWidget(Client);
    Client->installEventFilter(this);

    Bevel1 = named(new QFrame(Client), "Bevel1");
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);

    Panel1 = new StatusLine(Client);

    Label10 = named(new ProblemLabel(QStringLiteral("1 + 1 = ?"), Client), "Label10");
    Label10->setAlignment(Qt::AlignCenter);
    DesignFont(TimesNewRomanCE, 77).applyTo(Label10);
    Label10->setGeometry(0, 48, 611, 88);

    Label11 = named(new QLabel(Client), "Label11");
    label11Font.applyTo(Label11);
    Label11->setGeometry(147, 159, 19, 88);
    Label11->hide();

    Edit1 = new AnswerEdit("Edit1", Client);
    Edit2 = new AnswerEdit("Edit2", Client);
    for (AnswerEdit *edit : {Edit1, Edit2}) {
        connect(edit, &QLineEdit::textChanged, this, &TForm1::Edit1Change);
        connect(edit, &AnswerEdit::enterPressed, this, &TForm1::enterInAnswerBox);
    }
    Edit1->setGeometry(0, 146, 603, 84);
    Edit2->setGeometry(327, 146, 295, 84);
    Edit2->setToolTip(QStringLiteral("Zbytek po dělění"));
    // What a screen reader says for each box; the labels speak their text.
    Edit1->setAccessibleName(QStringLiteral("Odpověď"));
    Edit2->setAccessibleName(QStringLiteral("Zbytek po dělění"));
    Edit2->hide();

    Button1 = named(new QPushButton(QStringLiteral("OK"), Client), "Button1");
    DesignFont(TimesNewRomanCE, 31, true).applyTo(Button1);
    Button1->setGeometry(168, 278, 291, 66);
    Button1->setDefault(true);
    Button1->setEnabled(false);
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    setTabOrder(Edit1, Edit2);
    setTabOrder(Edit2, Button1);

    // The bar shows no text, but it measures its font to size its grip: the
    // menu's is loaded already, the window's would be loaded for nothing.
    // Made outside the window, it never measures the window's.
    StatusBar1 = named(new QStatusBar, "StatusBar1");
    StatusBar1->setFont(MainMenu1->font());
    StatusBar1->setParent(Client);
    StatusBar1->setFixedHeight(19);

    Panel4 = new CoverLabel(Client);
    Panel4->setGeometry(0, 0, 603, 359);
    Panel4->hide();
    // The evaluation page inside it is made once the window has been painted.
}

void TForm1::applyAnswerBoxFonts(const TSetup &setup)
{
    // Under the cover the boxes show only their "?", in the font a label
    // is given, which loads fastest. From the first examination on they take
    // whatever is pasted into them, of any script, and so keep the designed
    // name, whose fallback faces are the ones the designed font is drawn in.
    const TFont windowFont = SetupFontToFont(setup.WindowFont);
    for (QWidget *box : {Edit1, Edit2}) {
        if (coverOnly)
            windowFont.applyTo(box, setup.WindowColor);
        else
            windowFont.applyToEntry(box, setup.WindowColor);
    }
}

void TForm1::FormCreate()
{
    SeedRandomFromClock();
    DefaultSetup(label11Font);
    // The grading scale starts at "Na základní škole", the first item of
    // ComboBox1, when the evaluation page is made.
    Exam.TestRunning = false;
    Panel4->move(0, 2);
    Panel4->show();
    // Keys typed before the first examination must not land in the covered
    // answer box.
    Panel4->setFocus();
    LoadSetupFile();
}

void TForm1::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!centred) {
        centred = true;
        if (QScreen *s = screen())
            move(s->availableGeometry().center() - rect().center());
        // The first paint applies the settings as it begins, before anything
        // is drawn: applied from the paint itself, they changed what was
        // being painted, and the whole window was painted a second time.
        if (QWindow *w = windowHandle())
            w->installEventFilter(this);
    }
}

void TForm1::paintEvent(QPaintEvent *event)
{
    FormPaint();
    QMainWindow::paintEvent(event);
    // What the first examination needs is made once the first frame is
    // out, when the program is idle: made by the first Ctrl+N, it kept that
    // problem from the screen for longer than a frame; made by the answer
    // that ends the examination, the page held up that answer.
    if (!Panel5)
        QTimer::singleShot(0, this, &TForm1::prepareExamination);
}

void TForm1::prepareExamination()
{
    if (!Panel5) {
        Panel5 = new EvaluationPage(Panel4);
        Panel5->applySetup(Setup);
    }
    // For pasted answers the boxes keep the designed name, whose fallback
    // lists are the slowest font to load: loaded now, and held until the
    // first examination gives it to them. Given now, it would repaint them
    // under the cover.
    if (coverOnly) {
        answerFontLoaded = SetupFontToFont(Setup.WindowFont).font;
        QFontMetrics(answerFontLoaded).height();
    }
}

void TForm1::FormPaint()
{
    if (Exam.FirstPaintDone || !Form2)
        return;
    Form2->UlozSetup(TForm2::RecordIntoDialog);
    Form2->UlozSetup(TForm2::DialogIntoRecord);
    Exam.FirstPaintDone = true;
}

void TForm1::closeEvent(QCloseEvent *event)
{
    if (!Seam::instance().confirm(QStringLiteral("Confirm"),
                                  QStringLiteral("Opravdu si přeješ skončit?"))) {
        event->ignore();
        return;
    }
    SaveSetupFile();
    event->accept();
    emit closed();
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Client && event->type() == QEvent::Resize)
        FormResize();
    else if (watched == windowHandle() && event->type() == QEvent::Expose)
        FormPaint();
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::FormKeyDown(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1)
        OpenHelpPage(MainHelpPage);
}

void TForm1::DrawProblem() { ::DrawProblem(Setup); }

void TForm1::ZK1Click()
{
    // Made while the program is idle after the first paint; made here only
    // when a Ctrl+N comes before that.
    prepareExamination();
    if (coverOnly) {
        coverOnly = false;
        applyAnswerBoxFonts(Setup);
        answerFontLoaded = QFont(); // the boxes hold it now
    }
    Exam.TestRunning = true;
    Exam.AnsweredCount = Exam.CorrectCount = Exam.WrongCount = 0;
    DrawProblem();
    const QString summary = ExamSummary(Setup);
    Panel5->start(QString::number(Setup.ProblemCount), summary);
    Panel1->start(QString::number(Setup.ProblemCount), RunningSummary(summary));
    NS->setEnabled(false);
    ZK2->setEnabled(true);
    NapisPriklad();
    // Typing replaces the "?"; the focus stays where it is unless it was on
    // something the examination has just covered or uncovered.
    QWidget *focus = focusWidget();
    if (focus != Edit1 && focus != Edit2 && focus != Button1)
        Edit1->setFocus();
    Edit1->selectAll();
}

void TForm1::ZK2Click() { EndExamination(); }

void TForm1::ZK3Click() { close(); }

void TForm1::NSClick()
{
    if (Form2)
        ShowInFront(Form2, this);
}

void TForm1::NA1Click() { OpenHelpPage(MainHelpPage); }

void TForm1::NA2Click()
{
    if (AboutBox)
        ShowInFront(&AboutBox(), this);
}

void TForm1::EndExamination()
{
    Exam.TestRunning = false;
    NS->setEnabled(true);
    FormResize();
    ZK2->setEnabled(false);
    Panel5->show();
}

void TForm1::UpdateEvaluation()
{
    const int problems = Setup.ProblemCount;
    Panel1->showCounts(Exam.AnsweredCount, problems, Exam.CorrectCount, Exam.WrongCount);

    Edit2->setText(QStringLiteral("?"));
    Edit1->setText(QStringLiteral("?"));
    Button1->setEnabled(false);

    Panel5->showFigures(Exam.AnsweredCount, Exam.CorrectCount, Exam.WrongCount, problems);
    if (Exam.AnsweredCount >= problems)
        EndExamination();
}

void TForm1::NapisPriklad()
{
    ComputeExpected(Setup);
    Edit2->hide();
    if (Exam.CurrentOp == opDiv) {
        FormResize();
        Edit2->show();
    }
    FormResize();
    Label10->setText(ProblemText());
    Announce({Label10});
    FitProblemText();
    UpdateEvaluation();
    Panel1->place();
}

void TForm1::FitProblemText() { Label10->fit(Client->width()); }

int TForm1::problemPointSize() const { return Label10->points(); }

void TForm1::FormResize()
{
    const int w = Client->width();
    const int h = Client->height();

    // The bands aligned to the top and the bottom follow the width.
    Bevel1->setGeometry(0, 0, w, 2);
    Panel1->setGeometry(0, 2, w, 46);
    // Until the first examination the cover panel hides the texts: they are
    // measured (which loads their fonts) when they are first shown.
    if (coverOnly)
        Panel1->placePanels();
    else
        Panel1->place();
    Label10->setGeometry(0, 48, w, Label10->height());
    StatusBar1->setGeometry(0, h - StatusBar1->height(), w, StatusBar1->height());

    if (!coverOnly)
        FitProblemText();
    Edit1->setGeometry(0, Edit1->y(), w, Edit1->height());
    if (Exam.TestRunning && Exam.CurrentOp == opDiv) {
        Edit1->resize(w / 2 - 1, Edit1->height());
        Edit2->setGeometry(Edit1->x() + Edit1->width(), Edit1->y(), w / 2, Edit2->height());
    }
    Button1->move(w / 2 - Button1->width() / 2, Edit1->y() + Edit1->height() + 10);

    if (Exam.TestRunning) {
        Panel4->hide();
        coverAnswerBoxes(false);
    } else {
        Panel4->setGeometry(0, 2, w - 1, h - StatusBar1->height() - 3);
        // Keys typed into a covered box would answer behind the cover.
        if (Edit1->hasFocus() || Edit2->hasFocus() || Button1->hasFocus())
            Panel4->setFocus();
        coverAnswerBoxes(true);
        Panel4->show();
        Panel4->raise();
    }
}

void TForm1::coverAnswerBoxes(bool covered)
{
    // Under the cover the boxes and "OK" take neither the focus (Tab), nor
    // a click (the cover leaves the box's last column free), nor a key.
    if (Edit1->isEnabled() != covered)
        return;
    Edit1->setEnabled(!covered);
    Edit2->setEnabled(!covered);
    if (covered)
        Button1->setEnabled(false);
    else
        Edit1Change();
}

void TForm1::Edit1Change()
{
    const bool ok = IsAcceptableAnswer(Edit1->text()) &&
                    (Edit2->isHidden() || IsAcceptableAnswer(Edit2->text()));
    Button1->setEnabled(ok);
}

void TForm1::enterInAnswerBox()
{
    if (Button1->isEnabled())
        Button1->click();
}

void TForm1::Button1Click()
{
    bool right;
    const auto quotient = ConvertAnswer(Edit1->text());
    if (!quotient) {
        ShowError(NotAnIntegerMessage(Edit1->text()));
        return;
    }
    if (Exam.CurrentOp == opDiv) {
        right = false;
        if (*quotient == Exam.ExpectedResult) {
            const auto remainder = ConvertAnswer(Edit2->text());
            if (!remainder) {
                ShowError(NotAnIntegerMessage(Edit2->text()));
                return;
            }
            right = *remainder == Exam.ExpectedRemainder;
        }
    } else {
        right = *quotient == Exam.ExpectedResult;
    }

    ++(right ? Exam.CorrectCount : Exam.WrongCount);
    Panel1->showVerdict(right);
    if (!right) {
        QString answer = Edit1->text();
        QString expected = QString::number(Exam.ExpectedResult);
        if (Exam.CurrentOp == opDiv) {
            answer += QStringLiteral("; ") + Edit2->text();
            expected += QStringLiteral("; ") + QString::number(Exam.ExpectedRemainder);
        }
        Panel5->addWrongAnswer(
            WrongAnswerLine(Exam.AnsweredCount + 1, Label10->text(), answer, expected));
    }
    ++Exam.AnsweredCount;
    DrawProblem();
    NapisPriklad();
    // After the last answer the box lies under the evaluation page: keys
    // typed there would answer again and change the finished evaluation.
    if (Exam.TestRunning)
        Edit1->setFocus();
    Edit1->selectAll();
}

void TForm1::ApplySetup(const TSetup &setup)
{
    const TFont labelFont = SetupFontToFont(setup.LabelFont);
    const TColor surface = setup.BackgroundColor, boxes = setup.WindowColor;

    // The window's colours are its client area's: the menu bar keeps the
    // desktop's, as every program's does.
    ApplySurfaceColor(Client, surface);
    labelFont.applyTo(Client, surface);
    labelFont.applyTo(Label10, surface);
    // "OK" takes the window's font but, as a push button does, keeps the
    // desktop's button colours.
    ApplyTextColor(Button1, clBtnText, clBtnFace);
    for (QWidget *box : {Edit1, Edit2})
        ApplyControlColor(box, boxes);
    applyAnswerBoxFonts(setup);
    Panel1->applySetup(setup);
    ApplyTextColor(Panel4, setup.LabelFont.Color, surface);
    if (Panel5)
        Panel5->applySetup(setup);
    // The boxes have followed their font's height; "OK" moves only at the
    // next layout.
}
