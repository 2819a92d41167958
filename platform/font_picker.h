#pragma once

#include "platform/tfont.h"

#include <QDialog>

class QFontDialog;
class QPushButton;

// Qt's font dialog has no colour; this one adds a colour button below it and
// keeps the character set of the font it started from.
class FontPicker : public QDialog {
    Q_OBJECT
public:
    explicit FontPicker(const TFont &initial, QWidget *parent = nullptr);
    TFont chosen() const;

private:
    void pickColor();
    void showColor();

    QFontDialog *fonts;
    QPushButton *colorButton;
    TFont current;
};
