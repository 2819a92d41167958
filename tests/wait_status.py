#!/usr/bin/python3
"""Runs a command as its parent and tells how it ended, as its wait status
says: "signal TERM" for a death by a signal, "exit N" for an exit. A shell's
$? is 128+N for both, so a program that exits with 143 would pass for one
killed by SIGTERM.
Usage: wait_status.py [--ignore-hup] PIDFILE STATUSFILE COMMAND [ARGUMENT...]
The command's process id goes into PIDFILE once it runs, its end into
STATUSFILE once it ended. With --ignore-hup the command starts with SIGHUP
ignored, as under nohup."""
import os
import signal
import sys


def main():
    args = sys.argv[1:]
    ignore_hup = args[:1] == ["--ignore-hup"]
    if ignore_hup:
        args = args[1:]
    pid_file, status_file, command = args[0], args[1], args[2:]
    pid = os.fork()
    if pid == 0:
        # Python ignores SIGPIPE for itself; the command gets the default.
        signal.signal(signal.SIGPIPE, signal.SIG_DFL)
        if ignore_hup:
            signal.signal(signal.SIGHUP, signal.SIG_IGN)
        try:
            os.execvp(command[0], command)
        finally:
            os._exit(127)
    # Whoever ends the command signals it, not this parent.
    for number in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
        signal.signal(number, signal.SIG_IGN)
    with open(pid_file + ".new", "w") as f:
        f.write("%d\n" % pid)
    os.rename(pid_file + ".new", pid_file)
    _, status = os.waitpid(pid, 0)
    if os.WIFSIGNALED(status):
        how = "signal " + signal.Signals(os.WTERMSIG(status)).name[3:]
    else:
        how = "exit %d" % os.WEXITSTATUS(status)
    with open(status_file + ".new", "w") as f:
        f.write(how + "\n")
    os.rename(status_file + ".new", status_file)


main()
