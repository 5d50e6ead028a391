// One directional light's six shadow cascades of 45 meshes (balls of about 3,000 triangles over
// a 9 x 5 field) rendered into the faces of the renderer's shadow cube on llvmpipe (ShadowDir
// without filling the shadow buffer: the render callback queues every mesh's shadow in render
// mode 10 and the shadow list draws them with the "Position" technique), next to a hand-written
// GL loop drawing the same triangles with one program into the same six faces and depth surface,
// with the transforms the engine's views used. Both clear each face and write the depth along
// the view into its colour. One iteration is one light's six views, finished on the device.
// Compare with --benchmark_repetitions=12 --benchmark_enable_random_interleaving.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "GlDisplayBench.h"
#include "geometry/Ball.h"
#include "gl/GlBuffer.h"
#include "gl/GlCalls.h"
#include "gl/GlDevice.h"
#include "gl/GlFramebufferCache.h"
#include "graphics/Camera.h"
#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "graphics/ShaderChoice.h"
#include "graphics/ShaderParam.h"
#include "renderer/Shadow.h"
#include "renderer/ShadowCube.h"
#include "mesh/Mesh.h"
#include "shader/MainShader.h"
#include "shader/Shader.h"

using namespace XN;

namespace {
constexpr Int SmMeshes = 45, SmViewW = 640, SmViewH = 360, SmCubeSide = 1024;

ShaderTech *SmPositionTech = nullptr;
ShaderTech *SmTech(Int mode, const MaterialList &, UInt, Int, Bool) { return mode == RM_SHADOW ? SmPositionTech : MainShader.draw3DFlat; }

struct SmScene {
  XNBench::GlDisplayBench display;
  Mesh meshes[SmMeshes];
  Matrix placement[SmMeshes];
  Vec lightDir{0.4f, -1, 0.3f};
  // The hand-written loop's own copies, and the transforms of the engine's six views.
  XNBench::HandMeshes hand;
  GlBuffer transforms[6];
  Flt clearDepth[6] = {};
  Bool ready = false;

  SmScene() {
    if (!display.create(SmViewW, SmViewH, 100, SmCubeSide) || !Renderer.shadowMap.hw()) return;
    Camera cam;
    cam.setFromAt(Vec(0, 6, -14), Vec(0, 0, 0)).set();
    Renderer.shadowRange = 40;
    SmPositionTech = Shaders.require(u"Position")->getTech(Str8("T00000"));
    ShaderChoice.shaderHook = SmTech;
    lightDir.normalize();
    buildMeshes();
    if (!buildLoop()) return;
    ready = true;
  }
  // 45 balls over a 9 x 5 field.
  void buildMeshes() {
    for (Int m = 0; m < SmMeshes; m++) {
      MeshPart &p = meshes[m].create(1).parts[0];
      p.base.create(Ball(0.8f, Vec(0, 0, 0)), VERTEX_POSITION, 16);
      meshes[m].setRender();
      placement[m] = Matrix(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec((m % 9 - 4) * 2.0f, 0.8f + (m % 3) * 0.5f, (m / 9 - 2) * 2.0f));
      hand.add(p.base, placement[m].pos);
    }
  }
  Bool buildLoop() { return hand.createProgram("#version 330 core\nin float viewZ;\nout vec4 c;\nvoid main() { c = vec4(viewZ); }\n"); }
  ~SmScene() {
    if (!display.context.created()) return;
    Gl->Finish();
    ShaderChoice.shaderHook = nullptr;
    Renderer.callback = nullptr;
    for (Mesh &m : meshes) m.del();
    hand.del();
    for (GlBuffer &t : transforms) t.del();
  }
};
SmScene &Scene() {
  static SmScene scene;
  return scene;
}

// The render callback: every mesh's shadow in the shadow mode.
void SmQueue() {
  if (Renderer.modeGet() != RM_SHADOW) return;
  SmScene &s = Scene();
  for (Int m = 0; m < SmMeshes; m++) s.meshes[m].drawShadow(s.placement[m]);
}

// Records the camera and projection registers of each view the engine draws (views in the
// order of the cascades), for the hand-written loop.
Int SmRecorded = 0;
void SmRecord() {
  if (Renderer.modeGet() != RM_SHADOW || SmRecorded >= 6) return;
  SmScene &s = Scene();
  Flt regs[28];
  XNBench::HandMeshes::TransformRegisters(regs);
  s.transforms[SmRecorded].create(GPU_BUFFER_UNIFORM, sizeof(regs), regs);
  s.clearDepth[SmRecorded] = 2 * D.viewApplied.range;
  SmRecorded++;
}

void ShadowCascades(benchmark::State &state) {
  SmScene &s = Scene();
  if (!s.ready) return state.SkipWithError("no GL context or display");
  Renderer.callback = SmQueue;
  for (auto _ : state) {
    ShadowDir(s.lightDir, false);
    Gl->Finish();
  }
  Renderer.callback = nullptr;
  D.resetStates();
}
BENCHMARK(ShadowCascades)->Unit(benchmark::kMillisecond)->UseRealTime();

// The six faces by hand: bind, clear colour and depth, draw the 45 meshes.
void HandWrittenFaces(benchmark::State &state) {
  SmScene &s = Scene();
  if (!s.ready) return state.SkipWithError("no GL context or display");
  if (!SmRecorded) {
    Renderer.callback = SmRecord;
    ShadowDir(s.lightDir, false);
    Renderer.callback = nullptr;
    D.resetStates();
  }
  if (SmRecorded != 6) return state.SkipWithError("the engine drew no six views");
  GlAttachments set;
  set.depth = s.display.images->attachment(*Renderer.shadowTarget.hw());
  Int side = Renderer.shadowMap.size().x;
  for (auto _ : state) {
    for (GLenum cap : {GL_BLEND, GL_SCISSOR_TEST, GL_STENCIL_TEST}) Gl->Disable(cap);
    Gl->Enable(GL_CULL_FACE);  // back faces, as the meshes' materials cull them
    Gl->CullFace(GL_BACK);
    Gl->ColorMaski(0, GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    Gl->DepthMask(GL_TRUE);
    Gl->DepthFunc(GL_LEQUAL);
    Gl->Enable(GL_DEPTH_TEST);
    Gl->Viewport(0, 0, side, side);
    for (Int f = 0; f < 6; f++) {
      set.color[0] = s.display.images->attachment(*Renderer.shadowMap.hw(), ShadowCascadeFaces[f]);
      GlDev.framebuffers.bind(GL_FRAMEBUFFER, GlDev.framebuffers.get(set));
      Flt clear[4] = {s.clearDepth[f], s.clearDepth[f], s.clearDepth[f], s.clearDepth[f]};
      Gl->ClearBufferfv(GL_COLOR, 0, clear);
      Gl->ClearDepth(1);
      Gl->Clear(GL_DEPTH_BUFFER_BIT);
      Gl->BindBufferBase(GL_UNIFORM_BUFFER, 2, s.transforms[f].bind());
      s.hand.draw();
    }
    Gl->Finish();
  }
  D.resetStates();
}
BENCHMARK(HandWrittenFaces)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace
