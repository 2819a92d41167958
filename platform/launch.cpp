#include "platform/launch.h"

#include <QProcess>
#include <QSet>
#include <QUrl>
#include <csignal>

namespace {

// Launchers still running. Some launchers stay until the browser they
// started ends, so they outlive the program: they are never killed, and
// this set keeps them reachable rather than leaked.
QSet<QProcess *> &running()
{
    static QSet<QProcess *> launchers;
    return launchers;
}

void finish(QProcess *launcher, bool failed, const std::function<void()> &whenFailed)
{
    if (!running().remove(launcher))
        return; // already reported (FailedToStart may be followed by finished)
    launcher->deleteLater();
    if (failed && whenFailed)
        whenFailed();
}

} // namespace

void LaunchUrl(const QUrl &url, std::function<void()> whenFailed)
{
    auto *launcher = new QProcess;
    running().insert(launcher);
    launcher->setProgram(QStringLiteral("xdg-open"));
    launcher->setArguments({url.toString(QUrl::FullyEncoded)});
    // The launcher and the browser it starts talk to our terminal, if any;
    // a pipe nobody reads could stall them.
    launcher->setProcessChannelMode(QProcess::ForwardedChannels);
    launcher->setStandardInputFile(QProcess::nullDevice());
    // The program ignores the file-size signal for itself; the browser gets
    // the default, as when started from the desktop.
    launcher->setChildProcessModifier([] { std::signal(SIGXFSZ, SIG_DFL); });
    QObject::connect(launcher, &QProcess::errorOccurred, launcher,
                     [launcher, whenFailed](QProcess::ProcessError error) {
                         if (error == QProcess::FailedToStart)
                             finish(launcher, true, whenFailed);
                     });
    QObject::connect(launcher, &QProcess::finished, launcher,
                     [launcher, whenFailed](int exitCode, QProcess::ExitStatus status) {
                         finish(launcher, status != QProcess::NormalExit || exitCode != 0,
                                whenFailed);
                     });
    launcher->start();
}

bool LaunchersRunning() { return !running().isEmpty(); }
