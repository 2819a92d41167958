#!/bin/sh
# One run of scripts/starts.sh, which sets the environment: start_once.sh N.
set -eu
n=$1
kalko=$KALKO_STARTS_PROGRAM
out=$KALKO_STARTS_OUT
home=$out/$n
config="$home/config/KORVEL company"
state=$home/state/kalko
mkdir -p "$config" "$state" "$home/etc-xdg/KORVEL company" "$home/runtime"
chmod 700 "$home/runtime"

kinds="plain random lock hostile"
kind=$(echo $kinds | cut -d ' ' -f $((n % 4 + 1)))
variant=$((n / 4 % 8))
# A moment from 0 to 2 seconds after the start, different for each run.
moment=$(awk -v seed="$n" 'BEGIN { srand(seed); printf "%.3f", rand() * 2 }')
record() { head -c "$1" /dev/urandom >"$state/Kalko.ini"; }

case $kind in
plain)
    moment=up
    ;;
lock)
    # Copies that saves which died left beside the record, and a lock of
    # Qt's on the store whose owner is gone.
    record 132
    for name in Kalko.ini.a1B2c3 Kalko.ini.XXXXXX Kalko.ini.; do
        head -c 132 /dev/urandom >"$state/$name"
    done
    printf '999999\nkalko\n%s\n' "$(uname -n)" >"$config/Raruz.ini.lock"
    if [ $((variant % 2)) = 1 ] && command -v flock >/dev/null 2>&1; then
        # A copy that a save still holds.
        flock "$state/Kalko.ini.a1B2c3" sleep 3 &
    fi
    ;;
hostile)
    case $variant in
    0) head -c 4096 /dev/urandom >"$config/Raruz.ini" ;;
    1) head -c 70000 /dev/zero | tr '\0' 'a' >"$config/Raruz.ini" ;;
    2) mkfifo "$config/Raruz.ini" ;;
    3) ln -s Raruz.ini "$config/Raruz.ini" ;;
    4) mkfifo "$state/Kalko.ini" ;;
    5) mkdir "$state/Kalko.ini" ;;
    6) record $((n % 300)) ;;
    7)
        long=$(head -c 5000 /dev/zero | tr '\0' 'x')
        printf '[General]\nKalkoIni=%s\nOdklDir=/proc/self/%s\n' "$state/fifo" "$long" \
            >"$config/Raruz.ini"
        mkfifo "$state/fifo"
        printf '[General]\nKalkoIni=/dev/zero\n' >"$home/etc-xdg/KORVEL company/Raruz.ini"
        ;;
    esac
    ;;
esac

if [ -n "$KALKO_STARTS_DISPLAY" ] && [ $((n % 3)) = 0 ]; then
    platform="DISPLAY=$KALKO_STARTS_DISPLAY"
else
    platform=QT_QPA_PLATFORM=offscreen
fi
echo "$kind $variant $platform $moment" >"$home.kind"

env HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_CONFIG_DIRS="$home/etc-xdg" \
    XDG_STATE_HOME="$home/state" XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/runtime" \
    "$platform" /usr/bin/python3 tests/wait_status.py "$home.pid" "$home.status" "$kalko" \
    >"$home.log" 2>&1 &
parent=$!
while ! [ -s "$home.pid" ]; do sleep 0.01; done
pid=$(cat "$home.pid")
if [ "$moment" = up ]; then
    # Up: it has taken SIGTERM over (the kernel lists the signals a process
    # catches), however long a busy machine takes to get there.
    for i in $(seq 600); do
        mask=$(sed -n 's/^SigCgt:[[:space:]]*//p' "/proc/$pid/status" 2>/dev/null || true)
        [ -n "$mask" ] && [ $((0x$mask >> 14 & 1)) = 1 ] && break
        sleep 0.05
    done
    sleep 0.2
else
    sleep "$moment"
fi
expected="signal TERM"
if [ "$kind" = random ] && [ $((variant % 2)) = 1 ]; then
    if [ "$platform" = QT_QPA_PLATFORM=offscreen ]; then
        # A hang-up close behind the logout, as a terminal that goes with
        # the session sends it.
        kill -s TERM "$pid" 2>/dev/null || true
        sleep "0.0$((n % 10))"
        kill -s HUP "$pid" 2>/dev/null || true
        expected="signal TERM|signal HUP"
    elif command -v xdotool >/dev/null 2>&1; then
        # The display's connection lost: Qt exits with 1.
        window=$(DISPLAY=$KALKO_STARTS_DISPLAY xdotool search --pid "$pid" 2>/dev/null | head -n 1 || true)
        if [ -n "$window" ]; then
            DISPLAY=$KALKO_STARTS_DISPLAY xdotool windowkill "$window" 2>/dev/null || true
            expected="exit 1"
        fi
    fi
fi
[ "$expected" != "signal TERM" ] || kill -s TERM "$pid" 2>/dev/null || true
echo "$expected" >"$home.end"

# waited SECONDS: whether the program ended within SECONDS.
waited() {
    for i in $(seq $(($1 * 10))); do
        [ -s "$home.status" ] && return 0
        sleep 0.1
    done
    return 1
}
# A box at the start (a record it could not read) waits for a person:
# one more SIGTERM ends it, then nothing does.
if ! waited 30; then
    kill -s TERM "$pid" 2>/dev/null || true
    waited 10 || { kill -s KILL "$pid" 2>/dev/null || true; }
fi
wait "$parent" || true
how=$(cat "$home.status" 2>/dev/null || echo "no status")
# A plain run was up when the signal came: it stored the record.
if [ "$kind" = plain ] && [ "$(wc -c <"$state/Kalko.ini" 2>/dev/null)" != 132 ]; then
    how="$how, nothing stored"
fi
if ! echo "|$expected|" | grep -qF "|$how|" ||
    grep -q 'Sanitizer\|runtime error:\|Aborted\|terminate called' "$home.log"; then
    echo "run $n ($(cat "$home.kind")): $how" >"$home.bad"
else
    rm -rf "$home" "$home.log"
fi
