/*
 * Runs one session of the program, a division exam, its evaluation page and then the settings
 * dialog, at the scale factor the process was started with. Geometry and text widths are compared
 * in device-independent pixels, while painted text is looked for in the device pixels of
 * screenshots that shoot takes and checkInk scans. The stages run in a fixed order because each
 * relies on the state of Setup, Exam and the main window that the one before has left.
 */
#include "app/answer_edit.h"
#include "app/exam.h"
#include "app/main_window.h"
#include "app/program.h"
#include "core/random.h"
#include "settings/settings_dialog.h"
#include "settings/setup.h"
#include "test_support.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>

// Run under Xvfb at QT_SCALE_FACTOR 1, 1.5 and 2 (scale_test.sh): the layout
// keeps its proportions in device-independent pixels, the problem text fits,
// nothing is cut off and the icons are drawn for the screen's pixels.
// KALKO_SHOTS names a folder that receives the screenshots.
class TestScales : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { PrepareTestApplication(); }
    void windowsAtThisScale();

private:
    QImage shoot(QWidget *w, const QString &name);
    static void checkInk(const QImage &shot, QWidget *top, const QLabel *label,
                         Qt::Alignment designed);
    static bool textFits(const QLabel *label)
    {
        // Both sides are in device-independent pixels, so the scale cancels out. The text is
        // measured as a single line.
        return label->fontMetrics().horizontalAdvance(label->text()) <= label->width();
    }
};

QImage TestScales::shoot(QWidget *w, const QString &name)
{
    // The pixmap carries the device pixel ratio and the returned image keeps it; checkInk reads
    // its scale from there.
    const QPixmap shot = w->grab();
    const qreal scale = w->devicePixelRatioF();
    const QString folder = qEnvironmentVariable("KALKO_SHOTS");
    // Saving is optional and a failed save only warns, so the checks never depend on the folder.
    // At 1.5 a file is called main-division-1.5x.png.
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        if (!shot.save(QStringLiteral("%1/%2-%3x.png").arg(folder, name).arg(scale)))
            qWarning("could not save %s", qPrintable(name));
    }
    return shot.toImage();
}

// What the screen shows of a label's text: the box of the pixels that differ
// from the label's background, found in the screenshot of its window. The
// text must be painted whole, at the size its font gives, and placed as the
// window was designed.
void TestScales::checkInk(const QImage &shot, QWidget *top, const QLabel *label,
                          Qt::Alignment designed)
{
    // A failed check returns from this function only: the test is marked failed, but the caller
    // goes on to its next label.
    const qreal scale = shot.devicePixelRatio();
    // mapTo needs `top` to be an ancestor of the label and the very widget that was grabbed, or
    // the box lands elsewhere in the shot.
    const QRect area(label->mapTo(top, QPoint(0, 0)), label->size());
    // At 1.5 a label at x = 101 starts at pixel 152, rounded from 151.5.
    const QRect pixels(QPoint(qRound(area.left() * scale), qRound(area.top() * scale)),
                       (QSizeF(area.size()) * scale).toSize());
    QVERIFY2(shot.rect().contains(pixels), qPrintable(label->objectName()));
    // The label's top left pixel must be free of text, as it stands for the whole background.
    const QRgb background = shot.pixel(pixels.topLeft());
    QRect ink;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            const QRgb p = shot.pixel(x, y);
            // A difference of up to 64 grey levels is ignored, which leaves out faint smoothed
            // edges. The first hit replaces the null rectangle and later ones widen it.
            if (qAbs(qGray(p) - qGray(background)) > 64)
                ink |= QRect(x, y, 1, 1);
        }
    const QString what = QStringLiteral("%1: ink %2,%3 %4x%5 in %6,%7 %8x%9")
                             .arg(label->objectName())
                             .arg(ink.x())
                             .arg(ink.y())
                             .arg(ink.width())
                             .arg(ink.height())
                             .arg(pixels.x())
                             .arg(pixels.y())
                             .arg(pixels.width())
                             .arg(pixels.height());
    QVERIFY2(!ink.isEmpty(), qPrintable(what));
    // Ink is lower than the font's line height, hence only half is asked for. With a height of 20
    // at scale 2 it must exceed 20 pixels, which text painted at scale 1 would not.
    QVERIFY2(ink.height() > 0.5 * label->fontMetrics().height() * scale, qPrintable(what));
    const qreal advance = label->fontMetrics().horizontalAdvance(label->text()) * scale;
    // An advance of 100 at scale 1.5 is 150 pixels: the ink must be wider than 120 and at most
    // 153.
    QVERIFY2(ink.width() > 0.8 * advance && ink.width() <= advance + 2 * scale, qPrintable(what));
    // The caller states the placement, so the label's own alignment property is not consulted. For
    // that 150-pixel advance the slack is 18 pixels; anything neither centred nor right counts as
    // left.
    if (designed & Qt::AlignHCenter)
        QVERIFY2(qAbs(ink.center().x() - pixels.center().x()) <= 0.1 * advance + 2 * scale,
                 qPrintable(what));
    else if (designed & Qt::AlignRight)
        QVERIFY2(pixels.right() - ink.right() <= 0.1 * advance + 2 * scale, qPrintable(what));
    else
        QVERIFY2(ink.left() - pixels.left() <= 0.1 * advance + 2 * scale, qPrintable(what));
}

