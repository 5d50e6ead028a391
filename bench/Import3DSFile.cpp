// Importing a generated 3D Studio file of eight grid objects of 181 x 181 vertices (518,400
// triangles in all, each object with mapping and one keyframer node) through Import3DS into a
// mesh, next to a plain chunk walker written here that reads the chunk tree and copies the
// vertex and face arrays out, nothing more. Import3DS also builds each object's geometry and
// normals, copies it into parts moved by their pivots and turns the mesh into the engine's
// axes. Both sides reuse the memory freed before them (BenchKeepFreedMemory), so the figure does
// not depend on what ran earlier. Counters as BenchImportPair.h gives them; the goal is
// tris_per_s_vs_plain at least 0.5.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "BenchImportPair.h"
#include "BenchKeepFreedMemory.h"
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

void BM_Import3DSVsPlainWalker(benchmark::State &state) {
  BenchKeepFreedMemory();
  const XNTest::Bytes file = Grid3DSFile();
  BenchImportPair(
      state, ".3ds", reinterpret_cast<const char *>(file.data()), file.size(),
      [](const Str &name) { return BenchImportedTris(Import3DS, name); },
      [](const std::string &path) { return Long(Plain3DSRead(path).faces.size() / 4); });
}
BENCHMARK(BM_Import3DSVsPlainWalker)->Unit(benchmark::kMillisecond)->Iterations(20);
}  // namespace
