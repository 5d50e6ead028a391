#!/usr/bin/env bash
# Runs the GUI demo xn_gui_demo (tools/GuiDemo.cpp) under Xvfb as a person would, with the mouse
# and keys of xdotool, and checks what it prints and shows. The run folder (a link of the
# program and "Bin/Engine.pak" from the build), the X server and the xdotool steps are
# scripts/xvfb-program.sh's. Cases:
#   play    waits for the window "xn_gui_demo" and the buttons' places the program prints, then:
#           clicks the Click button (exactly one line "button Click"), holds the Hold button down
#           for 1.5 s (a line every frame: at least 5), clicks the Toggle button ("button Toggle
#           on"), saves the window as OUT/gui-run.png (printed) and checks that the toggle, now
#           pushed, shows otherwise than the Click button beside it, which it matched before; then
#           Tab steps the keyboard focus from the toggle to the Press button and Return pushes it
#           (one line "button Press"); Escape quits: status 0, no "Can't load", no leak report
#   no-pak  no "Bin/Engine.pak": "Can't load pak" on standard error and in an error box, which
#           Return closes; then status 255
#
#   bash scripts/gui-run.sh CASE XN_GUI_DEMO XN_WINDOW_CAPTURE BUILD_FOLDER OUT_FOLDER
#
# Exit status 0 when the case holds, 1 when not, 77 (skipped) without xvfb-run or xdotool.
set -uo pipefail
program=xn_gui_demo
source "$(dirname "$0")/xvfb-program.sh"
xvfb_start_run "play|no-pak" "$0" "$@"
limit=60
xvfb_start_program "$limit"
while alive && [ "$(grep -c '^place ' "$run/stdout")" -lt 4 ]; do sleep 0.2; done
alive || fail "the program ended before it showed its buttons"
# Each button's middle, and a probe of its panel away from the caption (an eighth in from the left).
declare -A mid_x mid_y probe
while read -r _ name x0 y0 x1 y1; do
  mid_x[$name]=$(((x0 + x1) / 2)) mid_y[$name]=$(((y0 + y1) / 2))
  probe[$name]="$((x0 + (x1 - x0) / 8)),${mid_y[$name]}"
done < <(grep '^place ' "$run/stdout")

# lines TEXT: how many output lines are exactly TEXT.
lines() { grep -cx "$1" "$run/stdout"; }
# pointer NAME: the mouse over the named button, resting there for a few frames.
pointer() {
  xdotool mousemove --window "$window" "${mid_x[$1]}" "${mid_y[$1]}" && sleep 0.3
}
# press NAME [SECONDS]: button 1 down over the named button that long, then up; the mouse then
# leaves it for empty space, so its hover highlight fades.
press() {
  pointer "$1"
  xdotool mousedown 1 && sleep "${2:-0.3}" && xdotool mouseup 1 && sleep 0.3
  xdotool mousemove --window "$window" 20 460 && sleep 0.5
}
# shot FILE: the window saved; prints "TOGGLE CLICK", the colours of the two buttons' probes.
shot() {
  "$capture" "$window" "$1" "${probe[Toggle]}" "${probe[Click]}" | cut -d ' ' -f 2 | tr '\n' ' '
}

# The first frame on the screen (the window is black until the program's first frame shows).
for attempt in $(seq 20); do
  before=$(shot "$run/before.png") || fail "the window was not captured"
  read -r toggle_before click_before <<<"$before"
  [ "$click_before" = 000000 ] || break
  sleep 0.25
done
[ "$toggle_before" = "$click_before" ] || fail "the Toggle and Click buttons differ before any click ($before)"

press Click
[ "$(lines 'button Click')" -eq 1 ] || fail "a click gave $(lines 'button Click') lines \"button Click\", not 1"
press Hold 1.5
held=$(lines 'button Hold')
[ "$held" -ge 5 ] || fail "holding the Hold button 1.5 s gave $held lines \"button Hold\", not a line every frame"
echo "gui-run: $held lines \"button Hold\" in 1.5 s"
press Toggle
[ "$(lines 'button Toggle on')" -eq 1 ] || fail "no line \"button Toggle on\""

png="$out/gui-run.png"
after=$(shot "$png") || fail "the window was not captured"
read -r toggle_after click_after <<<"$after"
[ "$click_after" = "$click_before" ] || fail "the Click button changed ($click_before to $click_after)"
[ "$toggle_after" != "$click_after" ] || fail "the pushed Toggle shows as the Click button ($toggle_after)"
echo "gui-run: screenshot $png (Toggle $toggle_after pushed, Click $click_after)"

push Tab
push Return
[ "$(lines 'button Press')" -eq 1 ] || fail "Tab then Return gave $(lines 'button Press') lines \"button Press\", not 1 (lines: $(grep '^button ' "$run/stdout" | uniq -c | tr -s ' \n' ' '))"
[ "$(grep -c '^button ' "$run/stdout")" -eq $((held + 3)) ] || fail "other lines: $(grep '^button ' "$run/stdout" | sort | uniq -c)"

quit_program "$window"
check_end "$limit" 0
