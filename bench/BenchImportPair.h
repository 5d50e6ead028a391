#pragma once
// Side-by-side timing of a model importer and a plain reader of the same file, for the import
// benchmarks: the file is written into a folder of its own under the system's temporary folder,
// each reader runs once untimed (the first touches of the process's fresh memory fall outside
// the figures), then both run in every iteration (alternating which goes first, so a change of
// the machine's load favours neither), each giving the items it read (triangles, or what
// ratio_name names), and the folder is removed at the end. Both sides are timed by the thread's
// processor time (ThreadSeconds.h), which a busy shared machine does not stretch. Counters:
// ms_import and ms_plain (milliseconds a file) and ratio_name (default tris_per_s_vs_plain: the
// importer's items per second over the plain reader's).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ThreadSeconds.h"
#include "mesh/Mesh.h"
#include "string/Str.h"
#include "string/Str8.h"

// The whole file, as the plain readers take it.
inline std::string BenchFileText(const std::string &path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  std::string text(size_t(in.tellg()), '\0');
  in.seekg(0);
  in.read(text.data(), std::streamsize(text.size()));
  return text;
}

// The triangles an importer (name, mesh, materials, part_materials) leaves in the mesh's parts:
// the import side of a pair.
template <typename Importer> long long BenchImportedTris(Importer importer, const XN::Str &name) {
  XN::Mesh mesh;
  importer(name, &mesh, {}, {});
  long long tris = 0;
  for (const XN::MeshPart &p : mesh.parts) tris += p.base.triCount;
  return tris;
}

// import(name) and plain(path) each return the count of items they read.
template <typename Import, typename Plain>
void BenchImportPair(benchmark::State &state, const char *extension, const char *bytes, size_t size, Import import, Plain plain,
                     const char *ratio_name = "tris_per_s_vs_plain") {
  // A folder of its own, as a model's files usually have: a texture the model names and the
  // folder lacks is then looked for among a few entries, not among the temporary folder's.
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("xn_bench_import_" + std::to_string(getpid()));
  std::filesystem::create_directory(folder);
  const std::string path = (folder / (std::string("model") + extension)).string();
  std::ofstream(path, std::ios::binary).write(bytes, std::streamsize(size));
  const XN::Str name = XN::Str(XN::Str8(path.c_str()));
  import(name);
  plain(path);
  double ms[2] = {};
  long long items[2] = {};
  long long i = 0;
  for (auto _ : state) {
    for (int side : {int(i & 1), int(1 - (i & 1))}) {
      const double t0 = XNBench::ThreadMs();
      items[side] += side ? plain(path) : import(name);
      ms[side] += XNBench::ThreadMs() - t0;
    }
    i++;
  }
  if (items[0] != items[1] || !items[0]) state.SkipWithError("the readers read different counts");
  state.counters["ms_import"] = ms[0] / double(state.iterations());
  state.counters["ms_plain"] = ms[1] / double(state.iterations());
  state.counters[ratio_name] = ms[0] > 0 ? ms[1] / ms[0] : 0;
  std::filesystem::remove_all(folder);
}
