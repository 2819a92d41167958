#include "app/own_picture.h"

#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QPixmap>
#include <QResource>
#include <cstring>

namespace {

// A rendering as render_picture.cpp lays it out, or a null image where there
// is none for that size.
QImage Rendering(const QString &name, int side)
{
    const QResource file(QStringLiteral(":/kalko/rendered/%1-%2.rgba").arg(name).arg(side));
    const QByteArray pixels = file.uncompressedData();
    if (pixels.size() != qint64(side) * side * 4)
        return {};
    // Copied: the resource's bytes need not lie on the 4-byte boundary a
    // QImage's pixels must. Rows of four-byte pixels follow each other
    // without a gap, in the image as in the file.
    QImage image(side, side, QImage::Format_RGBA8888_Premultiplied);
    std::memcpy(image.bits(), pixels.constData(), size_t(pixels.size()));
    return image;
}

// Asked for a pixmap at a scale, Qt's QIconEngine::scaledPixmap asks pixmap()
// for the size in device pixels, on every Qt this builds with: that is the
// one place a size comes in.
class RenderedBeforehand : public QIconEngine {
public:
    explicit RenderedBeforehand(const QString &pictureName) : name(pictureName) {}

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        if (mode == QIcon::Normal && state == QIcon::Off && size.width() == size.height()) {
            // X asks for the window icon at four sizes, and asks again
            // as the window is shown.
            if (const auto kept = rendered.constFind(size.width()); kept != rendered.cend())
                return *kept;
            if (const QImage image = Rendering(name, size.width()); !image.isNull())
                return *rendered.insert(size.width(), QPixmap::fromImage(image));
        }
        return drawing().pixmap(size, 1.0, mode, state);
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
    QHash<int, QPixmap> rendered;
};

} // namespace

QIcon OwnPicture(const QString &name) { return QIcon(new RenderedBeforehand(name)); }
