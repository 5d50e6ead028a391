// Importing a COLLADA document of a 708 x 708 grid over gentle hills (501,264 positions,
// normals and texture coordinates; 999,698 triangles in one "triangles" element, every corner
// three indexes: position, normal, texture coordinate) through ImportCOLLADA into a mesh, next to
// a plain reader written here: the document parsed with the engine's XML reader, every
// "float_array" and "p" converted with std::from_chars into flat arrays, nothing more.
// ImportCOLLADA does more: it resolves the references, makes the vertices, welds them, places
// the part, turns the axes and computes the box. Counters as BenchImportPair.h gives them (the
// goal is tris_per_s_vs_plain at least 0.5), and the peak memory each side adds
// (peak_mib_import, peak_mib_plain).
#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchImportPair.h"
#include "BenchPeakMemory.h"
#include "file/XmlData.h"
#include "import/ImportCOLLADA.h"
#include "mesh/Mesh.h"
#include "string/Str8.h"
#include "string/TextCompare.h"

using namespace XN;

namespace {
constexpr int DaeGridSide = 708;

std::string DaeGridText() {
  const int n = DaeGridSide;
  std::string text;
  text.reserve(size_t(110) << 20);
  char word[128];
  auto add = [&](int length) { text.append(word, size_t(length)); };
  text += "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<COLLADA version=\"1.4.1\">\n<asset><up_axis>Y_UP</up_axis></asset>\n";
  text += "<library_geometries><geometry id=\"grid\" name=\"grid\"><mesh>\n";
  text += "<source id=\"grid-positions\"><float_array id=\"grid-positions-array\">";
  for (int y = 0; y < n; y++)
    for (int x = 0; x < n; x++)
      add(std::snprintf(word, sizeof(word), "%.4f %.4f %.4f ", x * 0.5f, std::sin(float(x) * 0.11f) * std::cos(float(y) * 0.07f) * 6, y * 0.5f));
  text += "</float_array><technique_common><accessor stride=\"3\"/></technique_common></source>\n";
  text += "<source id=\"grid-normals\"><float_array id=\"grid-normals-array\">";
  for (int y = 0; y < n; y++)
    for (int x = 0; x < n; x++) {
      float dx = std::cos(float(x) * 0.11f) * 0.66f * std::cos(float(y) * 0.07f), dz = -std::sin(float(x) * 0.11f) * 0.42f * std::sin(float(y) * 0.07f);
      float len = std::sqrt(dx * dx + 1 + dz * dz);
      add(std::snprintf(word, sizeof(word), "%.4f %.4f %.4f ", -dx / len, 1 / len, -dz / len));
    }
  text += "</float_array><technique_common><accessor stride=\"3\"/></technique_common></source>\n";
  text += "<source id=\"grid-uv\"><float_array id=\"grid-uv-array\">";
  for (int y = 0; y < n; y++)
    for (int x = 0; x < n; x++) add(std::snprintf(word, sizeof(word), "%.5f %.5f ", float(x) / (n - 1), float(y) / (n - 1)));
  text += "</float_array><technique_common><accessor stride=\"2\"/></technique_common></source>\n";
  text += "<vertices id=\"grid-vertices\"><input semantic=\"POSITION\" source=\"#grid-positions\"/></vertices>\n";
  text += "<triangles material=\"m\"><input semantic=\"VERTEX\" source=\"#grid-vertices\" offset=\"0\"/>"
          "<input semantic=\"NORMAL\" source=\"#grid-normals\" offset=\"1\"/><input semantic=\"TEXCOORD\" source=\"#grid-uv\" offset=\"2\" set=\"0\"/><p>";
  for (int y = 0; y + 1 < n; y++)
    for (int x = 0; x + 1 < n; x++) {
      int a = y * n + x, b = a + 1, c = a + n, d = c + 1;
      add(std::snprintf(word, sizeof(word), "%d %d %d %d %d %d %d %d %d ", a, a, a, c, c, c, b, b, b));
      add(std::snprintf(word, sizeof(word), "%d %d %d %d %d %d %d %d %d ", b, b, b, c, c, c, d, d, d));
    }
  text += "</p></triangles>\n</mesh></geometry></library_geometries>\n";
  text += "<library_visual_scenes><visual_scene id=\"scene\"><node id=\"n\"><instance_geometry url=\"#grid\"/></node></visual_scene></library_visual_scenes>\n";
  text += "</COLLADA>\n";
  return text;
}

// What the plain reader keeps: every float array's values and every index list's indexes, and
// the triangles they make (the "p" indexes over the element's inputs, three corners each).
struct DaePlainResult {
  std::vector<float> floats;
  std::vector<int> indexes;
  long long triangles = 0;
};

template <typename T> void DaePlainValues(const XmlNode &node, std::vector<T> &out) {
  char text[64];
  for (const Str &w : node.data) {
    int n = w.length() < int(sizeof(text)) ? w.length() : int(sizeof(text));
    CChar *s = w;
    for (int i = 0; i < n; i++) text[i] = char(s[i]);
    T value = 0;
    std::from_chars(text, text + n, value);
    out.push_back(value);
  }
}

void DaePlainWalk(const XmlNode &node, DaePlainResult &r) {
  if (!Compare(node.name, "float_array")) DaePlainValues(node, r.floats);
  if (!Compare(node.name, "triangles")) {
    int inputs = 0;
    size_t before = r.indexes.size();
    for (const XmlNode &child : node.nodes) {
      if (!Compare(child.name, "input")) inputs++;
      if (!Compare(child.name, "p")) DaePlainValues(child, r.indexes);
    }
    if (inputs) r.triangles += (long long)(r.indexes.size() - before) / inputs / 3;
  }
  for (const XmlNode &child : node.nodes) DaePlainWalk(child, r);
}

DaePlainResult DaePlainRead(const Str &name) {
  XmlData xml;
  xml.load(name);
  DaePlainResult r;
  for (const XmlNode &node : xml.nodes) DaePlainWalk(node, r);
  return r;
}

void BM_ColladaImportVsPlainReader(benchmark::State &state) {
  const std::string text = DaeGridText();
  auto import = [](const Str &name) {
    Mesh mesh;
    ImportCOLLADA(name, &mesh, nullptr, nullptr, {}, {});
    return mesh.parts.empty() ? 0 : Long(mesh.parts[0].base.triCount);
  };
  auto plain = [](const Str &name) { return Long(DaePlainRead(name).triangles); };
  BenchImportPair(state, ".dae", text.data(), text.size(), import, [&](const std::string &path) { return plain(Str(Str8(path.c_str()))); });
  const std::string path = (std::filesystem::temp_directory_path() / "xn_bench_dae_peak.dae").string();
  std::ofstream(path, std::ios::binary).write(text.data(), std::streamsize(text.size()));
  const Str name = Str(Str8(path.c_str()));
  state.counters["peak_mib_import"] = BenchPeakMiB([&] { benchmark::DoNotOptimize(import(name)); });
  state.counters["peak_mib_plain"] = BenchPeakMiB([&] { benchmark::DoNotOptimize(plain(name)); });
  std::filesystem::remove(path);
}
BENCHMARK(BM_ColladaImportVsPlainReader)->Unit(benchmark::kMillisecond)->Iterations(3);
}  // namespace
