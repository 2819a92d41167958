#!/bin/sh
# The session ends without the exit question: the record is stored as a
# confirmed exit stores it, and the program ends as the signal ends a
# program, by its wait status (a plain exit with 128+N is not the same).
# Each case starts the real program in a fresh home, changes the number of
# problems to 17 in the settings dialog, then ends it.
# Usage: session_end_test.sh KALKO FAULT_SHIM
set -eu
here=$(dirname "$0")
. "$here/needs.sh"
need_x11
need "driving the real windows" xdotool
need "reading the program's wait status" /usr/bin/python3
kalko=$1
shim=$2
# Always in a session of its own, with its window manager: a display the
# test was given (xvfb-run's in a package build) may have none.
if [ -z "${KALKO_SESSION_END_XSESSION:-}" ]; then
    unset QT_QPA_PLATFORM
    exec env KALKO_SESSION_END_XSESSION=1 sh "$here/xsession.sh" sh "$0" "$@"
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failed=0

# windows PID NAME [COUNT]: waits until the program PID shows COUNT (1)
# windows named NAME and prints their ids. A window that goes away while
# xdotool looks at it (an X error, BadWindow) is looked for once more.
windows() {
    for i in $(seq 200); do
        xdotool search --onlyvisible --pid "$1" --name "$2" >"$tmp/found" 2>/dev/null || true
        if [ "$(wc -l <"$tmp/found")" -ge "${3:-1}" ]; then
            cat "$tmp/found"
            return
        fi
        sleep 0.1
    done
    echo "FAIL: no window \"$2\" of the program" >&2
    return 1
}

# start [--ignore-hup] HOME [VARIABLE=VALUE...]: starts the program in the
# fresh home HOME, with the variables given, sets 17 problems in the dialog
# and presses OK; leaves its process id in $pid. --ignore-hup starts it with
# SIGHUP ignored, as nohup does.
start() {
    ignore=""
    if [ "$1" = --ignore-hup ]; then
        ignore=$1
        shift
    fi
    home=$1
    shift
    mkdir -p "$home"
    # Every layer of the store in the home: the machine-wide one too, which
    # root could otherwise write.
    mkdir -p "$home/etc-xdg"
    env HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_CONFIG_DIRS="$home/etc-xdg" \
        XDG_STATE_HOME="$home/state" XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$tmp" "$@" \
        /usr/bin/python3 "$here/wait_status.py" $ignore "$home.pid" "$home.status" "$kalko" \
        >"$home.log" 2>&1 &
    parent=$!
    for i in $(seq 200); do
        [ -s "$home.pid" ] && break
        sleep 0.05
    done
    pid=$(cat "$home.pid")
    windows "$pid" '^Kalko$' >"$tmp/window"
    xdotool windowactivate --sync "$(head -n 1 "$tmp/window")"
    sleep 0.5
    xdotool key alt+n
    windows "$pid" '^Nastavení$' >/dev/null
    sleep 0.5
    # From the first check box to the number of problems.
    for i in $(seq 12); do xdotool key Tab; done
    xdotool key ctrl+a type 17
    xdotool key Return
    sleep 0.5
}

# stored HOME: the record the program in HOME left, or nothing.
stored() { cat "$1/state/kalko/Kalko.ini" 2>/dev/null || true; }

# Waits, at most SECONDS (60), for the program to end; how it ended ("signal
# TERM", "exit 1") in $status, or "running" when it did not.
ended() {
    for i in $(seq $((${1:-60} * 10))); do
        [ -s "$home.status" ] && break
        sleep 0.1
    done
    if [ -s "$home.status" ]; then
        wait "$parent" || true
        status=$(cat "$home.status")
    else
        status=running
    fi
}

# Ends a program that should have ended by now.
stop() {
    kill -s KILL "$pid" 2>/dev/null || true
    wait "$parent" || true
}

check() { # what, expected status, got status, home
    [ "$3" != running ] || stop
    if [ "$3" != "$2" ]; then
        echo "FAIL: $1: ended by \"$3\", expected \"$2\""; cat "$4.log"; failed=1; return
    fi
    if ! stored "$4" | cmp -s - "$tmp/confirmed.ini"; then
        echo "FAIL: $1: the record differs from a confirmed exit's"; cat "$4.log"; failed=1; return
    fi
    echo "ok: $1"
}

