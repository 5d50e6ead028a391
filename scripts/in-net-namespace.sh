#!/usr/bin/env bash
# Runs a command in a private network namespace of its own with only the loopback device, up:
# the network tests' servers take port 80 (and 25) of 127.0.0.2-4 there without touching the
# machine's ports, and no traffic can leave the machine. As root the namespace is made with
# unshare -n; otherwise with a user namespace too (unshare -rn). The command sees
# XN_NET_NAMESPACE=1. Where no namespace can be made (no unshare or ip, or the system refuses),
# prints the reason and exits 77, which ctest counts as skipped.
#
#   bash scripts/in-net-namespace.sh COMMAND [ARGS...]
set -u
for tool in unshare ip; do
  if ! command -v "$tool" > /dev/null; then
    echo "skipped: no '$tool' to make a private network namespace (util-linux, iproute2)"
    exit 77
  fi
done
if [ "$(id -u)" = 0 ]; then flags=-n; else flags=-rn; fi
if ! reason=$(unshare $flags true 2>&1); then
  echo "skipped: no private network namespace can be made here (unshare $flags: $reason)"
  exit 77
fi
exec unshare $flags bash -c 'ip link set lo up && XN_NET_NAMESPACE=1 exec "$@"' in-net-namespace "$@"
