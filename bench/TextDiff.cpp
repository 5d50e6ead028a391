// diffMain over two 100 KB texts of about 2,000 lines, 1% of the lines changed, next to
// Debian's diff command over the same two texts as files (one process start and comparison
// per iteration, its output discarded). The engine's diff runs with its default settings.
// Compare the engine's CPU time with diff_cpu_ms, the processor time of the diff process
// itself (user and system, per run); the wall times also count waiting on a busy machine.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "diff/TextDiff.h"

using namespace XN;

namespace {
struct Texts {
  std::string a, b;
  std::string path_a, path_b;
  Str str_a, str_b;

  Texts() {
    const char *words[] = {"engine", "noise", "terrain", "vertex", "shader", "cache", "thread", "memory",
                           "module", "height", "colour", "camera", "render", "buffer", "matrix", "vector"};
    unsigned x = 12345;
    auto next = [&]() { return (x = x * 1664525 + 1013904223) >> 8; };
    auto line = [&]() {
      std::string s;
      while (s.size() < 45) s += std::string(words[next() % 16]) + (next() % 5 ? " " : ", ");
      return s + std::to_string(next() % 1000) + "\n";
    };
    while (a.size() < 100000) {
      std::string l = line();
      a += l;
      b += next() % 100 ? l : line();  // 1% of the lines replaced
    }
    str_a = Str(a.c_str());
    str_b = Str(b.c_str());
    path_a = Write(a);
    path_b = Write(b);
  }
  ~Texts() {
    unlink(path_a.c_str());
    unlink(path_b.c_str());
  }
  static std::string Write(const std::string &text) {
    char path[] = "/tmp/kelvor_diff_XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0 || write(fd, text.data(), text.size()) != ssize_t(text.size())) std::abort();
    close(fd);
    return path;
  }
};
const Texts &Inputs() {
  static Texts texts;
  return texts;
}

void EngineDiffMain(benchmark::State &state) {
  const Texts &t = Inputs();
  TextDiff diff;
  Int pieces = 0;
  for (auto _ : state) pieces = diff.diffMain(t.str_a, t.str_b).elms();
  state.counters["pieces"] = pieces;
}

void DiffCommand(benchmark::State &state) {
  const Texts &t = Inputs();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", 01 /* O_WRONLY */, 0);
  char *argv[] = {const_cast<char *>("diff"), const_cast<char *>(t.path_a.c_str()), const_cast<char *>(t.path_b.c_str()), nullptr};
  double child_seconds = 0;
  for (auto _ : state) {
    pid_t pid;
    int status = 0;
    rusage usage{};
    if (posix_spawn(&pid, "/usr/bin/diff", &actions, nullptr, argv, environ) != 0 || wait4(pid, &status, 0, &usage) != pid ||
        !WIFEXITED(status) || WEXITSTATUS(status) != 1) {
      state.SkipWithError("diff did not run or found no difference");
      break;
    }
    child_seconds += usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
  }
  posix_spawn_file_actions_destroy(&actions);
  if (state.iterations()) state.counters["diff_cpu_ms"] = 1000 * child_seconds / double(state.iterations());
}
}  // namespace

BENCHMARK(EngineDiffMain)->Unit(benchmark::kMillisecond);
BENCHMARK(DiffCommand)->Unit(benchmark::kMillisecond);
