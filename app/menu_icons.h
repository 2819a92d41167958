#pragma once

#include <QIcon>

class QMenuBar;

// The desktop theme's icon of that name, or the program's own picture of it
// when the theme has none.
QIcon MenuIcon(const QString &themeName);

// A command in the menu bar shows its picture beside its caption; Qt's
// styles would show the picture alone.
void ShowIconsBesideCaptions(QMenuBar *bar);
