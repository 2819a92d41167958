#include "app/menu_icons.h"

#include "app/own_picture.h"

#include <QApplication>
#include <QIconEngine>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <functional>

namespace {

class CaptionedMenuBarStyle : public QProxyStyle {
public:
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget) const override
    {
        const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
        if (type != CT_MenuBarItem || !item || item->icon.isNull() || !widget)
            return QProxyStyle::sizeFromContents(type, option, size, widget);
        const QSize content = contentSize(*item, widget);
        return QProxyStyle::sizeFromContents(type, option, content.expandedTo(size), widget);
    }

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
        if (element != CE_MenuBarItem || !item || item->icon.isNull() || !widget) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        // The style draws the item's ground and highlight; the picture and
        // the caption go on top, side by side.
        QStyleOptionMenuItem ground = *item;
        ground.icon = QIcon();
        ground.text.clear();
        QProxyStyle::drawControl(element, &ground, painter, widget);

        const bool enabled = item->state & State_Enabled;
        const int side = iconSide(widget);
        const QSize content = contentSize(*item, widget);
        const QRect box = QStyle::alignedRect(item->direction, Qt::AlignCenter, content,
                                              item->rect);
        const QPixmap picture = item->icon.pixmap(QSize(side, side), widget->devicePixelRatio(),
                                                  enabled ? QIcon::Normal : QIcon::Disabled);
        painter->drawPixmap(QRect(box.left(), box.top() + (box.height() - side) / 2, side, side),
                            picture);
        const bool active = (item->state & State_Selected) && (item->state & State_Sunken);
        int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic | Qt::TextSingleLine;
        if (!styleHint(SH_UnderlineShortcut, item, widget))
            flags |= Qt::TextHideMnemonic;
        drawItemText(painter, box.adjusted(side + gap, 0, 0, 0), flags, item->palette, enabled,
                     item->text, active ? QPalette::HighlightedText : QPalette::ButtonText);
    }

private:
    static constexpr int gap = 4;

    int iconSide(const QWidget *widget) const
    {
        return pixelMetric(PM_SmallIconSize, nullptr, widget);
    }

    QSize contentSize(const QStyleOptionMenuItem &item, const QWidget *widget) const
    {
        const QSize text = widget->fontMetrics().size(Qt::TextShowMnemonic, item.text);
        const int side = iconSide(widget);
        return {side + gap + text.width(), std::max(side, text.height())};
    }
};

// Makes the picture only when it is first drawn or asked about: most of the
// menus' pictures are never seen in a run, and looking them up in the theme,
// reading the program's own pictures or the style's would slow the start.
class PictureOnFirstUse : public QIconEngine {
public:
    // `known`: the picture is known to exist without making it (the
    // program's own stands in when the theme has none).
    PictureOnFirstUse(std::function<QIcon()> maker, bool known)
        : make(std::move(maker)), alwaysThere(known)
    {
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        picture().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return picture().actualSize(size, mode, state);
    }
    // Qt's scaledPixmap asks for the size in device pixels here.
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return picture().pixmap(size, 1.0, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return picture().availableSizes(mode, state);
    }
    QString iconName() override { return picture().name(); }
    bool isNull() override { return !alwaysThere && picture().isNull(); }
    QString key() const override { return QStringLiteral("PictureOnFirstUse"); }
    QIconEngine *clone() const override { return new PictureOnFirstUse(*this); }

private:
    const QIcon &picture()
    {
        if (make) {
            resolved = make();
            make = nullptr;
        }
        return resolved;
    }

    std::function<QIcon()> make;
    bool alwaysThere;
    QIcon resolved;
};

class OverflowPictureOnFirstUse : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap which, const QStyleOption *option,
                       const QWidget *widget) const override
    {
        if (which == SP_ToolBarHorizontalExtensionButton && !option) {
            const QPointer<QStyle> base = baseStyle();
            const QPointer<const QWidget> of = widget;
            return QIcon(new PictureOnFirstUse(
                [base, which, of] {
                    return base ? base->standardIcon(which, nullptr, of) : QIcon();
                },
                false));
        }
        return QProxyStyle::standardIcon(which, option, widget);
    }
};

} // namespace

void ReadMenuOverflowPictureWhenDrawn()
{
    QApplication::setStyle(new OverflowPictureOnFirstUse(QApplication::style()));
}

QIcon MenuIcon(const QString &themeName)
{
    return QIcon(new PictureOnFirstUse(
        [themeName] {
            const QIcon own = OwnPicture(themeName);
            // No desktop theme: asking hicolor would first read its whole
            // index, thousands of lines, for a picture it rarely has.
            const QString theme = QIcon::themeName();
            if (theme.isEmpty() || theme == QLatin1String("hicolor"))
                return own;
            return QIcon::fromTheme(themeName, own);
        },
        true));
}

void ShowIconsBesideCaptions(QMenuBar *bar)
{
    // The bar does not own its style; it goes once the bar has gone, since a
    // widget still looks at its style while it is being destroyed.
    auto *style = new CaptionedMenuBarStyle;
    bar->setStyle(style);
    QObject::connect(bar, &QObject::destroyed, [style] { delete style; });
}
