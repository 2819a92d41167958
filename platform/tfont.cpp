#include "platform/tfont.h"

#include <QFontInfo>
#include <QPalette>
#include <QWidget>
#include <cmath>

void TFont::applyTo(QWidget *widget) const
{
    // A whole font: nothing of it is left to be inherited from the parent.
    QFont whole = font;
    whole.setResolveMask(QFont::AllPropertiesResolved);
    widget->setFont(whole);
    ApplyTextColor(widget, color);
}

int PointsToPixels(int points) { return int(std::lround(points * 96.0 / 72.0)); }

int PixelsToPoints(int pixels) { return int(std::lround(pixels * 72.0 / 96.0)); }

TFont DesignFont(const QString &face, int pixelHeight, bool bold)
{
    TFont f;
    f.font = QFont(face);
    f.font.setPointSize(PixelsToPoints(pixelHeight));
    f.font.setBold(bold);
    f.color = clWindowText;
    f.charset = EASTEUROPE_CHARSET;
    return f;
}

void ApplyTextColor(QWidget *widget, TColor color)
{
    const QColor c = ColorToQColor(color);
    QPalette p = widget->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::WindowText, c);
        p.setColor(group, QPalette::Text, c);
        p.setColor(group, QPalette::ButtonText, c);
    }
    widget->setPalette(p);
}

void ApplySurfaceColor(QWidget *widget, TColor color)
{
    const QColor c = ColorToQColor(color);
    QPalette p = widget->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(group, QPalette::Window, c);
    // Disabled text (a menu item, say) in the desktop's grey, which stays
    // readable on the light surfaces the settings offer.
    const QColor grey = c.lightness() > 96 ? QColor(128, 128, 128) : QColor(192, 192, 192);
    for (auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        p.setColor(QPalette::Disabled, role, grey);
    widget->setPalette(p);
}

void ApplyControlColor(QWidget *widget, TColor color)
{
    const QColor c = ColorToQColor(color);
    QPalette p = widget->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Window, c);
        p.setColor(group, QPalette::Base, c);
    }
    widget->setPalette(p);
}

void RegisterFontSubstitutions()
{
    // A substitute must be a real family: fontconfig's aliases are not
    // followed through a substitution, so resolve each base name first.
    auto installed = [](const QString &family) { return QFontInfo(QFont(family)).family(); };
    for (const char *base : {"Times New Roman", "Arial", "Courier New"}) {
        const QString family = installed(QString::fromLatin1(base));
        QFont::insertSubstitution(QString::fromLatin1(base) + QStringLiteral(" CE"), family);
    }
    const QString sans = installed(QStringLiteral("Arial"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), sans);
    QFont::insertSubstitution(QStringLiteral("Microsoft Sans Serif"), sans);
}
