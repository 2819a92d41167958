#include "app/evaluation_page.h"

#include "app/exam.h"
#include "app/fitting.h"
#include "app/gauge.h"
#include "app/own_picture.h"
#include "core/named.h"
#include "core/tfont.h"
#include "results/grade.h"
#include "results/printout.h"
#include "settings/setup.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The wrong-answer list keeps uniform item sizes, so that 10 000 lines lay
// out at once; Qt then measures one sample row and gives every row its
// width, which cut the wider lines with "…" and kept the scroll range
// short of their ends. This delegate answers every row with the size of
// the widest line, which it keeps as lines come.
class WidestLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QModelIndex widest = widestRow >= 0 ? index.siblingAtRow(widestRow) : index;
        return QStyledItemDelegate::sizeHint(option, widest.isValid() ? widest : index);
    }

    // A line added as row `row`.
    void added(const QListWidget *list, int row)
    {
        const int advance = list->fontMetrics().horizontalAdvance(list->item(row)->text());
        if (widestRow >= 0 && advance <= widestAdvance)
            return;
        widestRow = row;
        widestAdvance = advance;
        emit sizeHintChanged(list->model()->index(row, 0));
    }
    // Every line measured again, in the list's font as it is now.
    void remeasure(const QListWidget *list)
    {
        clear();
        for (int row = 0; row < list->count(); ++row)
            added(list, row);
    }
    void clear()
    {
        widestRow = -1;
        widestAdvance = 0;
    }

private:
    int widestRow = -1;
    int widestAdvance = 0;
};

WidestLineDelegate *widestLines(const QListWidget *list)
{
    return static_cast<WidestLineDelegate *>(list->itemDelegate());
}

QFrame *column(QWidget *parent, const char *name, int width)
{
    auto *panel = named(new QFrame(parent), name);
    panel->setFixedWidth(width);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The stretch comes first, so rows added later gather at the bottom. Five rows of 21 pixels
    // take 105 of the panel's 141 in each column, which keeps captions, figures and bars level.
    layout->addStretch();
    return panel;
}

QLabel *rowLabel(QFrame *column, const char *name, const QString &text, Qt::Alignment align)
{
    auto *label = named(new QLabel(text, column), name);
    label->setFixedHeight(21);
    label->setAlignment(align | Qt::AlignVCenter);
    DesignFont(TimesNewRomanCE, 19).applyTo(label);
    column->layout()->addWidget(label);
    return label;
}

QProgressBar *gauge(QFrame *column, const char *name, Qt::GlobalColor bar,
                    Qt::GlobalColor background)
{
    auto *g = named(new Gauge(bar, background, column), name);
    g->setFixedHeight(20);
    DesignFont(TimesNewRomanCE, 15).applyTo(g);
    g->setRange(0, 100);
    g->setValue(0);
    // The cast holds only for a panel made by column, which gives it a QVBoxLayout; addSpacing is
    // not part of QLayout. The bar's 20 pixels and this 1 make up the 21 of a label's row.
    auto *slot = static_cast<QVBoxLayout *>(column->layout());
    slot->addWidget(g);
    slot->addSpacing(1);
    return g;
}

// The first of the two scales the grade is given on.
const QString ElementaryScaleName = QStringLiteral("Na základní škole");

// Lowers the widget's font a point at a time until `fits` holds: a text a
// little wider than its designed place gives up a point rather than be cut off.
template <typename Fits> void shrinkUntil(QWidget *widget, Fits fits)
{
    QFont f = widget->font();
    LargestFitting(f.pointSize(), 1, [&](int points) {
        f.setPointSize(points);
        widget->setFont(f);
        return fits();
    });
}

// A gauge shows the share of its range that is filled; a fill outside the
// range (the count lowered during an examination) shows as a full or empty bar.
void setGauge(QProgressBar *g, int maximum, int fill)
{
    // At least 1, because a QProgressBar with the range 0 to 0 shows a busy bar. The range is set
    // before the value, as the clamp reads the new maximum: 12 of 10 becomes 10.
    g->setRange(0, std::max(maximum, 1));
    g->setValue(std::clamp(fill, 0, g->maximum()));
}

} // namespace

EvaluationPage::EvaluationPage(QWidget *cover) : QFrame(cover)
{
    setObjectName(QStringLiteral("Panel5"));
    hide();
    auto *fill = new QVBoxLayout(cover);
    fill->setContentsMargins(0, 0, 0, 0);
    setAutoFillBackground(true); // covers the cover panel's caption
    fill->addWidget(this);

    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);

    Label14 = named(new QLabel(QStringLiteral("Vyhodnocení"), this), "Label14");
    Label14->setFixedHeight(35);
    Label14->setAlignment(Qt::AlignCenter);
    DesignFont(TimesNewRomanCE, 31).applyTo(Label14);
    page->addWidget(Label14);
    makeFigures(page);
    makeGrade();

    Label27 = named(new QLabel(this), "Label27");
    Label27->setFixedHeight(21);
    DesignFont(TimesNewRomanCE, 19).applyTo(Label27);
    page->addWidget(Label27);
    page->addStretch();
    makeList(page);
}

