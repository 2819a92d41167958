// The settings dialog's controls. Nothing of them shows before the dialog
// is first shown, so they are made then: ensureControls() is the one place,
// and it gives them the working copy the dialog has held until then.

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
#include <tuple>
#include <utility>

namespace {

QPushButton *button(QWidget *parent, const char *name, const QString &caption, QRect r)
{
    return placed(new QPushButton(caption, parent), name, r.x(), r.y(), r.width(), r.height());
}

// A range: its caption, "Min." and "Max." fields numbered n and n + 1 (as
// their labels are) starting at the standard range, and its "Max" button.
std::tuple<QGroupBox *, QLabel *, QLabel *, NumberField *, NumberField *, QPushButton *>
rangeGroup(QWidget *parent, const char *name, const QString &caption, int top, int height, int n,
           int maxButton, std::pair<int, int> standard)
{
    auto numbered = [](const char *stem, int i) { return stem + QByteArray::number(i); };
    auto *box = placed(new QGroupBox(caption, parent), name, 2, top, 255, height);
    return {
        box,
        placed(new QLabel(QStringLiteral("Min."), box), numbered("Label", n), 2, 27, 24, 13),
        placed(new QLabel(QStringLiteral("Max."), box), numbered("Label", n + 1), 112, 27, 26, 13),
        placed(new NumberField(-RangeLimit, RangeLimit, standard.first, box),
               numbered("SpinEdit", n), 27, 22, 78, 22),
        placed(new NumberField(-RangeLimit, RangeLimit, standard.second, box),
               numbered("SpinEdit", n + 1), 139, 22, 78, 22),
        button(box, numbered("Button", maxButton), QStringLiteral("Max"), {221, 21, 28, 25})};
}

} // namespace

void TForm2::ensureControls()
{
    if (GroupBox1)
        return;
    buildControls();
    showValues(values);
    ApplySurfaceColor(Panel1, ColorDialog1);
    ApplyControlColor(Memo1, ColorDialog2);
    showPreviewFonts(FontDialog1, FontDialog2);
}

