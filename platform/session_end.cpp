#include "platform/session_end.h"

#include "platform/seam.h"

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

const int SessionSignals[] = {SIGTERM, SIGHUP};

int wakeRead = -1, wakeWrite = -1;
SessionEnd *current = nullptr;

extern "C" void wake(int signal)
{
    // Only what is safe in a handler: one write, errno kept. A full pipe
    // (signals faster than the loop reads them) loses nothing that counts:
    // one number in it is enough.
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(wakeWrite, &number, 1);
    errno = saved;
}

// When the display is gone no box can be shown: what the store would report
// in one goes to the standard error stream instead.
class NoDisplaySeam : public Seam {
public:
    void errorBox(const QString &text) override { say(text); }
    void messageBox(const QString &text) override { say(text); }
    bool confirm(const QString &, const QString &) override { return false; }
    std::optional<QColor> pickColor(const QColor &, QWidget *) override { return {}; }
    std::optional<TFont> pickFont(const TFont &, QWidget *) override { return {}; }
    bool printDialog(QPrinter *, QWidget *) override { return false; }
    void openUrl(const QUrl &, std::function<void()>) override {}

private:
    static void say(const QString &text)
    {
        std::fprintf(stderr, "Kalko: %s\n", text.toLocal8Bit().constData());
    }
};

extern "C" void storeAtExit()
{
    // Qt's X11 connection ends the program with exit() once the server is
    // gone; whatever else calls exit() while the program runs lands here too.
    if (!current)
        return;
    static NoDisplaySeam quiet;
    Seam::setInstance(&quiet);
    current->storeUnlessStored();
}

} // namespace

SessionEnd::SessionEnd(std::function<void()> storeRecord, QObject *parent)
    : QObject(parent), store(std::move(storeRecord))
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
        wakeRead = fds[0];
        wakeWrite = fds[1];
        notifier = new QSocketNotifier(wakeRead, QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, &SessionEnd::signalled);
        for (int signal : SessionSignals) {
            struct sigaction old = {};
            sigaction(signal, nullptr, &old);
            // A signal ignored by whoever started the program (nohup) stays
            // ignored.
            if (old.sa_handler == SIG_IGN)
                continue;
            struct sigaction action = {};
            action.sa_handler = wake;
            sigemptyset(&action.sa_mask);
            action.sa_flags = SA_RESTART;
            sigaction(signal, &action, nullptr);
        }
    }
    current = this;
    static const bool registered = std::atexit(storeAtExit) == 0;
    (void)registered;
}

SessionEnd::~SessionEnd()
{
    current = nullptr;
    for (int signal : SessionSignals) {
        struct sigaction old = {};
        sigaction(signal, nullptr, &old);
        if (old.sa_handler == wake)
            std::signal(signal, SIG_DFL);
    }
    if (wakeRead >= 0) {
        ::close(wakeRead);
        ::close(wakeWrite);
        wakeRead = wakeWrite = -1;
    }
}

void SessionEnd::ended()
{
    stored = true;
    current = nullptr;
}

void SessionEnd::storeUnlessStored()
{
    if (stored)
        return;
    stored = true;
    store();
}

void SessionEnd::signalled()
{
    unsigned char number = 0;
    if (::read(wakeRead, &number, 1) != 1)
        return;
    // The loop runs while the store runs only in a box it shows (a failed
    // save), which no one answers at a logout: a further signal ends the
    // program at once, the record on disk left as it was.
    if (storing)
        endBy(number);
    // Signals that came with this one ask the same; only those that come
    // once the store runs count.
    unsigned char more[16];
    while (::read(wakeRead, more, sizeof more) > 0) {
    }
    storing = true;
    storeUnlessStored();
    endBy(number);
}

void SessionEnd::endBy(int number)
{
    // The program ends as the signal ends a program that does not handle
    // it, so that whoever sent it sees the usual status.
    current = nullptr;
    std::signal(number, SIG_DFL);
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, number);
    sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
    std::raise(number);
    std::_Exit(128 + number); // not reached: the default action ends the program
}
