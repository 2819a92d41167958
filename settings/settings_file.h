#pragma once

#include "settings/safe_file.h"

#include <QString>

// Reads the settings file the store names into Setup; errors are shown.
// Another user's link or anything but a regular file is passed over.
void LoadSetupFile();
// Chooses a place when needed, records it in the store and writes Setup
// there: through a copy that replaces the file once whole, or, where the
// folder takes no copy, over the old bytes, so the file never ends up
// shorter than a record; errors are shown.
void SaveSetupFile();

// Path helpers, with "/" where the Windows original used the backslash.
QString IncludeBackslash(const QString &path);
// The user's own folder for a new settings file: $XDG_STATE_HOME/kalko/.
QString TempDirectory();
void CreateDirectoryPath(const QString &path);
