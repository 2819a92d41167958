// What the measured programs tell the bench: one line on their standard
// output when their window has first been painted, with the peak memory so
// far. Shared by Kalko's probe and the plain Qt floors, so that both report
// at the same point of the event loop.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstring>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else // built without valgrind: nothing is counted
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_DUMP_STATS_AT(what) (void)(what)
#endif

// Under callgrind (scripts/bench.sh) the instructions counted so far are
// written out at the points measured; elsewhere these are a few no-ops.
namespace bench {

// Counts from here on: what came before is not measured.
inline void CountFromHere() { CALLGRIND_ZERO_STATS; }

// Writes out what has been counted, under the given name.
inline void CountedUntilHere(const char *what) { CALLGRIND_DUMP_STATS_AT(what); }

// The peak resident memory of this process so far, in KiB.
inline long PeakKiB()
{
    long kib = -1;
    if (FILE *f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::strncmp(line, "VmHWM:", 6) == 0)
                kib = std::atol(line + 6);
        std::fclose(f);
    }
    return kib;
}

// Once the window has handled a paint event and `ready` holds, reports on
// standard output as soon as the event loop is idle again (the frame has
// been flushed by then) and ends the event loop without closing any window:
// exit() asks no window whether it may close.
class FirstPaint : public QObject {
public:
    FirstPaint(QWidget *window, bool (*isReady)()) : ready(isReady)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !done)
            QTimer::singleShot(0, this, [this] {
                if (done || !ready())
                    return;
                done = true;
                CountedUntilHere("first paint");
                std::printf("paint %ld\n", PeakKiB());
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        return false;
    }

private:
    bool (*ready)();
    bool done = false;
};

// Typing as the window system delivers it: a press and a release a key.
inline void Key(QWidget *to, int key, const QString &text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(to, &release);
}

inline void Type(QWidget *to, const QString &text)
{
    for (QChar c : text)
        Key(to, c == QLatin1Char('-') ? Qt::Key_Minus : Qt::Key_0 + (c.unicode() - '0'),
            QString(c));
}

} // namespace bench
