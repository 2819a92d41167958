/*
 * Sends a name-change event for each listed widget to Qt's accessibility layer, in order.
 */
#include "platform/announce.h"

#include <QAccessible>
#include <QWidget>

void Announce(std::initializer_list<QWidget *> widgets)
{
    for (QWidget *w : widgets) {
        QAccessibleEvent event(w, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}
