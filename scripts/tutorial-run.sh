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
# standard error (the engine's leak report of flag 0x1000). LeakSanitizer is off, as in the other
# X11 tests: SDL's X11 driver leaves D-Bus blocks and blocks of unloaded GL modules that it
# cannot name (the engine's own code is leak-checked by the in-process tests).
#
#   bash scripts/tutorial-run.sh CASE KELVOR_TUTORIAL XN_WINDOW_CAPTURE BUILD_FOLDER OUT_FOLDER
#
# An error box that opens after Escape (a fatal stop, the leak report) is closed with Return, as
# a person would.
#
# Exit status 0 when the case holds, 1 when not, 77 (skipped) without xvfb-run or xdotool.
set -uo pipefail
if [ $# -ne 5 ]; then
  echo "usage: tutorial-run.sh play|no-pak|no-modules|no-textures KELVOR_TUTORIAL XN_WINDOW_CAPTURE BUILD_FOLDER OUT_FOLDER" >&2
  exit 2
fi
case_name=$1 program=$2 capture=$3
build=$(cd "$4" && pwd) out=$(mkdir -p "$5" && cd "$5" && pwd)
for tool in xvfb-run xdotool; do
  if ! command -v "$tool" >/dev/null; then
    echo "tutorial-run: skipped: $tool is not installed"
    exit 77
  fi
done
if [ -z "${XN_TUTORIAL_XVFB:-}" ]; then
  # A server of its own with a 24-bit screen (xvfb-run's default depth has no GLX visual).
  exec env XN_TUTORIAL_XVFB=1 xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$@"
fi

export LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe LP_NUM_THREADS=2 SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
run=$(mktemp -d "$out/run.XXXXXX")  # beside the build, so the program can be hard-linked
trap 'rm -rf "$run"' EXIT
mkdir -p "$run/Bin" "$run/Data/Modules"
# A hard link (else a copy), not a symbolic one: the program takes its own folder as the run
# folder, and a symbolic link would lead it back to the build.
ln "$program" "$run/kelvor_tutorial" 2>/dev/null || cp "$program" "$run/kelvor_tutorial"
[ "$case_name" = no-pak ] || ln -s "$build/Bin/Engine.pak" "$run/Bin/Engine.pak"
[ "$case_name" = no-modules ] || ln -s "$build/Data/Modules/Test.modules" "$run/Data/Modules/Test.modules"
if [ "$case_name" != no-textures ]; then
  for texture in Grass GrassNrm Dirt DirtNrm; do ln -s "$build/Data/$texture.gfx" "$run/Data/$texture.gfx"; done
fi

fail() {
  echo "tutorial-run $case_name: $*"
  echo "--- standard error of kelvor_tutorial:"
  cat "$run/stderr"
  exit 1
}
alive() { kill -0 "$pid" 2>/dev/null; }
# The program has logged that its first areas are on screen (the log is UTF-16).
terrain_shown() { [ -e "$run/log.txt" ] && tr -d '\000' <"$run/log.txt" | grep -q "Terrain on screen"; }
# The first visible window of that title (any top-level window but the root for an empty
# title: SDL's message box names itself in a form xdotool does not read), waiting for it while
# the program runs; empty when the program ended without one.
find_window() {
  local found= root
  root=$(xdotool search --maxdepth 0 --class '.*')
  while alive; do
    if [ -n "$1" ]; then
      found=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
    else
      found=$(xdotool search --maxdepth 1 --onlyvisible --class '.*' 2>/dev/null | grep -vx "$root" | head -n 1)
    fi
    [ -z "$found" ] || break
    sleep 0.5
  done
  echo "$found"
}
push() {  # push KEY [SECONDS]: holds the key that long (a frame at least), then lets it go
  xdotool keydown "$1" && sleep "${2:-0.4}" && xdotool keyup "$1" && sleep 0.4
}

limit=$([ "$case_name" = play ] && echo 150 || echo 90)
timeout -s KILL "$limit" "$run/kelvor_tutorial" >"$run/stdout" 2>"$run/stderr" &
pid=$!

expected=0
if [ "$case_name" = no-pak ]; then
  expected=255
  box=$(find_window "")
  [ -n "$box" ] || fail "no error box appeared"
  xdotool windowfocus --sync "$box" 2>/dev/null
  xdotool key Return
else
  window=$(find_window kelvor_tutorial)
  [ -n "$window" ] || fail "no window \"kelvor_tutorial\" appeared"
  xdotool windowfocus --sync "$window" 2>/dev/null || xdotool mousemove --window "$window" 10 10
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
    "$capture" "$window" "$png" || fail "the window was not captured"
    echo "tutorial-run: screenshot $png"
  else
    sleep 1
  fi
  push Escape
  # The program ends, or shows an error box (any top-level window but its own) to be closed.
  while alive; do
    box=$(xdotool search --maxdepth 1 --onlyvisible --class '.*' 2>/dev/null | grep -vx -e "$(xdotool search --maxdepth 0 --class '.*')" -e "$window" | head -n 1)
    if [ -n "$box" ]; then
      xdotool windowfocus --sync "$box" 2>/dev/null
      xdotool key Return
      break
    fi
    sleep 0.5
  done
fi
wait "$pid"
status=$?

# The messages first: they tell why a run ended otherwise than expected.
if [ "$case_name" = no-pak ]; then
  grep -q "Can't load pak" "$run/stderr" || fail "no \"Can't load pak\" message"
else
  grep -q "Can't load" "$run/stderr" && fail "a \"Can't load\" message"
  grep -qi "leak" "$run/stderr" && fail "a leak report"
fi
[ "$status" -eq 137 ] && fail "still running after $limit s"
[ "$status" -eq "$expected" ] || fail "status $status, expected $expected"
echo "tutorial-run $case_name: status $status as expected"
