#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds the programs (optimised) and runs kelvor_tutorial, or
# with the first argument "editor" kelvor_editor. Without a display: the tutorial's scripted run
# under Xvfb, which prints its screenshot's path, or the editor's scripted session
# (scripts/editor-session.sh), which prints its screenshots' paths.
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
  # No display: the tutorial's scripted run under Xvfb, which prints the path of its screenshot;
  # the editor's scripted session against the fake world editor, checked after, which prints
  # the paths of its screenshots.
  if [ "$program" = editor ]; then
    exec bash scripts/editor-session.sh play build/release/kelvor_editor build/release/tools/xn_window_capture build/release \
      build/release/run-output build/release/tests/xn_fake_world_editor build/release/tests/xn_editor_session_check
  fi
  exec bash scripts/tutorial-run.sh play build/release/kelvor_tutorial build/release/tools/xn_window_capture build/release build/release/run-output
fi
# The program reads "Bin/Engine.pak" and "Data/" in its own folder, the build folder.
cd build/release && exec ./kelvor_$program "$@"
