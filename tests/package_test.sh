#!/bin/sh
# The Debian package as an administrator meets it, without touching this
# machine: made from the build tree by debhelper with the source's own
# debian/ files, in a throwaway folder; checked by lintian; installed with
# dpkg into a throwaway root; used from there (the command, its man pages,
# the desktop entry and metainfo, the help pages through the bin/ link);
# then purged from that root, leaving nothing behind. Nothing is installed
# into or removed from the system, and every file is in this run's own
# folder, so suites side by side never meet. (`dpkg-buildpackage` builds
# the real thing, with debian/rules; .ci/run installs that in a chroot.)
# Usage: package_test.sh SOURCE_DIR BUILD_DIR
set -eu
source=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
. "$here/needs.sh"
fail() { echo "package: $*"; exit 1; }

need "making the package" dh dpkg-deb dpkg-shlibdeps readelf
need "checking the package" lintian dpkg man desktop-file-validate appstreamcli
need_x11
need_accessibility

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
trap 'exit 1' INT TERM HUP

# The build is this build tree's; the package is made by the source's
# debian/ files, debian/rules' build steps replaced by this tree's install
# for /usr (what dh_auto_install does in a package build).
mkdir "$tmp/kalko"
cp -R "$source/debian" "$tmp/kalko/"
rm -f "$tmp/kalko/debian/rules"
cat > "$tmp/kalko/debian/rules" <<'RULES'
#!/usr/bin/make -f
%:
	dh $@
override_dh_auto_install:
	DESTDIR=$(CURDIR)/debian/kalko cmake --install $(KALKO_BUILD) --prefix /usr
RULES
chmod +x "$tmp/kalko/debian/rules"
touch "$tmp/kalko/debian/debhelper-build-stamp"
# Run inside a package build (dh_auto_test), the outer debhelper's and
# make's settings must not reach this one.
(cd "$tmp/kalko" &&
    env -u DH_INTERNAL_OPTIONS -u DH_INTERNAL_OVERRIDE -u DH_INTERNAL_BUILDFLAGS \
        -u MAKEFLAGS -u MFLAGS -u MAKELEVEL -u DH_VERBOSE \
        KALKO_BUILD="$build" DEB_RULES_REQUIRES_ROOT=no DEB_BUILD_OPTIONS= \
        ./debian/rules binary) >"$tmp/build.log" 2>&1 ||
    { cat "$tmp/build.log"; fail "debhelper could not make the package"; }
deb=$(ls "$tmp"/kalko_*.deb)
ddeb=$(ls "$tmp"/kalko-dbgsym_*.*deb)

# Clean for lintian: no error and no warning. Informational tags are shown,
# not fatal.
# Its own temporary files (mldbm-elf-*) it leaves behind: in this run's folder.
TMPDIR="$tmp" lintian --allow-root --fail-on error,warning --display-info "$deb" "$ddeb" ||
    fail "lintian reports the above"

# Stripped, with the debug info in the dbgsym package under the build id.
dpkg-deb -x "$deb" "$tmp/deb"
dpkg-deb -x "$ddeb" "$tmp/ddeb"
program=$tmp/deb/usr/lib/kalko/bin/kalko
readelf -S "$program" | grep -q '\.debug_info' && fail "the program still has its debug info"
id=$(readelf -n "$program" | sed -n 's/.*Build ID: *\([0-9a-f]*\).*/\1/p')
debug=$tmp/ddeb/usr/lib/debug/.build-id/$(echo "$id" | cut -c1-2)/$(echo "$id" | cut -c3-).debug
[ -n "$id" ] && [ -f "$debug" ] || fail "no debug file for build id '$id' in $(basename "$ddeb")"
readelf -S "$debug" 2>/dev/null | grep -q '\.debug_info' || fail "the debug file holds no debug info"

# What the program needs at run time beyond the libraries it links: the SVG
# plug-ins for its icons (qt6-svg-plugins since Qt 6.7.2-5, before that in
# libqt6svg6), Qt's Czech translation, the fonts its face names are mapped
# to, Debian's default sans face; and those libraries, as dpkg-shlibdeps
# finds them (Debian 13 names some with a t64 ending).
depends=$(dpkg-deb -f "$deb" Depends)
echo "$depends" | tr ',' '\n' | sed 's/^ *//; s/ *$//' > "$tmp/depends"
grep -qxF 'qt6-svg-plugins | libqt6svg6 (<< 6.7.2-5~)' "$tmp/depends" ||
    fail "Depends lacks the SVG plug-ins: $depends"
names=$(sed 's/ .*//' "$tmp/depends")
for package in qt6-translations-l10n fonts-dejavu-core fonts-liberation libc6 libstdc++6 \
               'libqt6core6\(t64\)\?' libqt6gui6 libqt6widgets6 libqt6printsupport6; do
    echo "$names" | grep -qx "$package" || fail "Depends lacks $package: $depends"
done
dpkg-deb -f "$deb" Recommends | grep -q 'xdg-utils' || fail "Recommends lacks xdg-utils"

# No maintainer scripts: nothing on the system that dpkg does not know of.
scripts=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -E 'inst$|rm$|config$' || true)
[ -z "$scripts" ] || fail "maintainer scripts in the package: $scripts"

