/*
 * Moves the settings between the global Setup record, the dialog's working copy and the preview.
 * UlozSetup() picks one of three transfers; showing the dialog and the buttons that confirm,
 * cancel or restore the standard values all go through it. Numbers and kinds travel together as
 * one Values, while colours and fonts stay in ColorDialog1, ColorDialog2, FontDialog1 and
 * FontDialog2 whether or not the controls exist. The picker buttons change those members and the
 * preview, and Setup gets them when dialogIntoRecord() runs.
 */
#include "settings/settings_dialog.h"

#include "about/help.h"
#include "core/named.h"
#include "platform/dialog_frame.h"
#include "platform/key_preview.h"
#include "platform/seam.h"
#include "settings/number_field.h"
#include "settings/setup.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QShowEvent>
#include <QTextEdit>
#include <algorithm>

TForm2::TForm2(std::function<void()> apply, QWidget *parent)
    : QDialog(parent), applyToMainWindow(std::move(apply))
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Nastavení"));
    setModal(false);
    setWindowFlags(FixedDialogFrame);
    setFont(DesignFont(QStringLiteral("MS Sans Serif"), 12).font);
    // Must be set before the next line copies it into both pickers. It is also the font
    // standardIntoDialog() goes back to and the one buildControls() gives Label8.
    label8Font = DesignFont(TimesNewRomanCE, Standard.dialogFontPixels);
    FontDialog1 = FontDialog2 = label8Font;

    setFixedSize(383, 313);
    new KeyPreview(this, [this](QKeyEvent *event) { FormKeyDown(event); });
}

// Needs the controls, and ColorDialog1 and ColorDialog2 must already hold the new colours, since
// they are passed along with the fonts. Both transfers that call this assign the colours first.
void TForm2::showPreviewFonts(const TFont &label, const TFont &window)
{
    label.applyTo(Panel1, ColorDialog1);
    window.applyTo(Memo1, ColorDialog2);
}

// Changes the size in the two preview widgets and nowhere else: a font picked at 24 points is
// previewed at 9, but FontDialog1 or FontDialog2 still holds 24 for dialogIntoRecord(). Call it
// after applyTo(), which brings the font's own size.
void TForm2::setPreviewPoints(int points)
{
    for (QWidget *w : {Panel1, static_cast<QWidget *>(Memo1)}) {
        QFont f = w->font();
        f.setPointSize(points);
        w->setFont(f);
    }
}

TForm2::Values TForm2::Values::of(const TSetup &setup)
{
    // As the number fields take them: pulled into their bounds.
    auto range = [](std::int32_t v) {
        return std::clamp<std::int32_t>(v, -RangeLimit, RangeLimit);
    };
    // Filled by position in the order Values declares its fields, so the two must change together.
    // A ProblemCount of 0 becomes 1 here; Setup itself keeps its 0 until the dialog is stored.
    Values v{std::clamp<std::int32_t>(setup.ProblemCount, 1, MostProblems), range(setup.FirstMin),
             range(setup.FirstMax), range(setup.SecondMin), range(setup.SecondMax)};
    for (std::size_t i = 0; i < KindCount; ++i)
        v.kinds[i] = setup.*ProblemKinds[i].flag != 0;
    return v;
}

TForm2::Values TForm2::readControls() const
{
    // SpinEdit5 comes first because problemCount is the first field of Values.
    Values v{SpinEdit5->read(), SpinEdit1->read(), SpinEdit2->read(), SpinEdit3->read(),
             SpinEdit4->read()};
    for (std::size_t i = 0; i < KindCount; ++i)
        v.kinds[i] = KindBoxes[i]->isChecked();
    return v;
}

void TForm2::showValues(const Values &v)
{
    SpinEdit5->setValue(v.problemCount);
    for (std::size_t i = 0; i < KindCount; ++i)
        KindBoxes[i]->setChecked(v.kinds[i]);
    SpinEdit1->setValue(v.firstMin);
    SpinEdit2->setValue(v.firstMax);
    SpinEdit3->setValue(v.secondMin);
    SpinEdit4->setValue(v.secondMax);
}

void TForm2::UlozSetup(SetupMode mode)
{
    switch (mode) {
    case RecordIntoDialog:
        recordIntoDialog();
        break;
    case DialogIntoRecord:
        dialogIntoRecord();
        break;
    case StandardIntoDialog:
        standardIntoDialog();
        break;
    }
}

// Until the dialog is first shown its working copy is `values`; from then
// on the controls hold it.
bool TForm2::hasControls() const { return GroupBox1 != nullptr; }

void TForm2::recordIntoDialog()
{
    const bool controls = hasControls();
    // With controls present `values` is left as it was, because dialogIntoRecord() then reads the
    // controls instead.
    if (controls) {
        showValues(Values::of(Setup));
        ApplySurfaceColor(Panel1, Setup.BackgroundColor);
        ApplyControlColor(Memo1, Setup.WindowColor);
    } else {
        values = Values::of(Setup);
    }
    ColorDialog1 = Setup.BackgroundColor;
    ColorDialog2 = Setup.WindowColor;
    if (controls)
        showPreviewFonts(SetupFontToFont(Setup.LabelFont), SetupFontToFont(Setup.WindowFont));
    FontDialog1 = SetupFontToFont(Setup.LabelFont);
    FontDialog2 = SetupFontToFont(Setup.WindowFont);
}

