#pragma once

#include <QString>
#include <QStringList>

// The store that remembers where the settings file lies, in two layers, each
// an INI file "KORVEL company/Raruz.ini" of its own:
// - the machine-wide layer, in the first entry of XDG_CONFIG_DIRS that holds
//   the file (written there, or in the first entry when none holds it);
// - the per-user layer under XDG_CONFIG_HOME, which takes what the
//   machine-wide layer refuses and is read first.
// Each layer is opened by its own path, so a write that one refuses can never
// surface when the other is written.
namespace SettingsStore {

struct Read {
    QString value; // empty when the value is missing
    QString error; // "Invalid data type for '…'" when it is no plain string
};

Read readString(const QString &name);
// false when neither layer took the value.
bool writeString(const QString &name, const QString &value);

// The files of the two layers as the environment names them now.
QString machineWideFile();
QString perUserFile();

// The entries of an XDG list variable that the XDG rules accept (absolute
// paths), or the fallback when none is left.
QStringList xdgList(const char *variable, const QString &fallback);
// An XDG home folder: the variable when it holds an absolute path, else
// $HOME followed by the fallback.
QString xdgHome(const char *variable, const QString &underHome);

// Removes what an interrupted save of a store file left beside it: this
// user's temporary copies "<name>.XXXXXX", and a "<name>.lock" of this user's
// whose process has died. Does nothing while a running save holds the lock.
void removeLeftovers(const QString &file);
// Removes this user's copies "<name>.XXXXXX" that no running save holds
// locked (flock) and so are left over by a save that died.
void removeCopies(const QString &file);
// Removes a "<name>.lock" of this user's that earlier versions left beside
// the settings file; nothing uses such a lock now.
void removeOldLock(const QString &file);

} // namespace SettingsStore
