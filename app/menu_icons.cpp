#include "app/menu_icons.h"

#include <QApplication>
#include <QIconEngine>
#include <QPointer>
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

// Looks the picture up only when it is first drawn or asked about: most of
// the menus' pictures are never seen in a run, and looking them up in the
// theme and reading the program's own pictures would slow the start.
class PictureOnFirstUse : public QIconEngine {
public:
    explicit PictureOnFirstUse(const QString &themeName) : name(themeName) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode,
               QIcon::State state) override
    {
        picture().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return picture().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return picture().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override
    {
        return picture().pixmap(size / scale, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return picture().availableSizes(mode, state);
    }
    QString iconName() override { return picture().name(); }
    // There is always a picture: the program's own when the theme has none.
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("PictureOnFirstUse"); }
    QIconEngine *clone() const override { return new PictureOnFirstUse(*this); }

private:
    const QIcon &picture()
    {
        if (!found) {
            found = true;
            resolved = QIcon::fromTheme(name, QIcon(QStringLiteral(":/kalko/%1.svg").arg(name)));
        }
        return resolved;
    }

    QString name;
    bool found = false;
    QIcon resolved;
};

// The style's picture of that kind, made when it is first drawn.
class StandardPictureOnFirstUse : public QIconEngine {
public:
    StandardPictureOnFirstUse(QStyle *style, QStyle::StandardPixmap which, const QWidget *widget)
        : style(style), which(which), widget(widget)
    {
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode,
               QIcon::State state) override
    {
        picture().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return picture().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return picture().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override
    {
        return picture().pixmap(size / scale, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return picture().availableSizes(mode, state);
    }
    QString iconName() override { return picture().name(); }
    bool isNull() override { return picture().isNull(); }
    QString key() const override { return QStringLiteral("StandardPictureOnFirstUse"); }
    QIconEngine *clone() const override { return new StandardPictureOnFirstUse(*this); }

private:
    const QIcon &picture()
    {
        if (!found) {
            found = true;
            if (style)
                resolved = style->standardIcon(which, nullptr, widget);
        }
        return resolved;
    }

    QPointer<QStyle> style;
    QStyle::StandardPixmap which;
    QPointer<const QWidget> widget;
    bool found = false;
    QIcon resolved;
};

class OverflowPictureOnFirstUse : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap which, const QStyleOption *option,
                       const QWidget *widget) const override
    {
        if (which == SP_ToolBarHorizontalExtensionButton && !option)
            return QIcon(new StandardPictureOnFirstUse(baseStyle(), which, widget));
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
    return QIcon(new PictureOnFirstUse(themeName));
}

void ShowIconsBesideCaptions(QMenuBar *bar)
{
    // The bar does not own its style; it goes once the bar has gone, since a
    // widget still looks at its style while it is being destroyed.
    auto *style = new CaptionedMenuBarStyle;
    bar->setStyle(style);
    QObject::connect(bar, &QObject::destroyed, [style] { delete style; });
}
