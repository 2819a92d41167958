#pragma once

#include <initializer_list>

class QWidget;

// Tells assistive technology that these widgets' texts have changed, so a
// screen reader can speak the new problem, verdict or count. Qt itself does
// so only while a screen reader is known to listen.
void Announce(std::initializer_list<QWidget *> widgets);
