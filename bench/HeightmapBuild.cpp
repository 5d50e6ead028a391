// Heightmap::build of a 65-map with one material (four levels, occlusion on), without and with
// its eight neighbours, beside a plain loop that fills the same level-0 vertex bytes (position,
// packed normal, occlusion colour by the same formula) and 16-bit indices into arrays of its
// own; and the build with two blended materials. The goal: the full build within 1.5x of the
// loop. Times are per area, in milliseconds.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "BenchMemoryDisplay.h"
#include "game/Heightmap.h"
#include "graphics/VtxPack.h"
#include "math/Easing.h"
#include "math/Rounding.h"
#include "memory/Mems.h"
#include "mesh/Material.h"
#include "mesh/Mesh.h"

using namespace XN;

namespace {
constexpr Int Res = 65, Cells = Res - 1;


Flt Hill(Int X, Int Y) { return std::sin(Flt(X) * 0.11f) * std::cos(Flt(Y) * 0.07f) * 0.06f + std::sin(Flt(X + Y) * 0.31f) * 0.01f; }

// Area (ax, ay) of one world of hills; with second, a band of a second material blended in.
void BenchArea(Heightmap &h, Int ax, Int ay, const MaterialPtr &first, const MaterialPtr *second) {
  h.create(Res, 0, first, false, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  for (Int y = 0; y < Res; y++)
    for (Int x = 0; x < Res; x++) {
      h.height(x, y, Hill(ax * Cells + x, ay * Cells + y));
      if (second && x > 20 && x < 44) h.setMaterial(x, y, first, *second, nullptr, VecB(Byte(160 + (y & 63)), Byte(95 - (y & 63)), 0));
    }
}

Bool LoadBenchMaterial(Material &, const Str &, Ptr) { return true; }  // any name loads

struct BenchWorld {
  Heightmap area[3][3];
  Heightmap twoMaterials;
  MaterialPtr grass, rock;
  BenchWorld() {
    Materials.setLoadUser(LoadBenchMaterial, nullptr);
    grass = MaterialPtr(u"BenchGrass");
    rock = MaterialPtr(u"BenchRock");
    for (Int y = 0; y < 3; y++)
      for (Int x = 0; x < 3; x++) BenchArea(area[y][x], x, y, grass, nullptr);
    BenchArea(twoMaterials, 1, 1, grass, &rock);
  }
};
BenchWorld &World() {
  static BenchWorld world;
  return world;
}

void BM_HeightmapBuild(benchmark::State &state) {
  MemoryDisplay();
  BenchWorld &w = World();
  Bool sides = state.range(0) != 0;
  auto n = [&](Int dx, Int dy) { return sides ? &w.area[1 + dy][1 + dx] : nullptr; };
  Mesh mesh;
  Mems<Byte> temp;
  for (auto _ : state) {
    w.area[1][1].build(mesh, 0, 6, true, n(-1, 0), n(1, 0), n(0, -1), n(0, 1), n(-1, -1), n(-1, 1), n(1, -1), n(1, 1), false, &temp);
    benchmark::DoNotOptimize(mesh.lods.data());
  }
  state.counters["levels"] = mesh.lodCount();
}
BENCHMARK(BM_HeightmapBuild)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_HeightmapBuildTwoMaterials(benchmark::State &state) {
  MemoryDisplay();
  BenchWorld &w = World();
  Mesh mesh;
  Mems<Byte> temp;
  for (auto _ : state) {
    w.twoMaterials.build(mesh, 0, 6, true, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, false, &temp);
    benchmark::DoNotOptimize(mesh.lods.data());
  }
  state.counters["parts0"] = mesh.lod(0).partCount();
}
BENCHMARK(BM_HeightmapBuildTwoMaterials)->Unit(benchmark::kMillisecond);

// The plain loop: level 0 only, one part, heights read through the field, samples past the
// border taken from the nearest edge vertex.
void BM_PlainLoop(benchmark::State &state) {
  const Heightmap &h = World().area[1][1];
  std::vector<Byte> vertices(size_t(Res * Res) * 20);
  std::vector<UShort> indices(size_t(Cells * Cells) * 6);
  std::vector<Flt> H(size_t(Res * Res));
  for (Int i = 0; i < Res * Res; i++) H[size_t(i)] = h.height(i % Res, i / Res);
  Flt weight[25];
  for (Int j = 0, t = 0; j < 5; j++)
    for (Int i = 0; i < 5; i++, t++) weight[t] = BlendSqr(std::sqrt(Flt(9 * ((i - 2) * (i - 2) + (j - 2) * (j - 2)))) / 6) * 0.7f + 0.3f;
  auto at = [&](Int x, Int y) {
    x = x < 0 ? 0 : x > Cells ? Cells : x;
    y = y < 0 ? 0 : y > Cells ? Cells : y;
    return H[size_t(y * Res + x)];
  };
  for (auto _ : state) {
    Byte *out = vertices.data();
    for (Int y = 0; y < Res; y++)
      for (Int x = 0; x < Res; x++, out += 20) {
        Flt hh = at(x, y), dx = (at(x - 1, y) - at(x + 1, y)), dz = (at(x, y - 1) - at(x, y + 1));
        Vec pos(Flt(x) / Cells, hh, Flt(y) / Cells), n(dx, 2.0f / Cells, dz);
        n.normalize();
        VecB4 packed = PackNormalUnsigned(n);
        Flt sx = -dx / 2, sz = -dz / 2, sum_w = 0.000035f, sum_o = 0;
        for (Int j = -6, t = 0; j <= 6; j += 3)
          for (Int i = -6; i <= 6; i += 3, t++) {
            Flt o = (at(x + i, y + j) - hh - Flt(i) * sx - Flt(j) * sz) * (Cells * 0.19f);
            o = o < 0 ? 0 : o > 1 ? 1 : o;
            sum_w += weight[t];
            sum_o += weight[t] * o;
          }
        Int a = RoundInt((1 - sum_o / sum_w) * 255);
        Byte ao = Byte(a < 0 ? 0 : a > 255 ? 255 : a);
        Byte color[4] = {ao, ao, ao, 255};
        std::memcpy(out, &pos, 12);
        std::memcpy(out + 12, &packed, 4);
        std::memcpy(out + 16, color, 4);
      }
    UShort *ind = indices.data();
    for (Int y = 0; y < Cells; y++)
      for (Int x = 0; x < Cells; x++, ind += 6) {
        UShort c00 = UShort(y * Res + x), c10 = UShort(c00 + 1), c01 = UShort(c00 + Res), c11 = UShort(c01 + 1);
        if (std::fabs(at(x + 1, y) - at(x, y + 1)) > std::fabs(at(x, y) - at(x + 1, y + 1))) {
          UShort t[6] = {c00, c01, c11, c11, c10, c00};
          std::memcpy(ind, t, sizeof(t));
        } else {
          UShort t[6] = {c00, c01, c10, c10, c01, c11};
          std::memcpy(ind, t, sizeof(t));
        }
      }
    benchmark::DoNotOptimize(vertices.data());
    benchmark::DoNotOptimize(indices.data());
  }
}
BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMillisecond);
}  // namespace
