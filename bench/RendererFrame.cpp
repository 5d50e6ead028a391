// The renderer's simple pipeline drawing 45 meshes of 2,000 triangles at 640 x 360 on llvmpipe
// (D created on the GL device, the meshes' technique given by the technique hook, every mesh
// queued in the prepare mode and drawn by the solid list), next to a hand-written GL loop that
// draws the same vertices and indices with one program into a 640 x 360 colour and depth target.
// One iteration is one frame, finished on the device. The forward and deferred pipelines draw
// the same scene; "stage_ms_*" are their timed stages per frame (stage 6 the sky pass). The
// second argument shows the sky (1) or hides it (0, the hand-written loop's cleared background);
// the third adds a directional light (1) or one casting the meshes' shadows (2) through six
// cascades reaching 40.
// Compare with
// --benchmark_repetitions=12 --benchmark_enable_random_interleaving.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "GlDisplayBench.h"
#include "gl/GlBuffer.h"
#include "gl/GlCalls.h"
#include "gl/GlFramebufferCache.h"
#include "gl/GlImageDevice.h"
#include "graphics/Camera.h"
#include "graphics/Display.h"
#include "renderer/Light.h"
#include "graphics/Renderer.h"
#include "graphics/ShaderChoice.h"
#include "graphics/ShaderParam.h"
#include "renderer/Sky.h"
#include "mesh/Mesh.h"
#include "shader/MainShader.h"
#include "shader/Shader.h"
#include "shader/ShaderSets.h"

using namespace XN;

namespace {
constexpr Int FrameW = 640, FrameH = 360, Meshes = 45, GridX = 40, GridY = 25;  // 1,000 quads a mesh

ShaderTech *RbPosition = nullptr;  // the shadow casters' technique
ShaderTech *RbFlat(Int mode, const MaterialList &, UInt, Int, Bool) { return mode == RM_SHADOW ? RbPosition : MainShader.draw3DFlat; }
ForwardSet RbForward{};
ForwardSet *RbForwardSet(const MaterialList &, UInt, Int, Bool) { return &RbForward; }

struct RendererScene {
  XNBench::GlDisplayBench display;
  Mesh meshes[Meshes];
  // The hand-written loop's own copies.
  XNBench::HandMeshes hand;
  GlBuffer transform;
  ImageHw *color = nullptr, *depth = nullptr;
  GlAttachments set;
  Bool ready = false;

  RendererScene() {
    if (!display.create(FrameW, FrameH, 100, 1024)) return;
    Camera cam;
    cam.setFromAt(Vec(0, 0, -12), Vec(0, 0, 0)).set();
    RbPosition = Shaders.require(u"Position")->getTech(Str8("T00000"));
    ShaderChoice.shaderHook = RbFlat;
    ShaderChoice.forwardShaderHook = RbForwardSet;
    RbForward.techs[0] = MainShader.draw3DFlat;
    buildMeshes();
    buildLoop();
    ready = true;
  }
  // 45 grids of 40 x 25 quads on a 9 x 5 layout facing the camera, each a little wavy.
  void buildMeshes() {
    for (Int m = 0; m < Meshes; m++) {
      MeshPart &p = meshes[m].create(1).parts[0];
      Int vx = GridX + 1, vy = GridY + 1;
      p.base.create(vx * vy, 0, 0, GridX * GridY, VERTEX_POSITION);
      Vec origin((m % 9 - 4) * 2.2f - 1, (m / 9 - 2) * 2.2f - 1, 0);
      for (Int y = 0; y < vy; y++)
        for (Int x = 0; x < vx; x++)
          p.base.position[y * vx + x] = origin + Vec(x * 2.0f / GridX, y * 2.0f / GridY, 0.1f * ((x + y + m) % 3));
      for (Int y = 0; y < GridY; y++)
        for (Int x = 0; x < GridX; x++) {
          Int a = y * vx + x;
          p.base.quadVertices[y * GridX + x] = VecI4(a + vx, a + vx + 1, a + 1, a);
        }
      meshes[m].setRender();
      hand.add(p.base, Vec(0, 0, 0));  // the same triangles for the hand-written loop
    }
  }
  void buildLoop() {
    // The engine's own transform: world to camera (three registers), camera to clip (four).
    hand.createProgram("#version 330 core\nout vec4 c;\nvoid main() { c = vec4(1.0, 0.5, 0.25, 1.0); }\n");
    Flt regs[28];
    XNBench::HandMeshes::TransformRegisters(regs);
    transform.create(GPU_BUFFER_UNIFORM, sizeof(regs), regs);
    color = display.images->create(IMAGE_RT, IMAGE_R8G8B8A8, VecI(FrameW, FrameH, 1), 1, 1);
    depth = display.images->create(IMAGE_MODE_DEPTH_TEXTURE, IMAGE_INTZ, VecI(FrameW, FrameH, 1), 1, 1);
    set.color[0] = display.images->attachment(*color);
    set.depth = display.images->attachment(*depth);
  }
  ~RendererScene() {
    if (!display.context.created()) return;
    Gl->Finish();
    ShaderChoice.shaderHook = nullptr;
    ShaderChoice.forwardShaderHook = nullptr;
    for (Mesh &m : meshes) m.del();
    hand.del();
    transform.del();
    if (color) display.images->release(color);
    if (depth) display.images->release(depth);
  }
};
RendererScene &Scene() {
  static RendererScene scene;
  return scene;
}

Int RbLight = 0;  // the third argument
void RbQueue() {
  const Matrix identity(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 0, 0));
  if (Renderer.modeGet() == RM_SHADOW)
    for (const Mesh &m : Scene().meshes) m.drawShadow(identity);
  if (Renderer.modeGet() != RM_PREPARE) return;
  MainShader.color[0]->set(Vec4(1, 0.5f, 0.25f, 1));
  for (const Mesh &m : Scene().meshes) m.draw(identity);
  if (RbLight) LightDir(Vec(0.3f, -0.4f, 0.87f), Vec(0.5f, 0.5f, 0.5f)).add(RbLight == 2);
}

