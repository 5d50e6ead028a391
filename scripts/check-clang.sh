#!/usr/bin/env bash
# Checks that clang compiles the code of the fuzz targets' build (scripts/fuzz.sh), so code that
# only g++ accepts (a plain struct built with parentheses, `Plane(pos, normal)`) is found in the
# test run instead of by the next person who fuzzes. FOLDER is configured with that build's
# compiler and flags (scripts/configure-fuzz.sh) but the targets in the test build's form: one
# program whose sources come in batches like the engine's and the noise library's, so clang reads
# the 41 targets in a few files. Its compile commands run syntax only; nothing is built or linked.
#
#   bash scripts/check-clang.sh FOLDER [--all]
#
# A batch costs about 4 CPU seconds (its headers, mostly), all of them about 120; without --all
# the check takes:
#  - the commands that read a file changed in the working tree or in the last 10 commits (a
#    source of the batch, or any file it read when it was last checked in FOLDER);
#  - a thirty-second of the others, chosen by the checked-out commit, as scripts/check-sources.sh.
# A command that passed is remembered (scripts/compile-checks.sh, under
# ~/.cache/kelvor/check-clang) by its text and the contents of every file it read (the
# dependency file clang wrote in FOLDER), so it runs again only when one of those changed.
# Prints the compiler's messages of each command that fails; status 1 then.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
all=${2:-}
source scripts/compile-checks.sh
bash scripts/configure-fuzz.sh "$1" -DXN_LIBFUZZER=OFF -DXN_TESTS=ON -DXN_FUZZ_SMOKE=ON
build=$(cd "$1" && pwd)
passed_folder check-clang
recent_changes check-clang
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The program's compile commands, syntax only (no object; the dependency file stays), without
# the compiler cache, which keeps nothing of them; by their objects.
declare -A command_of source_of
objects=()
while IFS= read -r command; do
  object=${command##* -o }
  object=${object%% *}
  command=${command#*ccache }
  command=${command/ -o $object -c / -fsyntax-only }
  command_of[$object]=$command
  source_of[$object]=${command##* }
  objects+=("$object")
done < <(ninja -C "$build" -t commands xn_fuzz_smoke | grep -e ' -c ')
[ ${#objects[@]} -gt 0 ] || { echo "check-clang: no compile commands in $build" >&2; exit 2; }

# listing OBJECT...: the files each object's last check read, from its dependency file (make's
# form, "OBJECT: FILE FILE \" over several lines), as input_hashes takes them; run in the build.
listing() {
  local object depfiles=()
  for object; do
    [ ! -f "$object.d" ] || depfiles+=("$object.d")
  done
  [ ${#depfiles[@]} -gt 0 ] || return 0
  awk 'function flush(  count, i, files) {
         if (name == "") return
         print name ": #deps"
         sub(/^[^:]*:/, "", text)
         count = split(text, files, " ")
         for (i = 1; i <= count; i++) { gsub("\001", " ", files[i]); print "    " files[i] }
       }
       FNR == 1 { flush(); name = FILENAME; sub(/\.d$/, "", name); text = "" }
       { sub(/\\$/, ""); gsub(/\\ /, "\001"); text = text " " $0 }
       END { flush() }' "${depfiles[@]}"
}
(cd "$build" && listing "${objects[@]}") >"$work/read"

# read_changed OBJECT: whether the object's command reads a changed file: one it read when last
# checked, else its source or, for a batch, a source the batch includes.
declare -A read_by
object=
while IFS= read -r line; do
  case $line in
    '    '*) read_by[$object]+="${line#    }"$'\n' ;;
    *) object=${line%%: *} ;;
  esac
done <"$work/read"
read_changed() {
  local file
  while IFS= read -r file; do
    file=${file#\#include \"}
    file=${file%\"}
    file=${file#$root/}
    [ -z "${changed[$file]:-}" ] || return 0
  done < <(if [ -n "${read_by[$1]:-}" ]; then
             printf %s "${read_by[$1]}"
           else
             echo "${source_of[$1]}"
             [[ ${source_of[$1]} != */unity/* ]] || grep '^#include "' "${source_of[$1]}"
           fi)
  return 1
}

# The commands that did not pass with the inputs they read now, of the changed ones and the share.
declare -A inputs
while IFS=$'\t' read -r object hash; do inputs[$object]=$hash; done < <(cd "$build" && input_hashes <"$work/read")
known=0
for object in "${objects[@]}"; do
  command=${command_of[$object]}
  if [ -n "${inputs[$object]:-}" ] && [ -e "$passed/$(passed_key "$command" "${inputs[$object]}")" ]; then
    known=$((known + 1))
    continue
  fi
  if [ "$all" != --all ] && ! read_changed "$object"; then
    share_of "$object"
    [ "$share" -eq "$slice" ] || continue
  fi
  mkdir -p "$(dirname "$build/$object")"
  printf '%s\t%s\t-\t%s\n' "$build" "$object" "$command"
done >"$work/jobs"
echo "check-clang: $(wc -l <"$work/jobs") of ${#objects[@]} compile commands of the fuzz targets' code syntax only ($known passed before with the same inputs)"
status=0
run_checks "$work/jobs" 'check-clang: %s does not compile with clang:' "$work/passed" || status=1
# What passed now is remembered by the files it read now.
if [ -s "$work/passed" ]; then
  mapfile -t now <"$work/passed"
  (cd "$build" && listing "${now[@]}" | input_hashes) | while IFS=$'\t' read -r object hash; do
    : >"$passed/$(passed_key "${command_of[$object]}" "$hash")"
  done
fi
exit $status