void TestScales::windowsAtThisScale()
{
    ProgramFixture fx;
    QVERIFY(fx.start());
    QVERIFY(fx.setClientSize(611, 413));
    TForm1 *form = fx.form;
    const qreal scale = form->devicePixelRatioF();
    qInfo("device pixel ratio %g", scale);
    // Holds only on a screen whose own ratio is 1. An unset variable counts as 1.
    QCOMPARE(scale, qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble());

    Setup.UseAdd = 0;
    Setup.UseDiv = 1;
    // Equal minimum and maximum pin both operands, so the problem's text and width are known in
    // advance.
    Setup.FirstMin = Setup.FirstMax = 4321;
    Setup.SecondMin = Setup.SecondMax = -17;
    Setup.ProblemCount = 4;
    BuildOps();
    SeedRandom(1);
    form->ZK1Click();

    // The worked layout of the designed size, in device-independent pixels.
    auto *edit1 = form->findChild<AnswerEdit *>("Edit1");
    auto *edit2 = form->findChild<AnswerEdit *>("Edit2");
    // Retried until the layout has settled; the plain comparisons after it rely on that wait.
    QTRY_COMPARE(edit1->geometry(), QRect(0, 146, 304, 84));
    QCOMPARE(edit2->geometry(), QRect(304, 146, 305, 84));
    QCOMPARE(form->findChild<QPushButton *>("Button1")->geometry(), QRect(160, 240, 291, 66));
    auto *problem = form->findChild<QLabel *>("Label10");
    QCOMPARE(problem->text(), QStringLiteral("4321 : (-17) = ?"));
    QVERIFY(textFits(problem));
    for (const char *name : {"Label1", "Label2", "Label3", "Label4", "Label12", "Label13", "Label5",
                             "Label6", "Label7", "Label8", "Label9"})
        QTRY_VERIFY2(textFits(form->findChild<QLabel *>(name)), name); // laid out when due
    const QLabel *last = form->findChild<QLabel *>("Label9");
    QVERIFY(last->mapTo(form->centralWidget(), QPoint(last->width(), 0)).x() <= 611);
    const QImage division = shoot(form, QStringLiteral("main-division"));
    QCOMPARE(division.size(), (QSizeF(form->size()) * scale).toSize());
    checkInk(division, form, problem, Qt::AlignHCenter);
    for (const char *name : {"Label1", "Label9"})
        checkInk(division, form, form->findChild<QLabel *>(name), Qt::AlignLeft);

    // Passes 1 and 3 add 1 to the result, so two of the four answers are wrong. The expected
    // values are read afresh in each pass, because Enter moves the exam on.
    for (int i = 0; i < 4; ++i) {
        edit1->setText(QString::number(Exam.ExpectedResult + (i % 2)));
        edit2->setText(QString::number(Exam.ExpectedRemainder));
        QTest::keyClick(edit1, Qt::Key_Return);
    }
    QVERIFY(!Exam.TestRunning);
    QTRY_VERIFY(form->findChild<QFrame *>("Panel5")->isVisible());
    QCOMPARE(form->findChild<QLabel *>("Label25")->text(), QStringLiteral("3"));
    for (const char *name :
         {"Label14", "Label15", "Label16", "Label17", "Label18", "Label19", "Label20", "Label21",
          "Label22", "Label23", "Label24", "Label25", "Label26", "Label27"})
        QTRY_VERIFY2(textFits(form->findChild<QLabel *>(name)), name);
    auto *scaleBox = form->findChild<QComboBox *>("ComboBox1");
    QVERIFY(scaleBox->sizeHint().width() <= scaleBox->width());
    auto *print = form->findChild<QToolButton *>("SpeedButton1");
    QCOMPARE(print->geometry(), QRect(569, 198, 27, 26));
    // The icons come from SVG: drawn at the screen's own pixels.
    const QPixmap icon = print->icon().pixmap(QSize(16, 16), scale);
    // At 1.5 this is 24 x 24. QIcon does not enlarge a bitmap, so an icon available only at 16 x
    // 16 would come out too small.
    QCOMPARE(icon.size(), (QSizeF(16, 16) * scale).toSize());
    const QImage evaluation = shoot(form, QStringLiteral("evaluation"));
    // The table covers all three placements checkInk distinguishes.
    const std::pair<const char *, Qt::Alignment> page[] = {
        {"Label14", Qt::AlignHCenter}, {"Label17", Qt::AlignLeft}, {"Label21", Qt::AlignRight},
        {"Label24", Qt::AlignRight},   {"Label27", Qt::AlignLeft},
    };
    for (const auto &[name, designed] : page)
        checkInk(evaluation, form, form->findChild<QLabel *>(name), designed);

    TForm2 *dialog = fx.program->Form2.get();
    form->NSClick();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QCOMPARE(dialog->size(), QSize(383, 313));
    for (QWidget *w : dialog->findChildren<QWidget *>()) {
        // bottomRight is the last pixel inside a widget, so one flush with the edge of the 383 x
        // 313 dialog, at (382, 312), still passes.
        if (w->isVisible() && w != static_cast<QWidget *>(dialog->Memo1))
            QVERIFY2(dialog->rect().contains(w->mapTo(dialog, w->rect().bottomRight())),
                     qPrintable(w->objectName()));
    }
    const QImage settings = shoot(dialog, QStringLiteral("settings"));
    checkInk(settings, dialog, dialog->Label1, Qt::AlignLeft);
    for (QLabel *label : {dialog->Label6, dialog->Label7})
        checkInk(settings, dialog, label, Qt::AlignHCenter);
}

// Qt reads QT_SCALE_FACTOR when the application object is created, so each factor needs a process
// of its own.
QTEST_MAIN(TestScales)
#include "test_scales.moc"
