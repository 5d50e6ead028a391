// The renderer's lighting stages and the stages after it: the deferred light buffer with its
// combine onto colour, the blended objects, the palette particles and the objects seen behind
// occluders.
#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "renderer/RendererParts.h"
#include "graphics/ShaderParam.h"
#include "mesh/DrawLists.h"
#include "shader/MainShader.h"
#include "shader/ShaderTech.h"

namespace XN {
namespace {
void AmbientListPass(Bool clear) { DrawListAmbient(clear); }
void BlendListPass(Bool clear) { DrawListBlend(clear); }
void BehindObjects(Bool clear) { DrawListObjects(ROL_BEHIND, clear); }
void PaletteObjects(Bool clear) { DrawListObjects(ROL_PALETTE, clear); }
void Palette1Objects(Bool clear) { DrawListObjects(ROL_PALETTE1, clear); }

void LightingImage(ShaderImage *slot, const Image *image) {
  if (slot) slot->image = image;
}
}  // namespace

void RendererClass::lights() {
  RendererPartCalls &parts = RendererParts.used();
  // 1: the ambient occlusion; 2-3: the light buffer (and its one-sample form), filled with the
  // ambient colour.
  D.alpha(ALPHA_NONE);
  if (hasAmbientOcclusion()) ambientOcclusionPass();
  ImageRT &c = *color;
  Int lum_type = D.highPrecLumRT() && !mirror ? RT_RGBA_F : RT_RGBA;
  light.get(c.size().x, c.size().y, lum_type, Byte(c.samples()));
  if (light->samples() > 1)
    light1s.get(c.size().x, c.size().y, lum_type, 1);
  else
    light1s = light;
  Vec amb = D.ambColor();
  light->clearHw(ambientOcclusion ? Vec4(0, 0, 0, 0) : Vec4(amb.x, amb.y, amb.z, 0), true);
  if (light1s.data() != light.data()) light1s->clearHw(Vec4(0, 0, 0, 0), true);
  // 4: ambient objects added into it.
  set(light.data(), nullptr, nullptr, nullptr, depth.data(), true);
  D.alpha(ALPHA_ADD);
  if (mirror) D.clipPlaneEnable(1);
  D.wire(wire);
  D.samplerDefault();
  setMode(RM_AMBIENT);
  callbackPerEye(AmbientListPass, true);
  D.clipPlaneEnable(0);
  D.wire(false);
  D.samplerLinearClamp();
  // 5: the water's light buffer, when the water was drawn into its own targets.
  if (water[0] && !mirror) {
    water[3].get(water[0]->size().x, water[0]->size().y, RT_RGBA, 1);
    water[3]->clearHw(Vec4(amb.x, amb.y, amb.z, 0), true);
  }
  // 6: the lights.
  parts.lightsLimit();
  parts.lightsStrongestDirFirst();
  parts.lightsDraw();
  normal.clear();
  if (MainShader.nrmMS) MainShader.nrmMS->image = nullptr;
  // 7: colour times light.
  LightingImage(MainShader.lum, light1s.data());
  LightingImage(MainShader.det, ambientOcclusion.data());
  LightingImage(MainShader.det1, colLightImage);
  D.alpha(ALPHA_NONE);
  set(color.data(), nullptr, nullptr, nullptr, depth.data(), true);
  if (showBuffer != SHOW_LIT_COLOR) D.depthTestOnly(false);
  Int a = ambientOcclusion ? 1 : 0, cl = colLightImage ? 1 : 0;
  if (c.samples() == 1) {
    if (ShaderTech *tech = MainShader.colLight[0][a][cl]) tech->draw(&c);
  } else {
    LightingImage(MainShader.lumMS, light.data());
    LightingImage(MainShader.colMS, &c);
    D.stencil(4);
    D.stencilRef(0);
    if (ShaderTech *tech = MainShader.colLight[1][a][cl]) tech->draw(&c);
    // The edge pixels per sample, under the same depth test: their samples with geometry.
    D.stencilRef(64);
    if (ShaderTech *tech = MainShader.colLight[2][a][cl]) tech->draw(&c);
    D.stencil(0);
    LightingImage(MainShader.lumMS, nullptr);
    LightingImage(MainShader.colMS, nullptr);
  }
  D.depthDefaults();
  LightingImage(MainShader.lum, nullptr);
  LightingImage(MainShader.det1, nullptr);
  // 8: the multi-sampled buffer goes; the one-sample one stays for the blend stage.
  light.clear();
}

void RendererClass::blend() {
  RendererPartCalls &parts = RendererParts.used();
  // 1: the directional light blended objects are lit by.
  parts.skyFracParam();
  blendShadowMask = 0;
  if (parts.lightCount() && parts.lightInfo(0).directional) {
    parts.lightSetDirectional(0);
    if (D.shadowMode() == 1 && parts.lightInfo(0).castsShadow && parts.lightBlendShadow(0)) blendShadowMask = 4 * parts.shadowMapCount();
  } else {
    RendererDefaultLight();
  }
  // 2: fur reads the light buffer.
  if (blendNeedsLight) parts.furSetLight(light1s.data());
  ambientOcclusion.clear();
  // 3-5.
  D.stencilRef(128);
  set(color.data(), nullptr, nullptr, nullptr, depth.data(), true);
  D.alpha(ALPHA_BLEND_FACTOR);
  D.wire(wire);
  D.samplerDefault();
  D.depthWrite(false);
  D.depth(true);
  setMode(RM_BLEND);
  if (sortBlend) DrawListBlendSort();
  blendLightOffset = blendShadowMask / 4;  // the blend-light sets' entry of the shadow's cascades
  callbackPerEye(BlendListPass, false);
  blendLightOffset = 0;
  // 6.
  SetHighlightParam(Color(0, 0, 0, 0));
  D.wire(false);
  D.samplerLinearClamp();
  D.depthWrite(true);
  D.stencil(0);
  light1s.clear();
}

void RendererClass::palette(Int slot) {
  const ImagePtr &image = slot ? D.colorPalette1() : D.colorPalette();
  if (!D.colorPaletteAllow || !image.get() || !image->hw()) {
    (slot ? Palette1Objects : PaletteObjects)(true);
    return;
  }
  RendererParts.used().skyFracParam();
  ImageRT &c = *color;
  ImageRTPtr particles;
  particles.get(c.size().x, c.size().y, RT_RGBA, Byte(depth->samples()));
  D.stencilRef(128);
  set(particles.data(), nullptr, nullptr, nullptr, depth.data(), true);
  D.clearCol(Color(0, 0, 0, 0));
  D.alpha(ALPHA_ADD);
  D.wire(wire);
  D.samplerDefault();
  D.depthWrite(false);
  setMode(slot ? RM_PALETTE1 : RM_PALETTE);
  callbackPerEye(slot ? Palette1Objects : PaletteObjects, false);
  D.wire(false);
  D.samplerLinearClamp();
  D.depthWrite(true);
  D.stencil(0);
  if (particles->samples() > 1) {
    ImageRTPtr resolved;
    resolved.get(c.size().x, c.size().y, RT_RGBA, 1);
    particles->copyHw(*resolved, true);
    particles = resolved;
  }
  // The particles' intensities through the palette onto colour.
  set(color.data(), nullptr, nullptr, nullptr, nullptr, true);
  D.alpha(ALPHA_BLEND_DEC);
  LightingImage(MainShader.col1, image.get());
  if (MainShader.particleDraw) MainShader.particleDraw->draw(particles.data());
  LightingImage(MainShader.col1, nullptr);
}

void RendererClass::behind() {
  if (!linearDepth) return;
  RendererParts.used().skyFracParam();
  set(color.data(), nullptr, nullptr, nullptr, depth.data(), true);
  D.alpha(ALPHA_BLEND_DEC);
  D.wire(wire);
  D.samplerDefault();
  D.depthWrite(false);
  D.depthFunc(5);
  D.depth(true);
  setMode(RM_BEHIND);
  callbackPerEye(BehindObjects, false);
  D.wire(false);
  D.samplerLinearClamp();
  D.depthWrite(true);
  D.depthFunc(4);
}
}  // namespace XN
