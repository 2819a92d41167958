#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

// The end of a session without the main window's confirmation: SIGTERM (a
// desktop's logout, `systemctl --user stop`), SIGHUP (the terminal gone) or
// the display's connection lost. Each stores what a confirmed exit stores.
//
// A signal only writes its number into a pipe; the store runs in the event
// loop, and the program then ends as that signal's default action ends it.
// A signal that comes while the store writes is taken but cuts nothing; one
// that comes while a failed store's error box waits ends the program at once.
class SessionEnd : public QObject {
    Q_OBJECT
public:
    explicit SessionEnd(std::function<void()> store, QObject *parent = nullptr);
    ~SessionEnd() override;
    SessionEnd(const SessionEnd &) = delete;
    SessionEnd &operator=(const SessionEnd &) = delete;

    // The program ends the ordinary way (a confirmed close, which stored
    // already): nothing is stored again at its exit.
    void ended();
    // Stores the record unless it was stored (or the program ended) already.
    void storeUnlessStored();

private:
    void signalled();
    [[noreturn]] static void endBy(int signal);

    std::function<void()> store;
    QSocketNotifier *notifier = nullptr;
    bool stored = false;
    bool storing = false;
};
