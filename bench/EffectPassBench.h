#pragma once
// What the screen-effect pass benchmarks share (EffectPasses.cpp): a 1280 x 720 frame on llvmpipe
// (GlDisplayBench) with the inputs the passes read, the pieces of the hand-written GL loops set
// beside each pass, and the paired run.
//
// EffectScene: the frame's colour (bright squares on a dark gradient, a pooled "RGBA" target),
// its linear depth (pooled "F32": a far background and two nearer blocks), given to the renderer
// as its linear depth, and its normals (pooled "RGB", facing the camera), given as its normal
// buffer; a camera at the origin looking along +z. For the hand loops: full-screen passes
// (HandPass: one triangle without vertex buffers whose texture coordinates run down the target
// like its rows under the layer's top-left clip control; samplers "col", "col1", "col2" on units
// 0-2, each bilinear or, as the renderer reads the linear depth, unfiltered; "pix" the texel of
// the first input, "p", "q", "r" free vec3 values), targets of the image type the renderer's pool
// picks for a target type (HandImage), two samplers clamped to the edges (bilinear, unfiltered)
// and an empty vertex array. A hand loop that cannot be made skips its benchmark with the reason
// (a pass's build log, a target's size).
//
// Paired runs one engine pass and one hand-written pass in every iteration, alternating which
// goes first so that a change of the machine's load favours neither, each finished on the device:
// ms_ours and ms_hand are their mean wall times per pass, ours_vs_hand the engine's passes per
// second as a fraction of the hand loop's (ms_hand / ms_ours). "stage_ms_<name>" time the hand
// loop's stages, each finished on the device (a separate run after the main loop).
// "draws_<side>", "clears_<side>" and "gl_calls_<side>" count one pass of each side's GL calls
// (a separate run before the main loop).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <deque>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "GlDisplayBench.h"
#include "PairedRun.h"
#include "geometry/Rect.h"
#include "gl/GlCalls.h"
#include "gl/GlCounter.h"
#include "gl/GlDevice.h"
#include "gl/GlFramebufferCache.h"
#include "gl/GlImageDevice.h"
#include "gl/GlProgram.h"
#include "gl/GlSamplerUnits.h"
#include "graphics/Camera.h"
#include "graphics/Display.h"
#include "graphics/ImageRTPtr.h"
#include "graphics/Renderer.h"
#include "image/Image.h"
#include "image/ImageRT.h"
#include "renderer/EffectPasses.h"
#include "shader/MainShader.h"

namespace XNBench {
constexpr XN::Int EffectW = 1280, EffectH = 720;

struct HandPass {
  XN::GlProgram program;
  XN::Int pix = -1, p = -1, q = -1, r = -1;
  XN::UInt pointUnits = 0;  // bit i: unit i read without filtering
  XN::Bool create(const std::string &body, XN::UInt point_units) {
    pointUnits = point_units;
    using namespace XN;
    if (!program.create("#version 330 core\nout vec2 uv;\nvoid main() {\n  vec2 q = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);\n"
                        "  uv = q;\n  gl_Position = vec4(q.x * 2.0 - 1.0, 1.0 - q.y * 2.0, 0.0, 1.0);\n}\n",
                        ("#version 330 core\nin vec2 uv;\nuniform sampler2D col, col1, col2;\nuniform vec3 texel, p, q, r;\n#define pix texel.xy\n"
                         "out vec4 o;\n" +
                         body)
                            .c_str()))
      return false;
    const UInt name = program.glName();
    Gl->UseProgram(name);
    Int unit = 0;
    for (const char *sampler : {"col", "col1", "col2"}) Gl->Uniform1i(Gl->GetUniformLocation(name, sampler), unit++);
    pix = Gl->GetUniformLocation(name, "texel");
    p = Gl->GetUniformLocation(name, "p");
    q = Gl->GetUniformLocation(name, "q");
    r = Gl->GetUniformLocation(name, "r");
    Gl->UseProgram(0);
    return true;
  }
};

// A device image the hand loops read or draw into, its size and its attachments.
struct HandImage {
  XN::ImageHw *hw = nullptr;
  XN::Int w = 0, h = 0;
  XN::GlAttachments set{};
};

// Times the stages of a hand loop into ms[stage] when ms is given, each finished on the device.
struct StageClock {
  using Clock = std::chrono::steady_clock;
  XN::Dbl *ms = nullptr;
  Clock::time_point t = Clock::now();
  void operator()(XN::Int stage) {
    if (!ms) return;
    XN::Gl->Finish();
    Clock::time_point now = Clock::now();
    ms[stage] += std::chrono::duration<XN::Dbl, std::milli>(now - t).count();
    t = now;
  }
};

struct EffectScene {
  GlDisplayBench display;
  XN::ImageRTPtr colour, depth, normal;
  HandImage colourIn, depthIn, normalIn, dest;  // dest: an R8G8B8A8 target of the frame's size
  std::deque<HandPass> passes;
  std::vector<XN::ImageHw *> owned;
  XN::UInt vao = 0, linear = 0, point = 0;  // samplers clamped to the edges
  XN::Bool ready = false;
  std::string problem;  // the first hand-written pass or target that could not be made, and why

