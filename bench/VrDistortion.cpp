// The VR front-end's distortion output at the simulated headset's 2160 x 1200 on llvmpipe
// (VR::setupDistortion of a side-by-side eye picture into the renderer's main colour: the
// screen cleared, then each eye's lens mesh drawn with "OculusRift", which samples red, green
// and blue apart, turns them by the time warp and fades the lens edge), next to a hand-written GL
// pass drawing the same two meshes (the headset's own, 40-byte vertices, 16-bit indices) with one
// program doing the same per-vertex mapping and per-pixel samples into a target of that size.
//
// VrDistortionPaired runs one output of each in every iteration, alternating which goes first:
// ms_ours and ms_hand are their mean wall times per output, finished on the device, and
// ours_vs_hand the engine's outputs per second as a fraction of the hand pass's (ms_hand /
// ms_ours); read the median of the repetitions (--benchmark_repetitions=9). "mean_ours" and
// "mean_hand" are the mean red of each side's picture: equal when both draw alike.
//
// VrStereoFrame draws a lit frame (the sky, a ground and a block) the way the application's
// draw step does, once in mono and once in stereo (the state's own target pair, both eyes, the
// stereo output through the lenses) in every iteration: ms_mono, ms_stereo, and stereo_vs_mono
// the stereo frame's time as a multiple of the mono one's.
#include <benchmark/benchmark.h>

#include <cmath>

#include "GlDisplayBench.h"
#include "PairedRun.h"
#include "SideBySide.h"
#include "application/Application.h"
#include "geometry/Box.h"
#include "gl/GlBuffer.h"
#include "gl/GlCalls.h"
#include "gl/GlDevice.h"
#include "gl/GlFramebufferCache.h"
#include "gl/GlImageDevice.h"
#include "gl/GlProgram.h"
#include "gl/GlSamplerUnits.h"
#include "graphics/Camera.h"
#include "graphics/Display.h"
#include "graphics/ImageRTPtr.h"
#include "graphics/Renderer.h"
#include "graphics/VR.h"
#include "graphics/VrSimHeadset.h"
#include "image/Image.h"
#include "image/ImageRT.h"
#include "memory/Memc.h"
#include "mesh/Material.h"
#include "mesh/Mesh.h"
#include "renderer/Light.h"
#include "services/AppFlags.h"
#include "shader/MainShader.h"

using namespace XN;

namespace {
constexpr Int FrameW = 2160, FrameH = 1200;

const char *const HandVertex =
    "#version 330 core\n"
    "layout(location = 0) in vec4 pos;\nlayout(location = 1) in vec2 texR;\nlayout(location = 2) in vec2 texG;\n"
    "layout(location = 3) in vec2 texB;\n"
    "layout(std140) uniform Eye { vec4 eyeToSource; mat4 start; mat4 end; };\n"
    "out vec2 uvR;\nout vec2 uvG;\nout vec2 uvB;\nout float vignette;\n"
    "vec2 toSource(vec2 t) {\n  vec3 turned = mix((vec4(t, 1.0, 0.0) * start).xyz, (vec4(t, 1.0, 0.0) * end).xyz, pos.z);\n"
    "  return turned.xy / turned.z * eyeToSource.xy + eyeToSource.zw;\n}\n"
    "void main() {\n  gl_Position = vec4(pos.xy, 0.0, 1.0);\n  uvR = toSource(texR);\n  uvG = toSource(texG);\n"
    "  uvB = toSource(texB);\n  vignette = pos.w;\n}\n";
const char *const HandFragment =
    "#version 330 core\nin vec2 uvR;\nin vec2 uvG;\nin vec2 uvB;\nin float vignette;\nuniform sampler2D col;\nout vec4 o;\n"
    "void main() {\n  o = vec4(texture(col, uvR).r, texture(col, uvG).g, texture(col, uvB).b, 1.0) * vec4(vec3(vignette), 1.0);\n}\n";

struct VrScene {
  XNBench::GlDisplayBench display;
  VrSimHeadset sim;
  UInt flags = 0;
  ImageRTPtr source;  // the side-by-side eye picture
  // The hand-written pass's target, program, sampler and per eye the mesh's buffers.
  ImageHw *color = nullptr;
  GlAttachments colorSet{};
  GlProgram program;
  UInt sampler = 0, vao[2] = {}, vbo[2] = {}, ibo[2] = {};
  Int indices[2] = {};
  GlBuffer eyeParams[2];  // the block "Eye": the mapping onto the source, identity time warps
  // The frame benchmark's scene.
  Material grey, white;
  Mesh ground, block;
  Bool ready = false;

