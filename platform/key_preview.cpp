#include "platform/key_preview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

KeyPreview::KeyPreview(QWidget *window, std::function<void(QKeyEvent *)> handler)
    : QObject(window), window(window), handler(std::move(handler))
{
    qApp->installEventFilter(this);
}

bool KeyPreview::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto *receiver = static_cast<QWidget *>(watched);
    if (receiver->window() != window)
        return false;
    const bool propagated =
        event == lastEvent && lastReceiver && receiver->isAncestorOf(lastReceiver);
    lastEvent = event;
    lastReceiver = receiver;
    if (!propagated)
        handler(static_cast<QKeyEvent *>(event));
    return false;
}
