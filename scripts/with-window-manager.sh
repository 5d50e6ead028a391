#!/usr/bin/env bash
# Runs a command under a window manager (openbox) on the X server of $DISPLAY, as a desktop
# would: windows get frames and can be minimised. Used by the window tests under Xvfb:
#   xvfb-run -a bash scripts/with-window-manager.sh COMMAND...
# The exit status is the command's.
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
sleep 0.5  # openbox also takes on windows that exist before it is up
"$@"
status=$?
kill "$wm" 2>/dev/null
wait "$wm" 2>/dev/null
exit $status
