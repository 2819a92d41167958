#pragma once

#include "core/colorref.h"

#include <QFont>
#include <cstdint>

class QWidget;

constexpr std::uint8_t DEFAULT_CHARSET = 1;
constexpr std::uint8_t EASTEUROPE_CHARSET = 238;

// The face the windows are designed in; mapped onto an installed family.
inline const QString TimesNewRomanCE = QStringLiteral("Times New Roman CE");

// A font as the settings know it: a QFont has no colour and no character set,
// so they travel beside it. The colour stays a colour reference, so that a
// system colour keeps following the style.
struct TFont {
    QFont font;
    TColor color = clWindowText;
    std::uint8_t charset = DEFAULT_CHARSET;

    // Gives the widget this font and this text colour, drawn on `background`.
    // For a widget that shows the program's own texts (see ShownFont).
    void applyTo(QWidget *widget, TColor background = clBtnFace) const;
    // The same for a box that takes whatever is typed or pasted into it: it
    // keeps the designed name, so that every script is drawn in the faces
    // the designed font draws it in.
    void applyToEntry(QWidget *widget, TColor background = clBtnFace) const;

    bool operator==(const TFont &other) const = default;
};

// The font a widget is given for `font`: the same face, named so that Qt
// finds it fastest. Not for text of any script: where a script needs
// OpenType tables that the face lacks (Devanagari, Bengali, N'Ko), Qt takes
// the first face of the name's fallback list that has them, a serif one
// after the serif twin, a sans one after a designed name that is not
// installed, so such text would change its face.
QFont ShownFont(const QFont &font);

// Points to the pixel height at 96 dpi and back, halves away from zero.
int PointsToPixels(int points);
int PixelsToPoints(int pixels);

// A font of the given face and designed pixel height, with no style.
TFont DesignFont(const QString &face, int pixelHeight, bool bold = false);

// The text colour of a widget whose text lies on `background`.
void ApplyTextColor(QWidget *widget, TColor color, TColor background = clBtnFace);
// The colour of a surface: a window or a panel.
void ApplySurfaceColor(QWidget *widget, TColor color);
// The colour of a box's inside: an entry box, a list, a drop-down.
void ApplyControlColor(QWidget *widget, TColor color);

// Maps the Windows face names the settings may hold onto installed families.
void RegisterFontSubstitutions();
