#pragma once

#include <QString>
#include <QStringList>

// The store that remembers where the settings file lies, in two layers, each
// an INI file "KORVEL company/Raruz.ini" of its own:
// - the machine-wide layer, in the first entry of XDG_CONFIG_DIRS that holds
//   the file (written there, or in the first entry when none holds it);
// - the per-user layer under XDG_CONFIG_HOME, which takes what the
//   machine-wide layer refuses and is read first.
// Qt's INI code sees only a private copy of a layer, so a write that one
// layer refuses leaves nothing behind to surface when the other is written.
// A layer's file is read and written as the settings file is: never through
// another user's link, only when it is a regular file, relative to its folder
// held open, and only up to a size no real store comes near.
namespace SettingsStore {

struct Read {
    QString value; // empty when the value is missing
    QString error; // "Invalid data type for '…'" when it is no plain string
    // The layer it came from may be changed by no one but the user and
    // root, and holds no mark that the value came from another layer: a
    // path from any other layer may name anything.
    bool trusted = true;
};

Read readString(const QString &name);
// false when neither layer took the value. An untrusted value is marked as
// such in the layer that takes it, so that it is read as untrusted again.
bool writeString(const QString &name, const QString &value, bool trusted = true);

// The files of the two layers as the environment names them now.
QString machineWideFile();
QString perUserFile();

// The entries of an XDG list variable that the XDG rules accept (absolute
// paths), or the fallback when none is left.
QStringList xdgList(const char *variable, const QString &fallback);
// An XDG home folder: the variable when it holds an absolute path, else
// $HOME followed by the fallback.
QString xdgHome(const char *variable, const QString &underHome);

} // namespace SettingsStore
