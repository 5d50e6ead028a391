#!/usr/bin/env bash
# Builds the programs, their data and the tools their run needs, optimised, in batches (unity
# build), into build/release: the run command's build, which the test command builds the same
# way first (its tools and data then serve the sanitizer builds).
#
#   bash scripts/build-release.sh [TARGET...]   (default: xn_programs)
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DXN_UNITY=ON -DXN_TESTS=OFF >/dev/null
cmake --build build/release -j "$(nproc)" --target "${@:-xn_programs}"
