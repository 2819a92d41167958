#pragma once

#include <QIcon>

class QMenuBar;

// The desktop theme's icon of that name, or the program's own picture of it
// when the theme has none or there is no desktop theme (none, or hicolor).
QIcon MenuIcon(const QString &themeName);

// A command in the menu bar shows its picture beside its caption; Qt's
// styles would show the picture alone.
void ShowIconsBesideCaptions(QMenuBar *bar);

// A menu bar reads the picture of its overflow button when it is made, and
// reading it loads every image-format plug-in there is. The button shows
// only when the bar is too narrow for its commands; until then nothing is read.
void ReadMenuOverflowPictureWhenDrawn();
