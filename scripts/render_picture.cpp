// Draws one of the program's pictures at one size, as the program itself
// would draw it (through Qt's SVG icon engine), into a file of raw pixels:
// rows from the top, each pixel four bytes in the order red, green, blue,
// alpha, premultiplied. The byte order is the same on every machine, and
// the start copies the pixels as they are, with nothing to decode. Built
// and run by render-pictures.sh.
//
//   render_picture DRAWING.svg SIZE OUT.rgba
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 4)
        return 2;
    // Nothing here needs a display or the desktop's platform theme.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qunsetenv("QT_QPA_PLATFORMTHEME");
    QGuiApplication app(argc, argv);
    const int side = QByteArray(argv[2]).toInt();
    const QImage image = QIcon(QString::fromLocal8Bit(argv[1]))
                             .pixmap(QSize(side, side), 1.0)
                             .toImage()
                             .convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    if (image.size() != QSize(side, side)) {
        std::fprintf(stderr, "%s: not drawn at %d x %d\n", argv[1], side, side);
        return 1;
    }
    QFile out(QString::fromLocal8Bit(argv[3]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 1;
    // Four-byte pixels: the rows follow each other without a gap.
    const qint64 size = image.sizeInBytes();
    if (out.write(reinterpret_cast<const char *>(image.constBits()), size) != size)
        return 1;
    return out.flush() ? 0 : 1;
}
