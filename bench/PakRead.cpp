// Reading every entry of an archive through File::read (the archive in Paks, entries stored
// plain, 1 KiB to 4 MiB) next to File::read of the same bytes as separate disk files, in the
// same run; and look-ups per second in an archive of 100,000 entries.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "file/PakSet.h"

using namespace XN;

namespace {
using Bytes = std::vector<Byte>;

std::string Folder() {
  static std::string folder = [] {
    // The process id in the name keeps runs that overlap in time out of each other's folder.
    std::string f = "/tmp/xn_bench_pak_" + std::to_string(getpid());
    mkdir(f.c_str(), 0700);
    std::atexit([] { std::filesystem::remove_all(Folder()); });
    return f;
  }();
  return folder;
}

// The zero padding gives each index up to 999,999 a name of the same length, which the name
// offsets in FlatArchive depend on; it also makes index order the alphabetical order.
std::string EntryName(Int i) {
  char name[32];
  std::snprintf(name, sizeof(name), "file%06d.bin", i);
  return name;
}

// A version-3 archive of count root files named EntryName (14 characters and a 0 each), each
// of sizes[i % sizes] bytes.
Bytes FlatArchive(Int count, const std::vector<Int> &sizes) {
  std::u16string names;
  for (Int i = 0; i < count; i++) {
    std::string n = EntryName(i);
    names.append(n.begin(), n.end());
    names += u'\0';
  }
  Bytes out = {'P', 'A', 'K', 0, 3};
  // Writes the low byte first, whatever the byte order of the machine.
  auto u32 = [&](UInt v) { for (int k = 0; k < 4; k++) out.push_back(Byte(v >> (8 * k))); };
  // The second number counts 16-bit units, terminating zeros included, not bytes: 6 entries give
  // 90.
  u32(UInt(count)), u32(UInt(names.size()));
  for (char16_t c : names) out.push_back(Byte(c)), out.push_back(Byte(c >> 8));
  u32(UInt(count));
  ULong offset = 0;
  for (Int i = 0; i < count; i++) {
    UInt size = UInt(sizes[size_t(i) % sizes.size()]);
    out.push_back(0);
    // A name's position is in 16-bit units too, so entry 2 starts at 30. The data offset is split
    // into a low and a high half and counts from the first entry's data: with Sizes() it runs 0,
    // 1024, 17408, 82944.
    u32(UInt(i * 15)), u32(0xFFFFFFFF), u32(0), u32(0), u32(UInt(offset)), u32(UInt(offset >> 32)), u32(size), u32(size);
    out.insert(out.end(), 16, 0);
    offset += size;
  }
  // The data must follow in the order in which the offsets were summed. The fill value matches the
  // one Prepare gives the disk files.
  for (Int i = 0; i < count; i++) out.resize(out.size() + size_t(sizes[size_t(i) % sizes.size()]), Byte(i));
  return out;
}

const std::vector<Int> &Sizes() {
  static std::vector<Int> sizes = {1024, 16384, 65536, 262144, 1 << 20, 4 << 20};
  return sizes;
}

// The archive in Paks and the same entries as disk files, made once.
void Prepare() {
  // The static's initializer runs once, so the second benchmark, or a repeated call of the same
  // one, neither rewrites the files nor adds the archive to Paks again.
  static bool done = [] {
    Bytes archive = FlatArchive(Int(Sizes().size()), Sizes());
    std::string pak = Folder() + "/bench.pak";
    FILE *f = std::fopen(pak.c_str(), "wb");
    std::fwrite(archive.data(), 1, archive.size(), f);
    std::fclose(f);
    for (size_t i = 0; i < Sizes().size(); i++) {
      Bytes data(static_cast<size_t>(Sizes()[i]), Byte(i));
      FILE *d = std::fopen((Folder() + "/" + EntryName(Int(i))).c_str(), "wb");
      std::fwrite(data.data(), 1, data.size(), d);
      std::fclose(d);
    }
    std::u16string wide(pak.begin(), pak.end());
    Paks.add(Str(wide.c_str()));
    return true;
  }();
  (void)done;
}

// Returns the bytes actually delivered, which the callers report as their throughput.
Long ReadAll(const std::vector<Str> &names) {
  static Byte buffer[1 << 16];
  Long total = 0;
  File f;
  for (const Str &name : names) {
    f.read(name);
    while (Int got = f.getBytes(buffer, Int(sizeof(buffer)))) total += got;
  }
  return total;
}

std::vector<Str> Names(bool on_disk) {
  std::vector<Str> names;
  for (size_t i = 0; i < Sizes().size(); i++) {
    // A bare name matches the archive's entry; with the folder in front it names the disk file.
    std::string n = (on_disk ? Folder() + "/" : std::string()) + EntryName(Int(i));
    std::u16string wide(n.begin(), n.end());
    names.push_back(Str(wide.c_str()));
  }
  return names;
}

void ArchiveEntries(benchmark::State &state) {
  Prepare();
  std::vector<Str> names = Names(false);
  Long bytes = 0;
  for (auto _ : state) bytes += ReadAll(names);
  state.SetBytesProcessed(bytes);
}

void DiskFiles(benchmark::State &state) {
  Prepare();
  std::vector<Str> names = Names(true);
  Long bytes = 0;
  for (auto _ : state) bytes += ReadAll(names);
  state.SetBytesProcessed(bytes);
}

void LookUps(benchmark::State &state) {
  static Bytes archive = FlatArchive(100000, {1});
  static Pak pak;
  // The statics outlive a call, so the archive of 8,000,017 bytes is built and loaded only the
  // first time.
  if (!pak.entries()) pak.loadMem(archive.data(), Int(archive.size()));
  std::vector<Str> names;
  for (Int i = 0; i < 1000; i++) {
    // The largest index is 999 * 97 = 96903, so the names are distinct and spread over nearly the
    // whole archive.
    std::string n = EntryName(i * 97 % 100000);
    std::u16string wide(n.begin(), n.end());
    names.push_back(Str(wide.c_str()));
  }
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(pak.find(names[i++ % names.size()]));
  state.SetItemsProcessed(state.iterations());
}
}  // namespace

BENCHMARK(ArchiveEntries)->Unit(benchmark::kMillisecond);
BENCHMARK(DiskFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(LookUps);
