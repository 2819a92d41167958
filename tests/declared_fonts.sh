#!/bin/sh
# Runs a command where fontconfig sees only the fonts the package declares:
# the files of the fonts-* packages in its Depends, with the system's own
# rules (aliases, preferred faces), as on a system that has nothing else.
#
#   sh declared_fonts.sh debian/control COMMAND [ARGUMENT...]
set -eu
. "$(dirname "$0")/needs.sh"
need "the declared fonts' files" dpkg-query
control=$1
shift
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/fonts" "$tmp/cache"
# Every fonts-* package the kalko stanza's Depends names.
packages=$(sed -n '/^Package: kalko$/,/^$/p' "$control" |
    sed -n '/^Depends:/,/^[^ ]/{/^Depends:/s/^Depends://p;/^ /p}' | tr ',\n' '  ' |
    tr ' ' '\n' | grep '^fonts-' || true)
[ -n "$packages" ] || { echo "$control declares no fonts-* package"; exit 1; }
for package in $packages; do
    files=$(dpkg-query -L "$package" 2>/dev/null | grep -E '\.(ttf|otf|pfb)$' || true)
    [ -n "$files" ] || {
        echo "skipped: the declared fonts need $package, which is not installed here"
        exit 77
    }
    for file in $files; do
        ln -s "$file" "$tmp/fonts/"
    done
done
echo "fonts seen: $packages"
cat >"$tmp/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>$tmp/fonts</dir>
  <cachedir>$tmp/cache</cachedir>
  <include ignore_missing="yes">/etc/fonts/conf.d</include>
</fontconfig>
CONF
export FONTCONFIG_FILE="$tmp/fonts.conf"
"$@"
