#pragma once

#include <QString>
#include <QStringList>

// What the command line asks for.
struct CommandLine {
    bool run = true;  // start the window
    int exitCode = 0; // when not running
    QString output;   // for standard output
    QString error;    // for standard error
};

// The program's own options, --help and --version, read from its arguments
// (the first is the program itself) before QApplication exists, so that they
// work without a display. Anything else is left to Qt.
CommandLine ReadOwnOptions(const QStringList &arguments);

// What QApplication left of the arguments once it took the options it knows
// (-style, -platform, -testability ...): anything left is refused.
CommandLine RefuseLeftOvers(const QStringList &arguments);

// With no display at all (no DISPLAY, WAYLAND_DISPLAY, QT_QPA_PLATFORM or
// -platform), QApplication aborts in Qt's words before the left-overs can be
// refused: Qt's options are then taken on the offscreen platform, so that a
// wrong option is still refused as RefuseLeftOvers does. Runs nothing when a
// display may be there.
CommandLine RefuseLeftOversWithoutDisplay(int argc, char *argv[]);
