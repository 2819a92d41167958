#!/bin/sh
# Installs Kalko into a fresh prefix, checks the desktop files, then starts
# the installed program as a new user would (desktop_check.sh).
set -eu
. "$(dirname "$0")/needs.sh"
need "checking the installed files" desktop-file-validate appstreamcli groff
# The installed program is started in an X session (desktop_check.sh).
need_x11
need_accessibility
build=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/opt/kalko

cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/kalko Help/Darid/Kalko/index.htm Help/Darid/Kalko/Nastaveni/index.htm \
         share/applications/example.korvel.Kalko.desktop \
         share/icons/hicolor/scalable/apps/example.korvel.Kalko.svg \
         share/metainfo/example.korvel.Kalko.metainfo.xml share/man/man1/kalko.1 \
         share/man/cs/man1/kalko.1; do
    [ -f "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
desktop=$prefix/share/applications/example.korvel.Kalko.desktop
desktop-file-validate "$desktop"
grep -qx "Exec=$prefix/bin/kalko" "$desktop" || { echo "Exec does not name the installed program"; exit 1; }
appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/example.korvel.Kalko.metainfo.xml"
# Each man page in its own language.
grep -qx '\.SH NAME' "$prefix/share/man/man1/kalko.1" || { echo "man1/kalko.1 is not the English page"; exit 1; }
grep -qx '\.SH JMÉNO' "$prefix/share/man/cs/man1/kalko.1" || { echo "cs/man1/kalko.1 is not the Czech page"; exit 1; }
# The man pages must format without a warning (-k: they are UTF-8).
for page in man1/kalko.1 cs/man1/kalko.1; do
    warnings=$(groff -k -man -Tutf8 -ww -z "$prefix/share/man/$page" 2>&1)
    [ -z "$warnings" ] || { echo "man page $page: $warnings"; exit 1; }
done

sh "$(dirname "$0")/desktop_check.sh" "$prefix/bin/kalko" "$desktop" \
    "file://$prefix/Help/Darid/Kalko/index.htm"
