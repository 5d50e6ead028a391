#!/usr/bin/env bash
# Archives against zip and tar, side by side in one run on two cores: makes the data under /tmp
# (bench_PakStream --prepare: a 1 GiB file, its zip and our archive of it, 10,000 small files,
# their tars and our archives), runs every benchmark of bench_PakStream pinned to the cores (the
# reads and the small files repeated and interleaved, so that load on the machine moves both
# sides alike: compare the medians), then runs each side once more alone under /usr/bin/time -v
# (wall, CPU and "Maximum resident set size"), and removes the data. Nothing is kept in the
# repository.
# Usage: bash bench/PakStream.sh [BUILD_FOLDER]   (default build/release; the benchmark must be built)
# XN_BENCH_CORES (default 2,3), XN_PAK_STREAM_DIR and XN_PAK_STREAM_MIB change the cores, the
# data folder and the large file's size.
set -euo pipefail
build=${1:-build/release}
bin=$(realpath "$build/bench/bench_PakStream")
cores=${XN_BENCH_CORES:-2,3}
dir=${XN_PAK_STREAM_DIR:-/tmp/xn_pak_stream}
export XN_PAK_STREAM_DIR=$dir
trap '"$bin" --clean' EXIT
"$bin" --prepare
# The large file's reads three times each, interleaved (its creation, minutes long, is measured
# once below).
taskset -c "$cores" "$bin" --benchmark_filter='BM_Large(Read|Unzip)/' --benchmark_repetitions=3 \
  --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
# The small files: nine interleaved repetitions each, medians against medians.
taskset -c "$cores" "$bin" --benchmark_filter='BM_Small' --benchmark_repetitions=9 \
  --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
report=$(mktemp)
# Each side once more as a process of its own: wall time, CPU time (user + system, every process
# of it: tar's gzip too) and memory peak. Under load from other work the wall times favour the
# yardsticks that run as two processes (tar and gzip); the CPU times do not.
measure() {  # measure NAME COMMAND...
  local name=$1
  shift
  /usr/bin/time -v -o "$report" taskset -c "$cores" "$@" >/dev/null
  awk -v n="$name" -F': ' '/Elapsed \(wall clock\)/ {split($2, t, ":"); wall = t[1] * 60 + t[2]}
    /User time/ {cpu += $2} /System time/ {cpu += $2} /Maximum resident set size/ {peak = $2 / 1000}
    END {printf "%-26s wall %7.2f s  cpu %7.2f s  peak %8.1f MB\n", n, wall, cpu, peak}' "$report"
}
cd "$dir"
measure "Pak read large" "$bin" --read large.pak
measure "unzip -p large" sh -c "unzip -p large.zip >/dev/null"
measure "Pak create large (zlib)" "$bin" --create large.bin made.pak zlib
measure "zip -6 large" sh -c "rm -f made.zip && zip -q -6 made.zip large.bin"
measure "Pak read small (stored)" "$bin" --read small.pak
measure "tar -xO small" sh -c "tar -xOf small.tar >/dev/null"
measure "Pak read small (zlib)" "$bin" --read small-zlib.pak
measure "tar -xzO small" sh -c "tar -xzOf small.tgz >/dev/null"
measure "Pak create small (stored)" "$bin" --create small made.pak none
measure "tar -c small" sh -c "tar -cf made.tar small"
measure "Pak create small (zlib)" "$bin" --create small made.pak zlib
measure "tar -cz small" sh -c "tar -czf made.tgz small"
rm -f "$report"
