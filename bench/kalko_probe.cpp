// Kalko as its own main() starts it, ended at the first paint of the main
// window once the settings have been applied, without the confirmation and
// without saving: the event loop ends and no window is asked to close.
#include "app/exam.h"
#include "app/main_window.h"
#include "app/program.h"
#include "report.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QGuiApplication::setDesktopFileName(QStringLiteral("example.korvel.Kalko"));
    QApplication app(argc, argv);
    PrepareApplication(app);
    app.setQuitOnLastWindowClosed(false);
    Program program;
    bench::FirstPaint report(program.Form1.get(), [] { return Exam.FirstPaintDone; });
    program.Form1->show();
    return app.exec();
}
