// Archive creation from a generated tree (300 small texts, 4 binaries of 2 MiB, half of each
// binary noise) with zlib level 6: Pak::create with N workers (the argument) next to compressing
// the same files with Compress in a plain loop on one thread, which writes no archive.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "file/Compress.h"
#include "file/File.h"
#include "file/Pak.h"
#include "file/PakCreate.h"
#include "memory/Memp.h"

using namespace XN;

namespace {
struct Tree {
  std::string folder;
  std::vector<Str> files;
  Long bytes = 0;
  ~Tree() {
    if (!folder.empty()) std::filesystem::remove_all(folder);
  }
};

Str EngineName(const std::string &path) { return Str(std::u16string(path.begin(), path.end()).c_str()); }

const Tree &SourceTree() {
  static Tree tree = [] {
    Tree t;
    std::string base = std::filesystem::temp_directory_path().string() + "/xn_bench_pak_XXXXXX";
    t.folder = mkdtemp(base.data()) ? base : std::string();
    UInt seed = 1;
    auto write = [&](const std::string &name, const std::string &data) {
      std::filesystem::create_directories(std::filesystem::path(t.folder + "/src/" + name).parent_path());
      std::ofstream(t.folder + "/src/" + name, std::ios::binary).write(data.data(), std::streamsize(data.size()));
      t.files.push_back(EngineName(t.folder + "/src/" + name));
      t.bytes += Long(data.size());
    };
    for (int i = 0; i < 300; i++) {
      std::string text;
      // Each text starts as a std::string: a literal + a temporary string inserts at its front,
      // where GCC 12 warns falsely of overlapping copies.
      for (int k = 0; k < 40 + i % 200; k++) text += std::string("value ") + std::to_string(k * 31 + i) + " of the noise graph\n";
      write(std::string("t") + std::to_string(i % 10) + "/file" + std::to_string(i) + ".txt", text);
    }
    for (int i = 0; i < 4; i++) {
      std::string bin(2 << 20, 'b');
      for (size_t k = 0; k < bin.size() / 2; k++) bin[k] = char((seed = seed * 1664525u + 1013904223u) >> 24);
      write(std::string("bin/data") + std::to_string(i) + ".bin", bin);
    }
    return t;
  }();
  return tree;
}

// The pool's size: memory for exactly the asked number of workers.
struct BenchCalls : PakCreateCalls {
  Int workers = 1;
  ULong availableMemory() override { return ULong(workers) * (CompressionMemUsage(COMPRESS_ZLIB, 6) + 20971520ull) + 1024; }
  Int processorThreads() override { return workers; }
};

void BM_PakCreate(benchmark::State &state) {
  const Tree &tree = SourceTree();
  BenchCalls calls;
  calls.workers = Int(state.range(0));
  PakCreateCallsSet(&calls);
  Str source = EngineName(tree.folder + "/src"), target = EngineName(tree.folder + "/out.pak");
  for (auto _ : state) {
    Pak pak;
    if (!pak.create(source, target, PAK_SHORTEN, nullptr, nullptr, COMPRESS_ZLIB, 6, nullptr, nullptr, nullptr))
      state.SkipWithError("creation failed");
  }
  PakCreateCallsSet(nullptr);
  state.SetBytesProcessed(state.iterations() * tree.bytes);
}
BENCHMARK(BM_PakCreate)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CompressLoop(benchmark::State &state) {
  const Tree &tree = SourceTree();
  for (auto _ : state) {
    for (const Str &name : tree.files) {
      File src, dest;
      if (!src.readStd(name) || !dest.writeMem(65536) || !Compress(src, dest, COMPRESS_ZLIB, 6)) state.SkipWithError("compress failed");
      benchmark::DoNotOptimize(dest.size());
    }
  }
  state.SetBytesProcessed(state.iterations() * tree.bytes);
}
BENCHMARK(BM_CompressLoop)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace
