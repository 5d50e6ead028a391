#!/usr/bin/env bash
# postgres-test-server.sh start|stop FOLDER: a PostgreSQL server of the tests' own, never one of
# the machine's clusters.
#  start: a new cluster made by initdb (Debian's server, the newest version installed) with
#         scram-sha-256 logins and a random password for the user "postgres", listening on
#         127.0.0.1 at a free port with its socket in the cluster's folder, without waiting for the
#         disk (fsync off: a throwaway cluster); FOLDER receives the
#         files "port" and "password". Run as root, the cluster belongs to the postgres system
#         user (PostgreSQL refuses to run as root) and lies in FOLDER when that user can reach
#         it, else in a temporary folder whose path FOLDER's file "cluster" names. Where no server
#         can start, FOLDER receives the reason in the file "unavailable" (the tests then skip
#         with it) and the script still succeeds.
#  stop:  stops the server, also one left by a failed run, and removes the cluster and FOLDER.
set -u
action=$1
folder=$(realpath -m "$2")

bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
if [ "$(id -u)" = 0 ]; then
  as_owner() { (cd / && runuser -u postgres -- "$@"); }
else
  as_owner() { "$@"; }
fi

cluster_of() {  # the cluster folder a start made
  if [ -f "$folder/cluster" ]; then cat "$folder/cluster"; else echo "$folder/cluster"; fi
}

stop() {
  local data
  data=$(cluster_of)
  if [ -n "$bin" ] && [ -f "$data/postmaster.pid" ]; then
    as_owner "$bin/pg_ctl" -D "$data" -m immediate -w stop >/dev/null 2>&1
  fi
  [ "$data" = "$folder/cluster" ] || rm -rf "$(dirname "$data")"
  rm -rf "$folder"
}

unavailable() {
  echo "$1" >"$folder/unavailable"
  echo "PostgreSQL test server not started: $1"
  exit 0
}

# A port nothing on 127.0.0.1 listens on.
free_port() {
  local port
  for port in $(seq 25432 25531); do
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
      echo "$port"
      return 0
    fi
  done
  return 1
}

case $action in
  stop)
    stop
    ;;
  start)
    stop
    mkdir -p "$folder"
    [ -n "$bin" ] && [ -x "$bin/initdb" ] || unavailable "no PostgreSQL server is installed (/usr/lib/postgresql/*/bin/initdb)"
    base=$folder  # the folder holding the cluster and, while initdb reads it, a copy of the password
    if [ "$(id -u)" = 0 ]; then
      id postgres >/dev/null 2>&1 || unavailable "the postgres system user does not exist"
      chown postgres "$folder"
      if ! as_owner test -w "$folder"; then  # a parent folder the postgres user cannot enter
        base=$(mktemp -d /tmp/xn-postgres.XXXXXX)
        chown postgres "$base"
        echo "$base/cluster" >"$folder/cluster"
      fi
    fi
    data="$base/cluster"
    head -c 18 /dev/urandom | od -An -tx1 | tr -d ' \n' >"$folder/password"
    chmod 600 "$folder/password"
    install -m 600 "$folder/password" "$base/initdb-password"
    [ "$(id -u)" = 0 ] && chown postgres "$base/initdb-password"
    as_owner "$bin/initdb" -D "$data" -U postgres -E UTF8 --auth=scram-sha-256 --pwfile="$base/initdb-password" \
      >"$folder/initdb.log" 2>&1
    initialised=$?
    rm -f "$base/initdb-password"
    [ $initialised = 0 ] || unavailable "initdb failed (see $folder/initdb.log)"
    port=$(free_port) || unavailable "no free port in 25432-25531"
    as_owner "$bin/pg_ctl" -D "$data" -l "$data/server.log" -w -t 60 \
      -o "-c listen_addresses=127.0.0.1 -c port=$port -c unix_socket_directories=$data -c fsync=off -c synchronous_commit=off" start \
      >"$folder/pg_ctl.log" 2>&1 || unavailable "the server did not start (see $data/server.log)"
    echo "$port" >"$folder/port"
    echo "PostgreSQL test server on 127.0.0.1:$port ($data)"
    ;;
  *)
    echo "usage: $0 start|stop FOLDER" >&2
    exit 2
    ;;
esac
