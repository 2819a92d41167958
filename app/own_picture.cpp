#include "app/own_picture.h"

#include <QFile>
#include <QIconEngine>
#include <QImage>
#include <QPixmap>

namespace {

class RenderedBeforehand : public QIconEngine {
public:
    explicit RenderedBeforehand(const QString &name) : name(name) {}

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        if (mode == QIcon::Normal && state == QIcon::Off && size.width() == size.height()) {
            QFile file(QStringLiteral(":/kalko/rendered/%1-%2").arg(name).arg(size.width()));
            const qsizetype bytes = qsizetype(size.width()) * size.height() * 4;
            if (file.open(QIODevice::ReadOnly) && file.size() == bytes) {
                QImage image(size, QImage::Format_ARGB32_Premultiplied);
                if (file.read(reinterpret_cast<char *>(image.bits()), bytes) == bytes)
                    return QPixmap::fromImage(std::move(image));
            }
        }
        return drawing().pixmap(size, 1.0, mode, state);
    }
    // As Qt's SVG engine does: the pixmap at the size in device pixels.
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal) override
    {
        return pixmap(size, mode, state);
    }
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        drawing().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return drawing().actualSize(size, mode, state);
    }
    // A drawing has no sizes of its own.
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {}; }
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("RenderedBeforehand"); }
    QIconEngine *clone() const override { return new RenderedBeforehand(name); }

private:
    const QIcon &drawing()
    {
        if (svg.isNull())
            svg = QIcon(QStringLiteral(":/kalko/%1.svg").arg(name));
        return svg;
    }

    QString name;
    QIcon svg;
};

} // namespace

QIcon OwnPicture(const QString &name)
{
    return QIcon(new RenderedBeforehand(name));
}
