// Build step: draws one of the program's pictures at one size, as the
// program itself would draw it (through Qt's SVG icon engine), and writes the
// pixels as they lie in memory. The program reads such renderings back for
// the pictures its first paint shows, instead of loading the SVG renderer.
//
//   kalko_render_picture DRAWING.svg SIZE OUT
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 4)
        return 2;
    // Nothing here needs a display or the desktop's platform theme; a build
    // without a display (over ssh, in a container) must still render.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qunsetenv("QT_QPA_PLATFORMTHEME");
    QGuiApplication app(argc, argv);
    const int side = QByteArray(argv[2]).toInt();
    const QImage image = QIcon(QString::fromLocal8Bit(argv[1])).pixmap(QSize(side, side), 1.0).toImage();
    if (image.size() != QSize(side, side) || image.format() != QImage::Format_ARGB32_Premultiplied) {
        std::fprintf(stderr, "%s: not drawn at %d x %d as premultiplied ARGB\n", argv[1], side, side);
        return 1;
    }
    QFile out(QString::fromLocal8Bit(argv[3]));
    if (!out.open(QIODevice::WriteOnly)
        || out.write(reinterpret_cast<const char *>(image.constBits()), image.sizeInBytes())
               != image.sizeInBytes()
        || !out.flush())
        return 1;
    return 0;
}
