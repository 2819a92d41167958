#!/bin/sh
# Installs what is missing, builds Kalko with its tests and runs every test.
# "./check.sh sanitize" does the same in build-asan/ with AddressSanitizer
# and UndefinedBehaviorSanitizer; any report fails the run. Both first
# check that the sources are formatted as .clang-format says.
set -eu
cd "$(dirname "$0")"
sh scripts/install-deps.sh test
sh scripts/format.sh --check
if [ "${1:-}" = sanitize ]; then
    dir=build-asan
    options="-DCMAKE_BUILD_TYPE=Debug -DKALKO_SANITIZE=ON"
    export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
else
    dir=build
    options="-DCMAKE_BUILD_TYPE=RelWithDebInfo"
fi
cmake -S . -B "$dir" $options -DBUILD_TESTING=ON -DKALKO_WERROR=ON
cmake --build "$dir" -j"$(nproc)"
ctest --test-dir "$dir" --output-on-failure -j"$(nproc)"
