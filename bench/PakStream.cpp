// Archives against zip and tar over the same files, run by bench/PakStream.sh (which also takes
// each side's memory peak with /usr/bin/time; our in-process runs report theirs as the counter
// peak_MiB): one large generated file (1 GiB by default) read from a zlib archive entry next to
// `unzip -p` of the same file deflated by zip at the same level, and created next to `zip`;
// 10,000 small files created and read, stored and with zlib, next to `tar` (plain and gzip).
//
// The data lives in a folder under /tmp made by `bench_PakStream --prepare` and removed by
// `--clean`; the benchmarks skip when it is missing. `--read ARCHIVE` and `--create SOURCE
// ARCHIVE none|zlib` do one read or creation alone, so that the script can measure its process.
// XN_PAK_STREAM_DIR names another folder, XN_PAK_STREAM_MIB the large file's size.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchPeakMemory.h"
#include "file/Compress.h"
#include "file/File.h"
#include "file/Pak.h"
#include "file/PakCreate.h"

using namespace XN;

namespace {
constexpr int SmallCount = 10000;
constexpr Int Level = 6;  // zip's and gzip's default

std::string Folder() {
  const char *dir = std::getenv("XN_PAK_STREAM_DIR");
  return dir && *dir ? dir : "/tmp/xn_pak_stream";
}
std::string At(const std::string &name) { return Folder() + "/" + name; }
Str EngineName(const std::string &path) { return Str(std::u16string(path.begin(), path.end()).c_str()); }
Long LargeBytes() {
  const char *mib = std::getenv("XN_PAK_STREAM_MIB");
  return Long(mib && *mib ? std::atol(mib) : 1024) << 20;
}

// Text-like data with numbers and some noise: deflate keeps about a third of it.
struct TextMaker {
  UInt seed = 12345;
  UInt next() { return (seed = seed * 1664525u + 1013904223u) >> 8; }
  void append(std::string &out, size_t n) {
    static const char *words[] = {"terrain ", "noise ", "module ", "height ", "area ", "value ", "of ", "the ", "row ", "\n"};
    size_t end = out.size() + n;
    while (out.size() < end) {
      UInt r = next();
      if (r % 16 == 0) out += std::to_string(r % 100000) + " ";
      else if (r % 97 == 0)
        for (int k = 0; k < 24; k++) out += char(33 + next() % 90);
      else out += words[r % 10];
    }
    out.resize(end);
  }
};

int Run(const std::string &command) { return std::system(command.c_str()); }

bool Prepare() {
  std::filesystem::remove_all(Folder());
  std::filesystem::create_directories(At("small"));
  TextMaker maker;
  {
    std::ofstream large(At("large.bin"), std::ios::binary);
    std::string chunk;
    for (Long done = 0; done < LargeBytes(); done += Long(chunk.size())) {
      chunk.clear();
      maker.append(chunk, size_t(std::min<Long>(8 << 20, LargeBytes() - done)));
      large.write(chunk.data(), std::streamsize(chunk.size()));
    }
  }
  for (int i = 0; i < SmallCount; i++) {
    std::string text;
    maker.append(text, 200 + maker.next() % 8000);
    char name[32];
    std::snprintf(name, sizeof(name), "small/d%02d/f%05d.txt", i % 50, i);
    std::filesystem::create_directories(std::filesystem::path(At(name)).parent_path());
    std::ofstream(At(name), std::ios::binary).write(text.data(), std::streamsize(text.size()));
  }
  // The yardsticks' archives and ours, made once so that the reads have something to read.
  Pak pak;
  return !Run("cd " + Folder() + " && zip -q -6 large.zip large.bin && tar -cf small.tar small && tar -czf small.tgz small") &&
         pak.create(EngineName(At("large.bin")), EngineName(At("large.pak")), 0, nullptr, nullptr, COMPRESS_ZLIB, Level, nullptr,
                    nullptr, nullptr) &&
         pak.create(EngineName(At("small")), EngineName(At("small.pak")), 0, nullptr, nullptr, COMPRESS_NONE, 0, nullptr,
                    nullptr, nullptr) &&
         pak.create(EngineName(At("small")), EngineName(At("small-zlib.pak")), 0, nullptr, nullptr, COMPRESS_ZLIB, Level,
                    nullptr, nullptr, nullptr);
}

bool Ready(benchmark::State &state) {
  if (std::filesystem::exists(At("small-zlib.pak"))) return true;
  state.SkipWithError("no data: run bench_PakStream --prepare first (bench/PakStream.sh does)");
  return false;
}

Long SmallBytes() {
  Long total = 0;
  for (const auto &entry : std::filesystem::recursive_directory_iterator(At("small")))
    if (entry.is_regular_file()) total += Long(entry.file_size());
  return total;
}

// Every byte of every file entry of an archive, through File.
Long ReadEntries(const Pak &pak, Byte *buffer, Int step) {
  Long total = 0;
  File f;
  for (Int i = 0; i < pak.entries(); i++) {
    const PakFile &e = pak.entry(i);
    if (e.flags & PAK_FILE_FOLDER || !f.readEntry(e, pak)) continue;
    while (Int got = f.getBytes(buffer, step)) total += got;
    if (!f.ok() || f.decodeError()) return -1;
  }
  return total;
}

// The most any one run raised the peak resident memory, in MiB, as the counter peak_MiB.
template <typename Run> void RunWithPeak(benchmark::State &state, Run run) {
  double most = 0;
  for (auto _ : state) {
    double peak = BenchPeakMiB(run);
    if (peak > most) most = peak;
  }
  state.counters["peak_MiB"] = most;
}

void BM_LargeRead(benchmark::State &state) {
  if (!Ready(state)) return;
  std::vector<Byte> buffer(1 << 20);
  RunWithPeak(state, [&] {
    Pak pak;
    if (!pak.load(EngineName(At("large.pak"))) || ReadEntries(pak, buffer.data(), Int(buffer.size())) != LargeBytes())
      state.SkipWithError("reading the archive failed");
  });
  state.SetBytesProcessed(state.iterations() * LargeBytes());
}

void BM_LargeUnzip(benchmark::State &state) {
  if (!Ready(state)) return;
  for (auto _ : state)
    if (Run("unzip -p " + At("large.zip") + " > /dev/null")) state.SkipWithError("unzip failed");
  state.SetBytesProcessed(state.iterations() * LargeBytes());
}

void BM_LargeCreate(benchmark::State &state) {
  if (!Ready(state)) return;
  RunWithPeak(state, [&] {
    Pak pak;
    if (!pak.create(EngineName(At("large.bin")), EngineName(At("made.pak")), 0, nullptr, nullptr, COMPRESS_ZLIB, Level, nullptr,
                    nullptr, nullptr))
      state.SkipWithError("creation failed");
  });
  state.SetBytesProcessed(state.iterations() * LargeBytes());
}

void BM_LargeZip(benchmark::State &state) {
  if (!Ready(state)) return;
  for (auto _ : state) {
    std::filesystem::remove(At("made.zip"));
    if (Run("cd " + Folder() + " && zip -q -6 made.zip large.bin")) state.SkipWithError("zip failed");
  }
  state.SetBytesProcessed(state.iterations() * LargeBytes());
}

// Argument 0: stored; 1: zlib (tar: gzip).
void BM_SmallCreate(benchmark::State &state) {
  if (!Ready(state)) return;
  Bool zlib = state.range(0);
  RunWithPeak(state, [&] {
    Pak pak;
    if (!pak.create(EngineName(At("small")), EngineName(At("made.pak")), 0, nullptr, nullptr, zlib ? COMPRESS_ZLIB : COMPRESS_NONE,
                    Level, nullptr, nullptr, nullptr))
      state.SkipWithError("creation failed");
  });
  state.SetBytesProcessed(state.iterations() * SmallBytes());
}

void BM_SmallTarCreate(benchmark::State &state) {
  if (!Ready(state)) return;
  for (auto _ : state)
    if (Run("cd " + Folder() + (state.range(0) ? " && tar -czf made.tgz small" : " && tar -cf made.tar small")))
      state.SkipWithError("tar failed");
  state.SetBytesProcessed(state.iterations() * SmallBytes());
}

void BM_SmallRead(benchmark::State &state) {
  if (!Ready(state)) return;
  std::vector<Byte> buffer(1 << 16);
  Long bytes = SmallBytes();
  RunWithPeak(state, [&] {
    Pak pak;
    if (!pak.load(EngineName(At(state.range(0) ? "small-zlib.pak" : "small.pak"))) ||
        ReadEntries(pak, buffer.data(), Int(buffer.size())) != bytes)
      state.SkipWithError("reading the archive failed");
  });
  state.SetBytesProcessed(state.iterations() * bytes);
}

void BM_SmallTarRead(benchmark::State &state) {
  if (!Ready(state)) return;
  for (auto _ : state)
    if (Run(state.range(0) ? "tar -xzOf " + At("small.tgz") + " > /dev/null" : "tar -xOf " + At("small.tar") + " > /dev/null"))
      state.SkipWithError("tar failed");
  state.SetBytesProcessed(state.iterations() * SmallBytes());
}
}  // namespace

