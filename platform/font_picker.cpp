#include "platform/font_picker.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdlib>

namespace {

QStringList itemsOf(const QListView *list)
{
    QStringList items;
    const QAbstractItemModel *model = list->model();
    for (int row = 0; model && row < model->rowCount(); ++row)
        items << model->index(row, 0).data().toString();
    return items;
}

// The dialog's list that offers exactly these items.
QListView *listOffering(const QFontDialog *fonts, const QStringList &items)
{
    for (QListView *list : fonts->findChildren<QListView *>()) {
        if (itemsOf(list) == items)
            return list;
    }
    return nullptr;
}

// Qt's dialog picks the style by its name, which the Czech translation
// renames ("Tučné") while the list keeps the font's own names ("Bold"); so
// the style is picked here by weight and slant.
void selectStyle(QFontDialog *fonts, const QFont &font)
{
    const QString family = fonts->currentFont().family();
    const QStringList styles = QFontDatabase::styles(family);
    QListView *list = listOffering(fonts, styles);
    if (!list)
        return;
    int best = -1, bestDistance = 0;
    for (int row = 0; row < styles.size(); ++row) {
        const int distance = std::abs(QFontDatabase::weight(family, styles[row]) - font.weight()) +
                             (QFontDatabase::italic(family, styles[row]) != font.italic() ? 1000 : 0);
        if (best < 0 || distance < bestDistance) {
            best = row;
            bestDistance = distance;
        }
    }
    if (best >= 0)
        list->setCurrentIndex(list->model()->index(best, 0));
}

bool sameChoice(const QFont &a, const QFont &b)
{
    return a.family() == b.family() && a.pointSize() == b.pointSize() && a.bold() == b.bold() &&
           a.italic() == b.italic() && a.underline() == b.underline() &&
           a.strikeOut() == b.strikeOut();
}

} // namespace

QString FontPicker::shownFamily(const QFont &font)
{
    // What fontconfig draws the font in, through the substitutions.
    const QString family = QFontInfo(font).family();
    return QFontDatabase::hasFamily(family) ? family : font.family();
}

FontPicker::FontPicker(const TFont &initial, QWidget *parent)
    : QDialog(parent), fonts(new QFontDialog(this)), colorButton(new QPushButton(this)),
      initial(initial), current(initial)
{
    setWindowTitle(QStringLiteral("Písmo"));
    fonts->setWindowFlags(Qt::Widget);
    fonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    shown = initial.font;
    shown.setFamily(shownFamily(initial.font));
    fonts->setCurrentFont(shown);
    selectStyle(fonts, shown);
    // What the dialog made of it: its own list may round a size or a style.
    shown = fonts->currentFont();
    // Enter in its lists accepts the embedded dialog, Escape rejects it:
    // either ends the picker. Enter elsewhere in it (the size box) would be
    // swallowed by it, so it is caught on the way.
    connect(fonts, &QDialog::accepted, this, &QDialog::accept);
    connect(fonts, &QDialog::rejected, this, &QDialog::reject);
    fonts->installEventFilter(this);

    auto *colorRow = new QHBoxLayout;
    colorRow->addWidget(new QLabel(QStringLiteral("Barva:"), this));
    colorRow->addWidget(colorButton);
    colorRow->addStretch();
    colorButton->setText(QStringLiteral("Změnit..."));
    colorButton->setAutoDefault(false);
    connect(colorButton, &QPushButton::clicked, this, &FontPicker::pickColor);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Storno"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fonts);
    layout->addLayout(colorRow);
    layout->addWidget(buttons);
    showColor();
}

void FontPicker::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // As in the standard font dialog, the keyboard starts in the list of
    // families.
    const QString family = fonts->currentFont().family();
    for (QListView *list : fonts->findChildren<QListView *>()) {
        if (itemsOf(list).contains(family)) {
            list->setFocus(Qt::OtherFocusReason);
            break;
        }
    }
}

bool FontPicker::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == fonts && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool plain = key->modifiers() == Qt::NoModifier ||
                           (key->modifiers() == Qt::KeypadModifier && key->key() == Qt::Key_Enter);
        if (plain && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            accept();
            return true;
        }
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

TFont FontPicker::chosen() const
{
    const QFont picked = fonts->currentFont();
    if (sameChoice(picked, shown))
        return current; // the given font, with the colour chosen here
    TFont f = current;
    f.font = picked;
    // The same family in another size or style keeps the record's face name.
    if (picked.family() == shown.family())
        f.font.setFamily(initial.font.family());
    return f;
}

void FontPicker::pickColor()
{
    const QColor c = QColorDialog::getColor(ColorToQColor(current.color), this);
    if (c.isValid()) {
        current.color = QColorToColor(c);
        showColor();
    }
}

void FontPicker::showColor()
{
    const QColor c = ColorToQColor(current.color);
    colorButton->setStyleSheet(QStringLiteral("background-color: %1; color: %2")
                                   .arg(c.name(), c.lightness() < 128 ? "white" : "black"));
}
