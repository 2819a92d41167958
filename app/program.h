#pragma once

#include <memory>

class QApplication;
class TAboutBox;
class TForm1;
class TForm2;

// The program's three windows: the main window, then the settings dialog;
// the About box is made when it is first asked for, since nothing of it
// shows before.
struct Program {
    std::unique_ptr<TForm1> Form1;
    std::unique_ptr<TForm2> Form2;

    Program();
    ~Program();

    TAboutBox &aboutBox();
    bool aboutBoxMade() const { return AboutBox != nullptr; }

private:
    std::unique_ptr<TAboutBox> AboutBox;
};

// The application title, the font names the settings may hold, Qt's Czech
// translation, and writes past a file-size limit failing instead of ending
// the program.
void PrepareApplication(QApplication &app);
