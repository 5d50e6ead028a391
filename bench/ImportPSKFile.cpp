// Importing a generated PSK file of 100,352 triangles (a grid of 225 x 225 points, one wedge
// each, two materials, a chain of 30 bones and two weights a point) through ImportPSK into a
// mesh, next to a plain reader written here that walks the sections and copies each one's
// records out, nothing more. ImportPSK also builds the skeleton, packs every point's weights,
// welds the vertices, computes normals, splits the faces into one part per material and turns
// the mesh into the engine's axes. Counters as BenchImportPair.h gives them; the goal is
// tris_per_s_vs_plain at least 0.5.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "BenchImportPair.h"
#include "BenchKeepFreedMemory.h"
#include "import/ImportPSK.h"
#include "mesh/ImportMaterial.h"
#include "mesh/Mesh.h"
#include "support/PSKFiles.h"

using namespace XN;

namespace {
constexpr UInt PSKBenchSide = 225;
constexpr Int PSKBenchBones = 30;

XNTest::Bytes PSKBenchFile() {
  XNTest::PSKFile f;
  for (UInt y = 0; y < PSKBenchSide; y++)
    for (UInt x = 0; x < PSKBenchSide; x++) {
      f.points.push_back(Vec(Flt(x), Flt(y), std::sin(Flt(x) * 0.1f) * 3));
      f.wedges.push_back({y * PSKBenchSide + x, Flt(x) / (PSKBenchSide - 1), Flt(y) / (PSKBenchSide - 1)});
      Int bone = Int(y * PSKBenchBones / PSKBenchSide);
      f.weights.push_back({0.75f, Int(y * PSKBenchSide + x), bone});
      f.weights.push_back({0.25f, Int(y * PSKBenchSide + x), bone ? bone - 1 : 1});
    }
  for (UInt y = 0; y + 1 < PSKBenchSide; y++)
    for (UInt x = 0; x + 1 < PSKBenchSide; x++) {
      UInt a = y * PSKBenchSide + x, b = a + 1, c = a + PSKBenchSide, d = c + 1;
      Byte material = Byte(x * 2 / PSKBenchSide);
      f.faces.push_back({{a, b, c}, material});
      f.faces.push_back({{b, d, c}, material});
    }
  f.materials = {"Left", "Right"};
  for (Int i = 0; i < PSKBenchBones; i++) f.bones.push_back({"Bone" + std::to_string(i), i ? i - 1 : 0, Quaternion(0, 0, 0, 1), Vec(0, i ? 7.5f : 0, 0)});
  return f.bytes();
}

// Every section's records copied out as they stand; the face count.
Long PSKPlainRead(const std::string &path) {
  const std::string bytes = BenchFileText(path);
  std::vector<std::string> sections;
  Long faces = 0;
  for (size_t pos = 0; pos + 32 <= bytes.size();) {
    Int size, count;
    std::memcpy(&size, &bytes[pos + 24], 4);
    std::memcpy(&count, &bytes[pos + 28], 4);
    pos += 32;
    size_t n = size_t(size) * size_t(count);
    if (n > bytes.size() - pos) break;
    sections.push_back(bytes.substr(pos, n));
    if (sections.size() == 4) faces = count;
    pos += n;
  }
  return sections.size() == 7 ? faces : 0;
}

void BM_ImportPSKVsPlainReader(benchmark::State &state) {
  const XNTest::Bytes file = PSKBenchFile();
  BenchKeepFreedMemory();
  BenchImportPair(
      state, ".psk", reinterpret_cast<const char *>(file.data()), file.size(),
      [](const Str &name) {
        return BenchImportedTris([](const Str &n, Mesh *mesh, Memp<ImportMaterial> materials,
                                    Memp<Int> parts) { return ImportPSK(n, mesh, nullptr, materials, parts); },
                                 name);
      },
      PSKPlainRead);
}
BENCHMARK(BM_ImportPSKVsPlainReader)->Unit(benchmark::kMillisecond)->Iterations(5);
}  // namespace
