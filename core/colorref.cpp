#include "core/colorref.h"

#include <QApplication>
#include <QPalette>
#include <QPointer>
#include <QStyle>
#include <algorithm>
#include <cmath>

namespace {

// Windows' system colour numbers, mapped onto the nearest palette role.
QColor systemColor(unsigned n, const QPalette &p)
{
    switch (n) {
    case 0:  // scroll bar
    case 15: // button face
    case 4:  // menu
    case 30: // menu bar
        return p.color(QPalette::Button);
    case 1:  // desktop
    case 12: // application workspace
        return p.color(QPalette::Dark);
    case 2:  // active caption
    case 13: // highlight
    case 27: // active caption gradient
    case 29: // menu highlight
        return p.color(QPalette::Highlight);
    case 3:  // inactive caption
    case 28: // inactive caption gradient
        return p.color(QPalette::Inactive, QPalette::Highlight);
    case 5: // window
        return p.color(QPalette::Base);
    case 6:  // window frame
    case 21: // dark 3D shadow
        return p.color(QPalette::Shadow);
    case 7: // menu text
    case 8: // window text
        return p.color(QPalette::WindowText);
    case 9:  // caption text
    case 14: // highlighted text
        return p.color(QPalette::HighlightedText);
    case 10: // active border
    case 11: // inactive border
        return p.color(QPalette::Window);
    case 16: // button shadow
        return p.color(QPalette::Mid);
    case 17: // grey text
        return p.color(QPalette::Disabled, QPalette::Text);
    case 18: // button text
        return p.color(QPalette::ButtonText);
    case 19: // inactive caption text
        return p.color(QPalette::Inactive, QPalette::HighlightedText);
    case 20: // button highlight
        return p.color(QPalette::Light);
    case 22: // 3D light
        return p.color(QPalette::Midlight);
    case 23: // tooltip text
        return p.color(QPalette::ToolTipText);
    case 24: // tooltip background
        return p.color(QPalette::ToolTipBase);
    case 26: // hot-tracked item
        return p.color(QPalette::Link);
    default:
        return p.color(QPalette::WindowText);
    }
}

QColor rgbColor(TColor color)
{
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

double luminance(const QColor &c)
{
    auto linear = [](double v) {
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

// The style's standard light palette. The style builds it afresh each time it
// is asked, and the start resolves a few dozen colours; it changes only with
// the style.
const QPalette &StandardPalette()
{
    static QPointer<QStyle> style;
    static QPalette palette;
    if (style != QApplication::style()) {
        style = QApplication::style();
        palette = style->standardPalette();
    }
    return palette;
}

} // namespace

QColor ColorToQColor(TColor color)
{
    if (color & clSystemColor)
        return systemColor(color & 0xFFu, QApplication::palette());
    return rgbColor(color);
}

// A system colour drawn on another system colour follows the desktop, as
// both change together. Drawn on one of the record's fixed RGB colours, it
// resolves from the style's standard light palette, the one such records
// were made on (black window text on silver stays black on a dark desktop);
// should that be illegible on the colour the user chose (black on navy),
// black or white, whichever reads, takes its place. RGB colours the user
// chose are kept as they are, whatever lies under them.
QColor ResolveColor(TColor color, TColor background)
{
    if (!(color & clSystemColor))
        return rgbColor(color);
    if (background & clSystemColor)
        return ColorToQColor(color);
    const QColor under = rgbColor(background);
    const QColor light = systemColor(color & 0xFFu, StandardPalette());
    if (ContrastRatio(light, under) >= LegibleContrast)
        return light;
    const QColor black(Qt::black), white(Qt::white);
    return ContrastRatio(black, under) >= ContrastRatio(white, under) ? black : white;
}

double ContrastRatio(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor LegibleOn(const QColor &ink, const QColor &ground)
{
    if (ContrastRatio(ink, ground) >= LegibleContrast)
        return ink;
    // Any ground reads against black or white at 4.58 : 1 at least, so the
    // far end always reads; search the least mix towards it that does (up to
    // the margin, where the far end allows it).
    const QColor black(Qt::black), white(Qt::white);
    const QColor end = ContrastRatio(black, ground) >= ContrastRatio(white, ground) ? black : white;
    const double target = std::min(AdjustedContrast, ContrastRatio(end, ground));
    auto mix = [&](double t) {
        return QColor::fromRgbF(float(ink.redF() + (end.redF() - ink.redF()) * t),
                                float(ink.greenF() + (end.greenF() - ink.greenF()) * t),
                                float(ink.blueF() + (end.blueF() - ink.blueF()) * t));
    };
    double lo = 0, hi = 1;
    for (int i = 0; i < 16; ++i) {
        const double t = (lo + hi) / 2;
        (ContrastRatio(mix(t), ground) >= target ? hi : lo) = t;
    }
    // Rounded to 8-bit channels, the mix must still read.
    QColor result = mix(hi);
    for (double t = hi; ContrastRatio(result, ground) < target && t < 1;) {
        t = std::min(1.0, t + 1.0 / 255);
        result = mix(t);
    }
    return result;
}

TColor QColorToColor(const QColor &color)
{
    return RGBColor(color.red(), color.green(), color.blue());
}
