#include "app/program.h"

#include "about/about_box.h"
#include "app/main_window.h"
#include "app/menu_icons.h"
#include "app/own_picture.h"
#include "platform/czech_supplement.h"
#include "settings/settings_dialog.h"
#include "settings/setup.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>
#include <csignal>

Program::Program()
{
    Form1 = std::make_unique<TForm1>();
    TForm1 *main = Form1.get();
    Form2 = std::make_unique<TForm2>([main] { main->ApplySetup(Setup); });
    Form1->attach(Form2.get(), [this]() -> TAboutBox & { return aboutBox(); });
}

TAboutBox &Program::aboutBox()
{
    if (!AboutBox)
        AboutBox = std::make_unique<TAboutBox>();
    return *AboutBox;
}

Program::~Program() = default;

void PrepareApplication(QApplication &app)
{
    // Under a file-size limit a write past it would end the program and lose
    // the pupil's results; ignored, the write fails, and every write the
    // program makes (settings, printouts) reports its failure in a box.
    std::signal(SIGXFSZ, SIG_IGN);
    app.setApplicationName(QStringLiteral("Kalko"));
    app.setOrganizationName(QStringLiteral("KORVEL company"));
    app.setWindowIcon(OwnPicture(QStringLiteral("kalko")));
    // Docks and Wayland compositors find the desktop entry by this name; X
    // window managers match its StartupWMClass to the window class "Kalko".
    QGuiApplication::setDesktopFileName(QStringLiteral("example.korvel.Kalko"));
    RegisterFontSubstitutions();
    ReadMenuOverflowPictureWhenDrawn();
    // Qt's own dialogs everywhere, not the desktop's (GTK's colour and file
    // choosers on GNOME): those speak the session's language, not Czech.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    // Kalko speaks Czech whatever the locale says, and so must Qt's own
    // windows: the colour, font and print dialogs, the edit boxes' menus.
    auto *czech = new QTranslator(&app);
    if (czech->load(QStringLiteral("qtbase_cs"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(czech);
    // Asked before Qt's translation, for the texts it lacks.
    app.installTranslator(new CzechSupplement(&app));
}
