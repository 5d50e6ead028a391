#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds the programs (optimised) and runs kelvor_tutorial.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DXN_TESTS=OFF >/dev/null
cmake --build build/release -j "$(nproc)"
if [ ! -x build/release/tutorial/kelvor_tutorial ]; then
  echo "kelvor_tutorial does not exist yet: only the engine's base layer is built so far." >&2
  exit 1
fi
cd build/release/tutorial && exec ./kelvor_tutorial "$@"
