#!/usr/bin/env bash
# Compiles sources of a unity build each on its own (syntax only, with the command of its batch,
# less the source tree's include root that only batches need), so a source that builds only
# because an earlier file of its batch included something is found.
#
#   bash scripts/check-sources.sh BUILD_FOLDER [--all]
#
# BUILD_FOLDER is a unity build (XN_UNITY=ON), built: its batch files, compile_commands.json and
# ninja's record of what each batch read. A syntax pass costs about as much as parsing the
# source's headers, which the batches share, so checking every source costs more than a whole
# unity build (about 2,000 CPU seconds); without --all the check takes:
#  - the sources changed in the working tree and in the last 10 commits;
#  - a thirty-second of the others, chosen by the checked-out commit: every source is checked
#    within any 32 successive commits' runs.
# A source that passed is remembered under $XDG_CACHE_HOME/kelvor/check-sources (default
# ~/.cache) by its batch's command and the contents of every file the batch read when it was
# built, so it is compiled again only when one of those changed (a batch ninja has no record of
# is checked every time).
# Prints one line per checked source that fails, with the compiler's messages; status 1 then.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$(cd "$1" && pwd)
all=${2:-}
commands="$build/compile_commands.json"
[ -f "$commands" ] || { echo "check-sources: no $commands (configure the build first)" >&2; exit 2; }
passed=${XDG_CACHE_HOME:-$HOME/.cache}/kelvor/check-sources
mkdir -p "$passed"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The sources a change touched: the working tree against HEAD and the last 10 commits.
# Outside a git checkout: no changed sources, and the first thirty-second.
declare -A changed
slice=0
if head=$(git rev-parse -q --verify HEAD 2>/dev/null); then
  base=$(git rev-parse -q --verify HEAD~10 2>/dev/null || git rev-list --max-parents=0 HEAD | tail -n 1)
  while IFS= read -r file; do
    changed[$file]=1
  done < <(git diff --name-only HEAD; git diff --name-only "$base" HEAD)
  slice=$((16#${head:0:4} % 32))
else
  echo "check-sources: not in a git checkout: no sources taken as changed"
fi
# A source's share (0-31) from its path, without starting a process per source.
share_of() {  # share_of PATH: sets share
  local text=$1 i code hash=5381
  for ((i = 0; i < ${#text}; i++)); do
    printf -v code %d "'${text:i:1}"
    hash=$(((hash * 33 + code) % 16777216))
  done
  share=$((hash % 32))
}

# Each built object with one hash of the contents of every file it was built from.
(
  cd "$build"
  ninja -t deps >"$work/deps" 2>/dev/null || true
  sed -n 's/^    //p' "$work/deps" | sort -u | xargs -r -d '\n' sha1sum >"$work/files" 2>/dev/null || true
  awk 'NR == FNR { hash[substr($0, 43)] = $1; next }
       /^[^ ]/ { if (object != "") print object "\t" text; object = $1; sub(/:$/, "", object); text = ""; next }
       /^    / { file = $0; sub(/^ +/, "", file); text = text hash[file] }
       END { if (object != "") print object "\t" text }' "$work/files" "$work/deps" |
    while IFS=$'\t' read -r object text; do
      printf '%s\t%s\n' "$object" "$(printf %s "$text" | sha1sum | cut -c1-40)"
    done >"$work/inputs"
)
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
      # The batch's key leaves out the checkout's path, so clones share what passed.
      key=
      if [ -n "${inputs[$object]:-}" ]; then
        key=$(printf '%s\n%s\n' "${command//$root/}" "${inputs[$object]}" | sha1sum | cut -c1-40)
      fi
      while IFS= read -r include; do
        [[ $include == '#include "'* ]] || continue
        source=${include#\#include \"}; source=${source%\"}
        if [ "$all" != --all ] && [ -z "${changed[$source]:-}" ]; then
          share_of "$source"
          [ "$share" -eq "$slice" ] || continue
        fi
        stamp=${key:+$key.${source//\//%}}
        if [ -n "$stamp" ] && [ -e "$passed/$stamp" ]; then
          known=$((known + 1))
          continue
        fi
        printf '%s\t%s\t%s\t%s\n' "$directory" "$source" "$stamp" "$command -fsyntax-only $root/$source"
      done <"$batch"
      ;;
  esac
done <"$commands" >"$work/jobs"

check_one() {  # check_one "DIRECTORY<TAB>SOURCE<TAB>STAMP<TAB>COMMAND"
  local directory source stamp command output
  IFS=$'\t' read -r directory source stamp command <<<"$1"
  if ! output=$(cd "$directory" && eval "$command" 2>&1); then
    printf 'check-sources: %s does not compile on its own:\n%s\n' "$source" "$output"
    return 1
  fi
  [ -z "$stamp" ] || : >"$passed/$stamp"
}
export -f check_one
export passed
echo "check-sources: $(wc -l <"$work/jobs") sources compiled on their own ($known more passed before with the same inputs)"
xargs -a "$work/jobs" -d '\n' -P "$(nproc)" -n 1 bash -c 'check_one "$1"' _ || exit 1
