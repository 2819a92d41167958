#!/bin/sh
# Builds the libFuzzer targets with clang and runs each for the given number
# of seconds (default 600), all at once. New inputs go to build-fuzz/corpus/;
# the small seeds in fuzz/corpus/ stay as they are.
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-600}
sh scripts/install-deps.sh test
missing=""
for p in clang libclang-rt-14-dev; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
    SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
fi
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DKALKO_FUZZ=ON -DBUILD_TESTING=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build-fuzz -j"$(nproc)"
for t in numbers answer setup files; do
    mkdir -p "build-fuzz/corpus/$t" "build-fuzz/findings/$t"
    LSAN_OPTIONS=suppressions=fuzz/lsan.supp QT_QPA_PLATFORM=offscreen ./build-fuzz/fuzz/fuzz_$t -max_total_time="$seconds" \
        -rss_limit_mb=8192 -print_final_stats=1 -artifact_prefix="build-fuzz/findings/$t/" \
        "build-fuzz/corpus/$t" "fuzz/corpus/$t" > "build-fuzz/fuzz_$t.log" 2>&1 &
done
wait
for t in numbers answer setup files; do
    echo "== fuzz_$t"
    grep -E "stat::number_of_executed_units|stat::peak_rss_mb|ERROR|SUMMARY" "build-fuzz/fuzz_$t.log" || true
    echo "findings: $(ls "build-fuzz/findings/$t" | wc -l)"
done
