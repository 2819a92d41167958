// The settings dialog's controls. Nothing of them shows before the dialog
// is first shown, so they are made then: ensureControls() is the one place,
// and it gives them the working copy the dialog has held until then. They
// are the form settings_dialog.ui; what a form cannot hold is done here.

#include "settings/settings_dialog.h"

#include "core/named.h"
#include "settings/number_field.h"
#include "settings/setup.h"
#include "settings/standard_values.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>
#include <utility>

#include "ui_settings_dialog.h"

// GroupBox1 marks that the controls exist, and UlozSetup tests the same pointer; later calls
// therefore return at once and leave the user's entries alone.
void TForm2::ensureControls()
{
    if (GroupBox1)
        return;
    buildControls();
    // From here on the controls hold the numbers and kinds, and `values` is no longer read or
    // written. Colours and fonts stay in the picker members and are only shown here.
    showValues(values);
    ApplySurfaceColor(Panel1, ColorDialog1);
    ApplyControlColor(Memo1, ColorDialog2);
    showPreviewFonts(FontDialog1, FontDialog2);
}

void TForm2::buildControls()
{
    Ui::Form2 form;
    form.setupUi(this);
    GroupBox1 = form.GroupBox1;
    GroupBox2 = form.GroupBox2;
    GroupBox3 = form.GroupBox3;
    GroupBox4 = form.GroupBox4;
    GroupBox6 = form.GroupBox6;
    GroupBox7 = form.GroupBox7;
    GroupBox8 = form.GroupBox8;
    Label1 = form.Label1;
    Label2 = form.Label2;
    Label3 = form.Label3;
    Label4 = form.Label4;
    Label6 = form.Label6;
    Label7 = form.Label7;
    Label8 = form.Label8;
    SpinEdit1 = form.SpinEdit1;
    SpinEdit2 = form.SpinEdit2;
    SpinEdit3 = form.SpinEdit3;
    SpinEdit4 = form.SpinEdit4;
    SpinEdit5 = form.SpinEdit5;
    Button1 = form.Button1;
    Button2 = form.Button2;
    Button3 = form.Button3;
    Button4 = form.Button4;
    Button5 = form.Button5;
    Button6 = form.Button6;
    Button7 = form.Button7;
    Button8 = form.Button8;
    Button9 = form.Button9;
    Panel1 = form.Panel1;
    Memo1 = form.Memo1;

    // The kinds' boxes, one per row of their table, which names them.
    for (std::size_t i = 0; i < KindCount; ++i) {
        const ProblemKind &kind = ProblemKinds[i];
        KindBoxes[i] = placed(new QCheckBox(QString::fromUtf8(kind.caption), GroupBox1),
                              kind.checkBox, 20, 21 + 27 * int(i), 96, 20);
    }

    // The bounds have their names in code; the fields start at the
    // standard values.
    const std::pair<NumberField *, int> ranges[] = {{SpinEdit1, Standard.firstMin},
                                                    {SpinEdit2, Standard.firstMax},
                                                    {SpinEdit3, Standard.secondMin},
                                                    {SpinEdit4, Standard.secondMax}};
    for (const auto &[field, standard] : ranges) {
        field->setRange(-RangeLimit, RangeLimit);
        field->setValue(standard);
    }
    SpinEdit5->setRange(1, MostProblems);
    SpinEdit5->setValue(Standard.problemCount);

    // A group inside another would be announced by the outer group's title.
    for (QGroupBox *inner : {GroupBox4, GroupBox3, GroupBox6, GroupBox8})
        inner->setAccessibleName(inner->title());

    // The preview fills the box inside its 2-pixel frame and below its title,
    // as designed; the style's own group box margins would make it narrower.
    const int titleBottom = GroupBox8->fontMetrics().height() + 2;
    Panel1->setGeometry(2, titleBottom, GroupBox8->width() - 4,
                        GroupBox8->height() - titleBottom - 2);
    auto *preview = new QVBoxLayout(Panel1);
    preview->setContentsMargins(0, 0, 0, 0);
    preview->setSpacing(0);
    preview->addWidget(Label6);
    preview->addWidget(Label7);
    preview->addStretch();
    preview->addWidget(Memo1);
    Memo1->document()->setDocumentMargin(0);
    Memo1->selectAll();
    Memo1->setAlignment(Qt::AlignCenter);
    Memo1->setTextCursor(QTextCursor(Memo1->document()));

    Label8->adjustSize();
    label8Font.applyTo(Label8);
    Label8->hide();

    setTabOrder(KindBoxes.back(), SpinEdit1);
    setTabOrder(SpinEdit1, SpinEdit2);
    setTabOrder(SpinEdit2, Button8);
    setTabOrder(Button8, SpinEdit3);
    setTabOrder(SpinEdit3, SpinEdit4);
    setTabOrder(SpinEdit4, Button9);
    setTabOrder(Button9, SpinEdit5);
    setTabOrder(SpinEdit5, Button7);
    setTabOrder(Button7, Button1);
    setTabOrder(Button1, Button2);
    setTabOrder(Button2, Button3);
    setTabOrder(Button3, Button4);
    setTabOrder(Button4, Button5);
    setTabOrder(Button5, Button6);
    setTabOrder(Button6, KindBoxes.front());

    connect(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm2::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm2::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TForm2::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TForm2::Button5Click);
    connect(Button6, &QPushButton::clicked, this, &TForm2::Button6Click);
    connect(Button7, &QPushButton::clicked, this, &TForm2::Button7Click);
    connect(Button8, &QPushButton::clicked, this, &TForm2::Button8Click);
    connect(Button9, &QPushButton::clicked, this, &TForm2::Button9Click);
}
