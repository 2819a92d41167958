#pragma once

#include <QString>
#include <QStringList>

// Where Qt looks for a themed icon: the desktop's theme, the theme Qt falls
// back on when that one is missing, the folders the themes lie in, and the
// folders of loose pictures it tries last.
struct IconThemeSearch {
    QString theme;
    QString fallbackTheme;
    QStringList themePaths;
    QStringList loosePicturePaths;

    // What QIcon uses now.
    static IconThemeSearch current();
};

// True only when no theme Qt would search can hold a picture of that name
// (nor of the shorter names Qt tries in its place, "a-b" before "a"): every
// folder of every theme on the way, inherited ones and "hicolor" included,
// has an up-to-date GTK icon cache that lists none of them, and no loose
// picture has one of those names. False whenever that is not certain.
//
// Qt reads the whole index of a theme before it looks for any icon in it,
// and hicolor's runs to thousands of lines: on a desktop without an icon
// theme that took longer than the rest of the start. The caches answer the
// same question from a few pages of a mapped file.
bool IconThemesLack(const QString &name, const IconThemeSearch &where);