void TForm2::buildControls()
{
    GroupBox1 = placed(new QGroupBox(QStringLiteral(" Co zkoušet "), this), "GroupBox1", 261, 0,
                       120, 184);
    for (std::size_t i = 0; i < KindCount; ++i) {
        const ProblemKind &kind = ProblemKinds[i];
        KindBoxes[i] = placed(new QCheckBox(QString::fromUtf8(kind.caption), GroupBox1),
                              kind.checkBox, 20, 21 + 27 * int(i), 96, 20);
    }

    GroupBox2 = placed(new QGroupBox(QStringLiteral(" Rozsah "), this), "GroupBox2", 0, 0, 259,
                       184);
    std::tie(GroupBox4, Label1, Label2, SpinEdit1, SpinEdit2, Button8) = rangeGroup(
        GroupBox2, "GroupBox4", QStringLiteral(" První číslo - menšenec, dělenec, římsky "), 15, 56,
        1, 8, {Standard.firstMin, Standard.firstMax});
    std::tie(GroupBox3, Label3, Label4, SpinEdit3, SpinEdit4, Button9) = rangeGroup(
        GroupBox2, "GroupBox3", QStringLiteral(" Druhé číslo - menšitel, dělitel, slovy "), 71, 54,
        3, 9, {Standard.secondMin, Standard.secondMax});

    GroupBox6 = placed(new QGroupBox(QStringLiteral(" Počet příkladů "), GroupBox2), "GroupBox6", 2,
                       125, 105, 57);
    SpinEdit5 = placed(new NumberField(1, MostProblems, Standard.problemCount, GroupBox6),
                       "SpinEdit5", 5, 20, 96, 22);
    // Screen readers name each number field after its group and label.
    SpinEdit1->setAccessibleName(QStringLiteral("První číslo – minimum"));
    SpinEdit2->setAccessibleName(QStringLiteral("První číslo – maximum"));
    SpinEdit3->setAccessibleName(QStringLiteral("Druhé číslo – minimum"));
    SpinEdit4->setAccessibleName(QStringLiteral("Druhé číslo – maximum"));
    SpinEdit5->setAccessibleName(QStringLiteral("Počet příkladů"));
    // A group inside another would be announced by the outer group's title.
    for (QGroupBox *inner : {GroupBox4, GroupBox3, GroupBox6})
        inner->setAccessibleName(inner->title());
    Button8->setAccessibleName(QStringLiteral("Největší rozsah prvního čísla"));
    Button9->setAccessibleName(QStringLiteral("Největší rozsah druhého čísla"));
    Button7 = button(GroupBox2, "Button7", QStringLiteral("Standardní nastavení"),
                     {118, 141, 130, 29});

    GroupBox7 = placed(new QGroupBox(QStringLiteral(" Barvy a fonty "), this), "GroupBox7", 0, 184,
                       259, 127);
    Button1 = button(GroupBox7, "Button1", QStringLiteral("Barva pozadí"), {19, 23, 85, 20});
    Button2 = button(GroupBox7, "Button2", QStringLiteral("Barva oken"), {19, 47, 85, 21});
    Button3 = button(GroupBox7, "Button3", QStringLiteral("Fonty"), {19, 72, 85, 20});
    Button4 = button(GroupBox7, "Button4", QStringLiteral("Font v oknech"), {19, 97, 85, 20});
    GroupBox8 = placed(new QGroupBox(QStringLiteral(" Ukázky "), GroupBox7), "GroupBox8", 124, 13,
                       128, 108);
    GroupBox8->setAccessibleName(GroupBox8->title());
    // The preview fills the box inside its 2-pixel frame and below its title,
    // as designed; the style's own group box margins would make it narrower.
    Panel1 = named(new QWidget(GroupBox8), "Panel1");
    // Unnamed, it would be announced by its group's title a second time.
    Panel1->setAccessibleName(QStringLiteral("Ukázka plochy"));
    Panel1->setAutoFillBackground(true);
    const int titleBottom = GroupBox8->fontMetrics().height() + 2;
    Panel1->setGeometry(2, titleBottom, GroupBox8->width() - 4,
                        GroupBox8->height() - titleBottom - 2);
    auto *preview = new QVBoxLayout(Panel1);
    preview->setContentsMargins(0, 0, 0, 0);
    preview->setSpacing(0);
    Label6 = named(new QLabel(QStringLiteral("Takhle nějak to bude"), Panel1), "Label6");
    Label7 = named(new QLabel(QStringLiteral("vypadat na ploše."), Panel1), "Label7");
    for (QLabel *l : {Label6, Label7}) {
        l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        preview->addWidget(l);
    }
    preview->addStretch();
    Memo1 = named(new QTextEdit(Panel1), "Memo1");
    Memo1->setReadOnly(true);
    Memo1->setFocusPolicy(Qt::NoFocus);
    Memo1->setFixedSize(124, 54);
    Memo1->document()->setDocumentMargin(0);
    Memo1->setFrameShape(QFrame::Box);
    Memo1->setLineWidth(1);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setPlainText(QStringLiteral("Zde je ukázka toho, \njak to asi bude \nvypadat v okně."));
    Memo1->selectAll();
    Memo1->setAlignment(Qt::AlignCenter);
    Memo1->setTextCursor(QTextCursor(Memo1->document()));
    preview->addWidget(Memo1);

    Button5 = button(this, "Button5", QStringLiteral("OK"), {279, 206, 85, 29});
    QFont bold = Button5->font();
    bold.setBold(true);
    Button5->setFont(bold);
    Button5->setDefault(true);
    Button5->setAutoDefault(true);
    // A focused push button takes Enter itself, "Storno" included; in the
    // fields and check boxes Enter presses "OK".
    Button6 = button(this, "Button6", QStringLiteral("Storno"), {279, 262, 85, 29});
    Button6->setAutoDefault(true);

    Label8 = named(new QLabel(this), "Label8");
    Label8->move(364, 220);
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
