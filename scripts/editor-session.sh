#!/usr/bin/env bash
# A scripted session of the real kelvor_editor under Xvfb, as a new user meets the program. Cases:
#   play      the road: the fake world editor (xn_fake_world_editor) serves on ::1 with a world
#             open, area resolution 65 and a data path holding three "TerrainMat" materials; the
#             editor, sized to 1280 x 720 under the window manager (openbox) with no sound
#             device, is found with xdotool and driven by clicks at places computed from its
#             layout and the window's size, and by typed text. Steps: "Load" and "Test.modules"
#             typed into the file dialog; a click on "Test1" in the module list; a double click
#             on "chooser" (the file's Perlin module) opening the module panel, a new value typed
#             into its "Frequency" row, "Apply"; "2D" (waits for 16 height PNGs and 16 colour
#             JPEGs under Data/Export/); "Build" (waits for 16 areas, command 33, in the fake
#             world editor's transcript); "Save" under the new name "Session.modules" (waits for
#             the file); Escape (status 0, no leak report). Kept in OUT/editor-session/.
#   variants  no world editor at all (the fake one is not started): "Load" of "Test.modules",
#             a click on "Test1" and on the greyed "Build"; "Load" of "Damaged.modules" (the
#             first half of "Test.modules"), whose message box is found by its title "Load
#             failed" and closed with Return; "Save" over "Test.modules", answered "No" at the
#             overwrite prompt, then the dialog's "Cancel" (the file is kept as "Kept.modules");
#             "Save" under the new name "After.modules" (the work after the damaged load);
#             Escape (status 0, no leak report). Kept in OUT/editor-session-variants/.
# A screenshot after each step is kept and its path printed, with what the case made (exports,
# transcript, saved files) beside them, and the program's log and standard error; the stage
# times are printed. Given the checker (tests/programs/EditorSessionCheck.cpp), it then checks
# all that against its own rendering and the loaded file.
#
#   bash scripts/editor-session.sh CASE KELVOR_EDITOR XN_WINDOW_CAPTURE BUILD_FOLDER OUT_FOLDER FAKE_WORLD_EDITOR [CHECKER]
#
# The session runs in a network of its own where the system allows it (xvfb_own_network of
# scripts/xvfb-program.sh).
# XN_SESSION_NO_WM=1 leaves the window manager out. Exit status 0 when the session holds, 1 when
# not, 77 (skipped) without xvfb-run or xdotool.
set -uo pipefail
source "$(dirname "$0")/xvfb-program.sh"
xvfb_own_network "$0" "$@"
program=kelvor_editor
# The fake world editor's path goes through the environment, past the server's re-run.
[ -n "${6:-}" ] && export XN_SESSION_FAKE=$(realpath "$6")
[ -n "${7:-}" ] && export XN_SESSION_CHECK=$(realpath "$7")
fake=${XN_SESSION_FAKE:-} checker=${XN_SESSION_CHECK:-}
frequency=0.75  # the value typed into the edited module's "Frequency" row
xvfb_start_run "play|variants" "$0" "${@:1:5}"
[ "$case_name" = variants ] || [ -x "$fake" ] || fail "no fake world editor program \"$fake\""
# The window manager, as scripts/with-window-manager.sh starts it.
[ -n "${XN_SESSION_NO_WM:-}" ] || openbox --sm-disable >/dev/null 2>&1 &
wm_pid=$!
sleep 0.5
mkdir -p "$run/Data"
for entry in "$build/Data/"*; do ln -s "$entry" "$run/Data/$(basename "$entry")"; done
rm "$run/Data/Modules" && mkdir "$run/Data/Modules" && cp "$build/Data/Modules/Test.modules" "$run/Data/Modules/"
shots="$out/editor-session$([ "$case_name" = play ] || echo "-$case_name")"
rm -rf "$shots" && mkdir -p "$shots"
limit=200  # seconds for the program, its start and end included
started=$(date +%s.%N)
stage_start=$started
stages=
stage() {  # stage NAME: the time since the last stage
  local now
  now=$(date +%s.%N)
  stages="$stages$(printf '%s %.1f s; ' "$1" "$(echo "$now - $stage_start" | bc)")"
  stage_start=$now
}


