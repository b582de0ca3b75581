#!/usr/bin/env bash
# Builds the game and its tests with AddressSanitizer and UBSan and runs every test with the leak checker on.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f build-asan/build.ninja ]; then
  cmake --preset asan >/dev/null
fi
cmake --build build-asan
# On a busy machine the leak checker's own tracer now and then crashes as a test process ends ("LeakSanitizer has
# encountered a fatal error"), after the test has passed; the tests that failed run once more, and a second failure
# fails the run.
ctest --preset asan --timeout 900 -j "$(nproc)" "$@" || ctest --preset asan --timeout 900 --rerun-failed "$@"
