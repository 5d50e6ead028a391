#!/usr/bin/env bash
# Builds one fuzz target with clang's libFuzzer and sanitizers and runs it.
# Usage: scripts/fuzz.sh NAME [libFuzzer options and inputs...]   (NAME = a file name in fuzz/
# without .cpp). For example scripts/fuzz.sh Calculator -max_total_time=60; to start from the
# committed inputs, give a folder of your own first (libFuzzer adds what it finds to the first
# one): scripts/fuzz.sh FontLoad build/fuzz/found fuzz/corpus/FontLoad. The build (folder
# build/fuzz, scripts/configure-fuzz.sh) uses all processors unless CMAKE_BUILD_PARALLEL_LEVEL
# says otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."
name=$1; shift
bash scripts/install-deps.sh
bash scripts/configure-fuzz.sh build/fuzz
cmake --build build/fuzz --target "fuzz_$name"
exec "build/fuzz/fuzz/fuzz_$name" "$@"
