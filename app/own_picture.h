#pragma once

#include <QIcon>

// One of the program's own pictures (":/kalko/NAME.svg"), drawn at the size
// asked in device pixels, so sharp at every scale. Where a rendering of it
// for that size lies in app/icons/rendered/ (scripts/render-pictures.sh makes
// them), its pixels are shown; any other size, mode or state is drawn from
// the SVG, which is read only then.
QIcon OwnPicture(const QString &name);
