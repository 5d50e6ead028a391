# What the scripted runs of the programs under Xvfb share (sourced by scripts/tutorial-run.sh and
# scripts/gui-run.sh): their arguments, the X server of their own, the program in a run folder of
# its own, and xdotool steps as a person would take them. The sourcing script sets program (the
# program's name in its run folder), then calls
#
#   xvfb_start_run CASES SCRIPT CASE EXECUTABLE XN_WINDOW_CAPTURE BUILD_FOLDER OUT_FOLDER
#
# with CASES its cases for the usage line ("play|no-pak") and SCRIPT its own path, followed by
# its arguments. That sets case_name, capture (the capture tool), build and out (both absolute)
# and run_name (the words messages start with: the script's name and the case); ends the script
# (status 77, skipped) without xvfb-run or xdotool; re-runs it inside a server of its own with a
# 24-bit screen (xvfb-run's default depth has no GLX visual) and no key repeat (a key held while
# the machine is slow would otherwise come again, stepping twice) unless already inside; sets up GLX on
# llvmpipe (two threads) without a sound device; and makes the run folder $run inside OUT_FOLDER
# (removed at exit) with the program in it and "Bin/Engine.pak" of the build (none in the case
# no-pak). LeakSanitizer is off: SDL's X11 driver leaves D-Bus blocks and blocks of unloaded GL
# modules that it cannot name (the engine's own code is leak-checked by the in-process tests).
# After xvfb_start_program, pid is the program's process and window its window; its standard
# output and error are in $run/stdout and $run/stderr.
# xvfb_own_network SCRIPT ARGS...: re-runs the script in a network of its own with only its
# loopback, unless already inside (scripts/in-net-namespace.sh --or-plain: where the system
# allows it, as root; elsewhere in the machine's network, taking turns with the others there): no
# other program's world editor answers the editor's scan of its ports, and a world editor of the
# run's own serves no other.
xvfb_own_network() {
  [ -n "${XN_OWN_NETWORK:-}" ] || exec env XN_OWN_NETWORK=1 bash "$(dirname "$1")/in-net-namespace.sh" --or-plain bash "$@"
}

xvfb_start_run() {
  if [ $# -ne 7 ]; then
    echo "usage: $(basename "$2") $1 EXECUTABLE XN_WINDOW_CAPTURE BUILD_FOLDER OUT_FOLDER" >&2
    exit 2
  fi
  case_name=$3 capture=$5
  build=$(cd "$6" && pwd) out=$(mkdir -p "$7" && cd "$7" && pwd)
  run_name="$(basename "$2" .sh) $case_name"
  xvfb_enter "${@:2}"
  xvfb_run_folder "$out" "$4"
}

# xvfb_enter SCRIPT ARGS...: the tools' check, the server and the environment of xvfb_start_run.
xvfb_enter() {
  local tool
  for tool in xvfb-run xdotool; do
    if ! command -v "$tool" >/dev/null; then
      echo "$run_name: skipped: $tool is not installed"
      exit 77
    fi
  done
  if [ -z "${XN_UNDER_XVFB:-}" ]; then
    exec env XN_UNDER_XVFB=1 xvfb-run -a -s "-screen 0 1600x900x24 -r" bash "$@"
  fi
  export LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe LP_NUM_THREADS=2 SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
}

# xvfb_run_folder OUT EXECUTABLE: the run folder inside OUT (beside the build, so the program can
# be hard-linked). A hard link (else a copy), not a symbolic one: the program takes its own
# folder as the run folder, and a symbolic link would lead it back to the build.
xvfb_run_folder() {
  run=$(mktemp -d "$1/run.XXXXXX")
  trap 'rm -rf "$run"' EXIT
  mkdir -p "$run/Bin"
  ln "$2" "$run/$program" 2>/dev/null || cp "$2" "$run/$program"
  [ "$case_name" = no-pak ] || ln -s "$build/Bin/Engine.pak" "$run/Bin/Engine.pak"
}

# xvfb_start_program SECONDS: starts the program in its run folder (also its working folder, which
# gets what it writes before it enters its own), killed after that long. In the case no-pak it
# then waits for the error box, closes it and ends the script as check_end finds the program's
# end: status 255 with "Can't load pak". Otherwise it waits for the program's window (titled as
# the program), sets window and gives it the keyboard.
xvfb_start_program() {
  (cd "$run" && exec timeout -s KILL "$1" "./$program") >"$run/stdout" 2>"$run/stderr" &
  pid=$!
  if [ "$case_name" = no-pak ]; then
    close_error_box
    check_end "$1" 255 "Can't load pak"
    exit 0
  fi
  window=$(find_window "$program")
  [ -n "$window" ] || fail "no window \"$program\" appeared"
  focus_window "$window"
}

fail() {
  echo "$run_name: $*"
  echo "--- standard error of $program:"
  cat "$run/stderr"
  exit 1
}

alive() { kill -0 "$pid" 2>/dev/null; }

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

# focus_window WINDOW: gives the window the keyboard, asking again until the server reports it
# focused (a request made while the window is still being mapped can be lost); failing that for
# 5 s, at least the pointer.
focus_window() {
  local i
  for i in $(seq 20); do
    xdotool windowfocus "$1" 2>/dev/null
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ] && return 0
    sleep 0.25
  done
  xdotool mousemove --window "$1" 10 10
}

