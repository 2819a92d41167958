#pragma once

#include <functional>

class QUrl;

// Hands a page or an address to the desktop's launcher (xdg-open) and
// returns at once. whenFailed, if given, runs later on the GUI thread when
// the launcher could not be started or reports failure by its exit status.
void LaunchUrl(const QUrl &url, std::function<void()> whenFailed);

// Whether a launcher started here has not yet ended.
bool LaunchersRunning();