# The fake world editor with its data path of terrain materials and its transcript (none in the
# case variants).
fake_pid=
trap 'kill $fake_pid $wm_pid 2>/dev/null; cp "$run/log.txt" "$run/stderr" "$shots/" 2>/dev/null; rm -rf "$run"' EXIT
if [ "$case_name" = play ]; then
  mkdir -p "$run/world/" "$run/transcript"
  "$fake" --data-path "$run/world/" --terrain-materials 3 --world 0123456789abcdef0123456789abcdef \
    --resolution 65 --transcript "$run/transcript" >"$run/fake.out" 2>"$run/fake.err" &
  fake_pid=$!
  for i in $(seq 50); do grep -q listening "$run/fake.out" && break; sleep 0.1; done
  grep -q listening "$run/fake.out" || fail "the fake world editor did not start: $(cat "$run/fake.err")"
fi

xvfb_start_editor "$limit"
for i in $(seq 40); do
  geometry=$(xdotool getwindowgeometry --shell "$window" | awk -F= '$1 == "WIDTH" { w = $2 } $1 == "HEIGHT" { h = $2 } END { print w " " h }')
  [ "$geometry" = "1280 720" ] && break
  sleep 0.5
done
[ "$geometry" = "1280 720" ] || fail "the window is $geometry, not 1280 720"
read -r width height <<<"$geometry"
# The window is black until the frames at the new size show: the module list's "Name" header.
for i in $(seq 40); do
  colours=$("$capture" "$window" "$out/editor-session-wait.png" $(probes 12 48 16 24) | cut -d ' ' -f 2 | tr '\n' ' ')
  [ "$(spread $colours)" -gt 60 ] && break
  sleep 0.5
done
rm -f "$out/editor-session-wait.png"
[ "$(spread $colours)" -gt 60 ] || fail "the window shows no module list header"
stage start
modules='.*/Data/Modules/'  # the folder of the module files in the editor's lines (a pattern)

# at GX GY: the window's pixel of a place in the main window's layout units (the window spans
# 2 * width / height units across and 2 down, from its top left corner, y upwards).
at() { awk -v gx="$1" -v gy="$2" -v w="$width" -v h="$height" 'BEGIN { s = h / 2; printf "%d %d", gx * s + 0.5, -gy * s + 0.5 }'; }
click() {  # click GX GY [REPEAT]
  local p
  p=$(at "$1" "$2")
  xdotool mousemove --window "$window" $p click --repeat "${3:-1}" --delay 120 1
  sleep 0.6
}
shot() {  # shot NAME: the window saved as SHOTS/NAME.png (printed)
  local png="$shots/$1.png"
  sleep 1
  "$capture" "$window" "$png" >/dev/null || fail "the window was not captured after \"$1\""
  echo "editor-session: screenshot $png"
}
type_text() { xdotool type --delay 60 "$1"; sleep 0.3; }

