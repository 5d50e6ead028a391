// Fur shells at full detail on a sphere of about 2,000 triangles at 640 x 360 on llvmpipe
// (FurDraw with the fur material's shell technique: 47 draws, each with its own layer image and
// "Step"), next to a hand-written GL loop of 47 plain draws of the same vertex and index buffers
// with one program (a flat colour, alpha blended), into a colour and depth target of the same
// size. One iteration is one frame (targets cleared, the shells drawn), finished on the device.
//
// FurShellsPaired draws one frame of each in every iteration, alternating which goes first, so a
// change of the machine's load favours neither: ms_ours and ms_hand are their mean wall times
// per frame, ours_vs_hand the engine's frames per second as a fraction of the hand loop's
// (ms_hand / ms_ours); read the median of the repetitions, e.g. with --benchmark_repetitions=9.
// "triangles" is the sphere's triangle count, "covered" and "covered_hand" the pixels each
// side's last frame covers.
#include <benchmark/benchmark.h>


#include "GlDisplayBench.h"
#include "PairedRun.h"
#include "geometry/Ball.h"
#include "gl/GlBuffer.h"
#include "gl/GlCalls.h"
#include "gl/GlFramebufferCache.h"
#include "gl/GlImageDevice.h"
#include "graphics/Camera.h"
#include "graphics/Display.h"
#include "graphics/ObjectMatrices.h"
#include "graphics/Renderer.h"
#include "graphics/ShaderImage.h"
#include "mesh/DrawLists.h"
#include "mesh/Fur.h"
#include "mesh/Material.h"
#include "mesh/Mesh.h"

using namespace XN;

namespace {
constexpr Int FrameW = 640, FrameH = 360, Shells = 47;

struct FurScene {
  XNBench::GlDisplayBench display;
  Material fur;
  Mesh sphere;
  ShaderTech *tech = nullptr;
  const Matrix at{Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 0, 0)};
  // The hand-written loop's program over the sphere's own buffers, and its targets.
  XNBench::HandMeshes hand;
  GlBuffer transform;
  ImageHw *color = nullptr, *depth = nullptr;
  GlAttachments set{};
  Bool ready = false;

  FurScene() {
    if (!display.create(FrameW, FrameH, 100, 256)) return;
    Camera cam;
    cam.setFromAt(Vec(0, 0, -3), Vec(0, 0, 0)).set();
    fur.color = Vec4(0.8f, 0.6f, 0.4f, 1);
    fur.technique = MT_FUR;
    fur.validate();
    sphere.New().base.createSphere(Ball(1, Vec(0, 0, 0)), VERTEX_POSITION | VERTEX_NORMAL | VERTEX_UV0, 46, 23);
    sphere.parts[0].setRender();
    sphere.parts[0].setMaterial(MaterialPtr(&fur));
    tech = sphere.parts[0].variation(0).technique[RM_FUR];
    if (!tech || FurDetail(at) != 1) return;
    hand.createProgram("#version 330 core\nout vec4 c;\nvoid main() { c = vec4(0.8, 0.6, 0.4, 0.5); }\n");
    hand.addRender(sphere.parts[0].render, Vec(0, 0, 0));
    Flt regs[28];
    XNBench::HandMeshes::TransformRegisters(regs);
    transform.create(GPU_BUFFER_UNIFORM, sizeof(regs), regs);
    color = display.images->create(IMAGE_RT, IMAGE_R8G8B8A8, VecI(FrameW, FrameH, 1), 1, 1);
    depth = display.images->create(IMAGE_MODE_DEPTH_TEXTURE, IMAGE_INTZ, VecI(FrameW, FrameH, 1), 1, 1);
    if (!color || !depth) return;
    set.color[0] = display.images->attachment(*color);
    set.depth = display.images->attachment(*depth);
    FurLoadAll();
    ready = true;
  }
  ~FurScene() {
    if (!display.context.created()) return;
    Gl->Finish();
    hand.del();
    transform.del();
    sphere.del();
    fur.del();
    if (color) display.images->release(color);
    if (depth) display.images->release(depth);
  }
  Int triangles() const { return sphere.parts[0].base.triCount + 2 * sphere.parts[0].base.quadCount; }
  // One engine frame into the main colour and depth: both cleared, the material and technique
  // begun as the blend stage's fur records do, the shells drawn.
  void ourFrame() {
    Renderer.set(&Renderer.mainColor, nullptr, nullptr, nullptr, &Renderer.mainDepth, true);
    D.clearCol(Color(0, 0, 0, 0));
    D.clearDepth();
    SetFurMatrixVel(0, at, Vec(0, 0, 0));
    SetMatrixCount(1);
    DrawListCalls &dev = DrawListDevice.used();
    dev.material(fur, DRAW_PASS_BLEND);
    dev.begin(*tech);
    FurDraw(sphere.parts[0].render, *tech, at);
    RestoreSamplerStates();
  }
  // One hand-written frame into set: its own state, both cleared, 47 blended draws.
  void handFrame(const GlAttachments &into) {
    XNBench::HandMeshes::BeginFrame(into, FrameW, FrameH);
    Gl->Enable(GL_BLEND);
    Gl->BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    Gl->BindBufferBase(GL_UNIFORM_BUFFER, 2, transform.bind());
    Gl->UseProgram(hand.program.glName());
    Gl->Uniform3f(Gl->GetUniformLocation(hand.program.glName(), "offset"), 0, 0, 0);
    Gl->BindVertexArray(hand.vao[0]);
    for (Int i = 0; i < Shells; i++) Gl->DrawElements(GL_TRIANGLES, hand.indexCount[0], hand.indexType[0], nullptr);
    Gl->BindVertexArray(0);
  }
};
FurScene &Scene() {
  static FurScene scene;
  return scene;
}

void FurShellsPaired(benchmark::State &state) {
  FurScene &s = Scene();
  if (!s.ready) return state.SkipWithError("no GL context, display or fur technique");
  XNBench::PairedRun(state, *s.display.images, [&] { s.ourFrame(); }, [&] { s.handFrame(s.set); });
  state.counters["triangles"] = s.triangles();
  state.counters["covered"] = XNBench::Covered(Renderer.mainColor);
  Image target;
  state.counters["covered_hand"] = -1;
  if (target.createEx(FrameW, FrameH, 1, IMAGE_R8G8B8A8, IMAGE_RT, 1, 1, 0)) {
    GlAttachments one = s.set;
    one.color[0] = s.display.images->attachment(*target.hw());
    s.handFrame(one);
    state.counters["covered_hand"] = XNBench::Covered(target);
  }
  D.resetStates();
  XNBench::RebindRendererTargets(*s.display.images);
}
BENCHMARK(FurShellsPaired)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace
