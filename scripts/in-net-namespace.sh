#!/usr/bin/env bash
# Runs a command in a private network namespace of its own with only the loopback device, up:
# the network tests' servers take port 80 (and 25) of 127.0.0.2-4 there without touching the
# machine's ports, and no traffic can leave the machine. As root the namespace is made with
# unshare -n; otherwise with a user namespace too (unshare -rn). The command sees
# XN_NET_NAMESPACE=1. Where no namespace can be made (no unshare or ip, or the system refuses),
# prints the reason and exits 77, which ctest counts as skipped.
#
# With --or-plain the namespace is made with unshare -n alone, never inside a user namespace
# (there the command would be root, allowed to write files that are read-only to it outside, and
# tests that expect such a write refused would pass the wrong way); where that cannot be made,
# the command runs as it is, in the machine's network, after a line saying why, holding a lock of
# the machine's (flock on $TMPDIR/xn-machine-network.lock, when flock is there): commands that
# share the machine's network take turns, so none sees another's servers on the ports they share.
#
#   bash scripts/in-net-namespace.sh [--or-plain] COMMAND [ARGS...]
set -u
or_plain=
if [ "${1:-}" = --or-plain ]; then
  or_plain=1
  shift
fi
cmd=("$@")
# No namespace for the reason given: the command runs as it is when --or-plain allows it, else
# the run counts as skipped.
no_namespace() {
  if [ -n "$or_plain" ]; then
    echo "in-net-namespace: $1; running in the machine's network"
    command -v flock >/dev/null && exec flock "${TMPDIR:-/tmp}/xn-machine-network.lock" "${cmd[@]}"
    exec "${cmd[@]}"
  fi
  echo "skipped: $1"
  exit 77
}
for tool in unshare ip; do
  if ! command -v "$tool" > /dev/null; then
    no_namespace "no '$tool' to make a private network namespace (util-linux, iproute2)"
  fi
done
if [ -n "$or_plain" ] || [ "$(id -u)" = 0 ]; then flags=-n; else flags=-rn; fi
if ! reason=$(unshare $flags ip link set lo up 2>&1); then
  no_namespace "no private network namespace can be made here (unshare $flags: $reason)"
fi
exec unshare $flags bash -c 'ip link set lo up && XN_NET_NAMESPACE=1 exec "$@"' in-net-namespace "$@"
