#include "platform/colorref.h"

#include <QApplication>
#include <QPalette>

namespace {

// Windows' system colour numbers, mapped onto the nearest palette role.
QColor systemColor(unsigned n)
{
    const QPalette p = QApplication::palette();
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

} // namespace

QColor ColorToQColor(TColor color)
{
    if (color & clSystemColor)
        return systemColor(color & 0xFFu);
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

TColor QColorToColor(const QColor &color)
{
    return RGBColor(color.red(), color.green(), color.blue());
}
