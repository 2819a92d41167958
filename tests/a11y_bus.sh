#!/bin/sh
# Runs a command in a D-Bus session with the AT-SPI bus up, as a screen
# reader user's desktop has them; the command starts once the bus answers.
# Usage (inside an X session): a11y_bus.sh COMMAND [ARGUMENT...]
set -eu
. "$(dirname "$0")/needs.sh"
need_accessibility
if [ -z "${KALKO_A11Y_SESSION:-}" ]; then
    exec env KALKO_A11Y_SESSION=1 dbus-run-session -- sh "$0" "$@"
fi
/usr/libexec/at-spi-bus-launcher --launch-immediately &
bus=$!
for i in $(seq 150); do
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null |
        grep -q "boolean true" && break
    sleep 0.1
done
status=0
"$@" || status=$?
kill $bus 2>/dev/null || true
exit $status
