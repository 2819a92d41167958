#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QKeyEvent;
class QWidget;

// Lets a window see every key pressed in it before the focused control does,
// without taking the key away from that control.
class KeyPreview : public QObject {
public:
    KeyPreview(QWidget *window, std::function<void(QKeyEvent *)> handler);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *window;
    std::function<void(QKeyEvent *)> handler;
    // A key the focused control ignores travels on to its parents; it must
    // be seen once, at its first receiver.
    const QEvent *lastEvent = nullptr;
    int lastKey = 0;
    QPointer<QWidget> lastReceiver;
};