void RendererPath(benchmark::State &state) {
  RendererScene &s = Scene();
  if (!s.ready) return state.SkipWithError("no GL context or display");
  Renderer.type(RENDER_PATH(state.range(0)));
  if (state.range(1))
    Sky.clear();
  else
    Sky.hide();
  RbLight = Int(state.range(2));
  Renderer.shadowRange = 40;
  Renderer.timing(true);
  for (auto _ : state) {
    Renderer(RbQueue);
    Gl->Finish();
  }
  state.counters["covered"] = XNBench::Covered(Renderer.mainColor);
  for (RENDER_STAGE stage : {RS_PREPARE, RS_SOLID, RS_LIGHTS, RS_SKY, RS_BLEND, RS_POST_PROCESS})
    state.counters["stage_ms_" + std::to_string(stage)] = Renderer.stageTime[stage] * 1000 / Dbl(state.iterations());
  Renderer.timing(false);
  Renderer.shadowRange = 0;
  RbLight = 0;
  Sky.clear();
}
BENCHMARK(RendererPath)
    ->Args({RT_SIMPLE, 0, 0})
    ->Args({RT_SIMPLE, 1, 0})
    ->Args({RT_FORWARD, 0, 0})
    ->Args({RT_DEFERRED, 0, 0})
    ->Args({RT_DEFERRED, 0, 1})
    ->Args({RT_DEFERRED, 0, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One frame of the hand-written loop into the framebuffer of set: its own state, a clear, the
// 45 draws. The display's state cache is reset afterwards by the caller.
void RbLoopFrame(RendererScene &s, const GlAttachments &set) {
  XNBench::HandMeshes::BeginFrame(set, FrameW, FrameH);
  Gl->BindBufferBase(GL_UNIFORM_BUFFER, 2, s.transform.bind());
  s.hand.draw();
}

void HandWrittenLoop(benchmark::State &state) {
  RendererScene &s = Scene();
  if (!s.ready) return state.SkipWithError("no GL context or display");
  for (auto _ : state) {
    RbLoopFrame(s, s.set);
    Gl->Finish();
  }
  // Drawn once more into an engine image to count what it covers.
  Image target;
  state.counters["covered"] = -1;
  if (target.createEx(FrameW, FrameH, 1, IMAGE_R8G8B8A8, IMAGE_RT, 1, 1, 0)) {
    GlAttachments one = s.set;
    one.color[0] = s.display.images->attachment(*target.hw());
    RbLoopFrame(s, one);
    state.counters["covered"] = XNBench::Covered(target);
  }
  D.resetStates();
}
BENCHMARK(HandWrittenLoop)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace
