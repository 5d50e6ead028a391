// The renderer's bloom pass at 1280 x 720 on llvmpipe (RendererClass::bloom with the display's
// defaults: the source reduced to half size in one bilinear tap, two rounds of the 9-tap
// separable blur at half size, the sum drawn into the destination), next to a hand-written GL
// loop doing the same reads and writes: the same two half-size targets of the type the renderer
// picks, the same taps (one bilinear reduction tap, 9 taps a blur axis with the same Gaussian
// weights, the composition reading the source and the blurred target) and the same number of
// full-screen draws. One iteration is one pass, finished on the device.
//
// BloomPaired runs one pass of each in every iteration, alternating which goes first, so a
// change of the machine's load favours neither: ms_ours and ms_hand are their mean wall times
// per pass, ours_vs_hand the engine's passes per second as a fraction of the hand loop's
// (ms_hand / ms_ours); read the median of the repetitions, e.g. with --benchmark_repetitions=9.
// "stage_ms_reduce", "stage_ms_blur" and "stage_ms_compose" time the hand loop's stages, each
// finished on the device (a separate untimed-pair run after the main loop).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>

#include "GlDisplayBench.h"
#include "gl/GlBuffer.h"
#include "gl/GlCalls.h"
#include "gl/GlFramebufferCache.h"
#include "gl/GlImageDevice.h"
#include "gl/GlProgram.h"
#include "graphics/Display.h"
#include "graphics/ImageRTPtr.h"
#include "graphics/Renderer.h"
#include "image/Image.h"
#include "image/ImageRT.h"

using namespace XN;

namespace {
constexpr Int FrameW = 1280, FrameH = 720, HalfW = FrameW / 2, HalfH = FrameH / 2, Reach = 4;

// A full-screen triangle whose fragment stage reads "col" (unit 0) and "col1" (unit 1) at uv,
// with "pix" the texel of col and "p" free parameters.
struct HandPass {
  GlProgram program;
  Int pix = -1, p = -1;
  Bool create(const std::string &body) {
    if (!program.create("#version 330 core\nout vec2 uv;\nvoid main() {\n  vec2 q = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);\n"
                        "  uv = q;\n  gl_Position = vec4(q * 2.0 - 1.0, 0.0, 1.0);\n}\n",
                        ("#version 330 core\nin vec2 uv;\nuniform sampler2D col, col1;\nuniform vec3 pix, p;\nout vec4 o;\n" + body).c_str()))
      return false;
    Gl->UseProgram(program.glName());
    Gl->Uniform1i(Gl->GetUniformLocation(program.glName(), "col"), 0);
    Gl->Uniform1i(Gl->GetUniformLocation(program.glName(), "col1"), 1);
    pix = Gl->GetUniformLocation(program.glName(), "pix");
    p = Gl->GetUniformLocation(program.glName(), "p");
    Gl->UseProgram(0);
    return true;
  }
};

// The blur's taps: the same Gaussian over 4 texels each side as the engine's, its weights
// written out as constants.
std::string BlurBody(Bool y) {
  const Flt s = Reach * 0.5f;
  Flt total = 0;
  for (Int k = -Reach; k <= Reach; k++) total += std::exp(-Flt(k * k) / (2 * s * s));
  std::string body = "void main() {\n  vec2 t = " + std::string(y ? "vec2(0.0, pix.y)" : "vec2(pix.x, 0.0)") + ";\n  o = vec4(0.0)";
  for (Int k = -Reach; k <= Reach; k++)
    body += " + texture(col, uv + t * " + std::to_string(Flt(k)) + ") * " + std::to_string(std::exp(-Flt(k * k) / (2 * s * s)) / total);
  return body + ";\n}\n";
}

struct BloomScene {
  XNBench::GlDisplayBench display;
  Image source;  // the scene: bright squares on a dark gradient
  // The hand-written loop's targets (the destination of the source's size, the half-size pair),
  // passes and empty vertex array.
  ImageHw *dest = nullptr, *pair[2] = {};
  GlAttachments destSet{}, pairSet[2]{};
  HandPass reduce, blurX, blurY, compose;
  UInt vao = 0, sampler = 0;  // sampler: bilinear, clamped to the edges
  Bool ready = false;

