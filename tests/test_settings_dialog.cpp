/*
 * Drives the settings dialog through real clicks and keys and compares three places: the controls,
 * the global Setup record and the main window's widgets. For every test function and data row,
 * init builds a fresh program, and most tests then open the dialog, change controls, press "OK"
 * and read Setup back. The controls exist only after the first showing, so the tests that need the
 * state before it must check that first. Colour and font pickers are answered by the fixture's
 * seam, which also remembers what the picker was opened with. Comparing the record byte for byte
 * catches a change in a field that a test does not name.
 */
#include "app/answer_edit.h"
#include "app/exam.h"
#include "app/main_window.h"
#include "app/program.h"
#include "core/random.h"
#include "settings/number_field.h"
#include "settings/settings_dialog.h"
#include "settings/setup.h"
#include "test_support.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>

namespace {

// Returns a copy of the record's memory, so a result taken before a change can be compared with
// Setup afterwards. All fields take part, as does padding if there is any.
QByteArray bytesOf(const TSetup &s)
{
    return QByteArray(reinterpret_cast<const char *>(&s), sizeof s);
}

} // namespace

// Qt Test finds the private slots by name: init and cleanup run around every data row, and a slot
// ending in _data fills the table for the slot without that ending. A renamed test needs its table
// renamed too.
class TestSettingsDialog : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { PrepareTestApplication(); }
    void init();
    void cleanup();
    void firstPaintAppliesTheRecord();
    void correctionWithoutControlsIsTheOneThroughThem_data();
    void correctionWithoutControlsIsTheOneThroughThem();
    void firstRangeShrinksToItsMaximum();
    void divisionNeedsANonZeroDivisor_data();
    void divisionNeedsANonZeroDivisor();
    void romanNeedsAFirstRangeThatReachesIt_data();
    void romanNeedsAFirstRangeThatReachesIt();
    void nothingCheckedGivesAddition();
    void standardSettingsThenStornoLeavesTheRecord();
    void standardSettingsThenOkGives56Points();
    void maxButtonsAndEmptiedCount();
    void numberFieldInput_data();
    void numberFieldInput();
    void numberFieldBounds();
    void numberFieldStepsFromWhatItShows_data();
    void numberFieldStepsFromWhatItShows();
    void coloursThroughThePickers();
    void labelFontReachesTheProblemWholeAndTheLabelsAsColour();
    void windowFontReachesBoxesAndList();
    void cancelledPickerChangesNothing();
    void okDuringAnExaminationChangesTheNextProblem();
    void escapeAndCloseStoreNothing();

private:
    void ok() { QTest::mouseClick(dialog->Button5, Qt::LeftButton); }
    // The evaluation page is made when the first examination starts: this ends
    // one (starting it if none runs) unless the page is there already.
    template <typename T> T *onPage(const char *name)
    {
        if (!form->findChild<QFrame *>(QStringLiteral("Panel5"))) {
            if (!Exam.TestRunning)
                QTest::keyClick(form, Qt::Key_N, Qt::ControlModifier);
            QTest::keyClick(form, Qt::Key_U, Qt::ControlModifier);
        }
        T *w = form->findChild<T *>(QLatin1String(name));
        // QVERIFY cannot be used here because it returns without a value, so a missing widget ends
        // the whole test program instead of handing back a null pointer.
        if (!w)
            qFatal("no %s", name);
        return w;
    }
    // Opens the dialog through the main window's handler. Tests call this before they touch a
    // SpinEdit or CheckBox, since the first showing is what makes them.
    void showDialog()
    {
        form->NSClick();
        QVERIFY(dialog->isVisible());
    }
    // Owns the program; the three plain pointers below borrow from it and are set again by each
    // init, so they hold only until cleanup.
    std::unique_ptr<ProgramFixture> fx;
    FakeSeam *seam = nullptr;
    TForm1 *form = nullptr;
    TForm2 *dialog = nullptr;
};

