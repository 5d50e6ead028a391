#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds the programs (optimised) and runs kelvor_tutorial
# (without a display: its scripted run under Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build-release.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  # No display: the scripted run under Xvfb, which prints the path of its screenshot.
  exec bash scripts/tutorial-run.sh play build/release/kelvor_tutorial build/release/tools/xn_window_capture build/release build/release/run-output
fi
# The program reads "Bin/Engine.pak" and "Data/" in its own folder, the build folder.
cd build/release && exec ./kelvor_tutorial "$@"
