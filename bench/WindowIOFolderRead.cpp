// The file dialog's refresh of a folder of 50,000 files (FindFile's listing, stat of each entry,
// sorting, the extension filter) next to a plain opendir / readdir / fstatat loop over the same
// folder, the least any listing does. The folder (in /tmp) is made once and removed at exit.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "gui/WindowIOFolder.h"

using namespace XN;

namespace {
constexpr int FileCount = 50000;

const std::string &ManyFilesFolder() {
  static std::string path = [] {
    std::string p = "/tmp/xn_bench_window_io_" + std::to_string(getpid());
    mkdir(p.c_str(), 0700);
    char name[32];
    for (int i = 0; i < FileCount; i++) {
      std::snprintf(name, sizeof name, "/file%05d.modules", i);
      close(open((p + name).c_str(), O_CREAT | O_WRONLY, 0600));
    }
    std::atexit([] { std::filesystem::remove_all(ManyFilesFolder()); });
    return p;
  }();
  return path;
}

void BM_WindowIOFolderRead(benchmark::State &state) {
  std::u16string wide(ManyFilesFolder().begin(), ManyFilesFolder().end());
  const Str folder(wide.c_str());
  Mems<Str> extensions;
  extensions.setNum(1);
  extensions[0] = u".modules";
  Memc<WindowIOFile> rows;
  for (auto _ : state) {
    ReadWindowIOFolder(folder, extensions, false, false, rows);
    benchmark::DoNotOptimize(rows.elms());
  }
  if (rows.elms() != FileCount) state.SkipWithError("rows missing");
}
BENCHMARK(BM_WindowIOFolderRead)->Unit(benchmark::kMillisecond);

void BM_ReaddirStat(benchmark::State &state) {
  for (auto _ : state) {
    DIR *dir = opendir(ManyFilesFolder().c_str());
    Long total = 0;
    while (dirent *e = readdir(dir)) {
      struct stat st;
      if (!fstatat(dirfd(dir), e->d_name, &st, 0)) total += st.st_size + 1;
    }
    closedir(dir);
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_ReaddirStat)->Unit(benchmark::kMillisecond);
}  // namespace