void TestSettingsDialog::init()
{
    fx = std::make_unique<ProgramFixture>();
    QVERIFY(fx->start());
    form = fx->form;
    seam = &fx->seam;
    dialog = fx->program->Form2.get();
    // A fixed seed keeps the problems drawn the same from run to run.
    SeedRandom(7);
}

void TestSettingsDialog::cleanup() { fx.reset(); }

void TestSettingsDialog::firstPaintAppliesTheRecord()
{
    // The defaults, applied without the dialog ever being shown, and without
    // its controls, which are made when it is first shown.
    QVERIFY(!dialog->isVisible());
    QVERIFY(!dialog->findChild<QGroupBox *>(QStringLiteral("GroupBox1")));
    QCOMPARE(form->centralWidget()->palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));
    for (const char *name : {"Edit1", "Edit2"}) {
        auto *edit = form->findChild<AnswerEdit *>(name);
        QCOMPARE(edit->palette().color(QPalette::Base), QColor(Qt::white));
        QCOMPARE(edit->font().pointSize(), 58);
    }
    QCOMPARE(onPage<QListWidget>("ListBox1")->font().pointSize(), 10);
    QVERIFY(SetupViolation(Setup).isEmpty());
    // This comes last because showing the dialog makes the controls whose absence was checked
    // above.
    showDialog();
    QCOMPARE(dialog->SpinEdit5->value(), 10);
}

void TestSettingsDialog::correctionWithoutControlsIsTheOneThroughThem_data()
{
    QTest::addColumn<std::function<void(TSetup &)>>("change");
    // The lambda is wrapped by hand because a row's value must have exactly the column's type, and
    // a bare lambda has a type of its own.
    QTest::newRow("ranges reversed") << std::function<void(TSetup &)>(
        [](TSetup &s) { s.FirstMin = 20, s.FirstMax = 5, s.SecondMin = 9, s.SecondMax = -3; });
    // The fields accept -44500 … 44500 and the count 1 … 10000, so every value here lies outside;
    // the second range even goes to the ends of 32 bits.
    QTest::newRow("beyond the bounds") << std::function<void(TSetup &)>([](TSetup &s) {
        s.ProblemCount = 0, s.FirstMin = -50000, s.FirstMax = 99999;
        s.SecondMin = std::numeric_limits<std::int32_t>::min();
        s.SecondMax = std::numeric_limits<std::int32_t>::max();
    });
    QTest::newRow("too many problems")
        << std::function<void(TSetup &)>([](TSetup &s) { s.ProblemCount = 20000; });
    // With addition off as well, dropping division leaves no kind at all, so two corrections have
    // to follow one another.
    QTest::newRow("division by 0 … 0 only") << std::function<void(TSetup &)>(
        [](TSetup &s) { s.UseAdd = 0, s.UseDiv = 1, s.SecondMin = 0, s.SecondMax = 0; });
    // The order of corrections matters: the minimum 5 first shrinks to the maximum 0, and the
    // range 0 … 0 that results has no divisor.
    QTest::newRow("division by 5 … 0") << std::function<void(TSetup &)>(
        [](TSetup &s) { s.UseDiv = 1, s.SecondMin = 5, s.SecondMax = 0; });
    QTest::newRow("Roman numerals below 1") << std::function<void(TSetup &)>(
        [](TSetup &s) { s.UseRoman = 1, s.FirstMin = -10, s.FirstMax = 0; });
    // A check box gives back on or off, so 2, 255 and 7 cannot survive the way through the
    // controls; the way without them has to level them to the same bytes.
    QTest::newRow("flags other than 1") << std::function<void(TSetup &)>(
        [](TSetup &s) { s.UseSub = 2, s.UseMul = 255, s.UseWords = 7; });
    QTest::newRow("nothing chosen") << std::function<void(TSetup &)>(
        [](TSetup &s) { s.UseAdd = s.UseSub = s.UseMul = s.UseDiv = s.UseRoman = s.UseWords = 0; });
}

