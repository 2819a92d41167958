#pragma once

#include "core/tfont.h"

#include <QDialog>

class QFontDialog;
class QLineEdit;
class QListView;
class QPushButton;

// The parts of Qt's font dialog that the picker works on. Qt gives no access
// to them: they are found where the dialog lays them out and checked by what
// they hold. Where they are not all found, the picker leaves Qt's dialog as
// Qt made it: the font's own style names, the keyboard where Qt puts it.
struct FontDialogParts {
    QListView *families = nullptr;
    QLineEdit *style = nullptr; // the chosen style's name, above the styles
    QListView *styles = nullptr;
    QListView *sizes = nullptr;

    static FontDialogParts of(const QFontDialog *dialog);
    bool found() const { return families && style && styles && sizes; }
};

// The Czech name of a font's style, made of its words ("Condensed Bold
// Oblique" is "Zúžené tučné skloněné", "Bold Italic" "Tučná kurzíva"); a
// name with a word it does not know, as the font gives it.
QString CzechStyleName(const QString &style);

// Qt's font dialog has no colour; this one adds a colour button below it and
// keeps the character set of the font it started from. Only what the user
// changed in it changes: a style, size or effect left alone stays the
// record's, even where the face shown for it has no such style.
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
    // What it found of Qt's dialog.
    const FontDialogParts &dialogParts() const { return parts; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pickColor();
    void showColor();

    QFontDialog *fonts;
    FontDialogParts parts;
    QPushButton *colorButton;
    TFont initial;
    QFont shown;
    TFont current;
};
