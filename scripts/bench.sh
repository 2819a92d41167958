#!/bin/sh
# Builds Kalko and runs its benchmarks (start-up, a 10 000-problem
# examination, the printout of 10 000 wrong answers), headless, with the
# settings store and cache pointed at a temporary folder.
set -eu
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
HOME="$tmp" XDG_CONFIG_HOME="$tmp/config" XDG_CACHE_HOME="$tmp/cache" XDG_CONFIG_DIRS="$tmp/etc" \
    ./build/bench/kalko_bench "$@"
