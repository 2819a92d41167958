#include "app/menu_icons.h"

#include <QMenuBar>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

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
        const QRect box = QStyle::alignedRect(item->direction, Qt::AlignCenter, content, item->rect);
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

} // namespace

QIcon MenuIcon(const QString &themeName)
{
    return QIcon::fromTheme(themeName, QIcon(QStringLiteral(":/kalko/%1.svg").arg(themeName)));
}

void ShowIconsBesideCaptions(QMenuBar *bar)
{
    // The bar does not own its style; it goes once the bar has gone, since a
    // widget still looks at its style while it is being destroyed.
    auto *style = new CaptionedMenuBarStyle;
    bar->setStyle(style);
    QObject::connect(bar, &QObject::destroyed, [style] { delete style; });
}
