// Importing a generated PSK file of 100,352 triangles (a grid of 225 x 225 points, one wedge
// each, two materials, a chain of 30 bones and two weights a point) through ImportPSK into a
// mesh, next to a plain reader written here that walks the sections and copies each one's
// records out, nothing more. ImportPSK also builds the skeleton, packs every point's weights,
// welds the vertices, computes normals, splits the faces into one part per material and turns
// the mesh into the engine's axes. Counters as BenchImportPair.h gives them; the goal is
// tris_per_s_vs_plain at least 0.5. The second benchmark's file has texture seams, as models
// mostly have: every eighth column of points has a second wedge (its texture coordinates half
// a unit along), which the faces on its right use.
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

XNTest::Bytes PSKBenchFile(Bool seams) {
  XNTest::PSKFile f;
  auto seam = [seams](UInt x) { return seams && x % 8 == 0 && x > 0 && x + 1 < PSKBenchSide; };
  for (UInt y = 0; y < PSKBenchSide; y++)
    for (UInt x = 0; x < PSKBenchSide; x++) {
      f.points.push_back(Vec(Flt(x), Flt(y), std::sin(Flt(x) * 0.1f) * 3));
      f.wedges.push_back({y * PSKBenchSide + x, Flt(x) / (PSKBenchSide - 1), Flt(y) / (PSKBenchSide - 1)});
      Int bone = Int(y * PSKBenchBones / PSKBenchSide);
      f.weights.push_back({0.75f, Int(y * PSKBenchSide + x), bone});
      f.weights.push_back({0.25f, Int(y * PSKBenchSide + x), bone ? bone - 1 : 1});
    }
  const UInt point_wedges = UInt(f.wedges.size());
  std::vector<UInt> second(point_wedges);  // a point's wedge for the faces on its right
  for (UInt p = 0; p < point_wedges; p++) {
    second[p] = p;
    if (seam(p % PSKBenchSide)) {
      second[p] = UInt(f.wedges.size());
      f.wedges.push_back({p, f.wedges[p].u + 0.5f, f.wedges[p].v});
    }
  }
  for (UInt y = 0; y + 1 < PSKBenchSide; y++)
    for (UInt x = 0; x + 1 < PSKBenchSide; x++) {
      UInt a = second[y * PSKBenchSide + x], b = y * PSKBenchSide + x + 1, c = second[(y + 1) * PSKBenchSide + x], d = (y + 1) * PSKBenchSide + x + 1;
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

void PSKBenchPair(benchmark::State &state, Bool seams) {
  const XNTest::Bytes file = PSKBenchFile(seams);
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

void BM_ImportPSKVsPlainReader(benchmark::State &state) { PSKBenchPair(state, false); }
BENCHMARK(BM_ImportPSKVsPlainReader)->Unit(benchmark::kMillisecond)->Iterations(5);
void BM_ImportPSKWithSeamsVsPlainReader(benchmark::State &state) { PSKBenchPair(state, true); }
BENCHMARK(BM_ImportPSKWithSeamsVsPlainReader)->Unit(benchmark::kMillisecond)->Iterations(5);
}  // namespace
