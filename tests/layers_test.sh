#!/bin/sh
# The folders depend one way, as docs/architecture.md draws them: each may
# include only the folders listed for it here. Fails naming every include
# that crosses the line.
# Usage: layers_test.sh SOURCE_DIR
set -eu
cd "$1"
allowed() {
    case $1 in
    core) echo "core" ;;
    numbers) echo "numbers" ;;
    platform) echo "core platform" ;;
    about) echo "core platform about" ;;
    results) echo "core platform results" ;;
    settings) echo "core platform numbers about settings" ;;
    app) echo "core platform numbers about results settings app" ;;
    esac
}
bad=""
for folder in core numbers platform about results settings app; do
    for file in $(find "$folder" -name '*.cpp' -o -name '*.h' | sort); do
        for used in $(sed -n 's|^#include "\([a-z_]*\)/.*|\1|p' "$file" | sort -u); do
            case " $(allowed "$folder") " in
            *" $used "*) ;;
            *) bad="$bad
  $file includes $used/" ;;
            esac
        done
    done
done
if [ -n "$bad" ]; then
    echo "includes against the folders' order:$bad"
    exit 1
fi
echo "every folder includes only those below it"