# The reference: "Ukončit program" (Ctrl+Q), then Yes.
start "$tmp/confirmed"
xdotool key ctrl+q
sleep 0.5
xdotool key Return
ended
[ "$status" = "exit 0" ] || { echo "FAIL: a confirmed exit ended by $status"; exit 1; }
stored "$tmp/confirmed" >"$tmp/confirmed.ini"
count=$(od -An -tu4 -N4 "$tmp/confirmed.ini" | tr -d ' ')
[ "$count" = 17 ] || { echo "FAIL: a confirmed exit stored $count problems, not 17"; exit 1; }

# SIGTERM and SIGHUP end the program as they end one that does not handle
# them.
for signal in TERM HUP; do
    start "$tmp/$signal"
    kill -s "$signal" "$pid"
    ended
    check "SIG$signal" "signal $signal" "$status" "$tmp/$signal"
done

# Started with SIGHUP ignored (nohup), the program outlives a hang-up and
# stores at the end of the session.
start --ignore-hup "$tmp/nohup"
kill -s HUP "$pid"
ended 2
if [ "$status" != running ] || [ -n "$(stored "$tmp/nohup")" ]; then
    echo "FAIL: SIGHUP ignored: a hang-up ended the program (\"$status\") or stored"
    cat "$tmp/nohup.log"
    failed=1
    stop
else
    kill -s TERM "$pid"
    ended
    check "SIGHUP ignored, then SIGTERM" "signal TERM" "$status" "$tmp/nohup"
fi

# A second signal while the first one's store runs cuts nothing.
start "$tmp/twice"
kill -s TERM "$pid"
kill -s TERM "$pid"
kill -s HUP "$pid"
ended
# Signals that are pending together come in the order of their numbers, not
# of their sending: SIGHUP (1) before SIGTERM (15) when the program had not
# yet taken the first one. Either ends it, with its own status.
case $status in
"signal HUP") first="signal HUP" ;;
*) first="signal TERM" ;;
esac
check "SIGTERM, SIGTERM, SIGHUP" "$first" "$status" "$tmp/twice"

# The display's connection lost: the X server closes the program's connection
# (as when the server goes), Qt ends the program with status 1, and the
# record is stored on the way out.
start "$tmp/display-lost"
xdotool windowkill "$(head -n 1 "$tmp/window")"
ended
check "display lost" "exit 1" "$status" "$tmp/display-lost"

# A save that fails at the session's end shows its error box, which no one
# answers at a logout: a second SIGTERM ends the program at once, by the
# signal, and the record on disk stays the one from before.
mkdir -p "$tmp/failed/state/kalko"
{
    printf '\027\000\000\000'
    tail -c +5 "$tmp/confirmed.ini"
} >"$tmp/failed/state/kalko/Kalko.ini"
cp "$tmp/failed/state/kalko/Kalko.ini" "$tmp/old.ini"
# The sync of the save's copy fails (the shim comes before the sanitizers'
# runtime in a sanitized build).
start "$tmp/failed" LD_PRELOAD="$shim" KALKO_FAIL_CALL=sync \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
kill -s TERM "$pid"
if windows "$pid" '^Kalko$' 2 >/dev/null; then
    kill -s TERM "$pid"
    ended 5
    [ "$status" != running ] || stop
    if [ "$status" != "signal TERM" ]; then
        echo "FAIL: a second SIGTERM at the failed save's box: ended by \"$status\""
        cat "$tmp/failed.log"
        failed=1
    elif ! stored "$tmp/failed" | cmp -s - "$tmp/old.ini"; then
        echo "FAIL: a second SIGTERM at the failed save's box: the record on disk changed"
        failed=1
    else
        echo "ok: a second SIGTERM at the failed save's box"
    fi
else
    echo "FAIL: a failed save at SIGTERM showed no box"; cat "$tmp/failed.log"; failed=1
    stop
fi

[ "$failed" = 0 ]
