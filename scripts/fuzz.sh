#!/usr/bin/env bash
# Builds one fuzz target with clang's libFuzzer and sanitizers and runs it.
# Usage: scripts/fuzz.sh NAME [libFuzzer options...]   (NAME = a file name in fuzz/ without .cpp)
# For example scripts/fuzz.sh Calculator -max_total_time=60. The build uses all processors
# unless CMAKE_BUILD_PARALLEL_LEVEL says otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."
name=$1; shift
bash scripts/install-deps.sh
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DXN_LIBFUZZER=ON -DXN_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined" >/dev/null
cmake --build build/fuzz --target "fuzz_$name"
exec "build/fuzz/fuzz/fuzz_$name" "$@"
