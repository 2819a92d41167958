#pragma once

#include <memory>

class QApplication;
class TAboutBox;
class TForm1;
class TForm2;

// The program's three windows, created in their order: the main window,
// then the settings dialog, then the About box.
struct Program {
    std::unique_ptr<TForm1> Form1;
    std::unique_ptr<TForm2> Form2;
    std::unique_ptr<TAboutBox> AboutBox;

    Program();
    ~Program();
};

// The application title, the font names the settings may hold and Qt's
// Czech translation.
void PrepareApplication(QApplication &app);
