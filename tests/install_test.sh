#!/bin/sh
# Installs Kalko into a fresh prefix, checks the desktop files, then starts
# the installed program as a new user would and presses F1 with a stand-in
# browser that writes down what it was asked to open.
set -eu
build=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/opt/kalko

cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/kalko Help/Darid/Kalko/index.htm Help/Darid/Kalko/Nastaveni/index.htm \
         share/applications/example.korvel.Kalko.desktop \
         share/icons/hicolor/scalable/apps/example.korvel.Kalko.svg \
         share/metainfo/example.korvel.Kalko.metainfo.xml share/man/man1/kalko.1; do
    [ -f "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
desktop=$prefix/share/applications/example.korvel.Kalko.desktop
desktop-file-validate "$desktop"
grep -qx "Exec=$prefix/bin/kalko" "$desktop" || { echo "Exec does not name the installed program"; exit 1; }
appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/example.korvel.Kalko.metainfo.xml"
# The man page must format without a warning.
warnings=$(groff -man -Tutf8 -ww -z "$prefix/share/man/man1/kalko.1" 2>&1)
[ -z "$warnings" ] || { echo "man page: $warnings"; exit 1; }

mkdir -p "$tmp/stub" "$tmp/home" "$tmp/etc"
cat > "$tmp/stub/xdg-open" <<STUB
#!/bin/sh
printf '%s\n' "\$1" >> "$tmp/opened"
STUB
chmod +x "$tmp/stub/xdg-open"

export HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/home/.config" XDG_CACHE_HOME="$tmp/home/.cache"
export XDG_CONFIG_DIRS="$tmp/etc" PATH="$tmp/stub:$PATH" KALKO="$prefix/bin/kalko" TMPDIR_TEST="$tmp"
unset QT_QPA_PLATFORM
sh "$(dirname "$0")/xsession.sh" -screen 1024x768x24 sh -c '
    "$KALKO" & pid=$!
    w=""
    for i in $(seq 100); do
        w=$(xdotool search --onlyvisible --name "^Kalko\$" 2>/dev/null | head -n 1) && [ -n "$w" ] && break
        sleep 0.1
    done
    [ -n "$w" ] || { echo "the window did not appear"; kill $pid; exit 1; }
    # A busy machine may still be starting the program: press again until
    # the browser has been asked.
    for i in $(seq 20); do
        xdotool windowfocus --sync "$w" key F1
        for j in $(seq 10); do [ -s "$TMPDIR_TEST/opened" ] && break 2; sleep 0.1; done
    done
    kill $pid
'
expected="file://$prefix/Help/Darid/Kalko/index.htm"
got=$(head -n 1 "$tmp/opened" 2>/dev/null || true)
if [ "$got" != "$expected" ]; then
    echo "F1 opened '$got', expected '$expected'"
    exit 1
fi
echo "installed program opened $got"
