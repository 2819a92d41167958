#!/bin/sh
# Starts Kalko under Xvfb with a D-Bus session and the AT-SPI bus, as a
# screen reader user's desktop has them, and lets atspi_read.py read and
# drive it.
set -eu
program=$1
here=$(dirname "$0")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export HOME="$tmp" XDG_CONFIG_HOME="$tmp/config" XDG_CACHE_HOME="$tmp/cache" XDG_CONFIG_DIRS="$tmp/etc"
export XDG_RUNTIME_DIR="$tmp/run" PROGRAM="$program" HERE="$here"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 NO_AT_BRIDGE=0
sh "$(dirname "$0")/xsession.sh" -screen 1024x768x24 dbus-run-session -- sh -c '
    /usr/libexec/at-spi-bus-launcher --launch-immediately &
    bus=$!
    sleep 1
    "$PROGRAM" & pid=$!
    for i in $(seq 100); do
        w=$(xdotool search --onlyvisible --name "^Kalko\$" 2>/dev/null | head -n 1) && [ -n "$w" ] && break
        sleep 0.1
    done
    xdotool windowfocus --sync "$w"
    status=0
    /usr/bin/python3 "$HERE/atspi_read.py" || status=$?
    kill $pid $bus 2>/dev/null || true
    exit $status
'
