#include "platform/font_picker.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

FontPicker::FontPicker(const TFont &initial, QWidget *parent)
    : QDialog(parent), fonts(new QFontDialog(this)), colorButton(new QPushButton(this)),
      current(initial)
{
    setWindowTitle(QStringLiteral("Písmo"));
    fonts->setWindowFlags(Qt::Widget);
    fonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    fonts->setCurrentFont(initial.font);

    auto *colorRow = new QHBoxLayout;
    colorRow->addWidget(new QLabel(QStringLiteral("Barva:"), this));
    colorRow->addWidget(colorButton);
    colorRow->addStretch();
    colorButton->setText(QStringLiteral("Změnit..."));
    connect(colorButton, &QPushButton::clicked, this, &FontPicker::pickColor);

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Storno"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fonts);
    layout->addLayout(colorRow);
    layout->addWidget(buttons);
    showColor();
}

TFont FontPicker::chosen() const
{
    TFont f = current;
    f.font = fonts->currentFont();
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
