#include "platform/key_preview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

KeyPreview::KeyPreview(QWidget *owner, std::function<void(QKeyEvent *)> onKey)
    : QObject(owner), window(owner), handler(std::move(onKey))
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
    auto *key = static_cast<QKeyEvent *>(event);
    // A new event may reuse the last one's memory, so the key must match
    // too, and the receiver must be a proper ancestor of the last one.
    const bool propagated = event == lastEvent && key->key() == lastKey && lastReceiver &&
                            receiver != lastReceiver && receiver->isAncestorOf(lastReceiver);
    lastEvent = event;
    lastKey = key->key();
    lastReceiver = receiver;
    if (!propagated)
        handler(key);
    return false;
}
