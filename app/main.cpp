#include "app/command_line.h"
#include "app/main_window.h"
#include "app/program.h"
#include "platform/session_end.h"
#include "settings/settings_file.h"

#include <QApplication>
#include <cstdio>

namespace {

bool answer(const CommandLine &command)
{
    std::fputs(command.output.toUtf8().constData(), stdout);
    std::fputs(command.error.toUtf8().constData(), stderr);
    return !command.run;
}

} // namespace

int main(int argc, char *argv[])
{
    // --help and --version answer before QApplication, which needs a display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (const CommandLine own = ReadOwnOptions(arguments); answer(own))
        return own.exitCode;
    if (const CommandLine rest = RefuseLeftOversWithoutDisplay(argc, argv); answer(rest))
        return rest.exitCode;

    QApplication app(argc, argv);
    if (const CommandLine rest = RefuseLeftOvers(QApplication::arguments()); answer(rest))
        return rest.exitCode;
    PrepareApplication(app);
    // The main window decides when the program ends, whatever else is open.
    app.setQuitOnLastWindowClosed(false);
    Program program;
    // Logout, the terminal or the display gone: the record is stored as a
    // confirmed exit stores it.
    SessionEnd sessionEnd([] { SaveSetupFile(); });
    QObject::connect(program.Form1.get(), &TForm1::closed, &sessionEnd, &SessionEnd::ended);
    QObject::connect(program.Form1.get(), &TForm1::closed, &app, &QApplication::quit);
    program.Form1->show();
    return app.exec();
}
