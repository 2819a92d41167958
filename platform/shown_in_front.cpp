#include "platform/shown_in_front.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

void ShowInFront(QWidget *window, QWidget *owner)
{
    // Owned at the window system's level only: a widget parent would also
    // hand the window its owner's fonts and colours. The offscreen platform
    // has no window manager to keep the window above, and there a transient
    // window is never given the focus.
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        window->winId();
        if (QWindow *handle = window->windowHandle(); handle && owner->windowHandle())
            handle->setTransientParent(owner->windowHandle());
    }
    window->show();
    window->raise();
    window->activateWindow();
}
