#!/bin/sh
# Runs a command in an X session of its own, as a desktop user has one: a
# fresh Xvfb and the openbox window manager. The server picks its own free
# display number (-displayfd), so sessions started side by side never meet.
# Without Xvfb or openbox here, the test is skipped (status 77).
# Usage: xsession.sh [-screen WxHxD] COMMAND [ARGUMENT...]
set -eu
. "$(dirname "$0")/needs.sh"
need_x11
screen=1024x768x24
if [ "${1:-}" = -screen ]; then
    screen=$2
    shift 2
fi
session=$(mktemp -d)
server="" wm=""
finish() {
    [ -z "$wm" ] || kill "$wm" 2>/dev/null || true
    [ -z "$server" ] || kill "$server" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$session"
}
trap finish EXIT
trap 'exit 1' INT TERM HUP

Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$session/display" 2>"$session/server.log" &
server=$!
for i in $(seq 200); do
    [ -s "$session/display" ] && break
    kill -0 "$server" 2>/dev/null || { cat "$session/server.log"; exit 1; }
    sleep 0.05
done
[ -s "$session/display" ] || { echo "xsession: the X server did not start"; exit 1; }
DISPLAY=:$(head -n 1 "$session/display")
# Qt draws on this server whatever platform the caller exported (a package
# build's offscreen, say).
QT_QPA_PLATFORM=xcb
export DISPLAY QT_QPA_PLATFORM
# On a busy machine the server may name its display a moment before a
# client gets through: wait until one does.
for i in $(seq 200); do
    xprop -root >/dev/null 2>&1 && break
    sleep 0.05
done

# openbox keeps its own files in the session's folder, never the real home.
start_wm() {
    HOME="$session" XDG_CONFIG_HOME="$session/config" XDG_CACHE_HOME="$session/cache" \
        openbox --sm-disable >"$session/wm.log" 2>&1 &
    wm=$!
}
start_wm
# The window manager is up once it names itself on the root window; one
# that could not open the display is started once more.
tries=1
for i in $(seq 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    if ! kill -0 "$wm" 2>/dev/null; then
        [ $tries -lt 3 ] || { cat "$session/wm.log"; exit 1; }
        tries=$((tries + 1))
        start_wm
    fi
    sleep 0.05
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
    { echo "xsession: the window manager did not start"; exit 1; }

status=0
"$@" || status=$?
exit $status