push() {  # push KEY [SECONDS]: holds the key that long (a frame at least), then lets it go
  xdotool keydown "$1" && sleep "${2:-0.4}" && xdotool keyup "$1" && sleep 0.4
}

# quit_program WINDOW: pushes Escape; an error box that opens then (a fatal stop, the leak
# report: any top-level window but the program's own) is closed with Return, as a person would.
quit_program() {
  local box
  push Escape
  while alive; do
    box=$(xdotool search --maxdepth 1 --onlyvisible --class '.*' 2>/dev/null | grep -vx -e "$(xdotool search --maxdepth 0 --class '.*')" -e "$1" | head -n 1)
    if [ -n "$box" ]; then
      xdotool windowfocus --sync "$box" 2>/dev/null
      xdotool key Return
      break
    fi
    sleep 0.5
  done
}

# close_error_box: waits for the program's error box and closes it with Return; fails without one.
close_error_box() {
  local box
  box=$(find_window "")
  [ -n "$box" ] || fail "no error box appeared"
  xdotool windowfocus --sync "$box" 2>/dev/null
  xdotool key Return
}

# check_end LIMIT EXPECTED [MESSAGE]: waits for the program, then fails unless its standard error
# holds MESSAGE (without one: holds no "Can't load" and no leak report, the engine's report of
# flag 0x1000), it ended within LIMIT seconds and its status is EXPECTED. The messages first:
# they tell why a run ended otherwise than expected.
check_end() {
  local status
  wait "$pid"
  status=$?
  if [ -n "${3:-}" ]; then
    grep -q "$3" "$run/stderr" || fail "no \"$3\" message"
  else
    grep -q "Can't load" "$run/stderr" && fail "a \"Can't load\" message"
    grep -qi "leak" "$run/stderr" && fail "a leak report"
  fi
  [ "$status" -eq 137 ] && fail "still running after $1 s"
  [ "$status" -eq "$2" ] || fail "status $status, expected $2"
  echo "$run_name: status $status as expected"
}

# xvfb_start_editor SECONDS: starts kelvor_editor in its run folder (killed after that long),
# waits for its window, found by its class (the title "Kelvor" is stored as UTF-8, which
# xdotool's name search does not read) and checked by its title, gives it the keyboard and
# sizes it to 1280 x 720 (a display-mode change: the main window is made again). Sets pid and
# window.
xvfb_start_editor() {
  (cd "$run" && exec timeout -s KILL "$1" "./$program") >"$run/stdout" 2>"$run/stderr" &
  pid=$!
  window=
  while alive && [ -z "$window" ]; do
    window=$(xdotool search --onlyvisible --class "^$program\$" 2>/dev/null | head -n 1)
    [ -n "$window" ] || sleep 0.5
  done
  [ -n "$window" ] || fail "no window of class $program appeared"
  local title
  title=$(xdotool getwindowname "$window" 2>/dev/null)
  [ "$title" = Kelvor ] || fail "the window's title is \"$title\", not \"Kelvor\""
  focus_window "$window"
  xdotool windowsize --sync "$window" 1280 720 2>/dev/null || xdotool windowsize "$window" 1280 720
}

# probes X0 X1 Y0 Y1: every third pixel of the rectangle, as the capture tool takes them.
probes() {
  local x y
  for ((y = $3; y <= $4; y += 3)); do
    for ((x = $1; x <= $2; x += 3)); do printf '%s ' "$x,$y"; done
  done
}
# spread COLOURS...: the largest difference of one channel between the first colour and any other.
spread() {
  local first=$1 c most=0 i d
  shift
  for c in "$@"; do
    for i in 0 2 4; do
      d=$((16#${c:i:2} - 16#${first:i:2}))
      d=${d#-}
      ((d > most)) && most=$d
    done
  done
  echo "$most"
}