# The layout: W = 2 * width / height across, H = 2 down, the lower band starting at -0.8 H.
W=$(awk -v w="$width" -v h="$height" 'BEGIN { print 2 * w / h }')
low=-1.6
right() { awk -v w="$W" -v d="$1" 'BEGIN { print w + d }'; }  # GX counted from the right edge
middle() { awk -v w="$W" -v d="$1" 'BEGIN { print w / 2 + d }'; }  # GX counted from the middle
row() { awk -v r="$1" 'BEGIN { print -(0.028 + 0.055 + 0.05 * r + 0.025) }'; }  # a module list row's middle (the list 0.028 below the region's top, under its header)
# file_dialog BUTTON NAME: "Load" or "Save", NAME typed into the file dialog's name line (the
# dialog centred on the window), Return.
file_dialog() {
  if [ "$1" = Load ]; then
    click 0.15 "$(awk -v l=$low 'BEGIN { print l - 0.25 }')"
  else
    click 0.15 "$(awk -v l=$low 'BEGIN { print l - 0.15 }')"
  fi
  sleep 1
  click 1.6 -1.425
  type_text "$2"
  xdotool key Return
}
# waits SECONDS CHECK...: runs CHECK every half second until it holds or the time is up.
waits() {
  local end=$(($(date +%s) + $1))
  shift
  until "$@"; do
    [ "$(date +%s)" -lt "$end" ] && alive || return 1
    sleep 0.5
  done
}
# titled TITLE: the visible top-level window of that title (a client of the window manager's
# frame included), empty without one. Titles are read with getwindowname, all in one call:
# xdotool's name search does not read the type SDL's message box stores its title in.
titled() {
  local ids names i w
  ids=($(xdotool search --onlyvisible --maxdepth 2 --class '.*' 2>/dev/null))
  mapfile -t names < <(xdotool search --onlyvisible --maxdepth 2 --class '.*' getwindowname %@ 2>/dev/null)
  for i in "${!names[@]}"; do
    [ "${names[i]}" = "$1" ] || continue
    # The windows may have changed between the two searches: the one found is read again.
    for w in "${ids[i]:-}" "${ids[@]}"; do
      [ -n "$w" ] && [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "$1" ] && echo "$w" && return
    done
  done
}
# settle X0 X1 Y0 Y1: waits (up to 30 s) until the window's rectangle is the same in two
# captures a second apart.
settle() {
  local before= now i
  for i in $(seq 30); do
    now=$("$capture" "$window" "$out/editor-session-settle.png" $(probes "$@")) || return 1
    [ "$now" = "$before" ] && break
    before=$now
    sleep 1
  done
  rm -f "$out/editor-session-settle.png"
  [ "$now" = "$before" ]
}
# logged: the lines of the editor's log so far (the log is UTF-16 with its byte order mark: the
# zero bytes of its ASCII, the mark's bytes and carriage returns dropped).
logged() { { tr -d '\000\r\376\377' <"$run/log.txt"; } 2>/dev/null; }
# said PATTERN: waits (up to 60 s) for a line of the editor's log that is PATTERN, which it logs
# once the frame showing the step done has been drawn; fails without it.
said() {
  local end=$(($(date +%s) + 60))
  until logged | grep -qx "$1"; do
    [ "$(date +%s)" -lt "$end" ] && alive || fail "no line \"$1\" (the editor's log: $(logged | tr '\n' '|'))"
    sleep 0.2
  done
}
shown() { [ -n "$(titled "$1")" ]; }  # shown TITLE: a visible window of that title
not_shown() { [ -z "$(titled "$1")" ]; }

shot 0-start
file_dialog Load Test.modules
said "loaded ${modules}Test.modules"
stage load
shot 1-load
click 0.5 "$(row 6)"  # "Test1", the seventh of the names in order
said "chose Test1"
stage choose
shot 2-choose

