#include "app/own_picture.h"

#include <QFile>
#include <QIconEngine>
#include <QImage>
#include <QImageReader>
#include <QPixmap>

namespace {

// Asked for a pixmap at a scale, Qt's QIconEngine::scaledPixmap asks pixmap()
// for the size in device pixels, on every Qt this builds with: that is the
// one place a size comes in.
class RenderedBeforehand : public QIconEngine {
public:
    explicit RenderedBeforehand(const QString &name) : name(name) {}

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        if (mode == QIcon::Normal && state == QIcon::Off && size.width() == size.height()) {
            const QString file =
                QStringLiteral(":/kalko/rendered/%1-%2.png").arg(name).arg(size.width());
            if (QFile::exists(file)) {
                // Qt's own PNG reader alone: guessing the format would load
                // every image-format plug-in there is, the SVG one too.
                QImageReader reader(file, "png");
                reader.setAutoDetectImageFormat(false);
                const QImage image = reader.read();
                if (image.size() == size)
                    return QPixmap::fromImage(image);
            }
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
};

} // namespace

QIcon OwnPicture(const QString &name) { return QIcon(new RenderedBeforehand(name)); }
