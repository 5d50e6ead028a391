// The renderer's geometry stages: prepare (the frame's buffers, their clears and the depth
// pass), solid by pipeline, the depth finish with the linear depth, and overlays.
#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "renderer/RendererParts.h"
#include "graphics/ShaderParam.h"
#include "mesh/DrawLists.h"
#include "shader/MainShader.h"
#include "shader/ShaderTech.h"

namespace XN {
namespace {
void OverlayObjects(Bool clear) { DrawListObjects(ROL_OVERLAY, clear); }
void SolidListPass(Bool clear) { DrawListSolid(clear); }

Bool HighPrecision(const Image &image) { return ImageTypeRow(image.type()).highPrecision; }

// The default directional light: straight down, black, the volumetric values 0, 1 and 0.5.
struct GeometryDirLight {
  Vec dir, color;
  Flt vol, volExponent, volMix;
};
}  // namespace

void RendererDefaultLight() {
  GeometryDirLight l{{0, -1, 0}, {0, 0, 0}, 0, 1, 0.5f};
  if (MainShader.lightDirParam) MainShader.lightDirParam->setStruct(&l);
}

void RendererClass::prepare() {
  RendererPartCalls &parts = RendererParts.used();
  for (;;) {
    // 1-3: the colour buffer: the destination itself when nothing needs a buffer of its own.
    eye = 1;
    color = destination;
    Byte samples = mirror ? 1 : D.samples;
    ImageRT &dest = *destination;
    Bool direct = phase != RT_DEFERRED && !mirror && !getMode && !D.stereo() && dest.size().x == D.renderRes.x &&
                  dest.size().y == D.renderRes.y && dest.samples() == samples && HighPrecision(dest) == D.highPrecColRT() &&
                  !hasBloom() && !hasAntiAliasing(samples) && !hasMotionBlur() && !hasDepthOfField() && !hasEyeAdaptation() &&
                  (destination.data() != &mainColor || mainDepth.isDepthTexture());
    if (!direct) color.get(D.renderRes.x, D.renderRes.y, D.highPrecColRT() && !mirror ? RT_RGBA_F : RT_RGBA, samples);
    // 4-5: its depth-stencil and the linear depth (only from a depth-stencil readable as a
    // texture); with combine and no linear depth the destination itself.
    auto take_depth = [&] {
      ImageRT &c = *color;
      if (color.data() == &mainColor)
        depth = &mainDepth;
      else if (mainColorRef && color.data() == mainColorRef.data())
        depth = mainDepthRef;
      else
        depth.getDS(c.size().x, c.size().y, Byte(c.samples()));
      if (depth->isDepthTexture())
        linearDepth.find(c.size().x, c.size().y, RT_F32, 1);
      else
        linearDepth.clear();
    };
    take_depth();
    if (combine && !linearDepth && color.data() != destination.data()) {
      color = destination;
      take_depth();
    }
    // 6.
    if (depth->samples() == 1)
      depth1s = depth;
    else
      depth1s.getDS(depth->size().x, depth->size().y, 1);
    if (MainShader.depthMS) MainShader.depthMS->image = depth.data();
    if (MainShader.pos) MainShader.pos->image = linearDepth.data();
    // 7: deferred needs the linear depth; without it the frame (and a deferred request, and the
    // water's reflections) turns forward.
    if (linearDepth || phase != RT_DEFERRED) break;
    if (typeRequested == RT_DEFERRED) {
      typeRequested = RT_FORWARD;
      D.refreshShaders();
    }
    waterReflectionType = RT_FORWARD;
    phase = RT_FORWARD;
  }
  depthRebuild = depth.data() != &mainDepth && linearDepth;
  postProcessSkipped = postProcessSkippedNow();
  // 8: the buffers' clears by pipeline.
  parts.sunRaysUpdate();
  D.alpha(ALPHA_NONE);
  Bool clear_color = !(parts.skyVisible() && !D.viewApplied.orthographic() && showBuffer != SHOW_COLOR && showBuffer != SHOW_LIT_COLOR) &&
                     !(combine && color.data() == destination.data());
  Color clear = combine ? Color(0, 0, 0, 0) : Color(clearColor.r, clearColor.g, clearColor.b, 0);
  Vec4 clear4(clear.r / 255.0f, clear.g / 255.0f, clear.b / 255.0f, 0);
  if (phase == RT_SIMPLE) {
    set(color.data(), nullptr, nullptr, nullptr, depth.data(), true);
    if (clear_color) D.clearCol(clear);
  } else {
    if (phase == RT_DEFERRED) {
      ImageRT &c = *color;
      normal.get(c.size().x, c.size().y, D.highPrecNrmRT() && !mirror ? RT_RGBA_F : RT_RGBA, Byte(c.samples()));
      normal->clearHw(Vec4(0.5f, 0.5f, 0, 0), true);
      if (MainShader.nrmMS) MainShader.nrmMS->image = normal.data();
    }
    if (clear_color) color->clearHw(clear4, true);
    set(color.data(), nullptr, nullptr, nullptr, depth.data(), true);
  }
  D.clearDepthStencil(0);
  // 9: the depth pass.
  D.colorWrite(0, 0);
  if (mirror) D.clipPlaneEnable(1);
  D.wire(wire);
  D.samplerDefault();
  setMode(RM_PREPARE);
  parts.sunLightsAdd();
  Bool early_z = phase != RT_SIMPLE && earlyZTech;
  if (early_z) EarlyZBegin();
  callbackPerEye(nullptr, false);
  if (early_z) EarlyZEnd();
  D.clipPlaneEnable(0);
  D.wire(false);
  D.samplerLinearClamp();
  D.colorWrite(0x0F, 0);
}

void RendererClass::solid() {
  RendererPartCalls &parts = RendererParts.used();
  Byte solid_blend = combine && color.data() == destination.data() ? ALPHA_SET_ADD_ALPHA : ALPHA_NONE;
  // The solid list with the default samplers and the wireframe switch, as every other geometry
  // stage draws: the materials' images repeat (a heightmap's texture coordinates run over
  // several repeats of its images).
  auto solid_list = [this] {
    D.wire(wire);
    D.samplerDefault();
    callbackPerEye(SolidListPass, true);
    D.wire(false);
    D.samplerLinearClamp();
  };
  if (phase == RT_DEFERRED) {
    set(color.data(), normal.data(), velocity.data(), nullptr, depth.data(), true);
    D.alpha(ALPHA_NONE);
    D.stencil(1);
    D.stencilRef(0);
    setMode(RM_SOLID);
    solid_list();
    D.stencil(0);
    if (velocity && D.velocityClear && MainShader.clearSkyVel) {
      set(velocity.data(), nullptr, nullptr, nullptr, depth.data(), true);
      D.depthTestOnly(true);
      MainShader.clearSkyVel->draw();
      D.depthDefaults();
    }
    depthFinish();
    return;
  }
  if (phase == RT_SIMPLE) {
    parts.lightsStrongestDirFirst();
    if (parts.lightCount() && parts.lightInfo(0).directional)
      parts.lightSetDirectional(0);
    else
      RendererDefaultLight();
  } else {
    parts.lightsLimit();
    parts.lightsStrongestDirFirst();
  }
  Int first = phase == RT_FORWARD ? forwardFirstLight() : -1;
  set(color.data(), nullptr, nullptr, nullptr, depth.data(), true);
  D.stencil(1);
  D.stencilRef(0);
  setMode(RM_SOLID);
  if (first < 0) {
    // A forward pass without a light shows none to the shaders that read it, as the simple
    // pipeline does, not the light a past frame left in the values.
    if (phase == RT_FORWARD) RendererDefaultLight();
    forwardLight = 0;  // the forward sets' entry without a light
    D.alpha(solid_blend);
    solid_list();
  } else {
    parts.lightDrawForward(first, solid_blend);
  }
  D.stencil(0);
  // The first light's pass leaves the full depth too: the later stages read the linear depth,
  // and so does that light's volumetric light.
  depthFinish();
  if (first >= 0) parts.lightVolumetric(first);
  if (phase != RT_FORWARD) return;
  // The ambient occlusion multiplied into the colour over the geometry.
  if (hasAmbientOcclusion()) {
    ambientOcclusionPass();
    if (ambientOcclusion && MainShader.drawTexWC) {
      set(color.data(), nullptr, nullptr, nullptr, depth.data(), true);
      MainShader.color[0]->set(Vec4(1, 1, 1, 1));
      MainShader.color[1]->set(Vec4(0, 0, 0, 1));
      D.alpha(ALPHA_MUL);
      D.depthTestOnly(false);
      MainShader.drawTexWC->draw(ambientOcclusion.data());
      D.depthDefaults();
    }
  }
  // Every other light adds its own pass, with black ambient and the scissor kept.
  Int n = parts.lightCount();
  if (n <= (first >= 0 ? 1 : 0)) return;
  Rect clip_rect = D.clipRect;
  Bool clip_on = D.clipOn, clip_allowed = D.clipAllowed;
  Vec ambient = D.ambColor();
  D.ambColor(Vec(0, 0, 0));
  for (Int i = n - 1; i >= 0; i--)
    if (i != first) parts.lightDrawForward(i, ALPHA_ADDX);
  D.clipAllow(clip_allowed);
  D.clip(clip_on ? &clip_rect : nullptr);
  D.ambColor(ambient);
}

void RendererClass::depthFinish() {
  edgeMarks();
  if (!linearDepth) return;
  linearize(*linearDepth, phase == RT_DEFERRED ? *depth1s : *depth, false);
}

void RendererClass::linearize(ImageRT &target, ImageRT &source, Bool allow_binding) {
  if (!source.isDepthTexture() || !target.hw()) return;
  D.alpha(ALPHA_NONE);
  Bool same_samples = (source.samples() > 1) == (target.samples() > 1);
  set(&target, nullptr, nullptr, nullptr, allow_binding && same_samples ? &source : nullptr, true);
  Int p = D.viewApplied.orthographic() ? 0 : 1;
  ShaderTech *tech = source.type() == IMAGE_RAWZ ? MainShader.linearizeDepthRAWZ[p]
                     : source.samples() == 1    ? MainShader.linearizeDepth[p][0]
                     : target.samples() > 1     ? MainShader.linearizeDepth[p][1]
                                                : MainShader.linearizeDepth[p][2];
  if (tech) {
    if (source.samples() > 1 && MainShader.colMS) MainShader.colMS->image = &source;
    tech->draw(&source);
  }
  if (MainShader.col) MainShader.col->image = nullptr;
  if (MainShader.colMS) MainShader.colMS->image = nullptr;
}

void RendererClass::overlay() {
  if (!linearDepth) return;
  D.stencilRef(128);
  Bool nrm = phase == RT_DEFERRED && normal && D.bumpMode();
  set(color.data(), nrm ? normal.data() : nullptr, nullptr, nullptr, depth.data(), true);
  if (nrm) D.colorWrite(7, 1);
  D.alpha(ALPHA_BLEND_FACTOR);
  if (mirror) D.clipPlaneEnable(1);
  D.wire(wire);
  D.samplerDefault();
  D.depthWrite(false);
  D.depthBias(2);
  D.depth(true);
  setMode(RM_OVERLAY);
  callbackPerEye(OverlayObjects, true);
  D.clipPlaneEnable(0);
  D.wire(false);
  D.samplerLinearClamp();
  D.depthWrite(true);
  D.depthBias(0);
  D.colorWrite(0x0F, 1);
  D.stencil(0);
}
}  // namespace XN