// The first paint corrects the record before the dialog has controls; the
// same record taken through the controls (shown, then "OK") comes out
// byte for byte the same.
void TestSettingsDialog::correctionWithoutControlsIsTheOneThroughThem()
{
    QFETCH(std::function<void(TSetup &)>, change);
    TSetup record = Setup;
    change(record);

    // This half must run before showDialog, which makes the controls for the rest of the test.
    Setup = record;
    QVERIFY(!dialog->findChild<QGroupBox *>(QStringLiteral("GroupBox1")));
    dialog->UlozSetup(TForm2::RecordIntoDialog);
    dialog->UlozSetup(TForm2::DialogIntoRecord);
    const QByteArray withoutControls = bytesOf(Setup);
    // Comparing with an empty string instead of asking isEmpty makes a failure print the
    // violation.
    QCOMPARE(SetupViolation(Setup), QString());
    // Guards the table itself: a row that needed no correction would make the final comparison
    // prove nothing.
    QVERIFY(withoutControls != bytesOf(record));

    // The first half left the corrected record in Setup, so the damaged one is put back for the
    // second way.
    Setup = record;
    showDialog();
    ok();
    QCOMPARE(bytesOf(Setup), withoutControls);
}

void TestSettingsDialog::firstRangeShrinksToItsMaximum()
{
    showDialog();
    // The minimum gives way, not the maximum: 20 … 5 is stored as 5 … 5, and the bounds are not
    // swapped to 5 … 20.
    dialog->SpinEdit1->setValue(20);
    dialog->SpinEdit2->setValue(5);
    ok();
    QVERIFY(!dialog->isVisible());
    QCOMPARE(int(Setup.FirstMin), 5);
    QCOMPARE(int(Setup.FirstMax), 5);
    showDialog();
    QCOMPARE(dialog->SpinEdit1->value(), 5);
    QCOMPARE(dialog->SpinEdit2->value(), 5);
}

void TestSettingsDialog::divisionNeedsANonZeroDivisor_data()
{
    QTest::addColumn<int>("lo");
    QTest::addColumn<int>("hi");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<int>("storedLo");
    QTest::newRow("0 … 0") << 0 << 0 << false << 0;
    QTest::newRow("5 … 0") << 5 << 0 << false << 0;
    // Zero inside the range is no obstacle as long as another divisor exists: -3 … 3 keeps
    // division and its minimum.
    QTest::newRow("-3 … 3") << -3 << 3 << true << -3;
    QTest::newRow("0 … 1") << 0 << 1 << true << 0;
}

void TestSettingsDialog::divisionNeedsANonZeroDivisor()
{
    QFETCH(int, lo);
    QFETCH(int, hi);
    QFETCH(bool, kept);
    QFETCH(int, storedLo);
    showDialog();
    // Addition is off, so if division is refused nothing is left and addition must come back by
    // itself.
    dialog->CheckBox1->setChecked(false);
    dialog->CheckBox4->setChecked(true);
    dialog->SpinEdit3->setValue(lo);
    dialog->SpinEdit4->setValue(hi);
    ok();
    QCOMPARE(bool(Setup.UseDiv), kept);
    // Refused division also clears its box at once, unlike the Roman numerals' box, which changes
    // at the next showing.
    QCOMPARE(dialog->CheckBox4->isChecked(), kept);
    QCOMPARE(int(Setup.SecondMin), storedLo);
    const QByteArray ops(reinterpret_cast<const char *>(Setup.Ops), 6);
    // The list starts with 3 when division stays and with 0 when addition replaces it; the other
    // five entries are 4. The length 6 is needed because the second literal begins with a zero
    // byte, where a plain string would end.
    QCOMPARE(ops, kept ? QByteArray("\3\4\4\4\4\4", 6) : QByteArray("\0\4\4\4\4\4", 6));
    QCOMPARE(bool(Setup.UseAdd), !kept);
    QVERIFY(SetupViolation(Setup).isEmpty());
}

