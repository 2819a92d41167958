#include "app/main_window.h"
#include "app/program.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    PrepareApplication(app);
    // The main window decides when the program ends, whatever else is open.
    app.setQuitOnLastWindowClosed(false);
    Program program;
    QObject::connect(program.Form1.get(), &TForm1::closed, &app, &QApplication::quit);
    program.Form1->show();
    return app.exec();
}