# The layout: the program with its pages beside bin/, everything else where
# the desktop and man(1) look.
dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|^\./|/|; s|/$||' | grep -v '^$' > "$tmp/contents"
for path in /usr/lib/kalko/bin/kalko /usr/lib/kalko/Help/Darid/Kalko/index.htm /usr/bin/kalko \
            /usr/share/applications/example.korvel.Kalko.desktop \
            /usr/share/icons/hicolor/scalable/apps/example.korvel.Kalko.svg \
            /usr/share/metainfo/example.korvel.Kalko.metainfo.xml \
            /usr/share/man/man1/kalko.1.gz /usr/share/man/cs/man1/kalko.1.gz \
            /usr/share/doc/kalko/copyright /usr/share/doc/kalko/changelog.gz; do
    grep -qxF "$path" "$tmp/contents" || fail "the package lacks $path"
done
[ "$(readlink "$tmp/deb/usr/bin/kalko")" = ../lib/kalko/bin/kalko ] ||
    fail "/usr/bin/kalko is not the relative link to ../lib/kalko/bin/kalko"

# A root of its own for dpkg: its database starts empty, and the package's
# libraries are this system's, so its dependencies are not looked for there.
root=$tmp/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
: > "$root/var/lib/dpkg/status"
: > "$root/var/lib/dpkg/available"
rootdpkg() {
    # dpkg looks for ldconfig and start-stop-daemon on PATH.
    PATH="$PATH:/usr/sbin:/sbin" dpkg --root="$root" --force-not-root --force-depends "$@"
}
# Slim images tell dpkg (in /etc/dpkg/dpkg.cfg.d) to leave out man pages
# and documents; this test needs them, as a normal system has them.
rootdpkg --path-include='/usr/share/man/*' --path-include='/usr/share/doc/*' -i "$deb" \
    >"$tmp/dpkg.log" 2>&1 || { cat "$tmp/dpkg.log"; fail "dpkg -i failed"; }
# Every file and link on disk is one that dpkg knows.
rootdpkg -L kalko > "$tmp/listed"
while read -r path; do
    grep -qxF "$path" "$tmp/listed" || fail "$path is not listed by dpkg -L kalko"
    [ -e "$root$path" ] || [ -L "$root$path" ] || fail "$path is not on disk"
done < "$tmp/contents"

usr=$root/usr
[ "$(PATH="$usr/bin" command -v kalko)" = "$usr/bin/kalko" ] || fail "kalko is not found in PATH as /usr/bin/kalko"
version=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$usr/bin/kalko" --version)
# The package's version, less a Debian epoch and revision, is the program's.
packaged=$(dpkg-deb -f "$deb" Version | sed 's/^[0-9]*://; s/-[^-]*$//')
[ "$version" = "Kalko $packaged" ] || fail "kalko --version says '$version', the package is $packaged"

export MANPATH="$usr/share/man"
[ "$(man -w kalko)" = "$usr/share/man/man1/kalko.1.gz" ] || fail "man -w kalko: '$(man -w kalko)'"
[ "$(LC_ALL=C.UTF-8 man -L cs -w kalko)" = "$usr/share/man/cs/man1/kalko.1.gz" ] ||
    fail "the Czech man page is not found"
# Each page in its own language: a page installed under the other name
# would be found as well.
[ "$(LC_ALL=C.UTF-8 MANWIDTH=80 man -L cs kalko 2>/dev/null | grep -A1 '^JMÉNO' | tail -n 1)" = \
  "       kalko - zkoušení žáků z jednoduchých příkladů" ] || fail "the Czech man page is not in Czech"
[ "$(LC_ALL=C.UTF-8 MANWIDTH=80 man -L en kalko 2>/dev/null | grep -A1 '^NAME' | tail -n 1)" = \
  "       kalko - examines pupils in elementary arithmetic" ] || fail "the English man page is not in English"
for lang in en cs; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -L "$lang" --warnings=w kalko 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man -L $lang kalko: $warnings"
done
unset MANPATH

entry=$usr/share/applications/example.korvel.Kalko.desktop
desktop-file-validate "$entry"
exec=$(sed -n 's/^Exec=//p' "$entry")
[ "$(PATH="$usr/bin" command -v "$exec")" = "$usr/bin/kalko" ] ||
    fail "the entry's Exec '$exec' is not the installed program"
icon=$(sed -n 's/^Icon=//p' "$entry")
[ -f "$usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "the entry's icon '$icon' is not installed"
metainfo=$usr/share/metainfo/example.korvel.Kalko.metainfo.xml
appstreamcli validate --no-net "$metainfo"
grep -q "<launchable type=\"desktop-id\">$(basename "$entry")</launchable>" "$metainfo" ||
    fail "the metainfo does not launch $(basename "$entry")"

# Started through the link, the program still finds its pages beside bin/.
sh "$here/desktop_check.sh" "$usr/bin/kalko" "$entry" "file://$usr/lib/kalko/Help/Darid/Kalko/index.htm"

rootdpkg --purge kalko >"$tmp/dpkg.log" 2>&1 || { cat "$tmp/dpkg.log"; fail "dpkg --purge failed"; }
rootdpkg -s kalko >/dev/null 2>&1 && fail "still installed after the purge"
# The root held nothing but dpkg's database before: so it must again.
left=$(cd "$root" && find . -mindepth 1 ! -path './var' ! -path './var/lib' ! -path './var/lib/dpkg' \
       ! -path './var/lib/dpkg/*')
[ -z "$left" ] || fail "left behind after the purge: $left"
ls "$root"/var/lib/dpkg/info/kalko.* >/dev/null 2>&1 && fail "dpkg still keeps files of kalko"
echo "package: made, lintian clean, installed into a root of its own, used and purged"
