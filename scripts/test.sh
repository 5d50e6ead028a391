#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds every test and runs them:
#  - build/asan: all tests, fuzz smoke runs, benchmarks compiled, under AddressSanitizer and
#    UndefinedBehaviorSanitizer;
#  - build/tsan: the suites with "Threaded" in their names under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)

cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DXN_SANITIZE=thread \
  -DXN_BENCH=OFF -DXN_FUZZ_SMOKE=OFF >/dev/null
cmake --build build/tsan --target xn_tests -j "$jobs"
(cd build/tsan && TSAN_OPTIONS=halt_on_error=1 ctest --output-on-failure -j "$jobs")

cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DXN_SANITIZE=address >/dev/null
cmake --build build/asan -j "$jobs"
(cd build/asan && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j "$jobs")
