#!/usr/bin/env bash
# Runs the GUI demo xn_gui_demo (tools/GuiDemo*.cpp) under Xvfb as a person would, with the mouse
# and keys of xdotool, and checks what it prints and shows. The run folder (a link of the
# program and "Bin/Engine.pak" from the build), the X server and the xdotool steps are
# scripts/xvfb-program.sh's. Every case but no-pak first waits for the window "xn_gui_demo" and
# the places the program prints, and ends with Escape: status 0, no "Can't load", no leak report.
# Cases:
#   play     the window "Buttons": clicks the Click button (exactly one line "button Click"),
#            holds the Hold button down for 1.5 s and until five frames have shown it held (a
#            line every frame, none after the release), clicks the
#            Toggle button ("button Toggle on"), saves the window as OUT/gui-run.png (printed) and
#            checks that the toggle, now pushed, shows otherwise than the Click button beside it,
#            which it matched before; then Tab steps the keyboard focus from the toggle to the
#            Press button and Return pushes it (one line "button Press")
#   windows  the window "Windows": its "Box" button and then its "Worker" button (asking from a
#            worker thread) each bring a message box, whose OK ends it (OUT/gui-run-box.png shows
#            the worker's); dragging the title bar moves the window by the mouse's distance (the
#            printed place, and the saved OUT/gui-run-windows.png shows it there), dragging its
#            right edge widens it by the mouse's distance with its left edge kept, and its close
#            button hides it
#   values   the window "Values": a click in the name field and typing "zażółć gęślą jaźń" gives
#            that text; Home, Shift+End and Ctrl+C put it on the X clipboard (read back with
#            xclip); the password field's Ctrl+C leaves the clipboard as it was; text put there
#            with xclip pastes into the file field with Ctrl+V; the check boxes flip; dragging
#            the slider past its right end gives 1 and shows the progress bar full
#            (OUT/gui-run-values.png)
#   region   the window "Scroll": five wheel notches over the scrolled region glide its offset to
#            five half pages (the program's last "region" line once it has got there and stops
#            changing; the window
#            saved as OUT/gui-run-region.png, later rows showing); then the region's vertical
#            slider dragged past the bottom of its track gives the largest offset (the last row
#            showing, saved as OUT/gui-run-region-end.png)
#   lists    the window "Files" (its list in a scrolled region): a click on the Name header
#            sorts (a new line "first ..."), a click on the first row selects it ("selected 1
#            ..."), Shift+click on the fourth selects the range ("selected 4 ...", the window
#            saved as OUT/gui-run-lists.png), a click on the Pic header shows picture tiles
#            ("view tiles", OUT/gui-run-lists-tiles.png) and a second the rows again ("view
#            rows"), typing "ro" selects the first row whose name starts with it ("selected 1
#            row ...", the region scrolled to it), Ctrl+S, the list holding the keyboard,
#            chooses the menu's File, Save ("menu File\Save"); a right click in the middle of
#            the list's region opens its menu, where Down, Right and Return choose File, Open
#            ("menu File\Open", the menu closed)
#   main     the window "Main": its panel shows Red (C83C3C); a click on the panel gives the
#            window the keyboard, Ctrl+G chooses View, Grid ("bar View\Grid"), Alt alone opens
#            File with its cursor on the first row, Down and Return choose Open ("bar
#            File\Open"); a click on the combo box opens its menu and one on its third row
#            chooses Blue ("colour Blue", the menu closed, the panel 3C64C8 in the saved
#            OUT/gui-run-main.png); a click on the third tab selects it ("tab Bar") and shows its
#            page's progress bar where the page was empty (OUT/gui-run-main-tab.png); Escape with
#            the combo box's menu open closes the menu, the program running on
#   objects  the window "Objects" of the layout file "Gui/Demo.gobj": the image object fits its
#            wide picture (orange left half E08030, teal right half 30A0C0) into its square, a
#            band across the middle of the square's full width and half its height, the window's
#            colour above and below it; the viewport's ball shows lit from above (brighter above
#            its middle than below it) and turns (its colour either side of its middle changes
#            within 3 s); the custom object is grey (808080) until a click gives it the keyboard
#            focus ("custom focus"), then green (50B450), and a click on the text box takes the
#            focus away again ("custom blur", grey); the text box is white (FFFFFF) with a black
#            outline (OUT/gui-run-objects.png)
#   all      every case above in one start of the program, in the order play, windows, region,
#            lists, main, objects, values (each drives a window of its own, and values last, as
#            it rebinds keys); a failure names its case, and the lines a case counts or waits
#            for are those printed since it began (values is left out, status 77 at the end,
#            without xclip or xmodmap)
#   no-pak   no "Bin/Engine.pak": "Can't load pak" on standard error and in an error box, which
#            Return closes; then status 255
#
#   bash scripts/gui-run.sh CASE XN_GUI_DEMO XN_WINDOW_CAPTURE BUILD_FOLDER OUT_FOLDER
#
# Exit status 0 when the case holds, 1 when not, 77 (skipped) without xvfb-run or xdotool (or
# xclip or xmodmap for the case values).
set -uo pipefail
program=xn_gui_demo
# xdotool turns the text it types into key symbols through the locale: in the C locale of a bare
# system it stops at the first letter outside ASCII ("xdo_enter_text_window reported an error").
export LC_ALL=C.UTF-8
source "$(dirname "$0")/xvfb-program.sh"
# values_tools: true when the case values can run (xclip and xmodmap installed), else says why not.
values_tools() {
  local tool
  for tool in xclip xmodmap; do
    if ! command -v "$tool" >/dev/null; then
      echo "gui-run values: skipped: $tool is not installed"
      return 1
    fi
  done
}
if [ "${1:-}" = values ]; then values_tools || exit 77; fi
xvfb_start_run "play|windows|values|region|lists|main|objects|all|no-pak" "$0" "$@"
limit=180  # the sanitizer build on a busy machine took up to 110 s for a case (ctest allows 240)
[ "$case_name" = all ] && limit=900  # seven cases: up to 484 s seen on two loaded cores
xvfb_start_program "$limit"
# The places are printed once the first frame is drawn, all in one go; "Track" is the last of them.
while alive && ! grep -q '^place Track ' "$run/stdout"; do sleep 0.2; done
alive || fail "the program ended before it showed its widgets"
background=282C34  # the desktop's colour between the windows

