#include <algorithm>

#include "services/ErrorExit.h"
#include "services/Time.h"
#include "math/Plane.h"
#include "graphics/Camera.h"
#include "graphics/Display.h"
#include "graphics/ObjectMatrices.h"
#include "graphics/Renderer.h"
#include "graphics/VR.h"
#include "renderer/RendererParts.h"
#include "graphics/ShaderParam.h"
#include "mesh/DrawLists.h"
#include "mesh/Material.h"
#include "shader/MainShader.h"
#include "shader/ShaderTech.h"

namespace XN {
Installed<RendererPartCalls> RendererParts;

namespace {
void FrameParam(ShaderParam *param, Flt v) {
  if (param) param->set(v);
}
void FrameParam(ShaderParam *param, const Vec2 &v) {
  if (param) param->set(v);
}
void FrameParam(ShaderParam *param, const Vec &v) {
  if (param) param->set(v);
}
CULL_MODE RendererCullValue() { return Renderer.cullTable[1]; }
}  // namespace

Vec2 RendererClass::ShadowRangeMulAdd(Flt view_range, Flt shadow_range, Flt fade) {
  Flt f = shadow_range * fade;
  if (f >= view_range - 0.0002f) return {0, 0};
  Flt r = std::max(shadow_range, f + 0.01f), d = r * r - f * f;
  return {1 / d, -f * f / d};
}

Vec2 RendererClass::VertexFogMulAdd(Flt view_range, Flt start, Flt end) {
  if (start >= 1) return {0, 1};
  Flt s = view_range * start, e = std::max(view_range * end, s + 0.01f), d = e * e - s * s;
  return {-1 / d, 1 + s * s / d};
}

void RendererClass::setMode(RENDER_MODE m) {
  mode = m;
  paletteMode = m == RM_PALETTE || m == RM_PALETTE1;
  deferredSlot = phase == RT_SIMPLE ? 0 : mirror ? 3 : 2;
  cullTable[1] = mirror && m != RM_SHADOW ? CULL_CW : CULL_CCW;
  // The cull state is issued again so that the new table takes effect.
  D.cullValue = RendererCullValue;
  D.invalidate(STATE_CULL);
  D.lodSelect();
  MaterialClear();
}

void RendererClass::type(RENDER_PATH t) {
  const RENDER_PATH before = typeRequested;
  typeRequested = RENDER_PATH(std::clamp(Int(t), Int(RT_DEFERRED), Int(RT_SIMPLE)));
  phase = typeRequested;
  // Shader models up to 4 (GL's among them) read no single samples of the deferred buffers.
  if (typeRequested == RT_DEFERRED && D.shaderModel >= SM_GL_ES_2 && D.shaderModel <= SM_4) D.samples = 1;
  // The meshes' techniques are chosen for the requested pipeline (forward sets only for forward,
  // the simple forms for simple): a part chosen under another one would find no technique of
  // this pipeline and be drawn as a blended object, after the overlays and the sky.
  if (typeRequested != before) D.refreshShaders();
}

void RendererClass::requestReflection(const Plane &plane, Int priority, Bool keep_shadows, Int resolution_shift) {
  if (reflectionRequested && priority <= reflectionPriority) return;
  reflectionRequested = true;
  reflectionPriority = priority;
  reflectionPos = plane.pos;
  reflectionNrm = plane.normal;
  reflectionKeepShadows = keep_shadows;
  reflectionShift = resolution_shift;
}

void RendererClass::timing(Bool on) {
  if (timing_ == on) return;
  timing_ = on;
  timingStart = Time.curTime();
  timingFrames = 0;
  std::fill(stageTime, stageTime + RS_NUM, 0.0f);
}

void RendererClass::timed(RENDER_STAGE stage, void (RendererClass::*step)()) {
  if (!timing_) return (this->*step)();
  D.finish();
  Dbl start = Time.curTime();
  (this->*step)();
  D.finish();
  stageTime[stage] += Flt(Time.curTime() - start);
}

void RendererClass::timingUpdate() {
  if (!timing_ || Time.curTime() - timingStart < 1) return;
  for (Int i = 0; i < RS_NUM; i++) stageAverage[i] = timingFrames ? stageTime[i] / timingFrames : 0, stageTime[i] = 0;
  timingFrames = 0;
  timingStart = Time.curTime();
}

void RendererClass::waterSeparate() {
  RendererParts.used().waterDraw(true);
  // The water's depth target: the scene's depth with the water surfaces, which the lights' water
  // pass reads.
  if (water[2] && depth) linearize(*water[2], *depth, false);
}
void RendererClass::waterDirect() {
  RendererParts.used().waterDraw(false);
  if (waterDrawn && linearDepth && depth) linearize(*linearDepth, *depth, false);
}
void RendererClass::sky() { RendererParts.used().skyDraw(mirror); }
void RendererClass::sunRays() { RendererParts.used().sunRaysDraw(); }
void RendererClass::palettes() {
  palette(0);
  palette(1);
}

void RendererClass::eyeSetup(Int i) {
  eye = i;
  if (!D.stereo()) return;
  D.viewportSet(screenToPixel(D.viewEyeRect[i]));
  // A headset's eyes look through off-centre lenses: each eye's projection, and the view's
  // values the shaders read, move sideways.
  SetProjMatrix(&ProjMatrixEyeOffset[i]);
  D.viewEyeWrite(i);
  // Each eye sees from its own place, half the eye distance beside the head's centre; the view
  // frustum stays the head's (it culls for both eyes).
  SetCamera(EyeMatrix[i & 1], false);
}

void RendererClass::drawScene() {
  RendererParts.used().worldDraw();
  if (callback) callback();
}

void RendererClass::callbackPerEye(void (*list)(Bool clear), Bool list_first) {
  for (Int i = D.eyeCount() - 1; i >= 0; i--) {
    eyeSetup(i);
    if (list && list_first) list(i == 0);
    drawScene();
    if (list && !list_first) list(i == 0);
  }
  eyeEnd();
}

void RendererClass::eyeEnd() {
  if (!D.stereo()) return;
  D.viewportSet(viewportFull ? RectI({0, 0}, resolution) : screenToPixel(D.viewRectScreen));
  SetProjMatrix(nullptr);
  D.viewEyeWrite(-1);
  SetCamera(CenterCameraMatrix, false);
}

Int RendererClass::forwardFirstLight() const {
  RendererPartCalls &parts = RendererParts.used();
  Int n = parts.lightCount();
  if (!n || hasAmbientOcclusion()) return -1;
  auto last_dir = [&](Bool shadow, Bool any_shadow, Int from) {
    for (Int i = n - 1; i >= from; i--) {
      RendererLightInfo l = parts.lightInfo(i);
      if (l.directional && (any_shadow || l.castsShadow == shadow)) return i;
    }
    return -1;
  };
  if (D.shadowMode() == 2) return last_dir(false, false, 0);
  RendererLightInfo first = parts.lightInfo(0);
  if (first.directional && first.castsShadow) {
    if (Int i = last_dir(true, false, 1); i >= 0) return i;
    for (Int i = 1; i < n; i++)
      if (parts.lightInfo(i).castsShadow) return -1;
    return 0;
  }
  return last_dir(false, true, 0);
}

RendererClass &RendererClass::operator()(Callback render) {
  SyncLocker locker(D.lock);
  RendererPartCalls &parts = RendererParts.used();
  // Frame values: the shadow range and the vertex fog, which every draw of the frame reads, so
  // they are set before the first stage.
  callback = render;
  Flt range = D.viewApplied.range;
  shadowRange = range * D.shadowFrac();
  FrameParam(MainShader.shdRange, shadowRange);
  FrameParam(MainShader.shdRangeMulAdd, ShadowRangeMulAdd(range, shadowRange, D.shadowFade()));
  FrameParam(MainShader.vertexFogMulAdd, VertexFogMulAdd(range, vertexFogStart, vertexFogEnd));
  FrameParam(MainShader.vertexFogColor, vertexFogColor);
  // Frame start: the per-frame flags back to off (the stages below raise them), the destination,
  // the visible areas and the water's preparation, which the reflection and solid stages use.
  glow = volumetricRequested = blendNeedsLight = reflectionRequested = waterDrawn = false;
  outlineEyes = 0;
  ImageRT *vr = VR.frameImage();
  destination = target ? target : vr ? vr : &mainColor;
  parts.visibleAreasUpdate();
  parts.waterPrepare();
  phase = typeRequested;
  // Reflection: drawn first into its own target, as the main frame's surfaces sample it; it may
  // be the buffer shown instead of the frame.
  timed(RS_REFLECTION, &RendererClass::reflect);
  if (showBuffer == SHOW_REFLECTION && show(reflection)) return frameEnd(), *this;
  // Geometry: prepare (targets), solid, then overlay on the solid depth; the buffers these fill
  // may be shown instead of the frame.
  timed(RS_PREPARE, &RendererClass::prepare);
  timed(RS_SOLID, &RendererClass::solid);
  timed(RS_OVERLAY, &RendererClass::overlay);
  if (!showEarly()) {
    // Lighting: the water's separate pass (into its own buffers), the lights (deferred pipeline
    // only), the lit buffers to show, then the water drawn directly into the colour.
    timed(RS_WATER, &RendererClass::waterSeparate);
    if (phase == RT_DEFERRED) timed(RS_LIGHTS, &RendererClass::lights);
    if (!showLit()) {
      timed(RS_WATER, &RendererClass::waterDirect);
      if (showWater()) return frameEnd(), *this;
      edgeDetection();
      // Sky and blend: the sky with its fog before the blended objects, which draw over it; then
      // the linear depth again, now with the blended objects' depth, and the sun-ray mask of the
      // clouds stage again where geometry stands (the test passes the far quad where depth was
      // written), so that the stages after it see the blended objects' depth.
      timed(RS_SKY, &RendererClass::sky);
      timed(RS_BLEND, &RendererClass::blend);
      if (depthAfterBlend && linearDepth) {
        D.depthTestOnly(false);
        linearize(*linearDepth, *depth, true);
        if (sunRaysMask && MainShader.sunRaysPre) {
          set(sunRaysMask.data(), nullptr, nullptr, nullptr, depth.data(), true);
          D.alpha(ALPHA_NONE);
          MainShader.sunRaysPre->draw(linearDepth.data());
        }
        D.depthDefaults();
      }
      timed(RS_PALETTE, &RendererClass::palettes);
      timed(RS_BEHIND, &RendererClass::behind);
      outlines();
      antiAlias();
      timed(RS_SUN_RAYS, &RendererClass::sunRays);
      timed(RS_VOLUMETRIC, &RendererClass::volumetricLights);
      timed(RS_UNDERWATER, &RendererClass::underwater);
      timed(RS_POST_PROCESS, &RendererClass::postProcess);
    }
  }
  frameEnd();
  if (timing_) timingFrames++;
  return *this;
}

ImageRTPtr RendererClass::get(Callback render) {
  getMode = true;
  (*this)(render);
  getMode = false;
  ImageRTPtr result = getResult_;
  getResult_.clear();
  return result;
}

void RendererClass::frameEnd() {
  // The frame's state back to "no frame".
  callback = nullptr;
  destination.clear();
  D.alpha(ALPHA_BLEND);
  postProcessSkipped = false;
  setMode(RM_NONE);
  // The frame's output targets bound with the full viewport, the sky fog reset, the buffers
  // released.
  set(outputColor(), nullptr, nullptr, nullptr, outputDepth(), false);
  RendererParts.used().skyFogReset();
  cleanup();
  // Last, once nothing of the frame can change shader parameters any more: linked changes must
  // have been unlinked by the caller within the frame.
  if (linkedChanges) ErrorExit("'LinkShaderParamChanges' was called without 'UnlinkShaderParamChanges'.");
}

void RendererClass::cleanup() {
  // With stereo rendering the colour stays for the stereo output, which releases it.
  if (!D.stereo()) color.clear();
  ImageRTPtr *slots[] = {&depth, &depth1s, &normal, &velocity, &linearDepth, &light, &light1s, &water[0], &water[1],
                         &water[2], &water[3], &volumetric, &ambientOcclusion, &reflection, &outline, &sunRaysMask};
  for (ImageRTPtr *slot : slots) slot->clear();
  RendererParts.used().lightsClear();
  DrawListsClear();
  for (Int i = 0; i < DRAW_OBJECT_LISTS; i++) DrawObjectLists[i].clear();
}
}  // namespace XN