  EffectScene() {
    using namespace XN;
    if (!display.create(EffectW, EffectH, 100, 256)) return;
    Camera cam;
    cam.setFromAt(Vec(0, 0, 0), Vec(0, 0, 1)).set();
    Image picture;
    if (!picture.createTry(EffectW, EffectH, 1, IMAGE_R8G8B8A8, IMAGE_MODE_TEXTURE, 1) || !picture.lock(LOCK_WRITE)) return;
    for (Int y = 0; y < EffectH; y++)
      for (Int x = 0; x < EffectW; x++) {
        Bool bright = (x / 80 + y / 80) % 3 == 0;
        picture.setColor(x, y, bright ? Color(250, 240, 220, 255) : Color(Byte(x * 60 / EffectW), Byte(y * 60 / EffectH), 30, 255));
      }
    picture.unlock();
    colour.get(EffectW, EffectH, RT_RGBA, 1);
    depth.get(EffectW, EffectH, RT_F32, 1);
    normal.get(EffectW, EffectH, RT_RGB, 1);
    D.alpha(ALPHA_NONE);
    EffectDraw(*colour, MainShader.draw, picture);
    depth->clearHw(Vec4(40, 40, 40, 40), true);
    Renderer.set(depth.data(), nullptr, nullptr, nullptr, nullptr, false);
    const Rect nearBlock(Vec2(-0.6f, -0.5f), Vec2(-0.1f, 0.4f)), midBlock(Vec2(0.2f, -0.8f), Vec2(0.7f, 0.1f));
    ShaderDrawColor(Vec4(4, 4, 4, 4), &nearBlock);
    ShaderDrawColor(Vec4(12, 12, 12, 12), &midBlock);
    normal->clearHw(Vec4(0.5f, 0.5f, 0, 1), true);
    Renderer.linearDepth = depth;
    Renderer.normal = normal;
    colourIn = image(*colour), depthIn = image(*depth), normalIn = image(*normal);
    dest = typedTarget(EffectW, EffectH, IMAGE_R8G8B8A8);
    Gl->GenVertexArrays(1, &vao);
    for (UInt *sampler : {&linear, &point}) {
      Gl->GenSamplers(1, sampler);
      for (GLenum f : {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER}) Gl->SamplerParameteri(*sampler, f, sampler == &linear ? GL_LINEAR : GL_NEAREST);
      for (GLenum w : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T}) Gl->SamplerParameteri(*sampler, w, GL_CLAMP_TO_EDGE);
    }
    ready = problem.empty();
  }
  ~EffectScene() {
    using namespace XN;
    if (!display.context.created()) return;
    Gl->Finish();
    if (vao) Gl->DeleteVertexArrays(1, &vao);
    for (UInt *sampler : {&linear, &point})
      if (*sampler) Gl->DeleteSamplers(1, sampler);
    for (HandPass &h : passes) h.program.del();
    for (ImageHw *t : owned) display.images->release(t);
    Renderer.linearDepth.clear();
    Renderer.normal.clear();
    colour.clear(), depth.clear(), normal.clear();
  }
  // A full-screen pass of the fragment body reading the units of the bits of point_units without
  // filtering (as the renderer reads the linear depth as "Pos"), the others bilinear; null (and
  // the problem noted) when it fails.
  HandPass *pass(const std::string &body, XN::UInt point_units = 0) {
    passes.emplace_back();
    if (passes.back().create(body, point_units)) return &passes.back();
    if (problem.empty()) problem = "a hand-written pass does not build: " + std::string(passes.back().program.log());
    return nullptr;
  }
  // A w x h target of the image type the renderer's pool picks for rt_type (a RENDER_TARGET_TYPE).
  HandImage target(XN::Int w, XN::Int h, XN::Int rt_type) {
    XN::ImageRTPtr probe;
    probe.get(w, h, rt_type, 1);
    return typedTarget(w, h, probe->type());
  }
  HandImage typedTarget(XN::Int w, XN::Int h, XN::IMAGE_TYPE type) {
    using namespace XN;
    ImageHw *hw = display.images->create(IMAGE_RT, type, VecI(w, h, 1), 1, 1);
    if (!hw) {
      if (problem.empty()) problem = "no hand-written target of " + std::to_string(w) + " x " + std::to_string(h);
      return {};
    }
    owned.push_back(hw);
    return image(*hw, w, h);
  }
  HandImage image(XN::ImageHw &hw, XN::Int w, XN::Int h) {
    HandImage i{&hw, w, h, {}};
    i.set.color[0] = display.images->attachment(hw);
    return i;
  }
  HandImage image(XN::Image &image) { return this->image(*image.hw(), image.hwSize().x, image.hwSize().y); }

