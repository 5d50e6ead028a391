// The tutorial's frame at 640 x 360 on llvmpipe: the program's Init run in the build folder (its
// data: the module file and the textures), the heightmap world's first update at (32, 32) with
// every area finished, the camera lifted 30 above the ground inside that cell looking along it,
// then per iteration the renderer with the program's render callback (its world and its
// shadowed view light), finished on the device. In the same iteration a plain GL loop draws the
// same area meshes from their own vertex and index buffers with one program lit by one
// directional light into a 640 x 360 colour and depth target, finished too.
// The argument is the render path: RT_SIMPLE (goal: at least 0.7 of the plain loop's frames per
// second) or the renderer's default (-1). Counters: tutorial_fps, plain_fps, ratio = tutorial /
// plain, meshes (the area meshes drawn), covered (the plain loop's terrain pixels), the
// renderer's stage times per frame as "stage_ms_*" (stage 6 the sky pass), and the GL device's
// record of the last tutorial frame (GlDevice.h): its draws, primitives, and the state calls
// the render-state cache issued and skipped ("frame_*").
// Compare with --benchmark_repetitions=5 --benchmark_enable_random_interleaving.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "BenchPaths.h"
#include "GlDisplayBench.h"
#include "TerrainWorld.h"
#include "TutorialProgram.h"
#include "gl/GlBuffer.h"
#include "gl/GlCalls.h"
#include "gl/GlDevice.h"
#include "gl/GlFramebufferCache.h"
#include "gl/GlImageDevice.h"
#include "graphics/Camera.h"
#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "renderer/Sky.h"
#include "physics/Physics.h"

using namespace XN;

namespace {
constexpr Int TfW = 640, TfH = 360;

struct TutorialFrameScene {
  XNBench::GlDisplayBench display;
  XNBench::HandMeshes plain;
  GlBuffer transform;
  Image color;  // the plain loop's targets
  ImageHw *depth = nullptr;
  GlAttachments set;
  RENDER_PATH defaultPath = RT_DEFERRED;
  Bool ready = false;

  TutorialFrameScene() {
    const Int shadow_size = Renderer.shadowMapSize;
    if (!display.create(TfW, TfH, 400, shadow_size)) return;
    defaultPath = Renderer.typeUsed();
    // The program's data folder "Data/" is the build's.
    if (chdir(std::filesystem::path(XNBench::BenchDataDir()).parent_path().c_str()) != 0) return;
    Sky.clear();
    Tutorial::Main::Init();
    Terrain.update(Vec2(32, 32));
    Terrain.waitFinished();  // every active area finished and drawn from the first frame measured
    ActiveCamera.setSpherical(Vec(32, 30, 32), 0, -0.1f, 0, 10).set();
    plain.createProgram(
        "#version 330 core\nin vec3 viewPos;\nuniform vec3 light;\nout vec4 c;\n"
        "void main() {\n  vec3 n = normalize(cross(dFdx(viewPos), dFdy(viewPos)));\n"
        "  c = vec4(vec3(0.16, 0.63, 0.12) * (0.4 + abs(dot(n, light))), 1.0);\n}\n");
    for (const TerrainAreaList *list : {&Terrain.active, &Terrain.cached})
      for (Int i = 0; i < list->elms(); i++)
        if ((*list)[i]->state == 3)
          for (const MeshPart &part : (*list)[i]->mesh.parts) plain.addRender(part.render, (*list)[i]->matrix.pos);
    Flt regs[28];
    XNBench::HandMeshes::TransformRegisters(regs);
    transform.create(GPU_BUFFER_UNIFORM, sizeof(regs), regs);
    if (!color.createEx(TfW, TfH, 1, IMAGE_R8G8B8A8, IMAGE_RT, 1, 1, 0)) return;
    depth = display.images->create(IMAGE_MODE_DEPTH_TEXTURE, IMAGE_INTZ, VecI(TfW, TfH, 1), 1, 1);
    set.color[0] = display.images->attachment(*color.hw());
    set.depth = display.images->attachment(*depth);
    ready = Terrain.active.elms() == 37;
  }
  ~TutorialFrameScene() {
    if (!display.context.created()) return;
    Gl->Finish();
    Tutorial::Main::Shut();
    Physics.del();
    plain.del();
    transform.del();
    color.del();
    if (depth) display.images->release(depth);
  }

  // One frame of the plain loop: its own state, a clear, the light (the view's forward axis in
  // view space), the areas' draws. The display's state cache is reset by the caller.
  void plainFrame() {
    XNBench::HandMeshes::BeginFrame(set, TfW, TfH);
    Gl->BindBufferBase(GL_UNIFORM_BUFFER, 2, transform.bind());
    Gl->UseProgram(plain.program.glName());
    Gl->Uniform3f(Gl->GetUniformLocation(plain.program.glName(), "light"), 0, 0, 1);
    plain.draw();
  }
};
TutorialFrameScene &TfScene() {
  static TutorialFrameScene scene;
  return scene;
}

Dbl TfSeconds() { return std::chrono::duration<Dbl>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

void TutorialFrameAgainstPlainLoop(benchmark::State &state) {
  TutorialFrameScene &s = TfScene();
  if (!s.ready) return state.SkipWithError("no GL context, display or world");
  Renderer.type(state.range(0) < 0 ? s.defaultPath : RENDER_PATH(state.range(0)));
  Renderer.timing(true);
  Dbl tutorial = 0, plain = 0;
  for (auto _ : state) {
    GlDev.frameEnd();  // the plain loop's draws and the state reset are no tutorial frame's
    Dbl t = TfSeconds();
    Renderer(Tutorial::Main::Render);
    GlDev.frameEnd();
    Gl->Finish();
    tutorial += TfSeconds() - t;
    t = TfSeconds();
    s.plainFrame();
    Gl->Finish();
    plain += TfSeconds() - t;
    D.resetStates();
  }
  const Dbl n = Dbl(state.iterations());
  state.counters["tutorial_fps"] = n / tutorial;
  state.counters["plain_fps"] = n / plain;
  state.counters["ratio"] = plain / tutorial;
  state.counters["covered"] = XNBench::Covered(s.color);
  state.counters["meshes"] = Dbl(s.plain.vao.size());
  const GlFrameRecord frame = GlDev.frame();
  state.counters["frame_draws"] = Dbl(frame.draws);
  state.counters["frame_primitives"] = Dbl(frame.primitives);
  state.counters["frame_states_issued"] = Dbl(frame.statesIssued);
  state.counters["frame_states_skipped"] = Dbl(frame.statesSkipped);
  for (RENDER_STAGE stage : {RS_PREPARE, RS_SOLID, RS_LIGHTS, RS_SKY, RS_BLEND, RS_POST_PROCESS})
    state.counters["stage_ms_" + std::to_string(stage)] = Renderer.stageTime[stage] * 1000 / n;
  Renderer.timing(false);
}
BENCHMARK(TutorialFrameAgainstPlainLoop)->Arg(RT_SIMPLE)->Arg(-1)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace
