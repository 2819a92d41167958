#!/bin/sh
# The session ends without the exit question: the record is stored as a
# confirmed exit stores it, and the program ends with the usual status.
# Each case starts the real program in a fresh home, changes the number of
# problems to 17 in the settings dialog, then ends it.
# Usage: session_end_test.sh KALKO
set -eu
here=$(dirname "$0")
. "$here/needs.sh"
need_x11
need "driving the real windows" xdotool
kalko=$1
# Always in a session of its own, with its window manager: a display the
# test was given (xvfb-run's in a package build) may have none.
if [ -z "${KALKO_SESSION_END_XSESSION:-}" ]; then
    unset QT_QPA_PLATFORM
    exec env KALKO_SESSION_END_XSESSION=1 sh "$here/xsession.sh" sh "$0" "$@"
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failed=0

# Starts the program in the fresh home $1, sets 17 problems in the dialog and
# presses OK; leaves its process id in $pid.
start() {
    home=$1
    mkdir -p "$home"
    # Every layer of the store in the home: the machine-wide one too, which
    # root could otherwise write.
    mkdir -p "$home/etc-xdg"
    HOME=$home XDG_CONFIG_HOME=$home/config XDG_CONFIG_DIRS=$home/etc-xdg \
        XDG_STATE_HOME=$home/state XDG_CACHE_HOME=$home/cache XDG_RUNTIME_DIR=$tmp "$kalko" \
        >"$home.log" 2>&1 &
    pid=$!
    timeout 20 xdotool search --sync --pid "$pid" --name '^Kalko$' >"$tmp/window"
    xdotool windowactivate --sync "$(head -n 1 "$tmp/window")"
    sleep 0.5
    xdotool key alt+n
    timeout 20 xdotool search --sync --pid "$pid" --name '^Nastavení$' >/dev/null
    sleep 0.5
    # From the first check box to the number of problems.
    for i in $(seq 12); do xdotool key Tab; done
    xdotool key ctrl+a type 17
    xdotool key Return
    sleep 0.5
}

# stored HOME: the record the program in HOME left, or nothing.
stored() { cat "$1/state/kalko/Kalko.ini" 2>/dev/null || true; }

# Waits for the program to end; its status in $status.
ended() {
    status=0
    wait "$pid" || status=$?
}

check() { # what, expected status, got status, home
    if [ "$3" != "$2" ]; then
        echo "FAIL: $1: status $3, expected $2"; cat "$4.log"; failed=1; return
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
[ "$status" = 0 ] || { echo "FAIL: a confirmed exit ended with $status"; exit 1; }
stored "$tmp/confirmed" >"$tmp/confirmed.ini"
count=$(od -An -tu4 -N4 "$tmp/confirmed.ini" | tr -d ' ')
[ "$count" = 17 ] || { echo "FAIL: a confirmed exit stored $count problems, not 17"; exit 1; }

# SIGTERM and SIGHUP end a program with 128 plus the signal's number.
for case in TERM:143 HUP:129; do
    signal=${case%:*}
    start "$tmp/$signal"
    kill -s "$signal" "$pid"
    ended
    check "SIG$signal" "${case#*:}" "$status" "$tmp/$signal"
done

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
129) first=129 ;;
*) first=143 ;;
esac
check "SIGTERM, SIGTERM, SIGHUP" "$first" "$status" "$tmp/twice"

# The display's connection lost: the X server closes the program's connection
# (as when the server goes), Qt ends the program with status 1, and the
# record is stored on the way out.
start "$tmp/display-lost"
xdotool windowkill "$(head -n 1 "$tmp/window")"
ended
check "display lost" 1 "$status" "$tmp/display-lost"

[ "$failed" = 0 ]
