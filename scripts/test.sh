#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds every test and runs them:
#  - build/release: the run command's build (scripts/build-release.sh) with the benchmarks
#    (compiled, not run) in the same folder, and its scripted tutorial run; its tools and the data they
#    make serve the two sanitizer builds (XN_TOOLS_BUILD);
#  - build/tsan: the suites with "Threaded" in their names under ThreadSanitizer (only their
#    sources are compiled);
#  - build/asan: all tests and the fuzz smoke runs under AddressSanitizer and
#    UndefinedBehaviorSanitizer, with the real kelvor_tutorial played under Xvfb
#    (scripts/tutorial-run.sh).
# After the asan build, a share of the sources is compiled each on its own
# (scripts/check-sources.sh), and clang compiles a share of the fuzz targets' code syntax only
# (scripts/check-clang.sh). The screenshots of the played runs are listed at the end. The builds compile in batches (unity
# build) through the compiler cache when it is installed. Each stage prints one line with its
# wall time.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
start=$SECONDS
stage() {  # stage NAME COMMAND...: runs the command, then prints its wall time
  local name=$1 t=$SECONDS
  shift
  "$@"
  echo "== stage $name: $((SECONDS - t)) s"
}
configure() {  # configure FOLDER SANITIZER [cmake options]
  local dir=$1 sanitize=$2
  shift 2
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DXN_SANITIZE="$sanitize" -DXN_UNITY=ON \
    -DXN_TOOLS_BUILD="$PWD/build/release" -DXN_BENCH=OFF -DXN_GL_THREAD_CHECK=ON "$@" >/dev/null
}

stage install bash scripts/install-deps.sh

# The programs and the benchmarks in one build, so benchmarks compile while the shader files,
# which come last, are made.
stage "build release and benchmarks" bash scripts/build-release.sh xn_programs all
stage "play release" bash scripts/tutorial-run.sh play build/release/kelvor_tutorial build/release/tools/xn_window_capture \
  build/release build/release/test-output

stage "configure tsan" configure build/tsan thread -DXN_FUZZ_SMOKE=OFF
# Only the threaded suites' program and what it loads: the programs and tools of the folder are
# not run here, and the asan build compiles them under a sanitizer.
stage "build tsan" cmake --build build/tsan -j "$jobs" --target xn_tests_threaded
# As in the asan stage below, the allocator keeps the memory it has freed instead of handing it
# back to the system every few seconds (the threaded world and program suites about 5% less
# processor time); what the runs detect stays the same.
stage "test tsan" env -C build/tsan TSAN_OPTIONS=halt_on_error=1:allocator_release_to_os_interval_ms=-1 \
  ctest --output-on-failure -j "$jobs"

stage "configure asan" configure build/asan address
stage "build asan" cmake --build build/asan -j "$jobs"
# Every source compiles on its own, not only in its batch (scripts/check-sources.sh says which
# sources a run takes).
stage "check sources" bash scripts/check-sources.sh build/asan
# The benchmarks compile in batches in the release build alone.
stage "check bench sources" bash scripts/check-sources.sh build/release --only bench/
# scripts/fuzz.sh builds with clang, which refuses some code g++ takes.
stage "check clang" bash scripts/check-clang.sh build/clang
# A 32 MB quarantine instead of 256 MB still holds the tests' recent frees for use-after-free
# reports; the default one made the GL tests' shader compiles (llvmpipe's LLVM frees many large
# blocks) unmap memory at every free once full: a shard took 44% less processor time with it.
# The allocator also keeps the memory it has freed instead of handing it back to the system every
# few seconds: the shards' shader links and images then stop faulting fresh pages in again (a
# shard about 13% less processor time, for about a third more peak memory). What the runs detect
# stays the same: the quarantine and the leak check are untouched.
stage "test asan" env -C build/asan ASAN_OPTIONS=detect_leaks=1:quarantine_size_mb=32:allocator_release_to_os_interval_ms=-1 \
  ctest --output-on-failure -j "$jobs"
# The pictures the tests keep for people to look at (the tutorial's screenshots).
for png in build/release/test-output/*.png build/asan/test-output/*.png; do
  if [ -e "$png" ]; then echo "== screenshot: $PWD/$png"; fi
done
echo "== all stages: $((SECONDS - start)) s"
