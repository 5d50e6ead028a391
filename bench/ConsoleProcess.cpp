// Output capture of a child writing 64 MiB ("head -c 67108864 /dev/zero"): ConsoleProcess in raw
// mode (run, reader thread, wait) against the plainest capture, posix_spawn and blocking read(2)
// of 64 KiB into a growing buffer, of the same child in the same run. Compare their bytes per
// second.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "platform/ConsoleProcess.h"

extern char **environ;

using namespace XN;

namespace {
constexpr Long ChildBytes = 64 << 20;

void BM_ConsoleProcessCapture(benchmark::State &state) {
  for (auto _ : state) {
    ConsoleProcess p;
    if (!p.run(u"/usr/bin/head", u"-c 67108864 /dev/zero", false, true) || !p.wait()) state.SkipWithError("no child");
  }
  state.SetBytesProcessed(state.iterations() * ChildBytes);
}
BENCHMARK(BM_ConsoleProcessCapture)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainPipeRead(benchmark::State &state) {
  char arg0[] = "head", arg1[] = "-c", arg2[] = "67108864", arg3[] = "/dev/zero";
  char *argv[] = {arg0, arg1, arg2, arg3, nullptr};
  std::vector<char> chunk(65536), all;
  for (auto _ : state) {
    int out[2];
    if (pipe2(out, O_CLOEXEC)) state.SkipWithError("no pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    pid_t pid;
    if (posix_spawn(&pid, "/usr/bin/head", &actions, nullptr, argv, environ)) state.SkipWithError("no child");
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    all.clear();
    for (ssize_t got; (got = read(out[0], chunk.data(), chunk.size())) > 0;) all.insert(all.end(), chunk.data(), chunk.data() + got);
    close(out[0]);
    waitpid(pid, nullptr, 0);
    benchmark::DoNotOptimize(all.data());
  }
  state.SetBytesProcessed(state.iterations() * ChildBytes);
}
BENCHMARK(BM_PlainPipeRead)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace
