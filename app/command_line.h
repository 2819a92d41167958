#pragma once

#include <QString>
#include <QStringList>

// What the command line asks for. Decided before any window exists, so that
// --help and --version work without a display.
struct CommandLine {
    bool run = true;   // start the window
    int exitCode = 0;  // when not running
    QString output;    // for standard output
    QString error;     // for standard error
};

// Reads the program's arguments (the first is the program itself). Qt's own
// options (-platform, -style, ...) are let through for QApplication.
CommandLine ParseCommandLine(const QStringList &arguments);
