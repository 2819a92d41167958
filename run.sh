#!/bin/sh
# Installs what is missing, builds Kalko and starts it.
set -eu
cd "$(dirname "$0")"
sh scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
# The program and its help pages alone: the tests wait for check.sh.
cmake --build build -j"$(nproc)" --target kalko kalko_help_pages
exec ./build/bin/kalko
