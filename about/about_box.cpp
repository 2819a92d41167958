#include "about/about_box.h"

#include "core/colorref.h"
#include "core/tfont.h"
#include "platform/dialog_frame.h"
#include "platform/seam.h"

#include <QEvent>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>
#include <algorithm>

#include "ui_about_box.h"

// The box is the form about_box.ui: names, geometry, texts, the link
// labels' underline and hand cursor, and Panel1 promoted to DoubleBevel.
// What a form cannot hold is done here: the frame's flags, the fonts (the
// stand-ins for MS Sans Serif are chosen at run time), the version from the
// build, the links' clicks and colours, and the texts kept whole.
TAboutBox::TAboutBox(QWidget *parent) : QDialog(parent)
{
    setWindowFlags(FixedDialogFrame);
    setFont(DesignFont(QStringLiteral("MS Sans Serif"), 11).font);

    Ui::AboutBox form;
    form.setupUi(this);
    Panel1 = form.Panel1;
    ProgramIcon = form.ProgramIcon;
    ProductName = form.ProductName;
    Version = form.Version;
    WWW = form.WWW;
    Mail = form.Mail;
    Copyright = form.Copyright;
    Comments = form.Comments;
    OKButton = form.OKButton;

    ProductName->setFont(DesignFont(QStringLiteral("MS Sans Serif"), 13, true).font);
    Version->setText(QStringLiteral("Verze     " KALKO_VERSION));
    for (QLabel *label : {WWW, Mail})
        label->installEventFilter(this);
    keepTextsWhole();

    connect(OKButton, &QPushButton::clicked, this, &TAboutBox::OKButtonClick);
    colourTexts();
}

void TAboutBox::colourTexts()
{
    // The name black, the links blue and navy, as designed, where they read
    // on the box's face; on a dark desktop's face each is lightened just
    // enough to read, keeping its hue.
    const QColor face = palette().color(QPalette::Window);
    const std::pair<QLabel *, QColor> designed[] = {
        {ProductName, Qt::black}, {WWW, Qt::blue}, {Mail, QColor(0, 0, 128)}};
    for (const auto &[label, color] : designed) {
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, LegibleOn(color, face));
        label->setPalette(p);
    }
}

void TAboutBox::changeEvent(QEvent *event)
{
    // The desktop may turn dark (or light) while the program runs.
    if (event->type() == QEvent::PaletteChange)
        colourTexts();
    QDialog::changeEvent(event);
}

void TAboutBox::showEvent(QShowEvent *event)
{
    if (ProgramIcon->pixmap().isNull())
        ProgramIcon->setPixmap(QIcon(QStringLiteral(":/kalko/kalko.svg")).pixmap(65, 57));
    QDialog::showEvent(event);
}

void TAboutBox::keepTextsWhole()
{
    // Liberation Sans, which stands in for MS Sans Serif, is wider than the
    // box was designed for: a line that would run past the frame moves left
    // until it ends inside it, and the description may take more of the
    // panel's height. The texts keep their designed size.
    const QRect inside = Panel1->contentsRect();
    for (QLabel *label : {ProductName, Version, WWW, Mail, Copyright}) {
        label->adjustSize();
        if (label->geometry().right() > inside.right())
            label->move(std::max(inside.left(), inside.right() + 1 - label->width()), label->y());
    }
    const int wrapped = Comments->heightForWidth(Comments->width());
    Comments->resize(Comments->width(),
                     std::clamp(wrapped, Comments->height(), inside.bottom() + 1 - Comments->y()));
}

void TAboutBox::OKButtonClick() { hide(); }

void TAboutBox::WWWClick() { Seam::instance().openUrl(QUrl(WWW->text())); }

void TAboutBox::MailClick()
{
    Seam::instance().openUrl(QUrl(QStringLiteral("mailto:") + Mail->text()));
}

bool TAboutBox::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (watched == WWW)
            WWWClick();
        else if (watched == Mail)
            MailClick();
    }
    return QDialog::eventFilter(watched, event);
}
