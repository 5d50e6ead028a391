// Queueing a mesh of 10,000 parts into the draw lists (Mesh::draw in the solid phase: one
// deferred-technique instance per part, sixteen materials, three techniques), next to a loop
// appending the same instance records to a plain vector. Each iteration queues every part and
// empties the lists. MeshDrawFrame adds the drawing of the lists (DrawListSolid) on the memory
// display with drawing calls that do nothing, so it counts the lists' whole work in a frame.
//
// Fair comparison: the vector keeps its memory from run to run, reserved and written once before
// timing, as the draw lists' pool keeps its own (no page faults, no growth). On a shared machine
// separate runs drift apart (the processor's speed and the caches' other users change within
// seconds: one run's append took 56 us, another's 127 us), so MeshDrawPaired times both in each
// iteration, alternating which goes first, and reports their times and the ratio queue / append
// of the same moments, over ten repetitions (read the median; add
// --benchmark_enable_random_interleaving=true to spread them between the other cases). In the
// pair each finds its records written a loop earlier but pushed out of the core's own cache by
// the other's, as a frame's queueing does. Both are bound by memory: while other programs load
// it, the append slows more than the queueing and the ratio falls towards 1.
#include <benchmark/benchmark.h>

#include <time.h>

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

using AppendRecords = std::vector<DrawKeyed<DrawInstance>>;

// The plain vector, kept and warm: reserved for every part and written once.
AppendRecords &KeptRecords() {
  static AppendRecords records = [] {
    AppendRecords r(static_cast<size_t>(DrawParts));
    r.clear();
    return r;
  }();
  return records;
}

void AppendOnce(const DrawScene &s, AppendRecords &records) {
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

void QueueOnce(const DrawScene &s) {
  s.mesh.draw(s.matrix);
  benchmark::DoNotOptimize(DrawInstances.elms());
  DrawListsClear();
}

void MeshDrawQueue(benchmark::State &state) {
  DrawScene &s = Scene();
  Renderer.phase = RT_DEFERRED;
  for (auto _ : state) QueueOnce(s);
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
  Renderer.phase = RT_DEFERRED;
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
  AppendRecords &records = KeptRecords();
  for (auto _ : state) AppendOnce(s, records);
  PerPart(state);
}
BENCHMARK(VectorAppend);

// The thread's processor time in microseconds (a pass the scheduler interrupts is not charged
// for the wait).
Dbl ThreadMicroseconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return Dbl(t.tv_sec) * 1e6 + Dbl(t.tv_nsec) * 1e-3;
}

// Both in each iteration: us_queue and us_append per pass, queue_vs_append their ratio.
void MeshDrawPaired(benchmark::State &state) {
  DrawScene &s = Scene();
  AppendRecords &records = KeptRecords();
  Renderer.phase = RT_DEFERRED;
  Dbl queue = 0, append = 0;
  Bool queue_first = false;
  for (auto _ : state) {
    queue_first = !queue_first;
    Dbl t0 = ThreadMicroseconds();
    if (queue_first)
      QueueOnce(s);
    else
      AppendOnce(s, records);
    Dbl t1 = ThreadMicroseconds();
    if (queue_first)
      AppendOnce(s, records);
    else
      QueueOnce(s);
    Dbl t2 = ThreadMicroseconds();
    queue += queue_first ? t1 - t0 : t2 - t1;
    append += queue_first ? t2 - t1 : t1 - t0;
  }
  Dbl n = Dbl(state.iterations());
  state.counters["us_queue"] = queue / n;
  state.counters["us_append"] = append / n;
  state.counters["queue_vs_append"] = append > 0 ? queue / append : 0;
}
BENCHMARK(MeshDrawPaired)->Repetitions(10)->ReportAggregatesOnly(true);
}  // namespace
