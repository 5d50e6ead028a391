#!/usr/bin/env bash
# Compiles sources of a unity build each on its own (syntax only, with the command of its batch,
# less the source tree's include root that only batches need), so a source that builds only
# because an earlier file of its batch included something is found.
#
#   bash scripts/check-sources.sh BUILD_FOLDER [--all] [--only PREFIX]
#
# With --only, the sources whose path under the checkout starts with PREFIX alone are taken
# (bench/: the benchmarks, which only the release build compiles).
# BUILD_FOLDER is a unity build (XN_UNITY=ON), built: its batch files, compile_commands.json and
# ninja's record of what each batch read. A syntax pass costs about as much as parsing the
# source's headers, which the batches share, so checking every source costs more than a whole
# unity build (about 2,000 CPU seconds); without --all the check takes:
#  - the sources changed in the working tree and in the last 10 commits;
#  - a thirty-second of the others, chosen by the checked-out commit: every source is checked
#    within any 32 successive commits' runs.
# A source that passed is remembered (scripts/compile-checks.sh, under
# ~/.cache/kelvor/check-sources) by its batch's command and the contents of every file the batch
# read when it was built, so it is compiled again only when one of those changed (a batch ninja
# has no record of is checked every time).
# Prints one line per checked source that fails, with the compiler's messages; status 1 then.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$(cd "$1" && pwd)
shift
all= only=
while [ $# -gt 0 ]; do
  case $1 in
    --all) all=--all ;;
    --only) only=$2; shift ;;
    *) echo "check-sources: unknown argument $1" >&2; exit 2 ;;
  esac
  shift
done
commands="$build/compile_commands.json"
[ -f "$commands" ] || { echo "check-sources: no $commands (configure the build first)" >&2; exit 2; }
source scripts/compile-checks.sh
passed_folder check-sources
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

recent_changes check-sources

# Each built object with one hash of the contents of every file it was built from.
(cd "$build" && { ninja -t deps 2>/dev/null || true; } | input_hashes) >"$work/inputs"
declare -A inputs
while IFS=$'\t' read -r object hash; do inputs[$object]=$hash; done <"$work/inputs"

# compile_commands.json as CMake writes it: "directory", "command" and "file" lines per entry.
directory= command= known=0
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
      object=${command##* -o }
      command=${command% -o *}
      command=${command#*ccache }  # syntax only: nothing for the compiler cache to keep
      key=
      if [ -n "${inputs[$object]:-}" ]; then
        key=$(passed_key "$command" "${inputs[$object]}")
      fi
      while IFS= read -r include; do
        [[ $include == '#include "'* ]] || continue
        source=${include#\#include \"}; source=${source%\"}
        [[ $source == "$only"* ]] || continue
        if [ "$all" != --all ] && [ -z "${changed[$source]:-}" ]; then
          share_of "$source"
          [ "$share" -eq "$slice" ] || continue
        fi
        stamp=${key:+$key.${source//\//%}}
        if [ -n "$stamp" ] && [ -e "$passed/$stamp" ]; then
          known=$((known + 1))
          continue
        fi
        printf '%s\t%s\t%s\t%s\n' "$directory" "$source" "${stamp:--}" "$command -fsyntax-only $root/$source"
      done <"$batch"
      ;;
  esac
done <"$commands" >"$work/jobs"

echo "check-sources: $(wc -l <"$work/jobs") sources compiled on their own ($known more passed before with the same inputs)"
run_checks "$work/jobs" 'check-sources: %s does not compile on its own:'
