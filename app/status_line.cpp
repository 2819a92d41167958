#include "app/status_line.h"

#include "core/named.h"
#include "core/tfont.h"
#include "platform/announce.h"
#include "settings/setup.h"

#include <QEvent>
#include <QLabel>

namespace {

// A label of the status sentence is exactly as wide as its text, trailing
// spaces included, so the sentence reads on without gaps or overlaps.
class SentenceLabel : public QLabel {
public:
    using QLabel::QLabel;
    QSize sizeHint() const override
    {
        // The sentence is placed several times for each problem: a label is
        // measured again only once its text or its font has changed.
        if (measuredWidth < 0 || measuredText != text()) {
            measuredText = text();
            measuredWidth = fontMetrics().horizontalAdvance(measuredText);
        }
        return {measuredWidth, 20};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void changeEvent(QEvent *event) override
    {
        if (event->type() == QEvent::FontChange)
            measuredWidth = -1;
        QLabel::changeEvent(event);
    }

private:
    mutable QString measuredText;
    mutable int measuredWidth = -1;
};

QLabel *statusLabel(QWidget *parent, const char *name, const QString &text, bool bold)
{
    auto *label = named(new SentenceLabel(text, parent), name);
    DesignFont(TimesNewRomanCE, 15, bold).applyTo(label);
    label->setFixedHeight(20);
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Sized when it is placed; given a size now, showing it measures nothing.
    label->resize(0, 20);
    return label;
}

const QColor VerdictRight(0, 128, 0);
const QColor VerdictWrong(255, 0, 0);

} // namespace

StatusLine::StatusLine(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("Panel1"));
    Panel2 = named(new QFrame(this), "Panel2");
    Panel3 = named(new QFrame(this), "Panel3");
    Label1 = statusLabel(this, "Label1", QStringLiteral("Právě řešíš příklad číslo "), false);
    Label2 = statusLabel(this, "Label2", QString(), true);
    Label3 = statusLabel(this, "Label3", QStringLiteral(" z celkového počtu "), false);
    Label4 = statusLabel(this, "Label4", QString(), true);
    Label12 = statusLabel(this, "Label12", QStringLiteral(" tudíž ještě zbývá "), false);
    Label13 = statusLabel(this, "Label13", QString(), true);
    Label5 = statusLabel(this, "Label5", QStringLiteral(" a zatím máš správně "), false);
    Label6 = statusLabel(this, "Label6", QString(), true);
    Label7 = statusLabel(this, "Label7", QStringLiteral(" a "), false);
    Label8 = statusLabel(this, "Label8", QString(), true);
    Label9 = statusLabel(this, "Label9", QStringLiteral(" špatně."), false);

    Panel13 = named(new QLabel(this), "Panel13");
    DesignFont(TimesNewRomanCE, 12).applyTo(Panel13);
    Panel14 = named(new QLabel(Panel13), "Panel14");
    Panel14->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A panel in its parent's colour: it hides the end of a summary that
    // runs under it instead of printing the verdict over it.
    Panel14->setAutoFillBackground(true);
    DesignFont(TimesNewRomanCE, 16).applyTo(Panel14);
    placePanels();
}

void StatusLine::start(const QString &problemCount, const QString &runningSummary)
{
    Panel14->clear();
    Label4->setText(problemCount);
    Panel13->setText(runningSummary);
}

void StatusLine::showCounts(int answered, int problems, int correct, int wrong)
{
    Label2->setText(QString::number(answered));
    Label13->setText(QString::number(problems - answered));
    Label6->setText(QString::number(correct));
    Label8->setText(QString::number(wrong));
    Announce({Label2, Label13, Label6, Label8});
}

void StatusLine::showVerdict(bool right)
{
    QPalette verdict = Panel14->palette();
    // The verdict's green and red, darkened or lightened just enough to read
    // on whatever the panel shows.
    verdict.setColor(QPalette::WindowText, LegibleOn(right ? VerdictRight : VerdictWrong,
                                                     verdict.color(QPalette::Window)));
    Panel14->setPalette(verdict);
    Panel14->setText(right ? QStringLiteral("Minulý příklad byl zodpovězen správně.")
                           : QStringLiteral("Minulý příklad byl zodpovězen chybně."));
    Announce({Panel14});
}

void StatusLine::applySetup(const TSetup &setup)
{
    for (QWidget *w : {Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8, Label9,
                       Label12, Label13, Panel14, Panel13})
        ApplyTextColor(w, setup.LabelFont.Color, setup.BackgroundColor);
}

void StatusLine::placePanels()
{
    const int w = width();
    Panel2->setGeometry(0, 0, w, 9);
    Panel13->setGeometry(0, height() - 17, w, 17);
    // Aligned to the right even when that puts its left edge off the panel.
    Panel14->setGeometry(w - 257, 0, 257, 17);
    Panel3->setGeometry(0, 9, 9, Panel13->y() - 9);
}

void StatusLine::place()
{
    placePanels();
    int x = Panel3->width();
    for (QLabel *l : {Label1, Label2, Label3, Label4, Label12, Label13, Label5, Label6, Label7,
                      Label8, Label9}) {
        // Each as wide as its text, so a longer number pushes the rest right.
        l->setGeometry(x, 9, l->sizeHint().width(), 20);
        x += l->width();
    }
}