// The row of figures (Panel6): the captions, the numbers and the gauges
// in their columns, and the place of the grade beside them.
void EvaluationPage::makeFigures(QVBoxLayout *page)
{
    Panel6 = named(new QFrame(this), "Panel6");
    Panel6->setFixedHeight(141);
    Panel9 = column(Panel6, "Panel9", 11);
    Panel7 = column(Panel6, "Panel7", 299);
    Panel8 = column(Panel6, "Panel8", 28);
    Panel11 = column(Panel6, "Panel11", 10);
    Panel10 = column(Panel6, "Panel10", 92);
    Panel12 = named(new QFrame(Panel6), "Panel12");
    Panel12->setFixedWidth(157);
    // Placed side by side at their own widths, not by a layout: a narrower
    // window cuts the row off at its right edge, where a layout would
    // squeeze the columns and slide the figures over their captions.
    int x = 0;
    for (QFrame *f : {Panel9, Panel7, Panel8, Panel11, Panel10, Panel12}) {
        f->setGeometry(x, 0, f->width(), 141);
        x += f->width();
    }

    const auto left = Qt::AlignLeft, right = Qt::AlignRight;
    Label15 = rowLabel(Panel7, "Label15", QStringLiteral("Počet příkladů:"), left);
    Label16 = rowLabel(Panel7, "Label16", QStringLiteral("Počet řešených příkladů:"), left);
    Label17 = rowLabel(Panel7, "Label17", QStringLiteral("Počet úspěšně vyřešených příkladů:"),
                       left);
    Label18 = rowLabel(Panel7, "Label18", QStringLiteral("Počet neúspěšně vyřešených příkladů:"),
                       left);
    Label19 = rowLabel(Panel7, "Label19", QStringLiteral("Procento úspěšnosti:"), left);
    // The two longest captions are wider than their column in the designed
    // font. All five take one size, the largest at which every one fits, so
    // that no row looks smaller than the others.
    QLabel *const captions[] = {Label15, Label16, Label17, Label18, Label19};
    QFont common = Label15->font();
    common.setPointSize(
        LargestFitting(common.pointSize(), 1, [&, width = Panel7->width()](int points) {
            common.setPointSize(points);
            const QFontMetrics metrics(common);
            return std::all_of(std::begin(captions), std::end(captions), [&](const QLabel *c) {
                return metrics.horizontalAdvance(c->text()) <= width;
            });
        }));
    for (QLabel *caption : captions)
        caption->setFont(common);
    Label20 = rowLabel(Panel8, "Label20", QString(), right);
    Label21 = rowLabel(Panel8, "Label21", QString(), right);
    Label22 = rowLabel(Panel8, "Label22", QString(), right);
    Label23 = rowLabel(Panel8, "Label23", QString(), right);
    Label24 = rowLabel(Panel8, "Label24", QString(), right);
    Gauge5 = gauge(Panel10, "Gauge5", Qt::yellow, Qt::cyan);
    Gauge4 = gauge(Panel10, "Gauge4", Qt::blue, Qt::white);
    Gauge3 = gauge(Panel10, "Gauge3", Qt::green, Qt::red);
    Gauge2 = gauge(Panel10, "Gauge2", Qt::red, Qt::green);
    Gauge1 = gauge(Panel10, "Gauge1", Qt::green, Qt::red);
    Gauge5->setRange(0, 10);
    Gauge5->setValue(10);

    page->addWidget(Panel6);
}

// The grade (Panel12): its caption, the mark and the scale it is given on.
void EvaluationPage::makeGrade()
{
    auto *grade = new QVBoxLayout(Panel12);
    grade->setContentsMargins(0, 0, 0, 0);
    grade->setSpacing(0);
    Label26 = named(new QLabel(QStringLiteral("Známka:"), Panel12), "Label26");
    Label26->setFixedHeight(19);
    Label26->setAlignment(Qt::AlignCenter);
    TFont italic = DesignFont(TimesNewRomanCE, 16);
    italic.font.setItalic(true);
    italic.applyTo(Label26);
    grade->addWidget(Label26);
    Label25 = named(new QLabel(Panel12), "Label25");
    Label25->setAlignment(Qt::AlignCenter);
    DesignFont(TimesNewRomanCE, 93).applyTo(Label25);
    grade->addWidget(Label25, 1);
    ComboBox1 = named(new QComboBox(Panel12), "ComboBox1");
    ComboBox1->addItems({ElementaryScaleName, QStringLiteral("Na střední škole")});
    DesignFont(TimesNewRomanCE, 16, true).applyTo(ComboBox1);
    // Its items must not be cut off in the designed 146 pixels either.
    shrinkUntil(ComboBox1, [this] { return ComboBox1->sizeHint().width() <= 146; });
    ComboBox1->setGeometry(5, 112, 146, ComboBox1->sizeHint().height());
    ComboBox1->raise();
    // Qt on Linux names a drop-down by its current item; what it is for is
    // its description.
    ComboBox1->setAccessibleName(QStringLiteral("Stupeň školy"));
    ComboBox1->setAccessibleDescription(
        QStringLiteral("Vybírá stupnici, podle které se počítá známka"));
    connect(ComboBox1, &QComboBox::activated, this, &EvaluationPage::ComboBox1Change);
}

