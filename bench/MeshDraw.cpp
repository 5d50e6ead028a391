// Queueing a mesh of 10,000 parts into the draw lists (Mesh::draw in the solid phase: one
// deferred-technique instance per part, sixteen materials, three techniques), next to a loop
// appending the same instance records to a plain vector. Each iteration queues every part and
// empties the lists. MeshDrawFrame adds the drawing of the lists (DrawListSolid) on the memory
// display with drawing calls that do nothing, so it counts the lists' whole work in a frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "BenchMemoryDisplay.h"
#include "graphics/Renderer.h"
#include "mesh/DrawLists.h"
#include "mesh/Material.h"
#include "mesh/Mesh.h"

using namespace XN;

namespace {
constexpr Int DrawParts = 10000, DrawMaterials = 16;

struct DrawScene {
  Material materials[DrawMaterials];
  Mesh mesh;
  Matrix matrix{Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 0, 5)};

  DrawScene() {
    mesh.create(DrawParts);
    for (Int i = 0; i < DrawParts; i++) {
      MeshPart &p = mesh.parts[size_t(i)];
      p.setMaterial(MaterialPtr(&materials[i % DrawMaterials]));
      p.defaultVariation.technique[2] = reinterpret_cast<ShaderTech *>(uintptr_t(0x100 + (i % 3)));
    }
  }
};
DrawScene &Scene() {
  static DrawScene scene;
  return scene;
}

void PerPart(benchmark::State &state) {
  state.counters["us_per_part"] =
      benchmark::Counter(Dbl(DrawParts) * 1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void MeshDrawQueue(benchmark::State &state) {
  DrawScene &s = Scene();
  Renderer.phase = 0;
  for (auto _ : state) {
    s.mesh.draw(s.matrix);
    benchmark::DoNotOptimize(DrawInstances.elms());
    DrawListsClear();
  }
  PerPart(state);
}
BENCHMARK(MeshDrawQueue);

// Material sets, technique begins and commits, and draws that do nothing.
struct NullDrawCalls : DrawListCalls {
  void material(const Material &, DRAW_MATERIAL_PASS) override {}
  void multiMaterials(const Material *const (&)[3]) override {}
  void begin(ShaderTech &) override {}
  void commit(ShaderTech &) override {}
  void draw(const MeshRender &) override {}
};

void MeshDrawFrame(benchmark::State &state) {
  MemoryDisplay();
  DrawScene &s = Scene();
  NullDrawCalls calls;
  DrawListDevice.use(&calls);
  Renderer.phase = 0;
  for (auto _ : state) {
    s.mesh.draw(s.matrix);
    DrawListSolid(true);
  }
  DrawListDevice.use(nullptr);
  PerPart(state);
}
BENCHMARK(MeshDrawFrame);

void VectorAppend(benchmark::State &state) {
  DrawScene &s = Scene();
  std::vector<DrawKeyed<DrawInstance>> records;
  for (auto _ : state) {
    for (const MeshPart &p : s.mesh.parts) {
      DrawKeyed<DrawInstance> &i = records.emplace_back();
      i.key = DrawKey{nullptr, 0, DRAW_LIST_SOLID};
      i.stencil = Renderer.solidStencil;
      i.highlight = Renderer.highlight;
      i.part = &p;
      i.matrix = s.matrix;
      i.vel = i.angVel = Vec(0, 0, 0);
      i.changes = Renderer.linkedChanges;
    }
    benchmark::DoNotOptimize(records.data());
    records.clear();
  }
  PerPart(state);
}
BENCHMARK(VectorAppend);
}  // namespace
