#pragma once

#include <QLatin1String>

// Gives a widget its object name, the name the tests find it by, and hands
// it back so that creation and naming stay on one line.
template <typename W> W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}
