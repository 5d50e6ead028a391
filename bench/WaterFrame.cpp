// A frame with the water plane at 1280 x 720 on llvmpipe: the renderer's simple pipeline with the
// global Water's plane drawn (its default material, the renderer's reflection on, the sky hidden),
// the camera 2 units above the water looking a little down, so the water covers the screen below
// the horizon. Next to it a hand-written GL loop doing the same work: its colour and depth
// target cleared, a reflection target of the engine's reflection size cleared (the mirrored view
// of an empty scene), the colour copied into a refraction texture, and the plane's grid (its own
// vertex buffer, 80 x 130 vertices) drawn with one program that puts each vertex on the plane as
// the engine does and shades each pixel with the engine's formula, sampling the reflection and
// the refraction texture. The engine's surface also reads the scene's linear depth for the
// water's thickness (over the empty scene: the far distance, so the water shows its own colour):
// with the argument 1 the hand loop does that too, clearing a depth texture of its own to the far
// distance each frame and reading it, and both draw the same picture; with 0 it keeps to the two
// textures and a fixed thickness of 1 (a paler water). The engine draws a plane without waves
// (this material has no bump map) as two triangles (Water.flat) instead of the grid; with the
// argument 2 the hand loop draws those two triangles too (two textures, as with 0).
//
// WaterFramePaired draws one frame of each in every iteration, alternating which goes first, so a
// change of the machine's load favours neither: ms_ours and ms_hand are their mean wall times per
// frame, ours_vs_hand the engine's frames per second as a fraction of the hand loop's (ms_hand /
// ms_ours); read the median of the repetitions. ms_no_water is the engine's frame without the
// plane, measured in the same iterations: the frame's own cost. covered, covered_hand, red and
// red_hand are the pixels each side's last frame covers and their mean red (alike when both draw
// the same water).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "GlDisplayBench.h"
#include "PairedRun.h"
#include "gl/GlBuffer.h"
#include "gl/GlCalls.h"
#include "gl/GlFramebufferCache.h"
#include "gl/GlImageDevice.h"
#include "gl/GlProgram.h"
#include "graphics/Camera.h"
#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "math/Matrix.h"
#include "renderer/Sky.h"
#include "renderer/Sun.h"
#include "renderer/Water.h"

using namespace XN;

