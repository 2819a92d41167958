#include "core/tfont.h"

#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPalette>
#include <QWidget>
#include <cmath>

QFont ShownFont(const QFont &font)
{
    // Qt answers a substituted name ("Times New Roman CE") by asking
    // fontconfig at once, twice, for the fallback faces of the whole list,
    // which costs about a twentieth of the start. Named directly, the
    // installed twin is the same face, and its fallback faces are asked for
    // only when a character is missing. Not a fixed-pitch twin: named
    // directly, its fallbacks are asked for as a typewriter face's, and
    // some characters would come from other faces.
    const QStringList twins = QFont::substitutes(font.family());
    if (twins.isEmpty() || QFontDatabase::isFixedPitch(twins.first()))
        return font;
    QFont twin = font;
    twin.setFamily(twins.first());
    return twin;
}

namespace {

void GiveFont(QWidget *widget, QFont whole, TColor color, TColor background)
{
    // A whole font: nothing of it is left to be inherited from the parent.
    whole.setResolveMask(QFont::AllPropertiesResolved);
    widget->setFont(whole);
    ApplyTextColor(widget, color, background);
}

} // namespace

void TFont::applyTo(QWidget *widget, TColor background) const
{
    GiveFont(widget, ShownFont(font), color, background);
}

void TFont::applyToEntry(QWidget *widget, TColor background) const
{
    GiveFont(widget, font, color, background);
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

void ApplyTextColor(QWidget *widget, TColor color, TColor background)
{
    const QColor c = ResolveColor(color, background);
    QPalette p = widget->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::WindowText, c);
        p.setColor(group, QPalette::Text, c);
        p.setColor(group, QPalette::ButtonText, c);
    }
    // On the desktop's own colours, disabled text is the desktop's too.
    if (background & clSystemColor) {
        const QPalette desktop = QApplication::palette();
        for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            p.setColor(QPalette::Disabled, role, desktop.color(QPalette::Disabled, role));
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
    // A drop-down list draws its face in the button colour.
    const bool dropDown = qobject_cast<QComboBox *>(widget);
    QPalette p = widget->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Window, c);
        p.setColor(group, QPalette::Base, c);
        if (dropDown)
            p.setColor(group, QPalette::Button, c);
    }
    widget->setPalette(p);
}

void RegisterFontSubstitutions()
{
    // A substitute must be a real family: fontconfig's aliases are not
    // followed through a substitution. The metric twins are looked up in the
    // list of installed families first; asking fontconfig which face it would
    // pick (QFontInfo, or hasFamily, which resolves aliases) costs a good
    // part of the start-up, so it is the last resort.
    const QStringList families = QFontDatabase::families();
    auto installed = [&families](std::initializer_list<const char *> twins, const char *base) {
        for (const char *family : twins) {
            if (families.contains(QLatin1String(family)))
                return QString::fromLatin1(family);
        }
        return QFontInfo(QFont(QLatin1String(base))).family();
    };
    const QString serif = installed({"Times New Roman", "Liberation Serif", "Tinos"},
                                    "Times New Roman");
    const QString sans = installed({"Arial", "Liberation Sans", "Arimo"}, "Arial");
    const QString mono = installed({"Courier New", "Liberation Mono", "Cousine"}, "Courier New");
    QFont::insertSubstitution(QStringLiteral("Times New Roman CE"), serif);
    QFont::insertSubstitution(QStringLiteral("Arial CE"), sans);
    QFont::insertSubstitution(QStringLiteral("Courier New CE"), mono);
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), sans);
    QFont::insertSubstitution(QStringLiteral("Microsoft Sans Serif"), sans);
}
