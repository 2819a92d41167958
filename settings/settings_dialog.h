#pragma once

#include "core/tfont.h"
#include "settings/kinds.h"
#include "settings/standard_values.h"

#include <QDialog>
#include <array>
#include <cstdint>
#include <functional>

class NumberField;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTextEdit;
class QWidget;
struct TSetup;

// The modeless settings dialog. Its controls hold a working copy of the
// settings; Setup changes only in UlozSetup(DialogIntoRecord), which also
// hands the record to the main window through the function given at
// construction. The controls are made when the dialog is first shown
// (ensureControls); until then the first paint's RecordIntoDialog and
// DialogIntoRecord work on the same values without them.
class TForm2 : public QDialog {
    Q_OBJECT
public:
    explicit TForm2(std::function<void()> applyToMainWindow, QWidget *parent = nullptr);

    enum SetupMode : std::uint8_t {
        // Shows Setup in the controls, dropping unconfirmed changes.
        RecordIntoDialog = 1,
        // Corrects the ranges, stores the controls in Setup, rebuilds the
        // operation list and applies the record to the main window.
        DialogIntoRecord = 2,
        // Puts the standard settings into the controls; Setup waits for OK.
        StandardIntoDialog = 3,
    };
    void UlozSetup(SetupMode mode);

    // The pickers' working copies.
    TColor ColorDialog1 = Standard.backgroundColor;
    TColor ColorDialog2 = Standard.windowColor;
    TFont FontDialog1;
    TFont FontDialog2;

    // The controls, null until the dialog is first shown.
    QGroupBox *GroupBox1 = nullptr, *GroupBox2, *GroupBox3, *GroupBox4, *GroupBox6, *GroupBox7,
              *GroupBox8;
    // The kinds' boxes in the order of ProblemKinds, and by their designed names.
    std::array<QCheckBox *, KindCount> KindBoxes{};
    QCheckBox *&CheckBox1 = KindBoxes[KindIndex(opAdd)], *&CheckBox2 = KindBoxes[KindIndex(opSub)],
              *&CheckBox3 = KindBoxes[KindIndex(opMul)], *&CheckBox4 = KindBoxes[KindIndex(opDiv)],
              *&CheckBox6 = KindBoxes[KindIndex(opRoman)],
              *&CheckBox7 = KindBoxes[KindIndex(opWords)];
    QLabel *Label1, *Label2, *Label3, *Label4, *Label6, *Label7, *Label8;
    NumberField *SpinEdit1, *SpinEdit2, *SpinEdit3, *SpinEdit4, *SpinEdit5;
    QPushButton *Button1, *Button2, *Button3, *Button4, *Button5, *Button6, *Button7, *Button8,
        *Button9;
    QWidget *Panel1;
    QTextEdit *Memo1;

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Button7Click();
    void Button8Click();
    void Button9Click();

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // What the number fields and check boxes hold.
    struct Values {
        int problemCount = Standard.problemCount, firstMin = Standard.firstMin,
            firstMax = Standard.firstMax, secondMin = Standard.secondMin,
            secondMax = Standard.secondMax;
        // In the order of ProblemKinds; as designed, only the fallback kind.
        std::array<bool, KindCount> kinds = onlyFallback();
        static Values of(const TSetup &setup);
        static constexpr std::array<bool, KindCount> onlyFallback()
        {
            std::array<bool, KindCount> only{};
            only[KindIndex(FallbackKind)] = true;
            return only;
        }
    };
    void ensureControls();
    void buildControls();
    bool hasControls() const;
    // UlozSetup's modes, one each.
    void recordIntoDialog();
    void dialogIntoRecord();
    void standardIntoDialog();
    Values readControls() const;
    void showValues(const Values &values);
    void FormShow();
    void FormKeyDown(QKeyEvent *event);
    void showPreviewFonts(const TFont &label, const TFont &window);
    void setPreviewPoints(int points);

    std::function<void()> applyToMainWindow;
    Values values;
    TFont label8Font;
};
