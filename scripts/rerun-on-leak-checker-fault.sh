#!/usr/bin/env bash
# Runs a test command once more when LeakSanitizer itself broke down at exit ("LeakSanitizer has
# encountered a fatal error": its tracer, which stops every thread to walk their stacks, can be
# killed by a thread the system's libraries leave running). Such a run says nothing about the
# tests, which all ran; any other failure, a leak report included, stands as it is.
#   bash scripts/rerun-on-leak-checker-fault.sh COMMAND...
# The exit status is the last run's.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
"$@" 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
if [ "$status" -ne 0 ] && grep -q "LeakSanitizer has encountered a fatal error" "$log"; then
  echo "== the leak checker broke down at exit (not a test failure): running the tests once more"
  "$@"
  status=$?
fi
exit "$status"
