#!/bin/sh
# Formats the C++ sources as .clang-format describes them, or, given
# --check, lists the ones that are not and fails.
#
#   sh scripts/format.sh [--check] [FILE...]
#
# Debian's clang-format 14 (Debian 12) and 19 (Debian 13) format this code
# alike. Another version may not, so on a developer's machine the check is
# left out there rather than failing sources that one of those would pass;
# in CI (CI set) a check that cannot be made fails.
set -eu
cd "$(dirname "$0")/.."
check=""
if [ "${1:-}" = --check ]; then
    check=yes
    shift
fi
version=$(clang-format --version 2>/dev/null | sed -n 's/.*version \([0-9]*\)\..*/\1/p' || true)
# The files named, else the tracked sources; outside a checkout (a source
# tarball), those of the code's own folders.
if [ $# -gt 0 ]; then
    files=$*
elif git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    files=$(git ls-files '*.cpp' '*.h')
else
    files=$(find about app bench fuzz numbers platform results settings tests \( -name '*.cpp' -o -name '*.h' \) 2>/dev/null | sort)
fi
[ -n "$files" ] || { echo "format.sh: no sources found"; exit 1; }
if [ -n "$check" ]; then
    case "$version" in
    14 | 19) ;;
    *)
        echo "format.sh: clang-format ${version:-(none)} is not Debian's 14 or 19: formatting not checked"
        [ -z "${CI:-}" ] || exit 1
        exit 0
        ;;
    esac
    bad=""
    for f in $files; do
        clang-format --style=file "$f" | cmp -s - "$f" || bad="$bad $f"
    done
    [ -z "$bad" ] || {
        echo "format.sh: not formatted (run sh scripts/format.sh):$bad"
        exit 1
    }
else
    # shellcheck disable=SC2086 # one word a file
    clang-format --style=file -i $files
fi
