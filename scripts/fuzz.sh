#!/usr/bin/env bash
# Builds one fuzz target with clang's libFuzzer and sanitizers and runs it.
# Usage: scripts/fuzz.sh NAME [libFuzzer options...]   (NAME = a file name in fuzz/ without .cpp)
set -euo pipefail
cd "$(dirname "$0")/.."
name=$1; shift
bash scripts/install-deps.sh
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DXN_TESTS=OFF -DXN_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined" >/dev/null
cmake --build build/fuzz --target xn_engine xn_variant_tutorial
objs=$(find build/fuzz/engine/CMakeFiles/xn_variant_tutorial.dir -name '*.o')
libs="build/fuzz/engine/libxn_engine.a"
[ -f build/fuzz/noise/libxn_noise.a ] && libs="build/fuzz/noise/libxn_noise.a $libs"
clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -Iengine -Inoise/headers \
  "fuzz/$name.cpp" $objs $libs -lpthread -ldl -o "build/fuzz/fuzz_$name"
exec "build/fuzz/fuzz_$name" "$@"
