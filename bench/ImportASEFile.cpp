// Importing a generated ASCII scene export of eight grid objects of 181 x 181 vertices (518,400
// triangles in all, each object with texture vertices, texture faces and a material) through
// ImportASE into a mesh, next to a plain reader written here that finds the vertex and face
// lines and parses their numbers into flat arrays, nothing more. ImportASE also reads the
// materials and texture lists, gives every face corner its own vertex and welds them, computes
// normals and turns the mesh into the engine's axes. Counters as BenchImportPair.h gives them;
// the goal is tris_per_s_vs_plain at least 0.5, as for the 3DS importer.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "BenchImportPair.h"
#include "import/ImportASE.h"
#include "mesh/Mesh.h"
#include "support/AseText.h"

using namespace XN;

namespace {
constexpr int GridAseSide = 181;

std::string GridAseFile() {
  std::string text = XNTest::AseMaterialList({XNTest::AseMaterial(0, "Grid", "*MATERIAL_DIFFUSE 0.5 0.5 0.5\n")});
  for (int o = 0; o < 8; o++) {
    XNTest::AseObjectText object;
    object.name = "grid" + std::to_string(o);
    object.material = 0;
    for (int y = 0; y < GridAseSide; y++)
      for (int x = 0; x < GridAseSide; x++) {
        object.vertices.push_back(Vec(Flt(x) + Flt(o) * 200, Flt(y), std::sin(Flt(x) * 0.1f) * 3));
        object.tverts.push_back(Vec2(Flt(x) / (GridAseSide - 1), Flt(y) / (GridAseSide - 1)));
      }
    for (int y = 0; y + 1 < GridAseSide; y++)
      for (int x = 0; x + 1 < GridAseSide; x++) {
        int a = y * GridAseSide + x, b = a + 1, c = a + GridAseSide, d = c + 1;
        object.faces.push_back({a, b, c});
        object.faces.push_back({b, d, c});
        object.tfaces.push_back({a, b, c});
        object.tfaces.push_back({b, d, c});
      }
    text += object.text();
  }
  return XNTest::AseFile(text);
}

// What the plain reader keeps: every vertex and face of the file.
struct PlainAse {
  std::vector<Flt> vertices;
  std::vector<int> faces;
};

// The numbers after a line's keyword: skip words are passed over, then count numbers parsed.
template <typename T> const char *PlainAseNumbers(const char *s, const char *end, int skip, int count, std::vector<T> &out) {
  for (int i = 0; i < skip + count && s < end; i++) {
    while (s < end && (*s == ' ' || *s == '\t')) s++;
    const char *word = s;
    while (s < end && *s != ' ' && *s != '\t' && *s != '\n') s++;
    if (i < skip) continue;
    T value{};
    std::from_chars(word, s, value);
    out.push_back(value);
  }
  return s;
}

PlainAse PlainAseRead(const std::string &path) {
  const std::string text = BenchFileText(path);
  PlainAse out;
  const char *s = text.data(), *end = s + text.size();
  static constexpr std::string_view vertex = "*MESH_VERTEX ", face = "*MESH_FACE ";
  while (s < end) {
    while (s < end && (*s == ' ' || *s == '\t')) s++;
    if (size_t(end - s) > vertex.size() && !std::memcmp(s, vertex.data(), vertex.size()))
      s = PlainAseNumbers(s + vertex.size(), end, 1, 3, out.vertices);
    else if (size_t(end - s) > face.size() && !std::memcmp(s, face.data(), face.size()))
      for (int corner = 0, skip = 2; corner < 3; corner++, skip = 1) s = PlainAseNumbers(s + (corner ? 0 : face.size()), end, skip, 1, out.faces);
    const char *line_end = static_cast<const char *>(std::memchr(s, '\n', size_t(end - s)));
    s = line_end ? line_end + 1 : end;
  }
  return out;
}

void BM_ImportASEVsPlainReader(benchmark::State &state) {
  const std::string file = GridAseFile();
  BenchImportPair(
      state, ".ase", file.data(), file.size(),
      [](const Str &name) { return BenchImportedTris(ImportASE, name); },
      [](const std::string &path) { return Long(PlainAseRead(path).faces.size() / 3); });
}
BENCHMARK(BM_ImportASEVsPlainReader)->Unit(benchmark::kMillisecond)->Iterations(3);
}  // namespace