if [ "$case_name" = variants ]; then
  # No world editor: "Build" is greyed, a click on it does nothing.
  click "$(right -1.2)" -1.95
  sleep 1
  stage build
  shot 3-build
  # A damaged file: its message box, found by its title, closed with Return.
  head -c "$(($(stat -c %s "$run/Data/Modules/Test.modules") / 2))" "$run/Data/Modules/Test.modules" >"$run/Data/Modules/Damaged.modules"
  file_dialog Load Damaged.modules
  waits 20 shown "Load failed"
  box=$(titled "Load failed")
  [ -n "$box" ] || fail "no message box titled \"Load failed\" after loading Damaged.modules"
  echo "editor-session: the message box \"Load failed\" ($box) appeared"
  xdotool windowfocus --sync "$box" 2>/dev/null
  xdotool key Return
  waits 10 not_shown "Load failed" || fail "Return did not close the message box \"Load failed\""
  alive || fail "the program ended after the message box"
  stage damaged
  shot 4-damaged
  # "Save" over the existing file: the overwrite prompt (a window 1 x 0.4 in the middle, under its
  # bar) answered "No", then the dialog's "Cancel".
  kept=$(stat -c %i "$run/Data/Modules/Test.modules")
  file_dialog Save Test.modules
  shot 5-overwrite
  click "$(middle 0.25)" -1.078  # "No"
  shot 6-no
  click "$(middle 0.41)" -1.517  # "Cancel"
  [ "$(stat -c %i "$run/Data/Modules/Test.modules")" = "$kept" ] || fail "Test.modules was replaced although the answer was \"No\""
  ! logged | grep -qx "saved ${modules}Test.modules" || fail "the editor saved Test.modules although the answer was \"No\""
  stage overwrite
  shot 7-cancelled
  cp "$run/Data/Modules/Test.modules" "$shots/Kept.modules"
  file_dialog Save After.modules
  said "saved ${modules}After.modules"
  waits 10 test -s "$run/Data/Modules/After.modules" || fail "\"Save\" wrote no Data/Modules/After.modules"
  stage save
  shot 8-saved
  cp "$run/Data/Modules/After.modules" "$shots/"
  echo "editor-session: saved files in $shots"
else
  click 0.5 "$(row 0)" 2  # "chooser"
  sleep 2
  stage panel
  shot 3-panel
  # The module panel (the window's client area under its 0.028 high bar): its second row,
  # "Frequency", a new value typed over the old one, then "Apply".
  click 0.63 -0.167
  xdotool key End $(printf 'BackSpace %.0s' $(seq 12))
  type_text "$frequency"
  # A busy editor takes one typed character a frame: "Apply" waits until the row shows all of
  # them (its pixels the same in two captures a second apart), as a person would look first.
  settle 150 305 53 67 || fail "the \"Frequency\" row did not settle"
  shot 4-frequency
  click 0.15 -1.95  # "Apply"
  said "applied chooser"
  stage edit
  shot 5-applied

  exports() { find "$run/Data/Export" -name "*.$1" 2>/dev/null | wc -l; }
  sixteen_exports() { [ "$(exports png)" -ge 16 ] && [ "$(exports jpg)" -ge 16 ]; }
  click "$(right -1.675)" -1.95  # "2D"
  waits 90 sixteen_exports || fail "\"2D\" wrote $(exports png) PNGs and $(exports jpg) JPEGs, not 16 of each"
  sleep 1
  stage 2d
  shot 6-2d
  areas() { grep -c "^command 33" "$run/transcript/transcript.txt" 2>/dev/null; }
  sixteen_areas() { [ "$(areas)" -ge 16 ]; }
  click "$(right -1.2)" -1.95  # "Build"
  waits 90 sixteen_areas || fail "\"Build\" sent $(areas) areas, not 16"
  sleep 1
  stage build
  shot 7-build
  click 0.15 "$(awk -v l=$low 'BEGIN { print l - 0.15 }')"  # "Save"
  sleep 1
  shot 8-save-dialog
  click 1.6 -1.425  # the file dialog's name line
  type_text "Session.modules"
  xdotool key Return
  said "saved ${modules}Session.modules"
  waits 10 test -s "$run/Data/Modules/Session.modules" || fail "\"Save\" wrote no Data/Modules/Session.modules"
  stage save
  shot 9-saved

  # What the session made, kept beside the screenshots for the checker.
  cp -r "$run/Data/Export" "$run/transcript" "$run/Data/Modules/Session.modules" "$shots/"
  echo "editor-session: exports, transcript and saved file in $shots"
fi
focus_window "$window"
quit_program "$window"
check_end "$limit" 0
stage end
echo "editor-session: stages: $stages"
if [ -n "$checker" ]; then
  if [ "$case_name" = variants ]; then
    "$checker" --variants "$shots" "$build/Data/Modules/Test.modules" || fail "the checker found the faults above"
  else
    "$checker" "$shots" "$build/Data/Modules/Test.modules" chooser "$frequency" || fail "the checker found the faults above"
  fi
fi
