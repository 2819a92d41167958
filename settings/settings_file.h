#pragma once

#include <QString>

// Reads the settings file the store names into Setup; errors are shown.
void LoadSetupFile();
// Chooses a place when needed, records it in the store and writes Setup
// there without ever leaving a half-written file; errors are shown.
void SaveSetupFile();

// Path helpers, with "/" where the Windows original used the backslash.
QString IncludeBackslash(const QString &path);
QString TempDirectory();
void CreateDirectoryPath(const QString &path);

// The runtime's text for a system error number met while opening, reading,
// writing or closing a file.
QString IoErrorText(int error);
