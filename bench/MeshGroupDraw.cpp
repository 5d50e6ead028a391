// Culled drawing of a mesh group: 16 x 16 meshes of 2 x 2 units side by side in x and z (of one
// part each, or of eight parts: the argument), with the view's frustum over a quarter of them,
// queued in the solid phase (MeshGroup::draw: the group box, then each mesh's box tested) next to
// queueing every mesh without a test. Each iteration queues and empties the lists;
// MeshGroupDrawPaired times both in each iteration, alternating which goes first, and reports
// culled_vs_all, the culled draw's time over the whole draw's (queued_culled and queued_all count
// the instances each queues). The meshes' boxes are tested four at a time; what is left of the
// culled side's cost besides queueing is mostly reading each box from its mesh's record.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "BenchMemoryDisplay.h"
#include "SideBySide.h"
#include "graphics/Frustum.h"
#include "graphics/Renderer.h"
#include "mesh/DrawLists.h"
#include "mesh/Material.h"
#include "mesh/MeshGroup.h"

using namespace XN;

namespace {
constexpr Int GroupSide = 16;

struct GroupScene {
  Material material;
  MeshGroup group;
  Matrix matrix{Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 0, 0)};

  explicit GroupScene(Int parts) {
    MemoryDisplay();
    group.meshes.resize(size_t(GroupSide * GroupSide));
    for (Int i = 0; i < GroupSide * GroupSide; i++) {
      Mesh &m = group.meshes[size_t(i)];
      for (Int k = 0; k < parts; k++) {
        MeshPart &p = m.New();
        p.base.createGrid(3, 3, 0);
        p.base.transform(Matrix(Vec(2, 0, 0), Vec(0, 0, 2), Vec(0, 2, 0), Vec(Flt(2 * (i % GroupSide)), 0, Flt(2 * (i / GroupSide)))));
        p.setMaterial(MaterialPtr(&material));
        p.defaultVariation.technique[2] = reinterpret_cast<ShaderTech *>(uintptr_t(0x100));
      }
    }
    group.setBox(true);
    // The view: the quarter x, z in 0 .. 16 (8 x 8 meshes), seen from above.
    Frustum.setBox(Box(Vec(0.5f, -1, 0.5f), Vec(15.5f, 1, 15.5f)), matrix);
  }
};
GroupScene &GroupDrawScene(Int parts) {
  static GroupScene one(1), eight(8);
  return parts == 1 ? one : eight;
}

void QueueCulled(const GroupScene &s) {
  s.group.draw(s.matrix);
  benchmark::DoNotOptimize(DrawInstances.elms());
  DrawListsClear();
}
void QueueAll(const GroupScene &s) {
  for (const Mesh &m : s.group.meshes) m.draw(s.matrix);
  benchmark::DoNotOptimize(DrawInstances.elms());
  DrawListsClear();
}

void MeshGroupDrawPaired(benchmark::State &state) {
  GroupScene &s = GroupDrawScene(Int(state.range(0)));
  Renderer.phase = RT_DEFERRED;
  s.group.draw(s.matrix);  // the instances each side queues
  state.counters["queued_culled"] = DrawInstances.elms();
  DrawListsClear();
  for (const Mesh &m : s.group.meshes) m.draw(s.matrix);
  state.counters["queued_all"] = DrawInstances.elms();
  DrawListsClear();
  XNBench::SideBySide(state, [&] { QueueCulled(s); }, [&] { QueueAll(s); }, "ms_culled", "ms_all", "culled_vs_all");
}
BENCHMARK(MeshGroupDrawPaired)->Arg(1)->Arg(8)->Repetitions(5)->ReportAggregatesOnly(true);
}  // namespace