BENCHMARK(BM_LargeRead)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LargeUnzip)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LargeCreate)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LargeZip)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SmallCreate)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SmallTarCreate)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SmallRead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SmallTarRead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// One read or creation alone, for measuring its process (time, memory peak): every entry of
// the archive read through File, or the archive of source made with method "none" or "zlib".
int ReadOnce(const std::string &archive) {
  std::vector<Byte> buffer(1 << 20);
  Pak pak;
  Long read = pak.load(EngineName(archive)) ? ReadEntries(pak, buffer.data(), Int(buffer.size())) : -1;
  std::printf("%lld bytes read\n", static_cast<long long>(read));
  return read < 0;
}
int CreateOnce(const std::string &source, const std::string &target, const std::string &method) {
  Pak pak;
  return !pak.create(EngineName(source), EngineName(target), 0, nullptr, nullptr, method == "zlib" ? COMPRESS_ZLIB : COMPRESS_NONE,
                     Level, nullptr, nullptr, nullptr);
}

// --prepare makes the data, --clean removes it, --read and --create do one of either; anything
// else runs the benchmarks.
int main(int argc, char **argv) {
  if (argc == 2 && !std::strcmp(argv[1], "--prepare")) return Prepare() ? 0 : 1;
  if (argc == 2 && !std::strcmp(argv[1], "--clean")) return std::filesystem::remove_all(Folder()) ? 0 : 1;
  if (argc == 3 && !std::strcmp(argv[1], "--read")) return ReadOnce(argv[2]);
  if (argc == 5 && !std::strcmp(argv[1], "--create")) return CreateOnce(argv[2], argv[3], argv[4]);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
