# Sourced by the compile checks (scripts/check-sources.sh, scripts/check-clang.sh): runs their
# compile commands in parallel and remembers the ones that passed. A command that passed is
# remembered under $XDG_CACHE_HOME/kelvor/CHECK (default ~/.cache) by a key made of the command
# and the contents of every file it read, so it runs again only when one of those changed. The
# caller sets root to the checkout's folder.

# passed_folder CHECK: sets passed to the folder of what CHECK passed, made when missing.
passed_folder() {
  passed=${XDG_CACHE_HOME:-$HOME/.cache}/kelvor/$1
  mkdir -p "$passed"
}

# input_hashes <LISTING: LISTING names objects and the files each was made from, as `ninja -t
# deps` prints them (a line "OBJECT: ..." followed by one line per file, indented by four
# spaces). Prints "OBJECT<TAB>HASH" per object, HASH covering the contents of its files in their
# order (a missing file counts as empty). Each file is read once however many objects read it.
input_hashes() {
  local work object text count=0
  local -a objects
  work=$(mktemp -d)
  cat >"$work/listing"
  sed -n 's/^    //p' "$work/listing" | sort -u | xargs -r -d '\n' sha1sum >"$work/files" 2>/dev/null || true
  # Each object's file hashes into a file of their own, then one sha1sum over those.
  mkdir "$work/texts"
  while IFS=$'\t' read -r object text; do
    printf %s "$text" >"$work/texts/$count"
    objects[count]=$object
    count=$((count + 1))
  done < <(awk 'NR == FNR { hash[substr($0, 43)] = $1; next }
                /^[^ ]/ { if (object != "") print object "\t" text; object = $1; sub(/:$/, "", object); text = ""; next }
                /^    / { file = $0; sub(/^ +/, "", file); text = text hash[file] }
                END { if (object != "") print object "\t" text }' "$work/files" "$work/listing")
  if [ "$count" -gt 0 ]; then
    (cd "$work/texts" && seq 0 $((count - 1)) | xargs sha1sum) | while read -r hash index; do
      printf '%s\t%s\n' "${objects[index]}" "$hash"
    done
  fi
  rm -rf "$work"
}

# recent_changes CHECK: sets changed[FILE] for the files changed in the working tree against HEAD
# and in the last 10 commits, and slice to the checked-out commit's share (0-31), the one the
# checks take of the files that did not change: every file's share comes within any 32 successive
# commits. Outside a git checkout (CHECK says so), no file changed and the share is the first.
recent_changes() {
  declare -gA changed=()
  slice=0
  local head base file
  if head=$(git rev-parse -q --verify HEAD 2>/dev/null); then
    base=$(git rev-parse -q --verify HEAD~10 2>/dev/null || git rev-list --max-parents=0 HEAD | tail -n 1)
    while IFS= read -r file; do
      changed[$file]=1
    done < <(git diff --name-only HEAD; git diff --name-only "$base" HEAD)
    slice=$((16#${head:0:4} % 32))
  else
    echo "$1: not in a git checkout: no sources taken as changed"
  fi
}

# share_of PATH: sets share to the share (0-31) PATH falls in, without starting a process.
share_of() {
  local text=$1 i code hash=5381
  for ((i = 0; i < ${#text}; i++)); do
    printf -v code %d "'${text:i:1}"
    hash=$(((hash * 33 + code) % 16777216))
  done
  share=$((hash % 32))
}

# passed_key COMMAND HASH: prints the key of COMMAND over inputs of HASH (from input_hashes). The
# checkout's path is left out, so clones share what passed.
passed_key() {
  printf '%s\n%s\n' "${1//$root/}" "$2" | sha1sum | cut -c1-40
}

# run_checks JOBS FORMAT [PASSED_LIST]: runs the jobs listed in the file JOBS in parallel, one a
# line: "DIRECTORY<TAB>NAME<TAB>STAMP<TAB>COMMAND". For each that fails, prints FORMAT (a printf
# format given NAME) and the compiler's messages; status 1 then. For each that passes, creates
# $passed/STAMP unless STAMP is "-", and adds NAME to the file PASSED_LIST when that is given.
run_checks() {
  check_one() {  # check_one JOB
    local directory name stamp command output
    IFS=$'\t' read -r directory name stamp command <<<"$1"
    if ! output=$(cd "$directory" && eval "$command" 2>&1); then
      printf "$check_failed\\n%s\\n" "$name" "$output"
      return 1
    fi
    [ "$stamp" = - ] || : >"$passed/$stamp"
    [ -z "$check_passed_list" ] || printf '%s\n' "$name" >>"$check_passed_list"
  }
  export -f check_one
  export passed check_failed=$2 check_passed_list=${3:-}
  xargs -r -a "$1" -d '\n' -P "$(nproc)" -n 1 bash -c 'check_one "$1"' _ || return 1
}
