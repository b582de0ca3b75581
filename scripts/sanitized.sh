#!/usr/bin/env bash
# Builds the game and its tests with AddressSanitizer and UBSan and runs every test there. The leak checker is on in
# the monkey's runs of the whole game (tests/tools/monkey); in the other tests its tracer crashes at the exit of some
# processes that draw pictures, after they have passed.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f build-asan/build.ninja ]; then
  cmake --preset asan >/dev/null
fi
cmake --build build-asan
ctest --preset asan --timeout 900 -j "$(nproc)" "$@"
