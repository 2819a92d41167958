#!/bin/sh
# Builds Kalko and its benchmarks and prints the README's performance table:
# start-up to the first paint and to the exit, with the peak memory at the
# first paint, offscreen and under X (Xvfb); the first Ctrl+N to its
# problem painted, offscreen and under X; answer handling over an
# examination of 10 000 problems; the printout of 10 000 wrong answers and
# of one very long line. Each figure is set against a plain Qt program that
# does the least the same job needs; the programs run alternately, each run
# a new process with fresh XDG folders of its own. Beside the times stand
# the instructions each executes, counted under valgrind's callgrind; the
# goals are judged by their ratio, which a busy machine does not change.
#
#   sh scripts/bench.sh [--runs N]
#
# Runs on the cores in KALKO_BENCH_CPUS (default 0,1) so that figures from
# different machines and loads compare; a quiet machine gives steadier ones.
set -eu
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh test
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON >/dev/null
cmake --build build -j"$(nproc)" --target kalko_bench >/dev/null
bench="taskset -c ${KALKO_BENCH_CPUS:-0,1} ./build/bench/kalko_bench"

echo "Measured $(date -u '+%Y-%m-%d %H:%M UTC') on $(nproc) cores, pinned to cores" \
    "${KALKO_BENCH_CPUS:-0,1}; load average before: $(cut -d' ' -f1-3 /proc/loadavg)."
$bench --platform offscreen --only startup "$@"
xvfb-run -a -s "-screen 0 1280x1024x24" $bench --platform xcb --only startup "$@"
$bench --platform offscreen --only first "$@"
xvfb-run -a -s "-screen 0 1280x1024x24" $bench --platform xcb --only first "$@"
$bench --platform offscreen --only answers
$bench --platform offscreen --only print
echo
echo "Load average after: $(cut -d' ' -f1-3 /proc/loadavg)."
