// Importing a generated 3D Studio file of eight grid objects of 181 x 181 vertices (518,400
// triangles in all, each object with mapping and one keyframer node) through Import3DS into a
// mesh, next to a plain chunk walker written here that reads the chunk tree and copies the
// vertex and face arrays out, nothing more. Import3DS also builds each object's geometry and
// normals, copies it into parts moved by their pivots and turns the mesh into the engine's
// axes.
//
// The walker's time is almost all in the C library's memset and memcpy and the kernel's copy of
// the file (its own loops take under 1%), so it moves with the state of the caches it meets, not
// with where its code lands: timed right after the import, among the import's dirty lines, its
// mean of 20 runs went from 2.5 to 6.7 ms from one process to the next on a loaded machine. So
// every timed run of either side starts from the same state: both reuse the memory freed before
// them (BenchKeepFreedMemory: no page faults), and a read of 96 MB, more than the processor's
// caches hold, first writes back and evicts whatever the run before left. The sides alternate
// which goes first, each is timed by the thread's processor time (ThreadSeconds.h) and the
// figures are the medians of all runs, which a burst of load on a shared machine moves little.
// Counters: ms_import and ms_plain (median milliseconds a file) and tris_per_s_vs_plain
// (ms_plain over ms_import); the goal is at least 0.5.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchImportPair.h"
#include "BenchKeepFreedMemory.h"
#include "ThreadSeconds.h"
#include "import/Import3DS.h"
#include "mesh/Mesh.h"
#include "support/Chunks3DS.h"

using namespace XN;

namespace {
constexpr UInt Grid3DSSide = 181;

XNTest::Bytes Grid3DSFile() {
  std::vector<XNTest::Chunk3DS> objects, nodes;
  for (Int o = 0; o < 8; o++) {
    std::vector<Vec> vertices;
    std::vector<Vec2> uvs;
    std::vector<std::array<UInt, 3>> faces;
    for (UInt y = 0; y < Grid3DSSide; y++)
      for (UInt x = 0; x < Grid3DSSide; x++) {
        vertices.push_back(Vec(Flt(x) + Flt(o) * 200, Flt(y), std::sin(Flt(x) * 0.1f) * 3));
        uvs.push_back(Vec2(Flt(x) / (Grid3DSSide - 1), Flt(y) / (Grid3DSSide - 1)));
      }
    for (UInt y = 0; y + 1 < Grid3DSSide; y++)
      for (UInt x = 0; x + 1 < Grid3DSSide; x++) {
        UInt a = y * Grid3DSSide + x, b = a + 1, c = a + Grid3DSSide, d = c + 1;
        faces.push_back({a, b, c});
        faces.push_back({b, d, c});
      }
    std::string name = "grid" + std::to_string(o);
    objects.push_back(XNTest::Object3DS(name, {XNTest::Vertices3DS(vertices), XNTest::Faces3DS(faces), XNTest::Mapping3DS(uvs)}));
    nodes.push_back(XNTest::Node3DS(name));
  }
  return XNTest::File3DS(objects, nodes);
}

// What the walker copies out: every object's vertex and face arrays.
struct Plain3DS {
  std::vector<Flt> vertices;
  std::vector<UShort> faces;
};

void Plain3DSWalk(const std::vector<Byte> &b, size_t pos, size_t end, Plain3DS &out) {
  auto u16 = [&](size_t at) { return UInt(b[at]) | UInt(b[at + 1]) << 8; };
  while (pos + 6 <= end) {
    UInt id = u16(pos), length = u16(pos + 2) | u16(pos + 4) << 16;
    if (length < 6 || pos + length > end) return;
    size_t data = pos + 6, chunk_end = pos + length;
    switch (id) {
      case 0x4D4D:
      case 0x3D3D:
      case 0x4100: Plain3DSWalk(b, data, chunk_end, out); break;
      case 0x4000:
        while (data < chunk_end && b[data]) data++;
        Plain3DSWalk(b, data + 1, chunk_end, out);
        break;
      case 0x4110: {
        size_t n = u16(data), at = out.vertices.size();
        out.vertices.resize(at + n * 3);
        std::memcpy(out.vertices.data() + at, &b[data + 2], n * 12);
        break;
      }
      case 0x4120: {
        size_t n = u16(data), at = out.faces.size();
        out.faces.resize(at + n * 4);
        std::memcpy(out.faces.data() + at, &b[data + 2], n * 8);
        break;
      }
      default: break;
    }
    pos = chunk_end;
  }
}

Plain3DS Plain3DSRead(const std::string &path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  std::vector<Byte> bytes(size_t(in.tellg()));
  in.seekg(0);
  in.read(reinterpret_cast<char *>(bytes.data()), std::streamsize(bytes.size()));
  Plain3DS out;
  Plain3DSWalk(bytes, 0, bytes.size(), out);
  return out;
}

// Reads through a buffer larger than the processor's caches, leaving them holding only its clean
// lines, whatever the run before wrote or read.
class Settle3DSCaches {
 public:
  Settle3DSCaches() : lines_(size_t(96) << 20, 1) {}
  void operator()() {
    UInt sum = 0;
    for (size_t i = 0; i < lines_.size(); i += 64) sum += lines_[i];
    benchmark::DoNotOptimize(sum);
  }

 private:
  std::vector<Byte> lines_;
};

Dbl Median3DS(std::vector<Dbl> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v.size() & 1 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

void BM_Import3DSVsPlainWalker(benchmark::State &state) {
  BenchKeepFreedMemory();
  const XNTest::Bytes file = Grid3DSFile();
  const std::string path =
      (std::filesystem::temp_directory_path() / ("xn_bench_3ds_" + std::to_string(getpid()) + ".3ds")).string();
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char *>(file.data()), std::streamsize(file.size()));
  const Str name = Str(Str8(path.c_str()));
  auto import = [&] { return BenchImportedTris(Import3DS, name); };
  auto plain = [&] { return Long(Plain3DSRead(path).faces.size() / 4); };
  Settle3DSCaches settle;
  import();  // the first touches of the process's fresh memory fall outside the figures
  plain();
  std::vector<Dbl> ms[2];
  Long items[2] = {};
  Long i = 0;
  for (auto _ : state) {
    for (Int side : {Int(i & 1), Int(1 - (i & 1))}) {
      settle();
      const Dbl t0 = XNBench::ThreadMs();
      items[side] += side ? plain() : import();
      ms[side].push_back(XNBench::ThreadMs() - t0);
    }
    i++;
  }
  std::filesystem::remove(path);
  if (items[0] != items[1] || !items[0]) state.SkipWithError("the readers read different counts");
  const Dbl import_ms = Median3DS(ms[0]), plain_ms = Median3DS(ms[1]);
  state.counters["ms_import"] = import_ms;
  state.counters["ms_plain"] = plain_ms;
  state.counters["tris_per_s_vs_plain"] = import_ms > 0 ? plain_ms / import_ms : 0;
}
BENCHMARK(BM_Import3DSVsPlainWalker)->Unit(benchmark::kMillisecond)->Iterations(61);
}  // namespace
