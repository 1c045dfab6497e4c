#!/usr/bin/env bash
# Builds the program and its tests with the address sanitizer in build-asan and runs the whole
# suite there; non-zero when a test fails or the sanitizer finds a memory fault (a read of freed
# memory, a write past an array). Leaks are not looked for: Qt and fontconfig keep what they
# allocate until the program ends. Extra arguments go to ctest (for instance -R CupsPrint).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON \
    -DNENCHO_ASAN=ON >/dev/null
cmake --build build-asan
cd build-asan
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=0:halt_on_error=1
ctest --output-on-failure -j "$(nproc)" "$@"