namespace {
constexpr Int FrameW = 1280, FrameH = 720;

// The hand loop's water: the vertex stage of the engine's plane (each grid vertex is the point of
// the plane seen through its screen position, the rows spanning the water's share of the height)
// and the pixel stage of its directly lit surface without maps (a flat normal; with DEPTH the
// thickness from the depth texture, else 1). Pairs are passed as vectors of three (the GL layer
// loads no two-component uniform call).
constexpr CChar8 *WfVertex =
    "#version 330 core\nlayout(location = 0) in vec3 pos;\nlayout(std140) uniform Transform { vec4 cam[3]; vec4 proj[4]; };\n"
    "uniform vec3 yMulAdd;\nuniform vec3 plnPos;\nuniform vec3 plnNrm;\nout vec3 viewPos;\nvoid main() {\n"
    "  vec2 t = vec2(pos.x, pos.y * yMulAdd.x + yMulAdd.y);\n  vec2 ndc = vec2(t.x * 2.0 - 1.0, 1.0 - t.y * 2.0);\n"
    "  vec3 ray = vec3((ndc.x - proj[0].w) / proj[0].x, (ndc.y - proj[1].w) / proj[1].y, 1.0);\n"
    "  float along = dot(ray, plnNrm);\n  float dist = dot(plnPos, plnNrm) / (abs(along) > 1e-6 ? along : 1e-6);\n"
    "  vec3 p = ray * clamp(dist, 0.0, 1e6);\n  viewPos = p;\n"
    "  vec4 v = vec4(p, 1.0);\n  gl_Position = vec4(dot(v, proj[0]), dot(v, proj[1]), dot(v, proj[2]), dot(v, proj[3]));\n}\n";
constexpr CChar8 *WfPixel =
    "uniform sampler2D reflection;\nuniform sampler2D refraction;\nuniform sampler2D depth;\nuniform vec3 size;\nuniform vec3 plnNrm;\n"
    "uniform vec3 water;\nuniform vec3 dns;\nuniform vec3 fresnelColor;\nuniform vec3 fresnelPowRough;\nuniform vec3 ambient;\n"
    "uniform vec3 lightDir;\nuniform vec3 lightColor;\nuniform vec3 specular;\nin vec3 viewPos;\nout vec4 c;\nvoid main() {\n"
    "  vec3 n = normalize(plnNrm);\n  vec3 e = normalize(-viewPos);\n  vec2 t = gl_FragCoord.xy / size.xy;\n"
    "  vec3 behind = texture(refraction, t).rgb;\n"
    "#ifdef DEPTH\n  float thick = max(texture(depth, t).r - viewPos.z, 0.0);\n#else\n  float thick = 1.0;\n#endif\n"
    "  float share = clamp(dns.y + (1.0 - pow(1.0 - dns.x, thick)) * (1.0 - dns.y), 0.0, 1.0);\n"
    "  float f = 1.0 - max(dot(n, e), 0.0);\n"
    "  float fresnel = clamp(pow(f, fresnelPowRough.x) + pow(f, fresnelPowRough.y) * 0.25, 0.0, 1.0);\n"
    "  vec3 mirror = (texture(reflection, t).rgb * fresnelPowRough.z + fresnelColor) * fresnel;\n"
    "  vec3 light = ambient + lightColor * max(dot(n, lightDir), 0.0);\n"
    "  float spec = pow(max(dot(reflect(-lightDir, n), e), 0.0), 64.0 / max(specular.y * 2.0, 0.05)) * specular.x;\n"
    "  c = vec4(mix(behind, water * light, share) + mirror + lightColor * spec, 1.0);\n}\n";

struct WaterScene {
  XNBench::GlDisplayBench display;
  XNBench::HandMeshes grid;  // vertex arrays over the plane's own grid buffers and its two triangles
  GlProgram programs[2];  // without and with the depth read
  GlBuffer transform;
  ImageHw *color = nullptr, *depth = nullptr, *refraction = nullptr, *reflection = nullptr, *linearDepth = nullptr;
  GlAttachments set{}, reflectionSet{}, refractionSet{}, linearDepthSet{};
  VecI2 reflectionSize{FrameW / 4, FrameH / 4};
  UInt sampler = 0;
  Bool ready = false;

