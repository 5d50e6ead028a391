#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds the programs (optimised) and runs kelvor_tutorial, or
# with the first argument "editor" kelvor_editor (without a display: the program's scripted run
# under Xvfb, which prints its screenshot's path).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build-release.sh
program=tutorial
if [ "${1:-}" = editor ]; then
  program=editor
  shift
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  # No display: the scripted run under Xvfb, which prints the path of its screenshot.
  exec bash scripts/$program-run.sh play build/release/kelvor_$program build/release/tools/xn_window_capture build/release build/release/run-output
fi
# The program reads "Bin/Engine.pak" and "Data/" in its own folder, the build folder.
cd build/release && exec ./kelvor_$program "$@"
