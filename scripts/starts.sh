#!/bin/sh
# Starts and ends the program many times, as a user and as an attacker
# would, and reports every run that ends other than as it should: an abort,
# a crash, a sanitizer's report, an exit with an error. Meant for a build
# with the sanitizers (./check.sh sanitize makes build-asan/), whose reports
# abort the run and print the stack.
# Each run has a fresh home, and one of:
#   plain    started, ended by SIGTERM once it runs
#   random   SIGTERM at a random moment from the very start on; in some
#            runs a SIGHUP right behind it, or the display's connection lost
#   lock     a save's copy left over and a store lock of a dead process
#   hostile  a store and a record made to hurt: garbage, a FIFO, a link
#            loop, a file too large, a folder where a file should be
# Most runs use Qt's offscreen platform; with Xvfb here (and
# KALKO_STARTS_OFFSCREEN unset), one in three runs on a real X server.
# Usage: scripts/starts.sh [KALKO [RUNS [PARALLEL]]]
#   defaults: build-asan/bin/kalko, 2000 runs, 6 at a time
set -eu
cd "$(dirname "$0")/.."
. tests/needs.sh
need "reading the program's wait status" /usr/bin/python3
kalko=$(realpath "${1:-build-asan/bin/kalko}")
[ -x "$kalko" ] || { echo "starts: no program $kalko"; exit 1; }
runs=${2:-2000}
parallel=${3:-6}
out=$(mktemp -d /tmp/kalko-starts.XXXXXX)
echo "starts: $runs runs of $kalko, logs in $out"

display=""
server=""
if [ -z "${KALKO_STARTS_OFFSCREEN:-}" ] && command -v Xvfb >/dev/null 2>&1; then
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$out/display" 2>/dev/null &
    server=$!
    for i in $(seq 100); do
        [ -s "$out/display" ] && break
        sleep 0.05
    done
    display=:$(head -n 1 "$out/display")
fi
trap '[ -z "$server" ] || kill "$server" 2>/dev/null || true' EXIT

export KALKO_STARTS_PROGRAM="$kalko" KALKO_STARTS_OUT="$out" KALKO_STARTS_DISPLAY="$display"
export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1:handle_abort=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/fuzz/lsan.supp}"
seq "$runs" | xargs -P "$parallel" -n 1 sh scripts/start_once.sh
bad=$(cat "$out"/*.bad 2>/dev/null | wc -l)
for kind in plain random lock hostile; do
    printf '%s: %s runs\n' "$kind" "$(cat "$out"/*.kind | grep -c "^$kind" || true)"
done
for end in "signal TERM" "signal TERM|signal HUP" "exit 1"; do
    printf 'ended by %s: %s runs\n' "$end" "$(cat "$out"/*.end | grep -cxF "$end" || true)"
done
echo "starts: $runs runs, $bad ended wrongly"
for f in "$out"/*.bad; do
    [ -e "$f" ] || continue
    cat "$f"
    log=${f%.bad}.log
    sed -n '1,80p' "$log"
done
if [ "$bad" = 0 ]; then
    rm -rf "$out"
else
    echo "starts: the logs are kept in $out"
    exit 1
fi
