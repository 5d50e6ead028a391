#!/usr/bin/env bash
# Runs the real kelvor_editor under Xvfb (GLX on Mesa's llvmpipe, no sound device) as a person
# would, with xdotool, and checks what it shows and how it ends. The run folder (a link of the
# program, "Bin/Engine.pak" and "Data/" from the build), the X server and the xdotool steps are
# scripts/xvfb-program.sh's. Cases:
#   play     waits for the window titled "Kelvor" (found by its class, kelvor_editor: the title
#            is stored as UTF-8, which xdotool's name search does not read), sizes it to
#            1280 x 720 (a display-mode change: the main window is made again), saves it as
#            OUT/editor-run.png (printed) and checks it: glyph pixels in the module list's
#            header and in the status field ("Build"), the small previews empty (no module
#            chosen); then Escape: status 0, no leak report
#   no-pak   no "Bin/Engine.pak": "Can't load pak" on standard error and in an error box, which
#            Return closes; then status 255
#
#   bash scripts/editor-run.sh CASE KELVOR_EDITOR XN_WINDOW_CAPTURE BUILD_FOLDER OUT_FOLDER
#
# The run is in a network of its own where the system allows it (xvfb_own_network of
# scripts/xvfb-program.sh), where no world editor answers the program's scan of its ports.
# Exit status 0 when the case holds, 1 when not, 77 (skipped) without xvfb-run or xdotool.
set -uo pipefail
program=kelvor_editor
source "$(dirname "$0")/xvfb-program.sh"
xvfb_own_network "$0" "$@"
xvfb_start_run "play|no-pak" "$0" "$@"
ln -s "$build/Data" "$run/Data"
limit=200  # seconds for the program: a loaded machine makes its first frames slow
if [ "$case_name" = no-pak ]; then
  xvfb_start_program "$limit"  # checks the stop and ends the script
fi

xvfb_start_editor "$limit"

# The places at 1280 x 720 (the layout's GUI units at 360 pixels a unit): the module list's
# "Name" header, the status field's "Build", the two small previews and the "Build" button.
header=$(probes 12 48 16 24)
status=$(probes 990 1040 686 700)
previews="$(probes 122 220 615 700) $(probes 230 328 615 700)"  # each inside its outline

png="$out/editor-run.png"
colours=
for attempt in $(seq 40); do  # the window is black until the frames at the new size show
  colours=$("$capture" "$window" "$png" $header | cut -d ' ' -f 2 | tr '\n' ' ') || fail "the window was not captured"
  size=$(xdotool getwindowgeometry --shell "$window" | awk -F= '$1 == "WIDTH" { w = $2 } $1 == "HEIGHT" { h = $2 } END { print w " x " h }')
  [ "$size" = "1280 x 720" ] && [ "$(spread $colours)" -gt 60 ] && break
  sleep 0.5
done
[ "$size" = "1280 x 720" ] || fail "the window is $size, not 1280 x 720"
[ "$(spread $colours)" -gt 60 ] || fail "no glyph pixels in the module list's header"
echo "editor-run: the module list's header shows its title ($(spread $colours) levels)"
# Under load the header can show before the rest of the first frame at the new size: the status
# field and the previews are probed again until they settle.
for attempt in $(seq 20); do
  text=$("$capture" "$window" "$png" $status | cut -d ' ' -f 2 | tr '\n' ' ')
  colours=$("$capture" "$window" "$png" $previews | cut -d ' ' -f 2 | tr '\n' ' ')
  [ "$(spread $text)" -gt 40 ] && [ "$(spread $colours)" -le 8 ] && break
  sleep 0.5
done
[ "$(spread $text)" -gt 40 ] || fail "no glyph pixels in the status field"
[ "$(spread $colours)" -le 8 ] || fail "the small previews are not empty ($(spread $colours) levels)"
echo "editor-run: the status field shows its text and the small previews are empty"
echo "editor-run: screenshot $png"

quit_program "$window"
check_end "$limit" 0
