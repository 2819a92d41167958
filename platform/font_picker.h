#pragma once

#include "platform/tfont.h"

#include <QDialog>

class QFontDialog;
class QPushButton;

// Qt's font dialog has no colour; this one adds a colour button below it and
// keeps the character set of the font it started from.
//
// It opens on the font as it is shown: a Windows face name of the record
// ("Times New Roman CE") is looked up as the installed family that stands
// in for it, which Qt's dialog cannot select by the face name. Confirmed
// without a change, it gives back the font it was given, face name and all.
class FontPicker : public QDialog {
    Q_OBJECT
public:
    explicit FontPicker(const TFont &initial, QWidget *parent = nullptr);
    TFont chosen() const;

    // The installed family a font is shown in.
    static QString shownFamily(const QFont &font);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pickColor();
    void showColor();

    QFontDialog *fonts;
    QPushButton *colorButton;
    TFont initial;
    QFont shown;
    TFont current;
};