  WaterScene() {
    if (!display.create(FrameW, FrameH, 100, 256)) return;
    Camera cam;
    cam.setFromAt(Vec(0, 2, 0), Vec(0, 1, 10)).set();
    Renderer.type(RT_SIMPLE);
    Renderer.clearColor = Color(0, 0, 0, 0);  // the hand loop's clear
    Sky.hide();
    Sun.on = false;
    D.glowAllow = 0;
    if (!Water.grid.triCount || !Water.flat.triCount) return;
    for (Int d : {0, 1}) {
      const std::string pixel = std::string("#version 330 core\n") + (d ? "#define DEPTH\n" : "") + WfPixel;
      GlProgram &program = programs[d];
      if (!program.create(WfVertex, pixel.c_str())) return;
      Gl->UniformBlockBinding(program.glName(), Gl->GetUniformBlockIndex(program.glName(), "Transform"), 2);
    }
    grid.addRender(Water.grid, Vec(0, 0, 0));
    grid.addRender(Water.flat, Vec(0, 0, 0));
    color = display.images->create(IMAGE_RT, IMAGE_R8G8B8A8, VecI(FrameW, FrameH, 1), 1, 1);
    depth = display.images->create(IMAGE_MODE_DEPTH_TEXTURE, IMAGE_INTZ, VecI(FrameW, FrameH, 1), 1, 1);
    refraction = display.images->create(IMAGE_RT, IMAGE_R8G8B8A8, VecI(FrameW, FrameH, 1), 1, 1);
    linearDepth = display.images->create(IMAGE_RT, IMAGE_F32, VecI(FrameW, FrameH, 1), 1, 1);
    if (!color || !depth || !refraction || !linearDepth) return;
    linearDepthSet.color[0] = display.images->attachment(*linearDepth);
    set.color[0] = display.images->attachment(*color);
    set.depth = display.images->attachment(*depth);
    refractionSet.color[0] = display.images->attachment(*refraction);
    Gl->GenSamplers(1, &sampler);
    Gl->SamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    Gl->SamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    Gl->SamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    Gl->SamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    ready = true;
  }
  ~WaterScene() {
    if (!display.context.created()) return;
    Gl->Finish();
    Water.draw = false;
    if (sampler) Gl->DeleteSamplers(1, &sampler);
    grid.del();
    for (GlProgram &program : programs) program.del();
    transform.del();
    for (ImageHw *hw : {color, depth, refraction, reflection, linearDepth})
      if (hw) display.images->release(hw);
  }
  // The engine's frame, with or without the plane.
  static void OurFrame(Bool water) {
    Water.draw = water;
    Renderer(nullptr);
  }
  // After an engine frame: the camera, projection and plane values it used, and the size its
  // reflection renders at (the display's density lowered by the water's shift) for the hand
  // loop's reflection target. False when the plane requested no reflection. Once.
  Bool copyEngineFrame() {
    if (reflection) return true;
    if (!Water.planeVisible || !Water.reflection) return false;
    const Long a = RendererClass::ReflectionDensity(D.density, Water.reflectionShift) + 1;
    reflectionSize = VecI2(Int(std::max<Long>(1, (FrameW * a + 64) / 128)), Int(std::max<Long>(1, (FrameH * a + 64) / 128)));
    reflection = display.images->create(IMAGE_RT, IMAGE_R8G8B8A8, VecI(reflectionSize.x, reflectionSize.y, 1), 1, 1);
    if (!reflection) return false;
    reflectionSet.color[0] = display.images->attachment(*reflection);
    Flt regs[28];
    XNBench::HandMeshes::TransformRegisters(regs);
    transform.create(GPU_BUFFER_UNIFORM, sizeof(regs), regs);
    const Vec pos = Water.plane.pos * ViewMatrix, nrm = Water.plane.normal * Matrix3(ViewMatrix), amb = D.ambColor();
    for (GlProgram &program : programs) {
      const UInt p = program.glName();
      Gl->UseProgram(p);
      Gl->Uniform3f(Gl->GetUniformLocation(p, "yMulAdd"), Water.yMulAdd.x, Water.yMulAdd.y, 0);
      Gl->Uniform3f(Gl->GetUniformLocation(p, "plnPos"), pos.x, pos.y, pos.z);
      Gl->Uniform3f(Gl->GetUniformLocation(p, "plnNrm"), nrm.x, nrm.y, nrm.z);
      Gl->Uniform3f(Gl->GetUniformLocation(p, "size"), Flt(FrameW), Flt(FrameH), 0);
      Gl->Uniform3f(Gl->GetUniformLocation(p, "water"), Water.color.x, Water.color.y, Water.color.z);
      Gl->Uniform3f(Gl->GetUniformLocation(p, "dns"), Water.density, Water.densityAdd, 0);
      Gl->Uniform3f(Gl->GetUniformLocation(p, "fresnelColor"), Water.fresnelColor.x, Water.fresnelColor.y, Water.fresnelColor.z);
      Gl->Uniform3f(Gl->GetUniformLocation(p, "fresnelPowRough"), Water.fresnelPow, Water.fresnelRough, Water.reflect);
      Gl->Uniform3f(Gl->GetUniformLocation(p, "ambient"), amb.x, amb.y, amb.z);
      // The engine's default light when the frame has none: straight down and black.
      Gl->Uniform3f(Gl->GetUniformLocation(p, "lightDir"), 0, -1, 0);
      Gl->Uniform3f(Gl->GetUniformLocation(p, "lightColor"), 0, 0, 0);
      Gl->Uniform3f(Gl->GetUniformLocation(p, "specular"), Water.specular, Water.rough * 0.5f, 0);
      Gl->Uniform1i(Gl->GetUniformLocation(p, "reflection"), 0);
      Gl->Uniform1i(Gl->GetUniformLocation(p, "refraction"), 1);
      Gl->Uniform1i(Gl->GetUniformLocation(p, "depth"), 2);
    }
    Gl->UseProgram(0);
    return true;
  }
  // One hand-written frame into the framebuffer of into, with the depth read or without, drawing
  // the grid or (flat) the two triangles.
  void handFrame(const GlAttachments &into, Bool with_depth, Bool flat) {
    XNBench::HandMeshes::BeginFrame(reflectionSet, reflectionSize.x, reflectionSize.y);
    if (with_depth) {
      const GLfloat far[4] = {1e6f, 1e6f, 1e6f, 1e6f};
      GlDev.framebuffers.bind(GL_FRAMEBUFFER, GlDev.framebuffers.get(linearDepthSet));
      Gl->Viewport(0, 0, FrameW, FrameH);
      Gl->ClearBufferfv(GL_COLOR, 0, far);
    }
    XNBench::HandMeshes::BeginFrame(into, FrameW, FrameH);
    GlDev.framebuffers.bind(GL_READ_FRAMEBUFFER, GlDev.framebuffers.get(into));
    GlDev.framebuffers.bind(GL_DRAW_FRAMEBUFFER, GlDev.framebuffers.get(refractionSet));
    Gl->BlitFramebuffer(0, 0, FrameW, FrameH, 0, 0, FrameW, FrameH, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    GlDev.framebuffers.bind(GL_FRAMEBUFFER, GlDev.framebuffers.get(into));
    Gl->BindBufferBase(GL_UNIFORM_BUFFER, 2, transform.bind());
    Gl->UseProgram(programs[with_depth].glName());
    if (with_depth) {
      Gl->ActiveTexture(GL_TEXTURE2);
      Gl->BindTexture(GL_TEXTURE_2D, display.images->texture(*linearDepth));
      Gl->BindSampler(2, sampler);
    }
    Gl->ActiveTexture(GL_TEXTURE0);
    Gl->BindTexture(GL_TEXTURE_2D, display.images->texture(*reflection));
    Gl->BindSampler(0, sampler);
    Gl->ActiveTexture(GL_TEXTURE1);
    Gl->BindTexture(GL_TEXTURE_2D, display.images->texture(*refraction));
    Gl->BindSampler(1, sampler);
    Gl->ActiveTexture(GL_TEXTURE0);
    const size_t mesh = flat ? 1 : 0;
    Gl->BindVertexArray(grid.vao[mesh]);
    Gl->DrawElements(GL_TRIANGLES, grid.indexCount[mesh], grid.indexType[mesh], nullptr);
    Gl->BindVertexArray(0);
    for (UInt unit : {0u, 1u, 2u}) Gl->BindSampler(unit, 0);
  }
};
WaterScene &Scene() {
  static WaterScene scene;
  return scene;
}

void WaterFramePaired(benchmark::State &state) {
  WaterScene &s = Scene();
  if (!s.ready) return state.SkipWithError("no GL context, display, water grid or hand program");
  const Bool with_depth = state.range(0) == 1, flat = state.range(0) == 2;
  WaterScene::OurFrame(true);
  Gl->Finish();
  if (!s.copyEngineFrame()) return state.SkipWithError("the engine's frame made no reflection");
  D.resetStates();
  XNBench::RebindRendererTargets(*s.display.images);
  // The frame without the plane, timed apart from the pair in the same iterations.
  using Clock = std::chrono::steady_clock;
  Dbl no_water = 0;
  auto prepare = [&] {
    Gl->Finish();
    const Clock::time_point t0 = Clock::now();
    WaterScene::OurFrame(false);
    Gl->Finish();
    no_water += std::chrono::duration<Dbl, std::milli>(Clock::now() - t0).count();
  };
  XNBench::PairedRun(state, *s.display.images, [] { WaterScene::OurFrame(true); }, [&] { s.handFrame(s.set, with_depth, flat); }, prepare);
  // prepare runs before both sides of an iteration.
  state.counters["ms_no_water"] = no_water / (2 * Dbl(state.iterations()));
  WaterScene::OurFrame(true);
  state.counters["covered"] = XNBench::Covered(Renderer.mainColor);
  state.counters["red"] = XNBench::MeanRed(Renderer.mainColor);
  state.counters["covered_hand"] = -1;
  state.counters["red_hand"] = -1;
  Image target;
  if (target.createEx(FrameW, FrameH, 1, IMAGE_R8G8B8A8, IMAGE_RT, 1, 1, 0)) {
    GlAttachments one = s.set;
    one.color[0] = s.display.images->attachment(*target.hw());
    s.handFrame(one, with_depth, flat);
    state.counters["covered_hand"] = XNBench::Covered(target);
    state.counters["red_hand"] = XNBench::MeanRed(target);
  }
  D.resetStates();
  XNBench::RebindRendererTargets(*s.display.images);
}
BENCHMARK(WaterFramePaired)->Arg(0)->Arg(1)->Arg(2)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace
