#!/usr/bin/env bash
# Builds the game and its tests with AddressSanitizer and UBSan and runs every test with the leak checker on.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f build-asan/build.ninja ]; then
  cmake --preset asan >/dev/null
fi
cmake --build build-asan
ctest --preset asan --timeout 900 -j "$(nproc)" "$@"