  BloomScene() {
    if (!display.create(FrameW, FrameH, 100, 256)) return;
    if (!source.createTry(FrameW, FrameH, 1, IMAGE_R8G8B8A8, IMAGE_MODE_TEXTURE, 1) || !source.lock(LOCK_WRITE)) return;
    for (Int y = 0; y < FrameH; y++)
      for (Int x = 0; x < FrameW; x++) {
        Bool bright = (x / 80 + y / 80) % 3 == 0;
        source.setColor(x, y, bright ? Color(250, 240, 220, 255) : Color(Byte(x * 60 / FrameW), Byte(y * 60 / FrameH), 30, 255));
      }
    source.unlock();
    ImageRTPtr probe;  // the type the renderer's half-size blur pair gets
    probe.get(HalfW, HalfH, RT_RGB, 1);
    IMAGE_TYPE pairType = probe->type();
    probe.clear();
    dest = display.images->create(IMAGE_RT, IMAGE_R8G8B8A8, VecI(FrameW, FrameH, 1), 1, 1);
    for (Int i = 0; i < 2; i++) pair[i] = display.images->create(IMAGE_RT, pairType, VecI(HalfW, HalfH, 1), 1, 1);
    if (!dest || !pair[0] || !pair[1]) return;
    destSet.color[0] = display.images->attachment(*dest);
    for (Int i = 0; i < 2; i++) pairSet[i].color[0] = display.images->attachment(*pair[i]);
    if (!reduce.create("void main() {\n  vec4 c = texture(col, uv);\n  o = vec4(max(c.rgb * p.x - p.y, 0.0), 1.0);\n}\n") ||
        !blurX.create(BlurBody(false)) || !blurY.create(BlurBody(true)) ||
        !compose.create("void main() {\n  vec4 c = texture(col, uv);\n"
                        "  o = vec4((c.rgb * p.x + p.y) * p.z + texture(col1, uv).rgb, c.a);\n}\n"))
      return;
    Gl->GenVertexArrays(1, &vao);
    Gl->GenSamplers(1, &sampler);
    for (GLenum f : {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER}) Gl->SamplerParameteri(sampler, f, GL_LINEAR);
    for (GLenum w : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T}) Gl->SamplerParameteri(sampler, w, GL_CLAMP_TO_EDGE);
    ready = true;
  }
  ~BloomScene() {
    if (!display.context.created()) return;
    Gl->Finish();
    if (vao) Gl->DeleteVertexArrays(1, &vao);
    if (sampler) Gl->DeleteSamplers(1, &sampler);
    for (HandPass *h : {&reduce, &blurX, &blurY, &compose}) h->program.del();
    if (dest) display.images->release(dest);
    for (ImageHw *t : pair)
      if (t) display.images->release(t);
    source.del();
  }
  // One full-screen draw of pass into set (w x h) from a (and b on unit 1), a's texel size w_a x h_a.
  void draw(const HandPass &pass, const GlAttachments &set, Int w, Int h, ImageHw &a, Int w_a, Int h_a, ImageHw *b = nullptr) {
    Gl->BindFramebuffer(GL_FRAMEBUFFER, GlFramebuffers.get(set));
    Gl->Viewport(0, 0, w, h);
    Gl->UseProgram(pass.program.glName());
    Gl->Uniform3f(pass.pix, 1.0f / w_a, 1.0f / h_a, 0);
    Gl->Uniform3f(pass.p, D.bloomScale(), 0.0f, 0);
    if (b) {
      Gl->ActiveTexture(GL_TEXTURE1);
      Gl->BindTexture(GL_TEXTURE_2D, display.images->texture(*b));
      Gl->Uniform3f(pass.p, 1, 0, 1);
    }
    Gl->ActiveTexture(GL_TEXTURE0);
    Gl->BindTexture(GL_TEXTURE_2D, display.images->texture(a));
    Gl->DrawArrays(GL_TRIANGLES, 0, 3);
  }
  // The hand-written pass, its stages finished on the device and timed into ms when given.
  void handPass(Dbl *ms = nullptr) {
    using Clock = std::chrono::steady_clock;
    Clock::time_point t = Clock::now();
    auto stage = [&](Int i) {
      if (!ms) return;
      Gl->Finish();
      Clock::time_point now = Clock::now();
      ms[i] += std::chrono::duration<Dbl, std::milli>(now - t).count();
      t = now;
    };
    for (GLenum cap : {GL_CULL_FACE, GL_BLEND, GL_SCISSOR_TEST, GL_STENCIL_TEST, GL_DEPTH_TEST}) Gl->Disable(cap);
    Gl->ColorMaski(0, GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    for (Int unit : {0, 1}) Gl->BindSampler(unit, sampler);
    Gl->BindVertexArray(vao);
    draw(reduce, pairSet[0], HalfW, HalfH, *source.hw(), FrameW, FrameH);
    stage(0);
    for (Int i = 0; i < D.bloomBlurs(); i++) {
      draw(blurX, pairSet[1], HalfW, HalfH, *pair[0], HalfW, HalfH);
      draw(blurY, pairSet[0], HalfW, HalfH, *pair[1], HalfW, HalfH);
    }
    stage(1);
    draw(compose, destSet, FrameW, FrameH, *source.hw(), FrameW, FrameH, pair[0]);
    stage(2);
    Gl->BindVertexArray(0);
  }
};
BloomScene &Scene() {
  static BloomScene scene;
  return scene;
}

void BloomPaired(benchmark::State &state) {
  BloomScene &s = Scene();
  if (!s.ready) return state.SkipWithError("no GL context or display");
  using Clock = std::chrono::steady_clock;
  Dbl ours = 0, hand = 0;
  Int i = 0;
  for (auto _ : state) {
    for (Int side : {i & 1, 1 - (i & 1)}) {
      Clock::time_point t0 = Clock::now();
      if (side)
        s.handPass();
      else
        Renderer.bloom(&s.source, &Renderer.mainColor, false);
      Gl->Finish();
      (side ? hand : ours) += std::chrono::duration<Dbl, std::milli>(Clock::now() - t0).count();
      if (side) D.resetStates(), XNBench::RebindRendererTargets(*s.display.images);  // untimed: the hand loop's state is behind the layer's caches
    }
    i++;
  }
  state.counters["ms_ours"] = ours / Dbl(state.iterations());
  state.counters["ms_hand"] = hand / Dbl(state.iterations());
  state.counters["ours_vs_hand"] = ours > 0 ? hand / ours : 0;
  Dbl stages[3] = {};
  constexpr Int StageRuns = 10;
  for (Int r = 0; r < StageRuns; r++) s.handPass(stages);
  D.resetStates();
  for (Int k = 0; k < 3; k++)
    state.counters[std::string("stage_ms_") + (k == 0 ? "reduce" : k == 1 ? "blur" : "compose")] = stages[k] / StageRuns;
}
BENCHMARK(BloomPaired)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace
