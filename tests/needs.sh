# Sourced by the test scripts: a test whose tools are missing here is
# skipped (ctest's SKIP_RETURN_CODE 77), saying what it lacked, instead of
# failing for it. `scripts/install-deps.sh test` installs all of them.

# need WHAT PROGRAM...: each PROGRAM a command on PATH or a path.
need() {
    needs_what=$1
    shift
    for needs_program; do
        command -v "$needs_program" >/dev/null 2>&1 || {
            echo "skipped: $needs_what needs $needs_program, which is not installed here"
            exit 77
        }
    done
}

need_x11() { need "an X session of its own" Xvfb openbox xprop; }

need_accessibility() {
    need "a desktop's accessibility bus" dbus-run-session dbus-send /usr/libexec/at-spi-bus-launcher \
        xdotool /usr/bin/python3
    /usr/bin/python3 -c 'import pyatspi' 2>/dev/null || {
        echo "skipped: reading the program through AT-SPI needs python3-pyatspi, which is not installed here"
        exit 77
    }
}