void TestSettingsDialog::romanNeedsAFirstRangeThatReachesIt_data()
{
    QTest::addColumn<int>("lo");
    QTest::addColumn<int>("hi");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<bool>("alone");
    QTest::newRow("-10 … 0") << -10 << 0 << false << false;
    // These rows pin the limits from both sides: the first range must contain a number from 1 to
    // 3998. So 3999 … 44500 is refused and 3998 … 44500 is kept, while at the low end a maximum of
    // 1 is enough and 0 is not.
    QTest::newRow("3999 … 44500") << 3999 << 44500 << false << false;
    QTest::newRow("3998 … 44500") << 3998 << 44500 << true << false;
    QTest::newRow("-44500 … 1") << -44500 << 1 << true << false;
    // Roman numerals alone and switched off leave no kind: addition steps in.
    QTest::newRow("-10 … 0 alone") << -10 << 0 << false << true;
    QTest::newRow("3998 … 44500 alone") << 3998 << 44500 << true << true;
}

void TestSettingsDialog::romanNeedsAFirstRangeThatReachesIt()
{
    QFETCH(int, lo);
    QFETCH(int, hi);
    QFETCH(bool, kept);
    QFETCH(bool, alone);
    showDialog();
    dialog->CheckBox1->setChecked(!alone);
    dialog->CheckBox6->setChecked(true);
    dialog->SpinEdit1->setValue(lo);
    dialog->SpinEdit2->setValue(hi);
    ok();
    QCOMPARE(bool(Setup.UseRoman), kept);
    // Addition is missing in one case alone: its box was off and Roman numerals were kept. With
    // "-10 … 0 alone" they are refused, so addition is expected although unchecked.
    QCOMPARE(bool(Setup.UseAdd), !alone || !kept);
    QVERIFY(dialog->CheckBox6->isChecked()); // the box itself is left alone …
    showDialog();
    QCOMPARE(dialog->CheckBox6->isChecked(), kept); // … until the next showing
    QVERIFY(SetupViolation(Setup).isEmpty());
}

void TestSettingsDialog::nothingCheckedGivesAddition()
{
    showDialog();
    for (QCheckBox *box : {dialog->CheckBox1, dialog->CheckBox2, dialog->CheckBox3,
                           dialog->CheckBox4, dialog->CheckBox6, dialog->CheckBox7})
        box->setChecked(false);
    ok();
    // Reads six bytes from UseAdd on, which relies on the six flags lying side by side in the
    // record with UseAdd first.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(&Setup.UseAdd), 6),
             QByteArray("\1\0\0\0\0\0", 6));
    // One kind chosen means that the list's last index is 0.
    QCOMPARE(int(Setup.OpLast), 0);
    showDialog();
    QVERIFY(dialog->CheckBox1->isChecked());
}

void TestSettingsDialog::standardSettingsThenStornoLeavesTheRecord()
{
    showDialog();
    // A record unlike the defaults is stored first; otherwise the standard settings and the stored
    // ones could not be told apart below.
    dialog->SpinEdit5->setValue(25);
    dialog->CheckBox3->setChecked(true);
    ok();
    const QByteArray before = bytesOf(Setup);
    showDialog();
    QTest::mouseClick(dialog->Button7, Qt::LeftButton);
    // Button7 fills the controls alone: the count shows 10 while the record still holds 25.
    QCOMPARE(dialog->SpinEdit5->value(), 10);
    QVERIFY(!dialog->CheckBox3->isChecked());
    QCOMPARE(bytesOf(Setup), before);
    QTest::mouseClick(dialog->Button6, Qt::LeftButton);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(bytesOf(Setup), before);
    // Button6 puts the record back into the controls as it closes, so the hidden dialog already
    // shows 25 again.
    QCOMPARE(dialog->SpinEdit5->value(), 25);
    QVERIFY(dialog->CheckBox3->isChecked());
}

