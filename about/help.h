#pragma once

#include <QString>

// The path up to and including the "/" before its last component; empty
// when there is none. A single final "/" is ignored.
QString ParentDirectory(const QString &path);

// The folder of the running program, links resolved, ending in "/".
QString ProgramDirectory();

// The help pages, below the parent of the program's folder.
inline const QString MainHelpPage = QStringLiteral("Help/Darid/Kalko/index.htm");
inline const QString SettingsHelpPage = QStringLiteral("Help/Darid/Kalko/Nastaveni/index.htm");

// Opens a help page that lies below the parent of the program's folder in
// the user's browser. A page that is not there is passed over in silence.
void OpenHelpPage(const QString &relativePath);
