#!/usr/bin/env bash
# Configures the fuzz targets' clang build in FOLDER: clang 14 with libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer (whose findings stop the target, so libFuzzer keeps the input),
# sources compiled in batches. scripts/fuzz.sh builds in it; scripts/check-clang.sh checks that
# clang compiles its sources, with CMake options of its own after the build's.
#   bash scripts/configure-fuzz.sh FOLDER [CMake options...]
set -euo pipefail
cd "$(dirname "$0")/.."
folder=$1
shift
cmake -S . -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DXN_LIBFUZZER=ON -DXN_BENCH=OFF -DXN_UNITY=ON \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined" "$@" >/dev/null