void TestSettingsDialog::standardSettingsThenOkGives56Points()
{
    TSetup defaults = Setup;
    showDialog();
    // Two values are moved off their defaults so that Button7 has something to undo.
    dialog->SpinEdit2->setValue(99);
    dialog->CheckBox7->setChecked(true);
    QTest::mouseClick(dialog->Button7, Qt::LeftButton);
    QCOMPARE(dialog->Panel1->font().pointSize(), 9);
    ok();
    // The fonts start at 58 points, but the standard settings taken over with "OK" store 56; every
    // other byte must equal the starting record.
    defaults.LabelFont.Size = defaults.WindowFont.Size = 56;
    QCOMPARE(bytesOf(Setup), bytesOf(defaults));
}

void TestSettingsDialog::maxButtonsAndEmptiedCount()
{
    showDialog();
    QTest::mouseClick(dialog->Button8, Qt::LeftButton);
    QTest::mouseClick(dialog->Button9, Qt::LeftButton);
    // An emptied field has no number to store, so the count falls to its lower bound 1 and does
    // not keep the earlier value.
    dialog->SpinEdit5->lineEdit()->clear();
    ok();
    QCOMPARE(int(Setup.FirstMin), -44500);
    QCOMPARE(int(Setup.FirstMax), 44500);
    QCOMPARE(int(Setup.SecondMin), -44500);
    QCOMPARE(int(Setup.SecondMax), 44500);
    QCOMPARE(int(Setup.ProblemCount), 1);
}

void TestSettingsDialog::numberFieldInput_data()
{
    // "shown" is the text left in the field after typing, "read" the number it counts as. The two
    // differ for text that is allowed while typing but is no whole number, which counts as the
    // minimum, and for numbers beyond a bound, which count as that bound.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("read");
    QTest::newRow("digits") << "123"
                            << "123" << 123;
    QTest::newRow("letters refused") << "1a2b"
                                     << "12" << 12;
    QTest::newRow("plus sign") << "+7"
                               << "+7" << 7;
    QTest::newRow("lone sign") << "-"
                               << "-" << -44500;
    QTest::newRow("decimal separator") << "1.5"
                                       << "1.5" << -44500;
    QTest::newRow("beyond the bound") << "99999"
                                      << "99999" << 44500;
    // Too many digits for a 64-bit integer must still count as above the maximum. Treated as
    // unreadable, the text would give -44500 like the lone sign.
    QTest::newRow("far beyond 64 bits") << "999999999999999999999999"
                                        << "999999999999999999999999" << 44500;
    QTest::newRow("negative beyond") << "-50000"
                                     << "-50000" << -44500;
}

void TestSettingsDialog::numberFieldInput()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, read);
    showDialog();
    NumberField *field = dialog->SpinEdit1;
    field->setFocus();
    field->lineEdit()->clear();
    QTest::keyClicks(field, typed);
    QCOMPARE(field->lineEdit()->text(), shown);
    QCOMPARE(field->read(), read);
    // Raises the maximum to its bound, so that the minimum under test is not shrunk to a smaller
    // maximum when the record is stored.
    dialog->SpinEdit2->setValue(44500);
    ok();
    QCOMPARE(int(Setup.FirstMin), read);
}

void TestSettingsDialog::numberFieldBounds()
{
    showDialog();
    NumberField *count = dialog->SpinEdit5;
    count->setValue(20000);
    QCOMPARE(count->value(), 10000);
    count->setValue(-3);
    QCOMPARE(count->value(), 1);
    QTest::keyClick(count, Qt::Key_Down);
    QCOMPARE(count->value(), 1);
    // The first Up reaches 10000 and the second must stay there, without wrapping round to 1.
    count->setValue(9999);
    QTest::keyClick(count, Qt::Key_Up);
    QTest::keyClick(count, Qt::Key_Up);
    QCOMPARE(count->value(), 10000);
    // Left with a text beyond the bounds, the field shows the nearer bound.
    QVERIFY(MakeActive(dialog));
    count->setFocus();
    count->lineEdit()->clear();
    QTest::keyClicks(count, QStringLiteral("123456"));
    // Moving the focus away is what corrects the text. The check after it retries, since the focus
    // change may arrive later.
    dialog->SpinEdit1->setFocus();
    QTRY_COMPARE(count->lineEdit()->text(), QStringLiteral("10000"));
}

