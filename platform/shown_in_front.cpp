#include "platform/shown_in_front.h"

#include <QVariant>
#include <QWidget>
#include <QWindow>

void ShowInFront(QWidget *window, QWidget *owner)
{
    // Transient for its owner on every platform, so that a window manager
    // keeps it above the owner. Owned at the window system's level only: a
    // widget parent would also hand the window its owner's fonts and colours.
    window->winId();
    if (QWindow *handle = window->windowHandle(); handle && owner->windowHandle())
        handle->setTransientParent(owner->windowHandle());
    // Qt centres a dialog each time it is shown, in frame coordinates, and
    // the first time it does not yet know the frame: shown again, the box
    // would land a frame's height lower. The place Qt chose the first time
    // is kept as the client area's and given back on every later showing.
    const char *const place = "kalkoFirstPlace";
    if (!window->isVisible()) {
        if (const QVariant first = window->property(place); first.isValid())
            window->setGeometry(QRect(first.toPoint(), window->size()));
    }
    // Minimised, which a window manager may offer even where the frame asks
    // for no such button, it comes back as it was; Qt would otherwise go on
    // taking it for minimised after the window manager has brought it back.
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    if (!window->property(place).isValid())
        window->setProperty(place, window->geometry().topLeft());
    window->raise();
    window->activateWindow();
}
