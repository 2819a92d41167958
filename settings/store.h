#pragma once

#include <QString>

// The machine-wide store that remembers where the settings file lies: an INI
// file under the first of XDG_CONFIG_DIRS for "KORVEL company" / "Raruz". An
// ordinary user may not write there, so a per-user layer under
// XDG_CONFIG_HOME takes what the machine-wide one refuses, and is read first.
namespace SettingsStore {

struct Read {
    QString value; // empty when the value is missing
    QString error; // "Invalid data type for '…'" when it is no plain string
};

Read readString(const QString &name);
// false when neither layer took the value.
bool writeString(const QString &name, const QString &value);

// The folders that hold the two layers (tests); an empty folder keeps Qt's.
void setFolders(const QString &machineWide, const QString &perUser);

} // namespace SettingsStore