# place NAME: the latest place printed for NAME, "X0 Y0 X1 Y1".
place() { grep "^place $1 " "$run/stdout" | tail -n 1 | cut -d ' ' -f 3-; }
# middle NAME: its middle, "X Y"; probe NAME: a point of its panel away from a caption (an
# eighth in from the left, half-way down), "X,Y".
middle() { place "$1" | { read -r x0 y0 x1 y1 && echo "$(((x0 + x1) / 2)) $(((y0 + y1) / 2))"; }; }
probe() { place "$1" | { read -r x0 y0 x1 y1 && echo "$((x0 + (x1 - x0) / 8)),$(((y0 + y1) / 2))"; }; }
# output: the lines printed since the case began (all of them before the first case).
mark=0
output() { tail -n "+$((mark + 1))" "$run/stdout"; }
# lines TEXT: how many output lines of the case are exactly TEXT.
lines() { output | grep -cx "$1"; }
# wait_line TEXT: waits up to 10 s for an output line of the case that is exactly TEXT; fails
# without one.
# (Waits are for the program's frames, which take a good part of a second each in the sanitizer
# build on a loaded machine.)
wait_line() {
  local i
  for i in $(seq 50); do
    [ "$(lines "$1")" -gt 0 ] && return 0
    sleep 0.2
  done
  fail "no line \"$1\" (last lines: $(tail -n 5 "$run/stdout" | tr '\n' '|'))"
}
# wait_for TEST...: waits up to 10 s for the test to hold; false when it does not.
wait_for() {
  local i
  for i in $(seq 50); do
    "$@" && return 0
    sleep 0.2
  done
  return 1
}
# settled_lines TEXT: how many output lines are exactly TEXT once that has stopped changing (half
# a second apart, for up to 10 s).
settled_lines() {
  local count=-1 previous i
  for i in $(seq 20); do
    previous=$count && sleep 0.5
    count=$(lines "$1")
    [ "$count" = "$previous" ] && break
  done
  echo "$count"
}
# expect_lines TEXT COUNT WHAT: waits for a line TEXT, then fails unless there are COUNT of them
# once they have stopped coming.
expect_lines() {
  local count
  wait_line "$1"
  count=$(settled_lines "$1")
  [ "$count" -eq "$2" ] || fail "$3 gave $count lines \"$1\", not $2 (lines: $(output | grep '^button ' | uniq -c | tr -s ' \n' ' '))"
}
# chord MODIFIER KEY [CHECK...]: the key pushed while the modifier is held from a few frames
# before it to a few after it, so that no frame sees the key without the modifier; with CHECK (a
# command), the modifier stays held until CHECK has passed, as a frame of the sanitizer build on
# a loaded machine can take longer than the chord. Fails when CHECK does.
chord() {
  local modifier=$1 key=$2 held=0
  shift 2
  xdotool keydown "$modifier" && sleep 0.3 && push "$key" || return 1
  if [ $# -gt 0 ]; then "$@" || held=1; fi
  xdotool keyup "$modifier" && sleep 0.3
  return "$held"
}
# whole_line LETTER [CHECK...]: Home, Shift+End (the whole text line selected), then Ctrl with
# the letter (held until CHECK passes, when given).
whole_line() {
  local letter=$1
  shift
  push Home
  chord shift End
  chord ctrl "$letter" "$@"
}
# clipboard_is TEXT: waits up to 10 s for the X clipboard to hold TEXT (its owner answers from
# its next frame); false when it does not.
clipboard_is() {
  local i
  for i in $(seq 50); do
    [ "$(xclip -o -selection clipboard 2>/dev/null)" = "$1" ] && return 0
    sleep 0.2
  done
  return 1
}
# to X Y: the mouse there, resting for a few frames.
to() { xdotool mousemove --window "$window" "$1" "$2" && sleep 0.3; }
# away: the mouse off every widget, so hover highlights fade.
away() { to 330 420 && sleep 0.2; }
# press NAME [SECONDS [LINE]]: button 1 down over the named object's middle that long (a second
# when not given), then up, and the pointer left there a second more, or with LINE until the
# program has printed that line (the click seen; fails without it within 10 s): a frame of the
# sanitizer build on a busy machine can take most of a second, and one that saw the push, the
# release and the pointer gone together would miss the object.
press() {
  to $(middle "$1")
  xdotool mousedown 1 && sleep "${2:-1}" && xdotool mouseup 1
  if [ -n "${3:-}" ]; then wait_line "$3"; else sleep 1; fi
  away
}
# drag X0 Y0 X1 Y1 [CHECK...]: button 1 down at the first point, moved to the second in steps,
# then up. The press and each step are held for half a second: a frame of the sanitizer build on
# a loaded machine can take that long, and a frame that sees the press together with the first
# step tests the press where the pointer has already gone. With CHECK (a command), the button
# stays down at the second point until CHECK has passed (up to 10 s): a frame that saw the
# release with the last steps would end the drag short of them.
drag() {
  local i from_x=$1 from_y=$2 to_x=$3 to_y=$4  # not x0...: the CHECK may read its caller's
  shift 4
  to "$from_x" "$from_y"
  xdotool mousedown 1 && sleep 0.5
  for i in 1 2 3 4; do
    xdotool mousemove --window "$window" $((from_x + (to_x - from_x) * i / 4)) $((from_y + (to_y - from_y) * i / 4)) && sleep 0.5
  done
  [ $# -eq 0 ] || wait_for "$@"
  xdotool mouseup 1 && sleep 0.5
}
# shot FILE PROBES...: the window saved; prints the probes' colours on one line.
shot() { "$capture" "$window" "$@" | cut -d ' ' -f 2 | tr '\n' ' '; }
# first_shot FILE PROBES...: as shot, with the mouse off the windows, once the program's frames
# show (the window is black until then) and have settled: two shots in a row agree (a window
# the mouse was over fades its highlight out).
first_shot() {
  local attempt colours last=
  away
  for attempt in $(seq 40); do
    colours=$(shot "$@") || fail "the window was not captured"
    [ "${colours%% *}" = 000000 ] || [ "$colours" != "$last" ] || break
    last=$colours
    sleep 0.25
  done
  echo "$colours"
}

play() {
  local before toggle_before click_before after toggle_after click_after held png="$out/gui-run.png"
  before=$(first_shot "$run/before.png" "$(probe Toggle)" "$(probe Click)")
  read -r toggle_before click_before <<<"$before"
  [ "$toggle_before" = "$click_before" ] || fail "the Toggle and Click buttons differ before any click ($before)"

  press Click 1 'button Click'
  expect_lines 'button Click' 1 "a click"
  # The Hold button held for 1.5 s and at least until five frames have shown it held (a frame
  # may take most of a second): a line every frame, none after the release.
  to $(middle Hold)
  xdotool mousedown 1 && sleep 1.5
  held_five() { [ "$(lines 'button Hold')" -ge 5 ]; }
  wait_for held_five
  xdotool mouseup 1
  held=$(settled_lines 'button Hold')
  [ "$held" -ge 5 ] || fail "holding the Hold button gave $held lines \"button Hold\", not a line every frame"
  sleep 0.5
  [ "$(lines 'button Hold')" -eq "$held" ] || fail "lines \"button Hold\" came after the release ($held, then $(lines 'button Hold'))"
  echo "gui-run: $held lines \"button Hold\" while held"
  away
  press Toggle 1 'button Toggle on'
  expect_lines 'button Toggle on' 1 "a click on the Toggle button"

  after=$(shot "$png" "$(probe Toggle)" "$(probe Click)") || fail "the window was not captured"
  read -r toggle_after click_after <<<"$after"
  [ "$click_after" = "$click_before" ] || fail "the Click button changed ($click_before to $click_after)"
  [ "$toggle_after" != "$click_after" ] || fail "the pushed Toggle shows as the Click button ($toggle_after)"
  echo "gui-run: screenshot $png (Toggle $toggle_after pushed, Click $click_after)"

  push Tab
  push Return
  expect_lines 'button Press' 1 "Tab then Return"
  [ "$(output | grep -c '^button ')" -eq $((held + 3)) ] || fail "other lines: $(output | grep '^button ' | sort | uniq -c)"
}

# message_box BUTTON TITLE [PNG]: BUTTON asks for the box TITLE; it shows (saved as PNG when
# given) and its OK ends it.
message_box() {
  press "$1" 1 "button $1"
  wait_line "box $2 shown"
  sleep 0.3
  [ -z "${3:-}" ] || shot "$3" >/dev/null || fail "the window was not captured"
  press OK 1 "box $2 closed"
  echo "gui-run: the message box \"$2\" asked by \"$1\" showed and OK ended it"
}

windows() {
  local x0 y0 x1 y1 n0 m0 n1 m1 empty colours png="$out/gui-run-windows.png"
  first_shot "$run/before.png" "$(probe Box)" >/dev/null
  message_box Box Message
  message_box Worker Worker "$out/gui-run-box.png"

  read -r x0 y0 x1 y1 <<<"$(place Windows)"
  # A point right of the window, inside where it is moved to.
  empty="$((x1 + 40)),$((y0 + 100))"
  colours=$(shot "$run/before-move.png" "$empty") || fail "the window was not captured"
  [ "$colours" = "$background " ] || fail "the point $empty right of the window is not empty ($colours)"
  moved() { [ "$(place Windows)" = "$((x0 + 80)) $((y0 + 30)) $((x1 + 80)) $((y1 + 30))" ]; }
  drag $((x0 + 60)) $((y0 + 6)) $((x0 + 140)) $((y0 + 36)) moved
  read -r n0 m0 n1 m1 <<<"$(place Windows)"
  [ "$n0 $m0 $n1 $m1" = "$((x0 + 80)) $((y0 + 30)) $((x1 + 80)) $((y1 + 30))" ] ||
    fail "the window dragged by (80, 30) from $x0 $y0 $x1 $y1 is at $n0 $m0 $n1 $m1"
  colours=$(shot "$png" "$empty") || fail "the window was not captured"
  [ "$colours" != "$background " ] || fail "the moved window does not show at $empty"
  echo "gui-run: the window dragged by its title bar to $n0 $m0 $n1 $m1 (saved $png)"

  widened() { place Windows | { read -r _ _ right _ && [ $((right - n1)) -ge 58 ]; }; }
  drag $((n1 - 1)) $(((m0 + m1) / 2)) $((n1 + 59)) $(((m0 + m1) / 2)) widened
  read -r x0 y0 x1 y1 <<<"$(place Windows)"
  [ "$x0 $y0 $y1" = "$n0 $m0 $m1" ] || fail "widening moved the window: $n0 $m0 $n1 $m1 to $x0 $y0 $x1 $y1"
  [ $((x1 - n1)) -ge 58 ] && [ $((x1 - n1)) -le 62 ] || fail "the right edge dragged by 60 moved by $((x1 - n1))"
  echo "gui-run: the right edge dragged to $x1"

  press Close 1 "place Windows hidden"
}

values() {
  local text="zażółć gęślą jaźń" pasted="other name.txt" before after l0 r0 l1 r1 mixed0 mixed1 png="$out/gui-run-values.png"
  local x0 y0 x1 y1 left right
  # The progress bar's probes an eighth in from either end, away from its percentage.
  read -r x0 y0 x1 y1 <<<"$(place Progress)"
  left="$((x0 + (x1 - x0) / 8)),$(((y0 + y1) / 2))" right="$((x1 - (x1 - x0) / 8)),$(((y0 + y1) / 2))"
  before=$(first_shot "$run/before.png" "$left" "$right" "$(probe Mixed)")
  read -r l0 r0 mixed0 <<<"$before"
  [ "$l0" = "$r0" ] || fail "the empty progress bar differs along its length ($before)"

  # The Polish letters get keys of their own: xdotool would otherwise bind each to a spare key
  # just for its stroke, and a program reading the stroke after the binding is undone gets none.
  xmodmap -e "keycode 93 = aogonek Aogonek" -e "keycode 97 = cacute Cacute" -e "keycode 103 = eogonek Eogonek" \
    -e "keycode 120 = lstroke Lstroke" -e "keycode 132 = nacute Nacute" -e "keycode 149 = oacute Oacute" \
    -e "keycode 154 = sacute Sacute" -e "keycode 168 = zacute Zacute" -e "keycode 178 = zabovedot Zabovedot"
  sleep 0.5
  press Name
  xdotool type --delay 120 "$text"
  wait_line "name $text"
  whole_line c clipboard_is "$text" || fail "the clipboard holds \"$(xclip -o -selection clipboard)\", not the name"
  echo "gui-run: typed and copied \"$text\""

  press Password
  xdotool type --delay 120 "secret"
  wait_line "password 6"
  whole_line c
  clipboard_is "$text" || fail "copying the password changed the clipboard to \"$(xclip -o -selection clipboard)\""

  # xclip holds the selection from a process of its own: read back until it has taken it.
  printf %s "$pasted" | xclip -i -selection clipboard 2>/dev/null
  clipboard_is "$pasted" || fail "xclip did not take the clipboard"
  press File
  whole_line v wait_line "file $pasted"
  echo "gui-run: pasted \"$pasted\" into the file field"

  press Music
  wait_line "check Music on"
  press Mixed
  wait_line "check Mixed off"

  read -r x0 y0 x1 y1 <<<"$(place Volume)"
  slid_to_end() { [ "$(grep '^slider ' "$run/stdout" | tail -n 1)" = "slider 1.00" ]; }
  drag $((x0 + 5)) $(((y0 + y1) / 2)) $((x1 + 40)) $(((y0 + y1) / 2)) slid_to_end
  away
  [ "$(grep '^slider ' "$run/stdout" | tail -n 1)" = "slider 1.00" ] || fail "the slider dragged past its end gives \"$(grep '^slider ' "$run/stdout" | tail -n 1)\""
  after=$(shot "$png" "$left" "$right" "$(probe Mixed)") || fail "the window was not captured"
  read -r l1 r1 mixed1 <<<"$after"
  [ "$l1" = "$r1" ] && [ "$r1" != "$r0" ] || fail "the progress bar at 1 is not full: $l1 $r1, empty $l0 $r0"
  [ "$mixed1" != "$mixed0" ] || fail "the three-state box shows as before ($mixed0)"
  echo "gui-run: the slider at 1 fills the progress bar ($r0 to $r1; saved $png)"
}

# settled WORD: the program's last line starting with WORD once it has stopped changing (half a
# second apart, for up to 10 s).
settled() {
  local line='' previous i
  for i in $(seq 20); do
    previous=$line && sleep 0.5
    line=$(grep "^$1 " "$run/stdout" | tail -n 1)
    [ -n "$line" ] && [ "$line" = "$previous" ] && break
  done
  echo "$line"
}

region() {
  local offset largest page bottom x y i
  first_shot "$run/before.png" >/dev/null
  to $(middle Region)
  for i in 1 2 3 4 5; do xdotool click 5 && sleep 0.03; done
  # The glide's frames may come more than half a second apart: first wait for its end point.
  glided() { last region | awk '{ exit !($2 > 2.5 * $4 - 0.01 && $2 < 2.5 * $4 + 0.01) }'; }
  wait_for glided
  read -r _ offset largest page <<<"$(settled region)"
  [ -n "$offset" ] || fail "five wheel notches over the region printed no offset"
  awk -v o="$offset" -v p="$page" 'BEGIN { exit !(o > 2.5 * p - 0.01 && o < 2.5 * p + 0.01) }' ||
    fail "five wheel notches scrolled the region to $offset, not 5 half pages of $page"
  shot "$out/gui-run-region.png" >/dev/null || fail "the window was not captured"
  echo "gui-run: five wheel notches scrolled the region to $offset of $largest (saved $out/gui-run-region.png)"

  # The slider's place is printed again wherever the offset has put it.
  read -r _ _ _ bottom <<<"$(place Track)"
  read -r x y <<<"$(middle Slider)"
  at_end() { last region | awk '{ exit !($2 == $3) }'; }
  drag "$x" "$y" "$x" $((bottom + 40)) at_end
  wait_for at_end
  read -r _ offset largest page <<<"$(settled region)"
  [ "$offset" = "$largest" ] ||
    fail "the slider dragged from $x $y past the track's end ($bottom) left the offset at $offset of $largest (slider now at $(place Slider))"
  shot "$out/gui-run-region-end.png" >/dev/null || fail "the window was not captured"
  echo "gui-run: the slider dragged past the track's end gives the largest offset $largest (saved $out/gui-run-region-end.png)"
}

# last WORD: the program's last line starting with WORD.
last() { grep "^$1 " "$run/stdout" | tail -n 1; }
# at NAME: a point inside the named place 20 pixels from its left, half-way down, "X Y".
at() { place "$1" | { read -r x0 y0 x1 y1 && echo "$((x0 + 20)) $(((y0 + y1) / 2))"; }; }
# click X Y [BUTTON]: the mouse there, then a click of the button (1 when not given).
click() { to "$1" "$2" && xdotool click "${3:-1}" && sleep 0.3; }

lists() {
  local first ranged png="$out/gui-run-lists.png"
  first_shot "$run/before.png" >/dev/null
  first=$(last first)
  [ -n "$first" ] || fail "no line \"first ...\" before any click"
  click $(at Header)
  sorted() { [ "$(last first)" != "$first" ]; }
  wait_for sorted || fail "a click on the Name header did not sort (\"$first\" stays)"
  echo "gui-run: the Name header sorted: $(last first)"

  click $(at Row1)
  count_is() { [ "$(last selected | cut -d ' ' -f 2)" = "$1" ]; }
  wait_for count_is 1 || fail "a click on the first row gave \"$(last selected)\""
  # Shift held until the range shows: a frame that saw the click after Shift's release too would
  # take it for a plain click.
  xdotool keydown shift && sleep 0.3
  click $(at Row4)
  wait_for count_is 4
  ranged=$?
  xdotool keyup shift && sleep 0.3
  [ "$ranged" = 0 ] || fail "Shift+click on the fourth row gave \"$(last selected)\""
  echo "gui-run: click and Shift+click: $(last selected)"
  shot "$png" >/dev/null || fail "the window was not captured"
  echo "gui-run: screenshot $png"

  click $(middle PicHeader)
  wait_line 'view tiles'
  shot "$out/gui-run-lists-tiles.png" >/dev/null || fail "the window was not captured"
  click $(middle PicHeader)
  wait_line 'view rows'
  echo "gui-run: the Pic header switched to tiles and back (saved $out/gui-run-lists-tiles.png)"

  xdotool type --delay 150 ro
  jumped() { last selected | grep -q '^selected 1 row '; }
  wait_for jumped || fail "typing \"ro\" gave \"$(last selected)\""
  echo "gui-run: typing \"ro\": $(last selected)"

  chord ctrl s wait_line 'menu File\\Save'  # patterns: the backslash doubled
  echo "gui-run: Ctrl+S gave \"menu File\\Save\""
  click $(middle FileView) 3  # the search scrolled the first rows away
  sleep 0.5
  push Down
  push Right
  push Return
  wait_line 'menu File\\Open'
  [ "$(output | grep -c '^menu ')" -eq 2 ] || fail "other menu lines: $(output | grep '^menu ' | tr '\n' '|')"
  echo "gui-run: the right-click menu's File, Open gave \"menu File\\Open\""
}

main() {
  local swatch meter colours shown
  read -r swatch meter <<<"$(first_shot "$run/before.png" "$(probe Swatch)" "$(probe Meter)")"
  [ "$swatch" = C83C3C ] || fail "the panel shows $swatch before any choice, not Red's C83C3C"

  press Swatch  # the window takes the keyboard: its menu bar's shortcuts and Alt work
  chord ctrl g wait_line 'bar View\\Grid'
  echo "gui-run: Ctrl+G, the window holding the keyboard, gave \"bar View\\Grid\""
  push Alt_L
  push Down
  push Return
  wait_line 'bar File\\Open'
  [ "$(output | grep -c '^bar ')" -eq 2 ] || fail "other menu bar lines: $(output | grep '^bar ' | tr '\n' '|')"
  echo "gui-run: Alt, Down and Return in the menu bar gave \"bar File\\Open\""

  press Combo
  menu_shown() { place ComboRow3 | grep -q '^[0-9]'; }
  wait_for menu_shown || fail "a click on the combo box showed no menu"
  click $(middle ComboRow3)
  wait_line 'colour Blue'
  wait_line 'place ComboRow3 hidden'
  away
  colours=$(shot "$out/gui-run-main.png" "$(probe Swatch)") || fail "the window was not captured"
  [ "$colours" = "3C64C8 " ] || fail "the panel shows $colours after choosing Blue, not 3C64C8"
  echo "gui-run: the combo box's third row tints the panel Blue (saved $out/gui-run-main.png)"

  press Tab3
  wait_line 'tab Bar'
  shown=$(shot "$out/gui-run-main-tab.png" "$(probe Meter)") || fail "the window was not captured"
  shown=${shown% }
  [ "$shown" != "$meter" ] || fail "the third tab's progress bar does not show ($shown as before)"
  echo "gui-run: the third tab shows its page ($meter to $shown; saved $out/gui-run-main-tab.png)"

  press Combo
  wait_for menu_shown || fail "a second click on the combo box showed no menu"
  push Escape
  closed_again() { [ "$(grep -c '^place ComboRow3 hidden' "$run/stdout")" -eq 3 ]; }
  wait_for closed_again || fail "Escape did not close the combo box's menu"
  sleep 1
  alive || fail "Escape with the combo box's menu open ended the program"
  echo "gui-run: Escape closed the combo box's menu, the program running on"
}

objects() {
  local x0 y0 x1 y1 cx cy h left right above below over under top bottom custom colours i turned=
  read -r x0 y0 x1 y1 <<<"$(place Picture)"
  cy=$(((y0 + y1) / 2)) h=$((y1 - y0))
  # The fitted band: rows from a quarter to three quarters of the square's height.
  # Probed a quarter in from the left (in the orange half) but for the teal half's probe.
  cx=$((x0 + (x1 - x0) / 4))
  left="$cx,$cy" right="$((x1 - (x1 - x0) / 4)),$cy"
  above="$cx,$((y0 + h / 4 - 4))" below="$cx,$((y1 - h / 4 + 4))" over="$cx,$((y0 + h / 4 + 4))" under="$cx,$((y1 - h / 4 - 4))"
  colours=$(first_shot "$run/before.png" "$left" "$right" "$above" "$below" "$over" "$under" "$(probe Custom)")
  read -r left right above below over under custom <<<"$colours"
  [ "$left $right" = "E08030 30A0C0" ] || fail "the picture shows $left and $right, not E08030 and 30A0C0"
  [ "$over" = E08030 ] && [ "$under" = E08030 ] || fail "the fitted band's rows show $over and $under"
  for i in "$above" "$below"; do
    [ "$i" != E08030 ] && [ "$i" != 30A0C0 ] || fail "the picture reaches beyond its fitted band ($above above, $below below)"
  done
  echo "gui-run: the picture fitted into a band half its square's height ($left $right, $above outside)"

  read -r x0 y0 x1 y1 <<<"$(place Ball)"
  cx=$(((x0 + x1) / 2)) cy=$(((y0 + y1) / 2))
  read -r top bottom <<<"$(shot "$run/ball.png" "$cx,$((cy - 20))" "$cx,$((cy + 20))")"
  brightness() { echo $((16#${1:0:2} + 16#${1:2:2} + 16#${1:4:2})); }
  [ "$(brightness "$top")" -gt $(($(brightness "$bottom") + 60)) ] || fail "the ball is not lit from above ($top above its middle, $bottom below)"
  colours=$(shot "$run/ball.png" "$((cx - 20)),$cy" "$((cx + 20)),$cy")
  for i in $(seq 12); do
    sleep 0.25
    [ "$(shot "$run/ball.png" "$((cx - 20)),$cy" "$((cx + 20)),$cy")" = "$colours" ] || { turned=1 && break; }
  done
  [ -n "$turned" ] || fail "the ball does not turn ($colours for 3 s)"
  echo "gui-run: the viewport's ball lit from above ($top over $bottom) and turning"

  [ "$custom" = 808080 ] || fail "the custom object shows $custom before any click, not 808080"
  press Custom
  wait_line 'custom focus'
  colours=$(shot "$run/custom.png" "$(probe Custom)") || fail "the window was not captured"
  [ "$colours" = "50B450 " ] || fail "the focused custom object shows $colours, not 50B450"
  read -r x0 y0 x1 y1 <<<"$(place Notes)"
  colours=$(shot "$out/gui-run-objects.png" "$(((x0 + x1) / 2)),$(((y0 + y1) / 2))" "$((x0 - 1)),$(((y0 + y1) / 2))" "$x0,$(((y0 + y1) / 2))")
  read -r i left right <<<"$colours"
  [ "$i" = FFFFFF ] || fail "the text box shows $i, not white"
  [ "$left" = 000000 ] || [ "$right" = 000000 ] || fail "the text box's left edge shows $left $right, no black outline"
  echo "gui-run: the custom object took the focus (green) and the text box is white, outlined (saved $out/gui-run-objects.png)"
  press Notes
  wait_line 'custom blur'
  colours=$(shot "$run/custom.png" "$(probe Custom)")
  [ "$colours" = "808080 " ] || fail "the custom object shows $colours after losing the focus, not 808080"
}

# run_case CASE: the case, its messages and counted lines its own.
run_case() {
  run_name="gui-run $1" mark=$(wc -l <"$run/stdout")
  "$1"
  away
}
skipped=
case $case_name in
  play | windows | values | region | lists | main | objects) run_case "$case_name" ;;
  all)
    for each in play windows region lists main objects; do run_case "$each"; done
    if values_tools; then run_case values; else skipped=1; fi
    run_name="gui-run all"
    ;;
  *) fail "no case \"$case_name\"" ;;
esac
quit_program "$window"
check_end "$limit" 0
[ -z "$skipped" ] || exit 77
