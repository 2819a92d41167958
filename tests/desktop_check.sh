#!/bin/sh
# Starts an installed Kalko as a desktop user does, in an X session of its
# own under a window manager, and checks what the desktop relies on: the
# window's class is the StartupWMClass of its desktop entry (so docks and
# task bars match the window to the entry and its icon), and F1 hands the
# installed main help page to xdg-open (a stand-in that writes it down);
# when xdg-open then fails, the program says so in a box of its own (read
# through AT-SPI, as a screen reader reads it).
# Usage: desktop_check.sh PROGRAM DESKTOP_ENTRY EXPECTED_PAGE_URL
set -eu
. "$(dirname "$0")/needs.sh"
need_x11
need_accessibility
program=$1 entry=$2 expected=$3
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

class=$(sed -n 's/^StartupWMClass=//p' "$entry")
[ -n "$class" ] || { echo "$entry has no StartupWMClass"; exit 1; }

mkdir -p "$tmp/stub" "$tmp/home" "$tmp/etc"
cat > "$tmp/stub/xdg-open" <<STUB
#!/bin/sh
printf '%s\n' "\$1" >> "$tmp/opened"
[ ! -e "$tmp/fail" ] || exit 3
STUB
chmod +x "$tmp/stub/xdg-open"

export HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/home/.config" XDG_CACHE_HOME="$tmp/home/.cache"
export XDG_STATE_HOME="$tmp/home/.local/state" XDG_CONFIG_DIRS="$tmp/etc"
export PATH="$tmp/stub:$PATH" KALKO="$program" CHECK_DIR="$tmp" HERE="$here"
export XDG_RUNTIME_DIR="$tmp/run" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 NO_AT_BRIDGE=0
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM
sh "$here/xsession.sh" -screen 1024x768x24 sh "$here/a11y_bus.sh" sh -c '
    "$KALKO" & pid=$!
    w=""
    for i in $(seq 100); do
        w=$(xdotool search --onlyvisible --name "^Kalko\$" 2>/dev/null | head -n 1) && [ -n "$w" ] && break
        sleep 0.1
    done
    [ -n "$w" ] || { echo "the window did not appear"; kill $pid; exit 1; }
    xprop -id "$w" WM_CLASS > "$CHECK_DIR/class"
    # A busy machine may still be starting the program: press again until
    # the browser has been asked.
    for i in $(seq 20); do
        xdotool windowfocus --sync "$w" key F1
        for j in $(seq 10); do [ -s "$CHECK_DIR/opened" ] && break 2; sleep 0.1; done
    done
    # No browser: the box "No web browser is installed." (caption
    # Kalko) comes up beside the main window.
    : > "$CHECK_DIR/fail"
    xdotool windowfocus --sync "$w" key F1
    boxes=0
    for i in $(seq 100); do
        boxes=$(xdotool search --onlyvisible --name "^Kalko\$" 2>/dev/null | grep -vx "$w" | wc -l)
        [ "$boxes" -gt 0 ] && break
        sleep 0.1
    done
    echo "$boxes" > "$CHECK_DIR/boxes"
    /usr/bin/python3 "$HERE/atspi_labels.py" > "$CHECK_DIR/labels" || true
    kill $pid
'
# WM_CLASS(STRING) = "instance", "class"
got_class=$(sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p' "$tmp/class")
if [ "$got_class" != "$class" ]; then
    echo "the window's class is '$got_class' ($(cat "$tmp/class")), the entry's StartupWMClass '$class'"
    exit 1
fi
[ "$(cat "$tmp/boxes")" = 1 ] || { echo "a failing xdg-open showed $(cat "$tmp/boxes") boxes, not 1"; exit 1; }
grep -qxF "No web browser is installed." "$tmp/labels" ||
    { echo "no box says that no browser opens the page; on screen: $(tr '\n' '|' < "$tmp/labels")"; exit 1; }
got=$(head -n 1 "$tmp/opened" 2>/dev/null || true)
if [ "$got" != "$expected" ]; then
    echo "F1 opened '$got', expected '$expected'"
    exit 1
fi
echo "window class $got_class; F1 opened $got; a failing xdg-open was reported"
