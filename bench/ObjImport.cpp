// Importing an OBJ file of a 708 x 708 grid over gentle hills (501,264 positions, texture
// coordinates and normals; 999,698 triangle faces, every corner "p/t/n"; about 64 MB) through
// ImportOBJ into a mesh, next to a plain reader written here: the file read whole, split into
// lines, numbers parsed with std::from_chars and faces fan-triangulated into flat index arrays,
// the floor any OBJ reader pays. ImportOBJ does more: it makes the vertices, welds them, mirrors
// the mesh and computes its box. Counters as BenchImportPair.h gives them (the goal is
// tris_per_s_vs_plain at least 0.5), and the peak memory each side adds (peak_mib_import,
// peak_mib_plain).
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
#include "import/ImportOBJ.h"
#include "mesh/Mesh.h"
#include "string/Str8.h"

using namespace XN;

namespace {
constexpr int ObjGridSide = 708;

std::string ObjGridText() {
  std::string text;
  text.reserve(size_t(70) << 20);
  char line[128];
  const int n = ObjGridSide;
  for (int y = 0; y < n; y++)
    for (int x = 0; x < n; x++) {
      float h = std::sin(float(x) * 0.11f) * std::cos(float(y) * 0.07f) * 6;
      text.append(line, size_t(std::snprintf(line, sizeof(line), "v %.4f %.4f %.4f\n", x * 0.5f, h, y * 0.5f)));
    }
  for (int y = 0; y < n; y++)
    for (int x = 0; x < n; x++) text.append(line, size_t(std::snprintf(line, sizeof(line), "vt %.5f %.5f\n", float(x) / (n - 1), float(y) / (n - 1))));
  for (int y = 0; y < n; y++)
    for (int x = 0; x < n; x++) {
      float dx = std::cos(float(x) * 0.11f) * 0.66f * std::cos(float(y) * 0.07f), dz = -std::sin(float(x) * 0.11f) * 0.42f * std::sin(float(y) * 0.07f);
      float len = std::sqrt(dx * dx + 1 + dz * dz);
      text.append(line, size_t(std::snprintf(line, sizeof(line), "vn %.4f %.4f %.4f\n", -dx / len, 1 / len, -dz / len)));
    }
  for (int y = 0; y + 1 < n; y++)
    for (int x = 0; x + 1 < n; x++) {
      int a = y * n + x + 1, b = a + 1, c = a + n, d = c + 1;
      text.append(line, size_t(std::snprintf(line, sizeof(line), "f %d/%d/%d %d/%d/%d %d/%d/%d\n", a, a, a, c, c, c, b, b, b)));
      text.append(line, size_t(std::snprintf(line, sizeof(line), "f %d/%d/%d %d/%d/%d %d/%d/%d\n", b, b, b, c, c, c, d, d, d)));
    }
  return text;
}

// What the plain reader keeps: the vertex lists and, per triangle corner, its three indexes.
struct ObjPlainResult {
  std::vector<float> positions, uvs, normals;
  std::vector<int> corners;  // position, texture, normal index per corner (0-based)
  size_t triangles() const { return corners.size() / 9; }
};

const char *ObjPlainFloats(const char *s, const char *e, float *out, int n) {
  for (int i = 0; i < n; i++) {
    while (s < e && *s == ' ') s++;
    out[i] = 0;
    s = std::from_chars(s, e, out[i]).ptr;
  }
  return s;
}

ObjPlainResult ObjPlainRead(const std::string &path) {
  const std::string text = BenchFileText(path);
  ObjPlainResult r;
  std::vector<int> face;
  for (const char *s = text.data(), *end = s + text.size(); s < end;) {
    const char *e = static_cast<const char *>(std::memchr(s, '\n', size_t(end - s)));
    if (!e) e = end;
    float f[3];
    if (e - s > 2 && s[0] == 'v' && s[1] == ' ') {
      ObjPlainFloats(s + 2, e, f, 3);
      r.positions.insert(r.positions.end(), f, f + 3);
    } else if (e - s > 3 && s[0] == 'v' && s[1] == 't') {
      ObjPlainFloats(s + 3, e, f, 2);
      r.uvs.insert(r.uvs.end(), f, f + 2);
    } else if (e - s > 3 && s[0] == 'v' && s[1] == 'n') {
      ObjPlainFloats(s + 3, e, f, 3);
      r.normals.insert(r.normals.end(), f, f + 3);
    } else if (e - s > 2 && s[0] == 'f' && s[1] == ' ') {
      face.clear();
      for (const char *c = s + 2; c < e;) {
        while (c < e && *c == ' ') c++;
        if (c >= e) break;
        int idx[3] = {0, 0, 0};
        for (int k = 0; k < 3 && c < e && *c != ' '; k++) {
          c = std::from_chars(c, e, idx[k]).ptr;
          if (c < e && *c == '/') c++;
        }
        face.insert(face.end(), {idx[0] - 1, idx[1] - 1, idx[2] - 1});
      }
      for (size_t k = 1; k + 1 < face.size() / 3; k++)
        for (size_t corner : {size_t(0), k, k + 1}) r.corners.insert(r.corners.end(), face.begin() + long(corner * 3), face.begin() + long(corner * 3 + 3));
    }
    s = e + 1;
  }
  return r;
}

void BM_ObjImportVsPlainReader(benchmark::State &state) {
  const std::string text = ObjGridText();
  auto import = [](const Str &name) {
    Mesh mesh;
    ImportOBJ(name, &mesh, {}, {});
    return mesh.parts.empty() ? 0 : Long(mesh.parts[0].base.triCount);
  };
  BenchImportPair(state, ".obj", text.data(), text.size(), import, [](const std::string &path) { return Long(ObjPlainRead(path).triangles()); });
  const std::string path = (std::filesystem::temp_directory_path() / "xn_bench_obj_peak.obj").string();
  std::ofstream(path, std::ios::binary).write(text.data(), std::streamsize(text.size()));
  const Str name = Str(Str8(path.c_str()));
  state.counters["peak_mib_import"] = BenchPeakMiB([&] { benchmark::DoNotOptimize(import(name)); });
  state.counters["peak_mib_plain"] = BenchPeakMiB([&] { benchmark::DoNotOptimize(ObjPlainRead(path).triangles()); });
  std::filesystem::remove(path);
}
BENCHMARK(BM_ObjImportVsPlainReader)->Unit(benchmark::kMillisecond)->Iterations(3);
}  // namespace
