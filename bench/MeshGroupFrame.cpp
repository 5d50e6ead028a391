// Whole frames of a mesh group on llvmpipe: 16 x 16 meshes of 2 x 2 units side by side in x and z
// (of one part each, or of eight parts: the argument), each mesh about 2,000 triangles (a part a
// grid of 32 x 32 quads, or eight parts of 11 x 11: half a million triangles in all, the size of
// the terrain's areas cut from a larger mesh), seen from above with about a quarter of them in view, drawn by the renderer's simple pipeline at
// 640 x 360. The culled side queues the group (MeshGroup::draw: the group box, then each mesh's
// box tested), the other queues every mesh without a test; both frames are finished on the
// device. MeshGroupFramePaired draws one frame of each in every iteration, alternating which goes
// first, and reports frame_culled_vs_all, the culled frame's time over the whole frame's
// (covered_* the pixels each frame covers: equal when both show the same picture). Argument 0
// queues nothing: the frame's own cost. On llvmpipe the meshes in view fill the whole screen and
// their pixels cost most of a frame, the same on both sides; the meshes out of view cost only
// their vertices, which is what culling saves.
#include <benchmark/benchmark.h>

#include "GlDisplayBench.h"
#include "SideBySide.h"
#include "gl/GlCalls.h"
#include "graphics/Camera.h"
#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "graphics/ShaderChoice.h"
#include "mesh/MeshGroup.h"
#include "renderer/Sky.h"
#include "shader/MainShader.h"

using namespace XN;

namespace {
constexpr Int FrameW = 640, FrameH = 360, GroupSide = 16;

ShaderTech *GfFlat(Int, const MaterialList &, UInt, Int, Bool) { return MainShader.draw3DFlat; }

struct GroupFrameScene {
  XNBench::GlDisplayBench display;
  MeshGroup groups[2];  // meshes of one part, of eight parts
  Bool ready = false;

  GroupFrameScene() {
    if (!display.create(FrameW, FrameH, 100, 1024)) return;
    // Over the group's middle: x 5 .. 27 and z 10 .. 22 in view, 66 of the 256 meshes.
    Camera cam;
    cam.setFromAt(Vec(16, 11, 15.999f), Vec(16, 0, 16)).set();
    ShaderChoice.shaderHook = GfFlat;
    build(groups[0], 1);
    build(groups[1], 8);
    ready = true;
  }
  static void build(MeshGroup &group, Int parts) {
    group.meshes.resize(size_t(GroupSide * GroupSide));
    for (Int i = 0; i < GroupSide * GroupSide; i++) {
      Mesh &m = group.meshes[size_t(i)];
      const Int quads = parts == 1 ? 32 : 11;
      for (Int k = 0; k < parts; k++) {
        MeshPart &p = m.New();
        p.base.createGrid(quads + 1, quads + 1, 0);
        p.base.transform(Matrix(Vec(2, 0, 0), Vec(0, 0, 2), Vec(0, 2, 0), Vec(Flt(2 * (i % GroupSide)), 0, Flt(2 * (i / GroupSide)))));
      }
      m.setRender();
    }
    group.setBox(true);
  }
  ~GroupFrameScene() {
    if (!display.context.created()) return;
    Gl->Finish();
    ShaderChoice.shaderHook = nullptr;
    for (MeshGroup &g : groups) g.del();
  }
};
GroupFrameScene &Scene() {
  static GroupFrameScene scene;
  return scene;
}

const Matrix Identity(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 0, 0));
const MeshGroup *Drawn = nullptr;
Bool Culled = false;
void GfQueue() {
  if (Renderer.modeGet() != RM_PREPARE) return;
  MainShader.color[0]->set(Vec4(1, 0.5f, 0.25f, 1));
  if (Drawn == nullptr) return;
  if (Culled)
    Drawn->draw(Identity);
  else
    for (const Mesh &m : Drawn->meshes) m.draw(Identity);
}
void GfFrame(Bool culled) {
  Culled = culled;
  Renderer(GfQueue);
  Gl->Finish();
}

void MeshGroupFramePaired(benchmark::State &state) {
  GroupFrameScene &s = Scene();
  if (!s.ready) return state.SkipWithError("no GL context or display");
  Drawn = state.range(0) == 0 ? nullptr : &s.groups[state.range(0) == 1 ? 0 : 1];
  Renderer.type(RT_SIMPLE);
  Sky.hide();
  GfFrame(true);
  state.counters["covered_culled"] = XNBench::Covered(Renderer.mainColor);
  GfFrame(false);
  state.counters["covered_all"] = XNBench::Covered(Renderer.mainColor);
  XNBench::SideBySide(state, [] { GfFrame(true); }, [] { GfFrame(false); }, "ms_culled", "ms_all", "frame_culled_vs_all");
  Sky.clear();
}
BENCHMARK(MeshGroupFramePaired)->Arg(0)->Arg(1)->Arg(8)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace
