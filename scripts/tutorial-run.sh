#!/usr/bin/env bash
# Runs the real kelvor_tutorial under Xvfb (GLX on Mesa's llvmpipe, no sound device) as a person
# would, typing its keys with xdotool, and checks how it ends. Each run gets a run folder of its
# own (a link of the program, "Bin/Engine.pak" and "Data/" from the build), with a piece left out
# for the bad-input cases:
#   play         everything: waits for the window "kelvor_tutorial" and for the terrain on screen
#                (the line "Terrain on screen" the program logs into log.txt in its run folder),
#                holds Space 15 s (the camera rises out of the ground) and W 2 s, pushes 1, 2,
#                2, 1 (physics shapes and wireframe on and off), saves the window as
#                OUT/tutorial-run.png (printed) and pushes Escape: status 0
#   no-pak       no "Bin/Engine.pak": "Can't load pak" on standard error and in an error box,
#                which Return closes; then status 255
#   no-modules   no "Data/Modules/Test.modules": runs (flat terrain) and quits on Escape, status 0
#   no-textures  no "Data/*.gfx": runs (untextured terrain) and quits on Escape, status 0
# Every run that plays must end within its time limit with no "Can't load" and no leak line on
# standard error (the engine's leak report of flag 0x1000). The X server, the run folder and the
# xdotool steps are scripts/xvfb-program.sh's.
#
#   bash scripts/tutorial-run.sh CASE KELVOR_TUTORIAL XN_WINDOW_CAPTURE BUILD_FOLDER OUT_FOLDER
#
# An error box that opens after Escape (a fatal stop, the leak report) is closed with Return, as
# a person would.
#
# Exit status 0 when the case holds, 1 when not, 77 (skipped) without xvfb-run or xdotool.
set -uo pipefail
program=kelvor_tutorial
source "$(dirname "$0")/xvfb-program.sh"
xvfb_start_run "play|no-pak|no-modules|no-textures" "$0" "$@"
mkdir -p "$run/Data/Modules"
[ "$case_name" = no-modules ] || ln -s "$build/Data/Modules/Test.modules" "$run/Data/Modules/Test.modules"
if [ "$case_name" != no-textures ]; then
  for texture in Grass GrassNrm Dirt DirtNrm; do ln -s "$build/Data/$texture.gfx" "$run/Data/$texture.gfx"; done
fi

# The program has logged that its first areas are on screen (the log is UTF-16). The program
# deletes its log at start, so the file can vanish between any test and the read: the read is
# quiet and counts as not yet shown.
terrain_shown() { { tr -d '\000' <"$run/log.txt"; } 2>/dev/null | grep -q "Terrain on screen"; }

limit=$([ "$case_name" = play ] && echo 150 || echo 90)
xvfb_start_program "$limit"
if [ "$case_name" = play ]; then
  # The first areas take seconds to build on a loaded machine: the camera flies from then on.
  while alive && ! terrain_shown; do sleep 0.2; done
  terrain_shown || fail "the program ended before the terrain was on screen"
  echo "tutorial-run: $(tr -d '\000\r' <"$run/log.txt" | grep -m 1 -o "Terrain on screen.*")"
  push space 15
  push w 2
  for key in 1 2 2 1; do push "$key"; done
  alive || fail "the program ended before its window was captured"
  png="$out/tutorial-run.png"
  "$capture" "$window" "$png" >/dev/null || fail "the window was not captured"
  echo "tutorial-run: screenshot $png"
else
  sleep 1
fi
quit_program "$window"
check_end "$limit" 0