void TForm2::dialogIntoRecord()
{
    const bool controls = hasControls();
    Values v = controls ? readControls() : values;
    // The corrections are made on the working copy, so that the dialog
    // shows them the next time.
    if (v.firstMin > v.firstMax) {
        // The upper bound wins: 50 to 20 becomes 20 to 20.
        v.firstMin = v.firstMax;
        if (controls)
            SpinEdit1->setValue(v.firstMin);
    }
    if (v.secondMin > v.secondMax) {
        v.secondMin = v.secondMax;
        if (controls)
            SpinEdit3->setValue(v.secondMin);
    }
    // Zero would be the sole divisor, so division is dropped. This has to follow the correction
    // above: 5 to 0 is first pulled to 0 to 0 and then caught here.
    if (v.secondMin == 0 && v.secondMax == 0) {
        v.kinds[KindIndex(opDiv)] = false;
        if (controls)
            CheckBox4->setChecked(false);
    }
    if (!controls)
        values = v;

    Setup.ProblemCount = v.problemCount;
    Setup.FirstMin = v.firstMin;
    Setup.FirstMax = v.firstMax;
    Setup.SecondMin = v.secondMin;
    Setup.SecondMax = v.secondMax;
    for (std::size_t i = 0; i < KindCount; ++i)
        Setup.*ProblemKinds[i].flag = v.kinds[i];
    // The box itself is left as the user set it.
    Setup.UseRoman = Setup.UseRoman && ReachesRomanNumerals(Setup.FirstMin, Setup.FirstMax);
    Setup.BackgroundColor = ColorDialog1;
    Setup.WindowColor = ColorDialog2;
    Setup.LabelFont = FontToSetupFont(FontDialog1);
    Setup.WindowFont = FontToSetupFont(FontDialog2);
    // The steps above can clear the last kind, as when division alone was ticked with a second
    // range of 0 to 0. The fallback must be set before BuildOps(), which comes before the main
    // window is told.
    if (std::none_of(std::begin(ProblemKinds), std::end(ProblemKinds),
                     [](const ProblemKind &kind) { return Setup.*kind.flag; }))
        Setup.*Kind(FallbackKind).flag = 1;
    BuildOps();
    if (applyToMainWindow)
        applyToMainWindow();
}

void TForm2::standardIntoDialog()
{
    // Unlike the other two transfers this one has no branch without controls, so it makes them
    // first.
    ensureControls();
    // A default Values holds the standard numbers, with the fallback kind alone ticked.
    showValues(Values{});
    ApplySurfaceColor(Panel1, Standard.backgroundColor);
    ApplyControlColor(Memo1, Standard.windowColor);
    ColorDialog1 = Standard.backgroundColor;
    ColorDialog2 = Standard.windowColor;
    showPreviewFonts(label8Font, label8Font);
    FontDialog1 = FontDialog2 = label8Font;
    setPreviewPoints(9);
}

void TForm2::setVisible(bool visible)
{
    // Made before the dialog shows, so that they show with it.
    if (visible)
        ensureControls();
    QDialog::setVisible(visible);
}

void TForm2::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for instance when a minimised window is
    // restored; reloading then would throw away edits in progress.
    if (!event->spontaneous())
        FormShow();
}

// Relies on setVisible() having made the controls. The preview size is set after the reload, which
// applies the stored fonts at their own size.
void TForm2::FormShow()
{
    UlozSetup(RecordIntoDialog);
    setPreviewPoints(9);
    // A keyboard user starts at the head of the tab order.
    KindBoxes.front()->setFocus(Qt::TabFocusReason);
}

void TForm2::keyPressEvent(QKeyEvent *event)
{
    // "Storno" is not bound to Escape; Escape leaves the dialog open.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
        return;
    QDialog::keyPressEvent(event);
}

void TForm2::FormKeyDown(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1)
        OpenHelpPage(SettingsHelpPage);
}

void TForm2::Button1Click()
{
    // When the picker gives no colour back, the working copy and the preview stay as they are.
    if (auto c = Seam::instance().pickColor(ColorToQColor(ColorDialog1), this)) {
        ColorDialog1 = QColorToColor(*c);
        ApplySurfaceColor(Panel1, ColorDialog1);
        ApplyTextColor(Panel1, FontDialog1.color, ColorDialog1);
    }
}

void TForm2::Button2Click()
{
    if (auto c = Seam::instance().pickColor(ColorToQColor(ColorDialog2), this)) {
        ColorDialog2 = QColorToColor(*c);
        ApplyControlColor(Memo1, ColorDialog2);
        ApplyTextColor(Memo1, FontDialog2.color, ColorDialog2);
    }
}

void TForm2::Button3Click()
{
    if (auto f = Seam::instance().pickFont(FontDialog1, this)) {
        FontDialog1 = *f;
        f->applyTo(Panel1, ColorDialog1);
        setPreviewPoints(9);
    }
}

void TForm2::Button4Click()
{
    if (auto f = Seam::instance().pickFont(FontDialog2, this)) {
        FontDialog2 = *f;
        f->applyTo(Memo1, ColorDialog2);
        setPreviewPoints(9);
    }
}

void TForm2::Button5Click()
{
    UlozSetup(DialogIntoRecord);
    hide();
}

void TForm2::Button6Click()
{
    // Reloaded at once and not left to the next show, so a DialogIntoRecord while the dialog is
    // hidden does not store the dropped edits.
    UlozSetup(RecordIntoDialog);
    hide();
}

void TForm2::Button7Click() { UlozSetup(StandardIntoDialog); }

// These are the bounds buildControls() gave the fields, so neither value is clipped. Setup keeps
// its old range until the dialog is confirmed.
void TForm2::Button8Click()
{
    SpinEdit1->setValue(-RangeLimit);
    SpinEdit2->setValue(RangeLimit);
}

void TForm2::Button9Click()
{
    SpinEdit3->setValue(-RangeLimit);
    SpinEdit4->setValue(RangeLimit);
}
