#pragma once

#include <QIcon>

// One of the program's own pictures (":/kalko/NAME.svg"). Where a rendering
// of it was made at build time for the size asked, that is what is shown,
// pixel for pixel what the drawing gives; any other size, mode or state is
// drawn from the SVG, which is read only then.
QIcon OwnPicture(const QString &name);
