// A full-screen colour matrix pass at 1280 x 720 on llvmpipe (ColorMatrix::draw over the
// renderer's main colour: the bound target copied into a pooled one, then "ColTrans" drawn over
// the whole target), next to a hand-written GL pass doing the same reads and writes: a blit of
// a 1280 x 720 RGBA8 target into another of the same size, then one full-screen triangle whose
// fragment stage samples the copy and writes the matrix times its colour mixed by a strength.
// One iteration is one pass, finished on the device.
//
// ColorMatrixPaired runs one pass of each in every iteration, alternating which goes first, so a
// change of the machine's load favours neither: ms_ours and ms_hand are their mean wall times
// per pass, ours_vs_hand the engine's passes per second as a fraction of the hand pass's
// (ms_hand / ms_ours); read the median of the repetitions, e.g. with
// --benchmark_repetitions=9. "mean_ours" and "mean_hand" are the mean red of each side's target
// after one more pass each: equal when both transform alike.
#include <benchmark/benchmark.h>


#include "GlDisplayBench.h"
#include "PairedRun.h"
#include "gl/GlBuffer.h"
#include "gl/GlCalls.h"
#include "gl/GlDevice.h"
#include "gl/GlFramebufferCache.h"
#include "gl/GlImageDevice.h"
#include "gl/GlProgram.h"
#include "gl/GlSamplerUnits.h"
#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "image/Image.h"
#include "math/Color.h"
#include "renderer/ColorMatrix.h"

using namespace XN;

namespace {
constexpr Int FrameW = 1280, FrameH = 720;

struct ColorMatrixScene {
  XNBench::GlDisplayBench display;
  ColorMatrix matrix;
  // The hand-written pass's own targets, program and empty vertex array.
  ImageHw *color = nullptr, *copy = nullptr;
  GlAttachments colorSet{}, copySet{};
  GlProgram program;
  GlBuffer params;
  UInt vao = 0, sampler = 0;  // sampler: bilinear, clamped to the edges
  Bool ready = false;

  ColorMatrixScene() {
    if (!display.create(FrameW, FrameH, 100, 256)) return;
    matrix.setHue(0.2f);
    color = display.images->create(IMAGE_RT, IMAGE_R8G8B8A8, VecI(FrameW, FrameH, 1), 1, 1);
    copy = display.images->create(IMAGE_RT, IMAGE_R8G8B8A8, VecI(FrameW, FrameH, 1), 1, 1);
    if (!color || !copy) return;
    colorSet.color[0] = display.images->attachment(*color);
    copySet.color[0] = display.images->attachment(*copy);
    if (!program.create("#version 330 core\nout vec2 uv;\nvoid main() {\n  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);\n"
                        "  uv = p;\n  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);\n}\n",
                        "#version 330 core\nin vec2 uv;\nuniform sampler2D col;\nlayout(std140) uniform Pass { vec4 m[3]; float step; };\nout vec4 o;\n"
                        "void main() {\n  vec4 c = texture(col, uv);\n  vec4 v = vec4(c.rgb, 1.0);\n"
                        "  vec3 t = vec3(dot(v, m[0]), dot(v, m[1]), dot(v, m[2]));\n  o = vec4(mix(c.rgb, t, step), c.a);\n}\n"))
      return;
    Gl->UniformBlockBinding(program.glName(), Gl->GetUniformBlockIndex(program.glName(), "Pass"), 3);
    Gl->UseProgram(program.glName());
    Gl->Uniform1i(Gl->GetUniformLocation(program.glName(), "col"), 0);
    Gl->UseProgram(0);
    // Row j: what red, green, blue and the constant add to channel j; then the strength 1.
    const Matrix &m = matrix;
    const Flt rows[16] = {m.x.x, m.y.x, m.z.x, m.pos.x, m.x.y, m.y.y, m.z.y, m.pos.y, m.x.z, m.y.z, m.z.z, m.pos.z, 1, 0, 0, 0};
    params.create(GPU_BUFFER_UNIFORM, sizeof(rows), rows);
    Gl->GenVertexArrays(1, &vao);
    Gl->GenSamplers(1, &sampler);
    for (GLenum f : {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER}) Gl->SamplerParameteri(sampler, f, GL_LINEAR);
    for (GLenum w : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T}) Gl->SamplerParameteri(sampler, w, GL_CLAMP_TO_EDGE);
    ready = true;
  }
  ~ColorMatrixScene() {
    if (!display.context.created()) return;
    Gl->Finish();
    if (vao) Gl->DeleteVertexArrays(1, &vao);
    if (sampler) Gl->DeleteSamplers(1, &sampler);
    program.del();
    params.del();
    if (color) display.images->release(color);
    if (copy) display.images->release(copy);
  }
  // A picture of gradients in both targets' first state: the engine's main colour and the hand
  // pass's target.
  void fill() {
    D.clear(Color(200, 80, 40, 255));
    GlDev.framebuffers.bind(GL_FRAMEBUFFER, GlDev.framebuffers.get(colorSet));
    Gl->ClearColor(200 / 255.0f, 80 / 255.0f, 40 / 255.0f, 1);
    Gl->Clear(GL_COLOR_BUFFER_BIT);
    D.resetStates();
    XNBench::RebindRendererTargets(*display.images);
  }
  // One hand-written pass: its own state, the blit, the draw. The display's state cache is reset
  // afterwards (untimed) by the caller.
  void handPass() {
    GlDev.framebuffers.bind(GL_READ_FRAMEBUFFER, GlDev.framebuffers.get(colorSet));
    GlDev.framebuffers.bind(GL_DRAW_FRAMEBUFFER, GlDev.framebuffers.get(copySet));
    Gl->BlitFramebuffer(0, 0, FrameW, FrameH, 0, 0, FrameW, FrameH, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    GlDev.framebuffers.bind(GL_FRAMEBUFFER, GlDev.framebuffers.get(colorSet));
    Gl->Viewport(0, 0, FrameW, FrameH);
    for (GLenum cap : {GL_CULL_FACE, GL_BLEND, GL_SCISSOR_TEST, GL_STENCIL_TEST, GL_DEPTH_TEST}) Gl->Disable(cap);
    Gl->ColorMaski(0, GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    Gl->UseProgram(program.glName());
    GlTextureUnitActivate(0);
    Gl->BindTexture(GL_TEXTURE_2D, display.images->texture(*copy));
    Gl->BindSampler(0, sampler);
    Gl->BindBufferBase(GL_UNIFORM_BUFFER, 3, params.bind());
    Gl->BindVertexArray(vao);
    Gl->DrawArrays(GL_TRIANGLES, 0, 3);
    Gl->BindVertexArray(0);
  }
};
ColorMatrixScene &Scene() {
  static ColorMatrixScene scene;
  return scene;
}

void ColorMatrixPaired(benchmark::State &state) {
  ColorMatrixScene &s = Scene();
  if (!s.ready) return state.SkipWithError("no GL context or display");
  XNBench::PairedRun(
      state, *s.display.images, [&] { s.matrix.draw(1); }, [&] { s.handPass(); }, [&] { s.fill(); });
  s.fill();  // one more pass of each after a fill of both, read back
  s.matrix.draw(1);
  s.handPass();
  D.resetStates();
  XNBench::RebindRendererTargets(*s.display.images);
  state.counters["mean_ours"] = XNBench::MeanRed(Renderer.mainColor);
  state.counters["mean_hand"] = XNBench::MeanRedOfHand(*s.display.images, s.colorSet, FrameW, FrameH);
}
BENCHMARK(ColorMatrixPaired)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace
