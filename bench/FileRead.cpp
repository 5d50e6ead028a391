// Sequential reading of a 32 MiB file (in the page cache) through File::get, next to plain
// read(2) calls asking for the same number of bytes at a time, for requests of 16 bytes to
// 64 KiB; and read(2) of 64 KiB pieces, the best a reader can do, as the common yardstick.
// Each iteration opens the file, reads it to the end and closes it.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "file/File.h"

using namespace XN;

namespace {
constexpr Long FileBytes = 32 << 20;

// The file, made once and removed at exit.
const std::string &Path() {
  static std::string path = [] {
    std::string p = "/tmp/xn_bench_file_read_" + std::to_string(getpid()) + ".bin";
    std::vector<Byte> block(1 << 20);
    for (size_t i = 0; i < block.size(); i++) block[i] = Byte(i * 7 + (i >> 9));
    FILE *f = std::fopen(p.c_str(), "wb");
    for (Long done = 0; done < FileBytes; done += Long(block.size())) std::fwrite(block.data(), 1, block.size(), f);
    std::fclose(f);
    std::atexit([] { std::remove(Path().c_str()); });
    return p;
  }();
  return path;
}

Str EnginePath() {
  std::u16string wide(Path().begin(), Path().end());
  return Str(wide.c_str());
}

void FileGet(benchmark::State &state) {
  Int piece = Int(state.range(0));
  std::vector<Byte> buffer(static_cast<size_t>(piece));
  Str name = EnginePath();
  File f;
  for (auto _ : state) {
    f.readStd(name);
    while (f.get(buffer.data(), piece)) {
    }
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetBytesProcessed(state.iterations() * FileBytes);
}

void PlainRead(benchmark::State &state) {
  size_t piece = size_t(state.range(0));
  std::vector<Byte> buffer(piece);
  const char *path = Path().c_str();
  for (auto _ : state) {
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    while (read(fd, buffer.data(), piece) > 0) {
    }
    close(fd);
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetBytesProcessed(state.iterations() * FileBytes);
}
}  // namespace

BENCHMARK(FileGet)->Arg(16)->Arg(256)->Arg(4096)->Arg(32767)->Arg(65536)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainRead)->Arg(16)->Arg(256)->Arg(4096)->Arg(32767)->Arg(65536)->Unit(benchmark::kMillisecond);