// The first four values index the key array in numberFieldStepsFromWhatItShows, so their order
// must match that array.
enum class Step { Up, Down, PageUp, PageDown, WheelUp, WheelDown };

void TestSettingsDialog::numberFieldStepsFromWhatItShows_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Step>("step");
    QTest::addColumn<QString>("shown");
    QTest::newRow("beyond the maximum, Up") << "SpinEdit1"
                                            << "99999" << Step::Up << "44500";
    // The step starts from the typed number and the result is bounded afterwards: 99999 - 1 is
    // still too large and gives 44500, not 44499.
    QTest::newRow("beyond the maximum, Down") << "SpinEdit1"
                                              << "99999" << Step::Down << "44500";
    QTest::newRow("beyond the minimum, Down") << "SpinEdit3"
                                              << "-50000" << Step::Down << "-44500";
    QTest::newRow("emptied count, Down") << "SpinEdit5"
                                         << "" << Step::Down << "1";
    // Empty text counts as the lower bound 1, so Up gives 2, while Down would give 0 and is held
    // at 1.
    QTest::newRow("emptied count, Up") << "SpinEdit5"
                                       << "" << Step::Up << "2";
    QTest::newRow("count beyond, PageUp") << "SpinEdit5"
                                          << "20000" << Step::PageUp << "10000";
    // Shows the order most clearly: 44505 - 10 = 44495. Bounding first would give 44500 - 10 =
    // 44490.
    QTest::newRow("near the bound, PageDown") << "SpinEdit2"
                                              << "44505" << Step::PageDown << "44495";
    QTest::newRow("beyond, wheel up") << "SpinEdit4"
                                      << "99999" << Step::WheelUp << "44500";
    QTest::newRow("lone sign, wheel down") << "SpinEdit4"
                                           << "-" << Step::WheelDown << "-44500";
    QTest::newRow("in range, Up") << "SpinEdit1"
                                  << "-7" << Step::Up << "-6";
}

