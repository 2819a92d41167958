#pragma once

#include <QColor>
#include <cstdint>

// A colour as the settings record stores it: 0x00BBGGRR for an RGB colour,
// 0x80000000 + n for the desktop's colour number n, which follows the style.
using TColor = std::uint32_t;

constexpr TColor clSystemColor = 0x80000000u;
constexpr TColor clWindow = clSystemColor + 5;
constexpr TColor clWindowText = clSystemColor + 8;
constexpr TColor clBtnFace = clSystemColor + 15;
constexpr TColor clBtnText = clSystemColor + 18;
constexpr TColor clBlack = 0x00000000u;
constexpr TColor clSilver = 0x00C0C0C0u;
constexpr TColor clWhite = 0x00FFFFFFu;

constexpr TColor RGBColor(int r, int g, int b)
{
    return TColor(r & 0xFF) | TColor(g & 0xFF) << 8 | TColor(b & 0xFF) << 16;
}

// Resolves a system colour through the desktop's palette.
QColor ColorToQColor(TColor color);
// Resolves a colour drawn on `background`, so that the pair stays legible
// on light and dark desktops alike (the rule is stated where it is made).
QColor ResolveColor(TColor color, TColor background);

// The contrast ratio of two colours, 1 … 21, as WCAG defines it.
double ContrastRatio(const QColor &a, const QColor &b);
// The ratio every text must reach against what it is drawn on.
constexpr double LegibleContrast = 4.5;
// What a colour that has to be adjusted is brought to: a little above the
// least, since the smoothed edges of thin strokes fall short of their colour.
constexpr double AdjustedContrast = 5.0;
// `ink` itself where it reads on `ground`; otherwise `ink` darkened or
// lightened, whichever reads, by the least amount that reaches
// AdjustedContrast: a green stays a green. For the program's own fixed
// colours, never for the user's.
QColor LegibleOn(const QColor &ink, const QColor &ground);
TColor QColorToColor(const QColor &color);
