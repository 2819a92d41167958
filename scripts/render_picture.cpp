// Draws one of the program's pictures at one size, as the program itself
// would draw it (through Qt's SVG icon engine), into a PNG file. Built and
// run by render-pictures.sh.
//
//   render_picture DRAWING.svg SIZE OUT.png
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
    const QImage image =
        QIcon(QString::fromLocal8Bit(argv[1])).pixmap(QSize(side, side), 1.0).toImage();
    if (image.size() != QSize(side, side)) {
        std::fprintf(stderr, "%s: not drawn at %d x %d\n", argv[1], side, side);
        return 1;
    }
    return image.save(QString::fromLocal8Bit(argv[3]), "PNG", 9) ? 0 : 1;
}