  VrScene() {
    if (!display.create(FrameW, FrameH, 100, 256)) return;
    flags = App.flag;
    VrHeadset.use(&sim);
    App.flag |= AppFlagBit(APP_VR);
    InitOculus();
    VR.timewarp = false;  // no waiting for the simulated headset's clock
    if (!VR.connected() || !MainShader.find("OculusRift")) return;
    if (!source.get(FrameW, FrameH, RT_RGBA, 1)) return;
    fillSource();
    color = display.images->create(IMAGE_RT, IMAGE_R8G8B8A8, VecI(FrameW, FrameH, 1), 1, 1);
    if (!color || !buildHand()) return;
    colorSet.color[0] = display.images->attachment(*color);
    buildScene();
    ready = true;
  }
  ~VrScene() {
    if (!display.context.created()) return;
    Gl->Finish();
    for (Mesh *m : {&ground, &block}) m->del();
    for (Material *m : {&grey, &white}) m->del();
    Gl->DeleteVertexArrays(2, vao);
    Gl->DeleteBuffers(2, vbo);
    Gl->DeleteBuffers(2, ibo);
    if (sampler) Gl->DeleteSamplers(1, &sampler);
    program.del();
    for (GlBuffer &b : eyeParams) b.del();
    if (color) display.images->release(color);
    source.clear();
    D.stereo(false);
    VR.shut();
    VrHeadset.use(nullptr);
    App.flag = flags;
  }
  // Eye 0 bands from blue to white across the left half, eye 1 from orange to white across the
  // right one; then the main colour bound again.
  void fillSource() {
    Renderer.set(source.data(), nullptr, nullptr, nullptr, nullptr, false);
    D.alpha(ALPHA_NONE);
    for (Int i = 0; i < 16; i++) {
      Flt x = -1 + i / 8.0f, f = (i % 8) / 8.0f;
      const Rect band(Vec2(x, -1), Vec2(x + 0.125f, 1));
      ShaderDrawColor(i < 8 ? Vec4(0.2f + 0.8f * f, 0.4f + 0.6f * f, 1, 1) : Vec4(1, 0.5f + 0.5f * f, 0.1f + 0.9f * f, 1), &band);
    }
    Renderer.set(&Renderer.mainColor, nullptr, nullptr, nullptr, nullptr, false);  // the output's target
  }
  // The headset's meshes for the front-end's field of view (stereo scale 1), in buffers of the
  // hand pass's own, and each eye's mapping onto the source.
  Bool buildHand() {
    const UInt hmd = sim.create(0);
    const Flt up_down = std::tan(VR.fov().y / 2);
    const VecI2 res = sim.resolution(hmd);
    Gl->GenVertexArrays(2, vao);
    Gl->GenBuffers(2, vbo);
    Gl->GenBuffers(2, ibo);
    for (Int eye = 0; eye < 2; eye++) {
      const VrFov lens = sim.defaultFov(hmd, eye), fov{up_down, up_down, lens.left, lens.right};
      Memc<VrDistortionVertex> v;
      Memc<UShort> ind;
      if (!sim.distortionMesh(hmd, eye, fov, VR_DISTORTION_CHROMATIC | VR_DISTORTION_TIME_WARP | VR_DISTORTION_VIGNETTE, v, ind))
        return false;
      const Vec4 e = sim.renderScaleOffset(fov, res, Vec4(Flt(eye * res.x / 2), 0, Flt(res.x / 2), Flt(res.y)));
      Flt block[36] = {e.x, e.y, e.z, e.w};
      for (Int i = 0; i < 4; i++) block[4 + i * 5] = block[20 + i * 5] = 1;
      eyeParams[eye].create(GPU_BUFFER_UNIFORM, sizeof(block), block);
      indices[eye] = ind.elms();
      Gl->BindVertexArray(vao[eye]);
      Gl->BindBuffer(GL_ARRAY_BUFFER, vbo[eye]);
      Gl->BufferData(GL_ARRAY_BUFFER, GLsizeiptr(sizeof(VrDistortionVertex)) * v.elms(), v.data(), GL_STATIC_DRAW);
      Gl->BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo[eye]);
      Gl->BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(sizeof(UShort)) * ind.elms(), ind.data(), GL_STATIC_DRAW);
      const GLsizei stride = sizeof(VrDistortionVertex);
      Gl->EnableVertexAttribArray(0);
      Gl->VertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void *>(0));
      for (GLuint a = 1; a <= 3; a++) {
        Gl->EnableVertexAttribArray(a);
        Gl->VertexAttribPointer(a, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void *>(uintptr_t(16 + 8 * (a - 1))));
      }
      Gl->BindVertexArray(0);
    }
    sim.destroy(hmd);
    if (!program.create(HandVertex, HandFragment)) return false;
    Gl->UniformBlockBinding(program.glName(), Gl->GetUniformBlockIndex(program.glName(), "Eye"), 3);
    Gl->UseProgram(program.glName());
    Gl->Uniform1i(Gl->GetUniformLocation(program.glName(), "col"), 0);
    Gl->UseProgram(0);
    Gl->GenSamplers(1, &sampler);
    for (GLenum f : {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER}) Gl->SamplerParameteri(sampler, f, GL_LINEAR);
    for (GLenum w : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T}) Gl->SamplerParameteri(sampler, w, GL_CLAMP_TO_EDGE);
    return true;
  }
  // One hand-written output: its state, the clear, both eyes (eye 1 first) with identity time
  // warps (the simulated headset's).
  void handPass() {
    GlDev.framebuffers.bind(GL_FRAMEBUFFER, GlDev.framebuffers.get(colorSet));
    Gl->Viewport(0, 0, FrameW, FrameH);
    for (GLenum cap : {GL_CULL_FACE, GL_BLEND, GL_SCISSOR_TEST, GL_STENCIL_TEST, GL_DEPTH_TEST}) Gl->Disable(cap);
    Gl->ColorMaski(0, GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    Gl->ClearColor(0, 0, 0, 0);
    Gl->Clear(GL_COLOR_BUFFER_BIT);
    Gl->UseProgram(program.glName());
    GlTextureUnitActivate(0);
    Gl->BindTexture(GL_TEXTURE_2D, display.images->texture(*source->hw()));
    Gl->BindSampler(0, sampler);
    for (Int eye = 1; eye >= 0; eye--) {
      Gl->BindBufferBase(GL_UNIFORM_BUFFER, 3, eyeParams[eye].bind());
      Gl->BindVertexArray(vao[eye]);
      Gl->DrawElements(GL_TRIANGLES, indices[eye], GL_UNSIGNED_SHORT, nullptr);
    }
    Gl->BindVertexArray(0);
  }
  void buildScene() {
    const UInt vertex = VERTEX_POSITION | VERTEX_NORMAL | VERTEX_UV0;
    ground.New().base.create(Box(Vec(-6, -0.2f, -2), Vec(6, 0, 12)), vertex, -1);
    block.New().base.create(Box(Vec(-1, 0, 0.2f), Vec(0, 1, 1.2f)), vertex, -1);
    for (auto [mesh, material, c] : {std::tuple{&ground, &grey, 0.5f}, {&block, &white, 1.0f}}) {
      material->color = Vec4(c, c, c, 1);
      material->validate();
      mesh->parts[0].setRender();
      mesh->parts[0].setMaterial(MaterialPtr(material));
    }
  }
};
VrScene &Scene() {
  static VrScene scene;
  return scene;
}

