#!/bin/sh
# Starts Kalko under Xvfb with a D-Bus session and the AT-SPI bus, as a
# screen reader user's desktop has them, and lets atspi_read.py read and
# drive it.
set -eu
. "$(dirname "$0")/needs.sh"
need_x11
need_accessibility
program=$1
here=$(dirname "$0")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export HOME="$tmp" XDG_CONFIG_HOME="$tmp/config" XDG_CACHE_HOME="$tmp/cache" XDG_CONFIG_DIRS="$tmp/etc"
export XDG_RUNTIME_DIR="$tmp/run" PROGRAM="$program" HERE="$here"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 NO_AT_BRIDGE=0
sh "$(dirname "$0")/xsession.sh" -screen 1024x768x24 sh "$(dirname "$0")/a11y_bus.sh" sh -c '
    "$PROGRAM" & pid=$!
    for i in $(seq 100); do
        w=$(xdotool search --onlyvisible --name "^Kalko\$" 2>/dev/null | head -n 1) && [ -n "$w" ] && break
        sleep 0.1
    done
    xdotool windowfocus --sync "$w"
    status=0
    /usr/bin/python3 "$HERE/atspi_read.py" || status=$?
    if [ $status -eq 0 ]; then
        # Confirmed: the program ends by itself, and cleanly (a sanitized
        # build reports leaks and errors through its exit status).
        for i in $(seq 300); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
        if kill -0 $pid 2>/dev/null; then
            echo "the program did not end after the confirmed exit"
            status=1
        else
            code=0
            wait $pid || code=$?
            [ $code -eq 0 ] || { echo "the program ended with status $code"; status=1; }
        fi
    fi
    kill $pid 2>/dev/null || true
    exit $status
'
