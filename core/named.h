#pragma once

#include <QLatin1String>

// Gives a widget its object name, the name the tests find it by, and hands
// it back so that creation and naming stay on one line.
template <typename W> W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// The same, and the widget placed where the design puts it, in its designed
// size: for the controls made from a table rather than a form.
template <typename W> W *placed(W *widget, const char *name, int x, int y, int w, int h)
{
    named(widget, name)->setGeometry(x, y, w, h);
    return widget;
}