void TestSettingsDialog::numberFieldStepsFromWhatItShows()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(Step, step);
    QFETCH(QString, shown);
    showDialog();
    auto *f = dialog->findChild<NumberField *>(field);
    f->setFocus();
    f->lineEdit()->clear();
    QTest::keyClicks(f, typed);
    // The text must still be as typed before the step, or the step would start from a corrected
    // number.
    QCOMPARE(f->lineEdit()->text(), typed);
    switch (step) {
    case Step::Up:
    case Step::Down:
    case Step::PageUp:
    case Step::PageDown: {
        const Qt::Key keys[] = {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown};
        QTest::keyClick(f, keys[int(step)]);
        break;
    }
    case Step::WheelUp:
    case Step::WheelDown: {
        const QPoint at = f->rect().center();
        // The wheel event is built by hand; 120 units of angle are one notch of an ordinary wheel,
        // and the sign gives the direction.
        QWheelEvent wheel(at, f->mapToGlobal(at), QPoint(),
                          QPoint(0, step == Step::WheelUp ? 120 : -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(f, &wheel);
        break;
    }
    }
    QCOMPARE(f->lineEdit()->text(), shown);
    QCOMPARE(f->read(), shown.toInt());
}

void TestSettingsDialog::coloursThroughThePickers()
{
    showDialog();
    seam->colorAnswer = QColor(0x10, 0x20, 0x30);
    QTest::mouseClick(dialog->Button1, Qt::LeftButton);
    // The picker must open with the colour in use, here the default background.
    QCOMPARE(seam->lastColorAsked, QColor(0xC0, 0xC0, 0xC0));
    QCOMPARE(dialog->Panel1->palette().color(QPalette::Window), QColor(0x10, 0x20, 0x30));
    seam->colorAnswer = QColor(0xF0, 0xE0, 0xD0);
    QTest::mouseClick(dialog->Button2, Qt::LeftButton);
    QCOMPARE(seam->lastColorAsked, QColor(Qt::white));
    QCOMPARE(dialog->Memo1->palette().color(QPalette::Base), QColor(0xF0, 0xE0, 0xD0));
    ok();
    // The record keeps red in the lowest byte and blue in the third, so 0x10, 0x20, 0x30 becomes
    // 0x00302010.
    QCOMPARE(quint32(Setup.BackgroundColor), 0x00302010u);
    QCOMPARE(quint32(Setup.WindowColor), 0x00D0E0F0u);
    QCOMPARE(form->centralWidget()->palette().color(QPalette::Window), QColor(0x10, 0x20, 0x30));
    // The remainder box as the answer box: a white one would hide white text.
    for (const char *name : {"Edit1", "Edit2"})
        QCOMPARE(form->findChild<AnswerEdit *>(name)->palette().color(QPalette::Base),
                 QColor(0xF0, 0xE0, 0xD0));
    // Made after the colours were applied, the page takes them too.
    QCOMPARE(onPage<QComboBox>("ComboBox1")->palette().color(QPalette::Base),
             QColor(0xF0, 0xE0, 0xD0));
}

void TestSettingsDialog::labelFontReachesTheProblemWholeAndTheLabelsAsColour()
{
    showDialog();
    TFont chosen;
    chosen.font = QFont(QStringLiteral("Liberation Sans"));
    chosen.font.setPointSize(72);
    chosen.font.setItalic(true);
    chosen.color = 0x000000FF; // red
    chosen.charset = 238;
    seam->fontAnswer = chosen;
    QTest::mouseClick(dialog->Button3, Qt::LeftButton);
    QCOMPARE(seam->lastFontAsked->font.pointSize(), 58);
    // The preview panel takes the chosen style but keeps its own 9 points, so 72 points cannot
    // burst the dialog.
    QCOMPARE(dialog->Panel1->font().pointSize(), 9);
    QVERIFY(dialog->Panel1->font().italic());
    auto *status = form->findChild<QLabel *>("Label2");
    // Kept for comparison after "OK": the status label may take the font's colour but nothing else
    // of it.
    const QFont statusBefore = status->font();
    onPage<QLabel>("Label25"); // the page made before the font is applied
    ok();
    QCOMPARE(int(Setup.LabelFont.Size), 72);
    auto *problem = form->findChild<QLabel *>("Label10");
    QCOMPARE(problem->font().family(), QStringLiteral("Liberation Sans"));
    QCOMPARE(problem->font().pointSize(), 72);
    QVERIFY(problem->font().italic());
    QCOMPARE(problem->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    QCOMPARE(status->font(), statusBefore);
    QCOMPARE(status->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    for (const char *name : {"Label25", "Panel4", "Panel13", "Panel14", "GroupBox1"})
        QCOMPARE(onPage<QWidget>(name)->palette().color(QPalette::WindowText), QColor(255, 0, 0));
}

void TestSettingsDialog::windowFontReachesBoxesAndList()
{
    showDialog();
    // Starts from the dialog's current font, so that just size and colour differ.
    TFont chosen = dialog->FontDialog2;
    chosen.font.setPointSize(30);
    // By the record's byte order the middle byte is green, which makes this QColor(0, 128, 0).
    chosen.color = 0x00008000;
    seam->fontAnswer = chosen;
    QTest::mouseClick(dialog->Button4, Qt::LeftButton);
    auto *button = form->findChild<QPushButton *>("Button1");
    const QPoint okBefore = button->pos();
    ok();
    auto *edit = form->findChild<AnswerEdit *>("Edit1");
    QCOMPARE(edit->font().pointSize(), 30);
    // Applying lays nothing out: "OK" stays until the next problem is shown.
    QCOMPARE(button->pos(), okBefore);
    QTest::keyClick(form, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(button->y(), edit->y() + edit->height() + 10);
    // The remainder box is the answer box's twin in font, colour and height.
    for (auto *box : {edit, form->findChild<AnswerEdit *>("Edit2")}) {
        QCOMPARE(box->font().family(), chosen.font.family());
        QCOMPARE(box->font().pointSize(), 30);
        QCOMPARE(box->palette().color(QPalette::Text), QColor(0, 128, 0));
        QCOMPARE(box->height(), 40 + 7);
    }
    // The list keeps its 10 points although the window font is now 30. The examination started
    // above is still running, so onPage merely ends it to get the page.
    QCOMPARE(onPage<QListWidget>("ListBox1")->font().pointSize(), 10);
    QCOMPARE(onPage<QComboBox>("ComboBox1")->palette().color(QPalette::ButtonText),
             QColor(0, 128, 0));
}

void TestSettingsDialog::cancelledPickerChangesNothing()
{
    showDialog();
    const QByteArray before = bytesOf(Setup);
    seam->colorAnswer.reset();
    seam->fontAnswer.reset();
    for (QPushButton *b : {dialog->Button1, dialog->Button2, dialog->Button3, dialog->Button4})
        QTest::mouseClick(b, Qt::LeftButton);
    // Pressing "OK" after the cancelled pickers would carry any change they had left in the dialog
    // into the record.
    ok();
    QCOMPARE(bytesOf(Setup), before);
}

void TestSettingsDialog::okDuringAnExaminationChangesTheNextProblem()
{
    showDialog();
    // The examination starts while the dialog stays open, so its first problem is drawn from the
    // old settings.
    QTest::keyClick(form, Qt::Key_N, Qt::ControlModifier);
    QVERIFY(!form->findChild<QAction *>("NS")->isEnabled());
    QVERIFY(dialog->isVisible());
    dialog->CheckBox1->setChecked(false);
    dialog->CheckBox3->setChecked(true);
    // Ranges of a single number leave one possible multiplication, so the next problem can be
    // compared as text.
    dialog->SpinEdit1->setValue(7);
    dialog->SpinEdit2->setValue(7);
    dialog->SpinEdit3->setValue(8);
    dialog->SpinEdit4->setValue(8);
    ok();
    auto *edit1 = form->findChild<AnswerEdit *>("Edit1");
    // The problem on show is still the old one; its right answer and Return lead to the first
    // problem under the new settings.
    edit1->setText(QString::number(Exam.ExpectedResult));
    QTest::keyClick(edit1, Qt::Key_Return);
    QCOMPARE(form->findChild<QLabel *>("Label10")->text(), QStringLiteral("7 x 8 = ?"));
    // The evaluation names addition alone, the kind that was answered, though a multiplication was
    // on show when the examination ended.
    QCOMPARE(onPage<QLabel>("Label27")->text(), QStringLiteral("  Zkoušení proběhlo ze sčítání."));
}

void TestSettingsDialog::escapeAndCloseStoreNothing()
{
    showDialog();
    const QByteArray before = bytesOf(Setup);
    dialog->SpinEdit5->setValue(77);
    // Escape leaves the dialog open; closing the window hides it without storing, and the next
    // showing loads 10 from the record in place of 77.
    QTest::keyClick(dialog, Qt::Key_Escape);
    QVERIFY(dialog->isVisible());
    dialog->close();
    QVERIFY(!dialog->isVisible());
    QCOMPARE(bytesOf(Setup), before);
    showDialog();
    QCOMPARE(dialog->SpinEdit5->value(), 10);
}

QTEST_MAIN(TestSettingsDialog)
#include "test_settings_dialog.moc"