// The list of wrong answers (GroupBox1) and the button that prints it.
void EvaluationPage::makeList(QVBoxLayout *page)
{
    GroupBox1 = named(new QGroupBox(QStringLiteral(" Špatně řešené příklady "), this), "GroupBox1");
    GroupBox1->setFixedHeight(134);
    DesignFont(TimesNewRomanCE, 16).applyTo(GroupBox1);
    auto *frame = new QVBoxLayout(GroupBox1);
    frame->setContentsMargins(2, 2, 2, 2);
    ListBox1 = named(new QListWidget(GroupBox1), "ListBox1");
    ListBox1->setUniformItemSizes(true);
    ListBox1->setItemDelegate(new WidestLineDelegate(ListBox1));
    // A line never wraps or shortens: what is wider than the list scrolls.
    ListBox1->setTextElideMode(Qt::ElideNone);
    ListBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ListBox1->setAccessibleName(QStringLiteral("Špatně řešené příklady"));
    frame->addWidget(ListBox1);
    page->addWidget(GroupBox1);

    SpeedButton1 = named(new QToolButton(this), "SpeedButton1");
    SpeedButton1->setGeometry(569, 198, 27, 26);
    // Its rendering: made with the page, which the program makes while idle
    // at the start, it loads no SVG renderer.
    SpeedButton1->setIcon(OwnPicture(QStringLiteral("printer")));
    SpeedButton1->setIconSize(QSize(16, 16));
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setAccessibleName(
        QStringLiteral("Vytisknout seznam chybně zodpovězených příkladů"));
    SpeedButton1->raise();
    connect(SpeedButton1, &QToolButton::clicked, this, &EvaluationPage::SpeedButton1Click);
}

void EvaluationPage::start(const QString &problemCount, const QString &summary)
{
    Label20->setText(problemCount);
    Label27->setText(summary);
    ListBox1->clear();
    widestLines(ListBox1)->clear();
}

void EvaluationPage::showFigures(int answered, int correct, int wrong, int problems)
{
    Label21->setText(QString::number(answered));
    Label22->setText(QString::number(correct));
    Label23->setText(QString::number(wrong));
    Label24->setText(SuccessPercentage(correct, answered));
    // These three bars are shares of all the problems, not of those answered: with 10 problems, 5
    // answered and 4 correct, they stand at 5, 4 and 1 of 10.
    setGauge(Gauge4, problems, answered);
    setGauge(Gauge3, problems, correct);
    setGauge(Gauge2, problems, wrong);
    // Reads back the text set above, so Label24 must be filled first; a text that is no whole
    // number counts as 0 and empties the bar.
    setGauge(Gauge1, 100, Label24->text().toInt());
    chooseScale();
    Label25->setText(SchoolGrade(correct, problems, Exam.ElementaryScale));
}

void EvaluationPage::addWrongAnswer(const QString &line)
{
    ListBox1->addItem(line);
    widestLines(ListBox1)->added(ListBox1, ListBox1->count() - 1);
}

void EvaluationPage::applySetup(const TSetup &setup)
{
    const TColor surface = setup.BackgroundColor, boxes = setup.WindowColor;
    ApplyControlColor(ListBox1, boxes);
    SetupFontToFont(setup.WindowFont).applyTo(ListBox1, boxes);
    ApplyControlColor(ComboBox1, boxes);
    ApplyTextColor(ComboBox1, setup.WindowFont.Color, boxes);
    QFont list = ListBox1->font();
    list.setPointSize(10);
    ListBox1->setFont(list);
    widestLines(ListBox1)->remeasure(ListBox1);
    for (QWidget *w : std::initializer_list<QWidget *>{
             Label15, Label14, Label16, Label17, Label18, Label19, Label20, Label21, Label22,
             Label23, Label24, Label25, Label26, Label27, GroupBox1})
        ApplyTextColor(w, setup.LabelFont.Color, surface);
}

void EvaluationPage::chooseScale()
{
    Exam.ElementaryScale = ComboBox1->currentText() == ElementaryScaleName ? 1 : 0;
}

void EvaluationPage::ComboBox1Change()
{
    chooseScale();
    Label25->setText(SchoolGrade(Exam.CorrectCount, Setup.ProblemCount, Exam.ElementaryScale));
}

// The lines are copied in the order they were added; an empty list is handed on as well.
void EvaluationPage::SpeedButton1Click()
{
    QStringList lines;
    lines.reserve(ListBox1->count());
    for (int i = 0; i < ListBox1->count(); ++i)
        lines << ListBox1->item(i)->text();
    PrintWrongAnswers(lines, window());
}
