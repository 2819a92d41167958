#include "app/answer_edit.h"
#include "app/exam.h"
#include "app/main_window.h"
#include "app/program.h"
#include "platform/random.h"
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
    void shoot(QWidget *w, const QString &name);
    static bool textFits(const QLabel *label)
    {
        return label->fontMetrics().horizontalAdvance(label->text()) <= label->width();
    }
};

void TestScales::shoot(QWidget *w, const QString &name)
{
    const QPixmap shot = w->grab();
    const qreal scale = w->devicePixelRatioF();
    QCOMPARE(shot.size(), (QSizeF(w->size()) * scale).toSize());
    const QString folder = qEnvironmentVariable("KALKO_SHOTS");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        QVERIFY(shot.save(QStringLiteral("%1/%2-%3x.png").arg(folder, name).arg(scale)));
    }
}

void TestScales::windowsAtThisScale()
{
    ProgramFixture fx;
    QVERIFY(fx.start());
    QVERIFY(fx.setClientSize(611, 413));
    TForm1 *form = fx.form;
    const qreal scale = form->devicePixelRatioF();
    qInfo("device pixel ratio %g", scale);
    QCOMPARE(scale, qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble());

    Setup.UseAdd = 0;
    Setup.UseDiv = 1;
    Setup.FirstMin = Setup.FirstMax = 4321;
    Setup.SecondMin = Setup.SecondMax = -17;
    Setup.ProblemCount = 4;
    BuildOps();
    SeedRandom(1);
    form->ZK1Click();
    QTest::qWait(50);

    // The worked layout of the designed size, in device-independent pixels.
    auto *edit1 = form->findChild<AnswerEdit *>("Edit1");
    auto *edit2 = form->findChild<AnswerEdit *>("Edit2");
    QCOMPARE(edit1->geometry(), QRect(0, 146, 304, 84));
    QCOMPARE(edit2->geometry(), QRect(304, 146, 305, 84));
    QCOMPARE(form->findChild<QPushButton *>("Button1")->geometry(), QRect(160, 240, 291, 66));
    auto *problem = form->findChild<QLabel *>("Label10");
    QCOMPARE(problem->text(), QStringLiteral("4321 : (-17) = ?"));
    QVERIFY(textFits(problem));
    for (const char *name : {"Label1", "Label2", "Label3", "Label4", "Label12", "Label13",
                             "Label5", "Label6", "Label7", "Label8", "Label9"})
        QVERIFY2(textFits(form->findChild<QLabel *>(name)), name);
    const QLabel *last = form->findChild<QLabel *>("Label9");
    QVERIFY(last->mapTo(form->centralWidget(), QPoint(last->width(), 0)).x() <= 611);
    shoot(form, QStringLiteral("main-division"));

    for (int i = 0; i < 4; ++i) {
        edit1->setText(QString::number(Exam.ExpectedResult + (i % 2)));
        edit2->setText(QString::number(Exam.ExpectedRemainder));
        QTest::keyClick(edit1, Qt::Key_Return);
    }
    QVERIFY(!Exam.TestRunning);
    QTest::qWait(50);
    QCOMPARE(form->findChild<QLabel *>("Label25")->text(), QStringLiteral("3"));
    for (const char *name : {"Label14", "Label15", "Label16", "Label17", "Label18", "Label19",
                             "Label20", "Label21", "Label22", "Label23", "Label24", "Label25",
                             "Label26", "Label27"})
        QVERIFY2(textFits(form->findChild<QLabel *>(name)), name);
    auto *scaleBox = form->findChild<QComboBox *>("ComboBox1");
    QVERIFY(scaleBox->sizeHint().width() <= scaleBox->width());
    auto *print = form->findChild<QToolButton *>("SpeedButton1");
    QCOMPARE(print->geometry(), QRect(569, 198, 27, 26));
    // The icons come from SVG: drawn at the screen's own pixels.
    const QPixmap icon = print->icon().pixmap(QSize(16, 16), scale);
    QCOMPARE(icon.size(), (QSizeF(16, 16) * scale).toSize());
    shoot(form, QStringLiteral("evaluation"));

    TForm2 *dialog = fx.program->Form2.get();
    form->NSClick();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QCOMPARE(dialog->size(), QSize(383, 313));
    for (QWidget *w : dialog->findChildren<QWidget *>()) {
        if (w->isVisible() && w != static_cast<QWidget *>(dialog->Memo1))
            QVERIFY2(dialog->rect().contains(w->mapTo(dialog, w->rect().bottomRight())),
                     qPrintable(w->objectName()));
    }
    shoot(dialog, QStringLiteral("settings"));
}

QTEST_MAIN(TestScales)
#include "test_scales.moc"
