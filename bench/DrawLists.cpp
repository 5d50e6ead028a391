// Adding and drawing 10,000 instances (500 placements of a mesh of 20 parts over 5 materials and
// two techniques) through the draw lists (Mesh::draw in the deferred solid phase, then
// DrawListSolid), next to a hand-written loop over instance arrays it keeps itself, issuing the
// same binds and draws once per material and technique and the same per-instance writes. Both
// run on the memory device with its draw calls counted instead of recorded (the recording copies
// every vertex) and a shader device that builds nothing and drops uploads, so the difference is
// the lists' own work. Counters: instances per second ("items_per_second"), draws per frame
// (equal on both sides) and the heap blocks allocated per frame after the first
// ("allocs_per_frame", ThreadAllocCount).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "BenchMemoryDisplay.h"
#include "gl/GlCalls.h"
#include "graphics/Display.h"
#include "graphics/ObjectMatrices.h"
#include "graphics/Renderer.h"
#include "graphics/ShaderDevice.h"
#include "graphics/ShaderImage.h"
#include "graphics/ShaderParam.h"
#include "graphics/ShaderParamChanges.h"
#include "memory/OutOfMemory.h"
#include "mesh/DrawLists.h"
#include "mesh/Material.h"
#include "mesh/Mesh.h"
#include "shader/Shader.h"

using namespace XN;

namespace {
constexpr Int ListParts = 20, ListMaterials = 5, ListTechs = 2, ListPlacements = 500;
constexpr Int ListInstances = ListParts * ListPlacements;

Long ListDraws = 0;
void APIENTRY ListDrawElements(GLenum, GLsizei, GLenum, const void *, GLint) { ListDraws++; }
void APIENTRY ListDrawRange(GLenum, GLuint, GLuint, GLsizei, GLenum, const void *) { ListDraws++; }

ShaderParam &ListParam(CChar8 *name, Int size, Int elements) {
  ShaderParam &p = *ShaderParams.get(Str8(name));
  if (!p.cpuSize) {
    p.define(size, size, elements);
    Int records = elements ? elements : 1, each = size / records;  // one record per element
    p.translation.setNum(records);
    for (Int i = 0; i < records; i++) p.translation[i] = {i * each, i * each, each};
    p.optimize();
  }
  return p;
}

void ListBind(ShaderParamBinding &b, ShaderParam &p) { b = {0, p.vec4s, &p.vec4s, p.data, p.changed, &p}; }

struct ListScene {
  NullShaderDevice device{true};  // programs succeed; register and texture traffic goes nowhere
  GlCalls calls;
  const GlCalls *previous = nullptr;
  Shader shader;
  Material materials[ListMaterials];
  Mesh mesh;
  std::vector<Matrix> placements;
  // The hand loop's arrays: instances (part, placement) per material and technique.
  struct Item {
    const MeshPart *part;
    const Matrix *matrix;
  };
  std::vector<Item> items[ListMaterials][ListTechs];

  ListScene() {
    MemoryDisplay();
    calls = *Gl;
    calls.DrawElementsBaseVertex = ListDrawElements;
    calls.DrawRangeElements = ListDrawRange;
    previous = GlUse(&calls);
    mesh.create(ListParts);
    for (Int i = 0; i < ListParts; i++) {
      MeshPart &p = mesh.parts[size_t(i)];
      p.base.create(4, 0, 0, 1, VERTEX_POSITION);
      for (Int v = 0; v < 4; v++) p.base.position[v] = Vec(Flt(v & 1), Flt(v >> 1), 0);
      p.base.quadVertices[0] = VecI4(0, 1, 3, 2);
      p.setMaterial(MaterialPtr(&materials[i % ListMaterials]));
      p.setRender();
    }
    mesh.setBox();
    // Two techniques committing the object matrices and the material block.
    ShaderParam &oc = ListParam("MatrixOC", 48 * 48, 48), &block = ListParam("Material", 64, 0);
    ListParam("MatrixVel", 48 * 16, 48);
    shader.vs.setNum(1);
    shader.ps.setNum(1);
    for (ShaderCode *code : {&shader.vs[0], &shader.ps[0]}) code->code.setNum(1);
    shader.techs.setNum(ListTechs);
    for (ShaderTech &t : shader.techs) {
      t.vsIndex = t.psIndex = 0;
      t.vsParams.setNum(1);
      t.psParams.setNum(1);
      ListBind(t.vsParams[0], oc);
      ListBind(t.psParams[0], block);
    }
    ShaderDeviceUse(&device);
    for (ShaderTech &t : shader.techs) t.validate(shader);
    for (Int i = 0; i < ListParts; i++) mesh.parts[size_t(i)].defaultVariation.technique[2] = &shader.techs[(i / ListMaterials) % ListTechs];
    for (Int k = 0; k < ListPlacements; k++) placements.push_back(Matrix(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(Flt(k % 10) * 0.1f, 0, 5)));
    for (const Matrix &m : placements)
      for (Int i = 0; i < ListParts; i++)
        items[i % ListMaterials][(i / ListMaterials) % ListTechs].push_back({&mesh.parts[size_t(i)], &m});
  }
  ~ListScene() {
    ShaderDeviceUse(nullptr);
    GlUse(previous);
  }
};
ListScene &SharedLists() {
  static ListScene scene;
  return scene;
}

void ReportDraws(benchmark::State &state, Long allocs_after_first, Long draws) {
  state.SetItemsProcessed(state.iterations() * ListInstances);
  state.counters["draws_per_frame"] = Dbl(draws) / Dbl(state.iterations());
  state.counters["allocs_per_frame"] = state.iterations() > 1 ? Dbl(allocs_after_first) / Dbl(state.iterations() - 1) : 0.0;
}

void ThroughTheLists(benchmark::State &state) {
  ListScene &s = SharedLists();
  Renderer.phase = RT_DEFERRED;
  Renderer.deferredSlot = 2;
  Long first = -1, allocs = 0, draws = ListDraws;
  for (auto _ : state) {
    Long before = ThreadAllocCount();
    for (const Matrix &m : s.placements) s.mesh.draw(m);
    DrawListSolid(true);
    if (first < 0) first = ThreadAllocCount() - before;
    else allocs += ThreadAllocCount() - before;
  }
  ReportDraws(state, allocs, ListDraws - draws);
}
BENCHMARK(ThroughTheLists);

void HandLoop(benchmark::State &state) {
  ListScene &s = SharedLists();
  Vec still(0, 0, 0);
  Long first = -1, allocs = 0, draws = ListDraws;
  for (auto _ : state) {
    Long before = ThreadAllocCount();
    SetMatrixCount(1);
    for (Int m = 0; m < ListMaterials; m++) {
      DrawListDevice.used().material(s.materials[m], DRAW_PASS_SOLID);
      for (Int t = 0; t < ListTechs; t++) {
        ShaderTech &tech = s.shader.techs[t];
        tech.begin();
        for (const ListScene::Item &i : s.items[m][t]) {
          SetMatrixVel(0, *i.matrix, still);
          SetAngVelShader(still);
          SetHighlightParam(Renderer.highlight);
          ApplyShaderParamChanges(nullptr);
          D.stencilRef(0);
          SetVtxHeightmapParam(i.part->vtxHeightmap);
          tech.commit();
          i.part->render.set();
          i.part->render.drawRaw();
        }
        RestoreSamplerStates();
      }
    }
    if (first < 0) first = ThreadAllocCount() - before;
    else allocs += ThreadAllocCount() - before;
  }
  ReportDraws(state, allocs, ListDraws - draws);
}
BENCHMARK(HandLoop);
}  // namespace
