#include "about/about_box.h"

#include "core/colorref.h"
#include "core/named.h"
#include "core/tfont.h"
#include "platform/dialog_frame.h"
#include "platform/seam.h"

#include <QEvent>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QUrl>
#include <algorithm>
#include <qdrawutil.h>

namespace {

// A panel framed by two bevels: lowered outside, raised inside.
class DoubleBevel : public QFrame {
public:
    explicit DoubleBevel(QWidget *parent) : QFrame(parent)
    {
        // Two one-pixel bevels: the contents start two pixels in.
        setFrameStyle(QFrame::Panel | QFrame::Plain);
        setLineWidth(2);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        qDrawShadePanel(&painter, rect(), palette(), true, 1);
        qDrawShadePanel(&painter, rect().adjusted(1, 1, -1, -1), palette(), false, 1);
    }
};

} // namespace

TAboutBox::TAboutBox(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("O programu..."));
    setModal(false);
    setWindowFlags(FixedDialogFrame);
    setFont(DesignFont(QStringLiteral("MS Sans Serif"), 11).font);
    setFixedSize(298, 213);

    Panel1 = new DoubleBevel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(8, 8, 281, 161);

    // The picture is drawn when the box is first shown, not at start-up.
    ProgramIcon = placed(new QLabel(Panel1), "ProgramIcon", 8, 8);
    ProgramIcon->setScaledContents(true);
    ProgramIcon->resize(65, 57);

    ProductName = new QLabel(QStringLiteral("Kalko"), Panel1);
    QFont name = DesignFont(QStringLiteral("MS Sans Serif"), 13, true).font;
    ProductName->setFont(name);
    placed(ProductName, "ProductName", 88, 16);

    Version = placed(new QLabel(QStringLiteral("Verze     " KALKO_VERSION), Panel1), "Version", 88,
                     40);

    WWW = new QLabel(QStringLiteral("https://www.korvel.example/"), Panel1);
    Mail = new QLabel(QStringLiteral("kalko@korvel.example"), Panel1);
    for (QLabel *label : {WWW, Mail}) {
        QFont f = label->font();
        f.setUnderline(true);
        label->setFont(f);
        label->setCursor(Qt::PointingHandCursor);
        label->installEventFilter(this);
    }
    placed(WWW, "WWW", 8, 68);
    placed(Mail, "Mail", 176, 68);

    Copyright = placed(new QLabel(QStringLiteral("© 2026 KORVEL company"), Panel1), "Copyright", 8,
                       89);
    // No-break spaces keep the one-letter words "z", "a" and "k" from ending
    // a line, as Czech typesetting wants; the words are as designed.
    Comments = new QLabel(QStringLiteral("program Kalko zkouší z\u00a0jednoduchých příkladů "
                                         "a\u00a0slouží k\u00a0výuce základní matematiky"),
                          Panel1);
    Comments->setObjectName(QStringLiteral("Comments"));
    Comments->setWordWrap(true);
    Comments->setGeometry(8, 113, 183, 39);
    keepTextsWhole();

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(111, 180, 75, 25);
    OKButton->setDefault(true);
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
