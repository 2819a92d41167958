#pragma once

class QWidget;

// Shows a secondary window as `owner`'s (transient for it, so that a window
// manager keeps it above its owner), or brings it to the front with the
// focus when it is open already (behind its owner, say).
void ShowInFront(QWidget *window, QWidget *owner);