  // A hand loop's start and end: the states its draws rely on, and the vertex array unbound.
  void begin() const {
    using namespace XN;
    for (GLenum cap : {GL_CULL_FACE, GL_BLEND, GL_SCISSOR_TEST, GL_STENCIL_TEST, GL_DEPTH_TEST}) Gl->Disable(cap);
    Gl->ColorMaski(0, GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    Gl->BindVertexArray(vao);
  }
  static void end() { XN::Gl->BindVertexArray(0); }
  // Binds into alone with its whole size as viewport.
  static void bind(const HandImage &into) {
    XN::GlDev.framebuffers.bind(GL_FRAMEBUFFER, XN::GlDev.framebuffers.get(into.set));
    XN::Gl->Viewport(0, 0, into.w, into.h);
  }
  // One full-screen draw of pass into into, reading the inputs on units 0, 1, 2.
  void draw(const HandPass &pass, const HandImage &into, std::initializer_list<const HandImage *> inputs, const XN::Vec &p = {},
            const XN::Vec &q = {}, const XN::Vec &r = {}) const {
    using namespace XN;
    bind(into);
    Gl->UseProgram(pass.program.glName());
    const HandImage &first = **inputs.begin();
    Gl->Uniform3f(pass.pix, 1.0f / Flt(first.w), 1.0f / Flt(first.h), 0);
    Gl->Uniform3f(pass.p, p.x, p.y, p.z);
    Gl->Uniform3f(pass.q, q.x, q.y, q.z);
    Gl->Uniform3f(pass.r, r.x, r.y, r.z);
    Int unit = 0;
    for (const HandImage *in : inputs) {
      Gl->BindSampler(unit, pass.pointUnits >> unit & 1 ? point : linear);
      GlTextureUnitActivate(unit++);
      Gl->BindTexture(GL_TEXTURE_2D, display.images->texture(*in->hw));
    }
    Gl->DrawArrays(GL_TRIANGLES, 0, 3);
  }
  // Fills into with c.
  static void clear(const HandImage &into, const XN::Vec4 &c) {
    bind(into);
    XN::Gl->ClearColor(c.x, c.y, c.z, c.w);
    XN::Gl->Clear(GL_COLOR_BUFFER_BIT);
  }
};
inline EffectScene &Effects() {
  static EffectScene scene;
  return scene;
}

// The Gaussian over reach texels each side (s = reach / 2, weights divided by their sum) along
// one axis of "col", its weights written out as constants.
inline std::string SeparableBlurBody(XN::Int reach, XN::Bool y) {
  const XN::Dbl s = reach * 0.5;
  XN::Dbl total = 0;
  for (XN::Int k = -reach; k <= reach; k++) total += std::exp(-XN::Dbl(k * k) / (2 * s * s));
  std::string body = "void main() {\n  vec2 t = " + std::string(y ? "vec2(0.0, pix.y)" : "vec2(pix.x, 0.0)") + ";\n  o = vec4(0.0)";
  for (XN::Int k = -reach; k <= reach; k++)
    body += " + texture(col, uv + t * " + std::to_string(XN::Flt(k)) + ") * " + std::to_string(std::exp(-XN::Dbl(k * k) / (2 * s * s)) / total);
  return body + ";\n}\n";
}

// The paired run (above) of ours (the engine's pass) and a hand loop: Hand, made once from the
// scene, whose run(scene, stage clock) draws one pass; stages names its stages in order.
template <typename Hand>
void Paired(benchmark::State &state, const std::function<void()> &ours, std::initializer_list<const char *> stages) {
  using namespace XN;
  EffectScene &s = Effects();
  if (!s.ready) return state.SkipWithError(s.problem.empty() ? "no GL context or display" : s.problem.c_str());
  static Hand hand(s);
  static const std::string problem = std::exchange(s.problem, {});  // this hand loop's, not the next one's
  if (!problem.empty()) return state.SkipWithError(problem.c_str());
  auto handPass = [&](StageClock &clock) {
    s.begin();
    hand.run(s, clock);
    s.end();
  };
  // Untimed first runs of both: the first draws of a technique or program build it.
  StageClock untimed;
  ours();
  handPass(untimed);
  Gl->Finish();
  D.resetStates(), RebindRendererTargets(*s.display.images);
  {
    GlCounter counter;
    auto count = [&](const char *side) {
      const Long draws = counter.draws();
      const Long clears = counter.calls(GL_FN_Clear) + counter.calls(GL_FN_ClearBufferfv) + counter.calls(GL_FN_ClearBufferiv) +
                          counter.calls(GL_FN_ClearBufferfi);
      state.counters[std::string("draws_") + side] = Dbl(draws);
      state.counters[std::string("clears_") + side] = Dbl(clears);
      state.counters[std::string("gl_calls_") + side] = Dbl(counter.total());
      counter.reset();
    };
    ours();
    count("ours");
    handPass(untimed);
    count("hand");
  }
  Gl->Finish();
  D.resetStates(), RebindRendererTargets(*s.display.images);
  PairedRun(state, *s.display.images, ours, [&] { handPass(untimed); });
  std::vector<Dbl> times(stages.size());
  constexpr Int StageRuns = 10;
  for (Int r = 0; r < StageRuns; r++) {
    StageClock clock{times.data()};
    handPass(clock);
  }
  D.resetStates(), RebindRendererTargets(*s.display.images);
  Int k = 0;
  for (const char *name : stages) state.counters[std::string("stage_ms_") + name] = times[size_t(k++)] / StageRuns;
}
}  // namespace XNBench