void VrDistortionPaired(benchmark::State &state) {
  VrScene &s = Scene();
  if (!s.ready) return state.SkipWithError("no GL context, display, headset or \"OculusRift\"");
  XNBench::PairedRun(state, *s.display.images, [&] { VR.setupDistortion(*s.source); }, [&] { s.handPass(); });
  XNBench::RebindRendererTargets(*s.display.images);
  state.counters["mean_ours"] = XNBench::MeanRed(Renderer.mainColor);
  state.counters["mean_hand"] = XNBench::MeanRedOfHand(*s.display.images, s.colorSet, FrameW, FrameH);
}
BENCHMARK(VrDistortionPaired)->Unit(benchmark::kMillisecond)->UseRealTime();

void VrSceneDraw() {
  const Matrix identity(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 0, 0));
  if (Renderer.modeGet() != RM_PREPARE) return;
  Scene().ground.draw(identity);
  Scene().block.draw(identity);
  LightDir(Vec(-0.5f, -0.8f, 0.35f), Vec(1, 1, 1)).add(false);
}
// One frame as the application's draw step makes it, in stereo or not, finished on the device.
void VrFrame(Bool stereo) {
  D.stereo(stereo);
  Renderer.setTargets(stereo);
  if (stereo) Renderer.bindTargets();
  D.viewRect(nullptr);
  Renderer(VrSceneDraw);
  if (stereo) Renderer.used().stereoOutput();
  Renderer.endFrame();
  Renderer.releaseTargets();
  Gl->Finish();
}

void VrStereoFrame(benchmark::State &state) {
  VrScene &s = Scene();
  if (!s.ready) return state.SkipWithError("no GL context, display, headset or \"OculusRift\"");
  Camera cam;
  cam.setFromAt(Vec(0, 1.6f, -3), Vec(-0.4f, 0.5f, 0.7f)).set();
  Renderer.type(RT_DEFERRED);
  XNBench::SideBySide(state, [] { VrFrame(true); }, [] { VrFrame(false); }, "ms_stereo", "ms_mono", "stereo_vs_mono");
  D.stereo(false);
}
BENCHMARK(VrStereoFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace
