#!/usr/bin/env bash
# Compiles sources of a unity build each on its own (syntax only, with the command of its batch,
# less the source tree's include root that only batches need), so a source that builds only
# because an earlier file of its batch included something is found.
#
#   bash scripts/check-sources.sh BUILD_FOLDER [--all]
#
# BUILD_FOLDER is a configured build with XN_UNITY=ON (its batch files and compile_commands.json;
# nothing needs to be built). A syntax pass costs about as much as parsing the source's headers,
# which the batches share, so checking every source costs more than a whole unity build (about
# 2,000 CPU seconds); without --all the check takes:
#  - the sources changed in the working tree and in the last 10 commits;
#  - a thirty-second of the others, chosen by the checked-out commit: every source is checked
#    within any 32 successive commits' runs.
# Through the compiler cache, a source checked before with the same headers and flags costs
# next to nothing.
# Prints one line per checked source that fails, with the compiler's messages; status 1 then.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$(cd "$1" && pwd)
all=${2:-}
commands="$build/compile_commands.json"
[ -f "$commands" ] || { echo "check-sources: no $commands (configure the build first)" >&2; exit 2; }

# The sources a change touched: the working tree against HEAD and the last 10 commits.
changed=$(
  {
    git diff --name-only HEAD 2>/dev/null || true
    base=$(git rev-parse -q --verify HEAD~10 2>/dev/null || git rev-list --max-parents=0 HEAD | tail -n 1)
    git diff --name-only "$base" HEAD 2>/dev/null || true
  } | sort -u
)
slice=$((16#$(git rev-parse --short=4 HEAD) % 32))
# Through the compiler cache when it is installed, as the builds do.
launcher=
if command -v ccache >/dev/null; then launcher="env CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=1 ccache "; fi

jobs_file=$(mktemp)
trap 'rm -f "$jobs_file"' EXIT
# compile_commands.json as CMake writes it: "directory", "command" and "file" lines per entry.
directory= command=
while IFS= read -r line; do
  case $line in
    *'"directory": '*) directory=${line#*: \"}; directory=${directory%\",} ;;
    *'"command": '*) command=${line#*: \"}; command=${command%\",} ;;
    *'"file": '*/unity/*.cpp\"*)
      batch=${line#*: \"}; batch=${batch%\"*}
      # JSON's escapes back to the shell's text.
      command=${command//\\\"/\"}
      command=${command//\\\\/\\}
      command=${command/ -I$root / }
      command=${command% -c *}
      command=${command% -o *}
      while IFS= read -r include; do
        source=${include#\#include \"}; source=${source%\"}
        if [ "$all" != --all ] && ! grep -qxF "$source" <<<"$changed" &&
          [ $((16#$(printf %s "$source" | sha1sum | cut -c1-4) % 32)) -ne "$slice" ]; then
          continue
        fi
        printf '%s\t%s\t%s\n' "$directory" "$source" "$launcher$command -fsyntax-only $root/$source"
      done < <(grep '^#include "' "$batch")
      ;;
  esac
done <"$commands" >"$jobs_file"

check_one() {  # check_one "DIRECTORY<TAB>SOURCE<TAB>COMMAND"
  local directory source command output
  IFS=$'\t' read -r directory source command <<<"$1"
  if ! output=$(cd "$directory" && eval "$command" 2>&1); then
    printf 'check-sources: %s does not compile on its own:\n%s\n' "$source" "$output"
    return 1
  fi
}
export -f check_one
echo "check-sources: $(wc -l <"$jobs_file") sources compiled on their own"
xargs -a "$jobs_file" -d '\n' -P "$(nproc)" -n 1 bash -c 'check_one "$1"' _ || exit 1
