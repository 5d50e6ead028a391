// Drawing the light list: the deferred passes over each light's rectangle into the light
// buffer, and the forward passes of the solid draw lists per light.
#include <algorithm>

#include "graphics/Camera.h"
#include "graphics/Display.h"
#include "renderer/LightVolumetric.h"
#include "renderer/Lights.h"
#include "graphics/Renderer.h"
#include "renderer/RendererParts.h"
#include "graphics/ShaderParam.h"
#include "renderer/Shadow.h"
#include "mesh/DrawLists.h"
#include "shader/MainShader.h"
#include "shader/ShaderTech.h"

namespace XN {
namespace {
void LightImage(ShaderImage *slot, const Image *image) {
  if (slot) slot->image = image;
}

// The deferred technique of light: by type, shadow buffer read or not, and (cone) image or not.
ShaderTech *LightTech(const LightRecord &light, Bool shadow) {
  MainShaderClass &m = MainShader;
  Int s = shadow ? 1 : 0;
  switch (light.type) {
    case LIGHT_DIR: return m.lightDir[s][0][0];
    case LIGHT_POINT: return m.lightPnt[s][0][0];
    case LIGHT_SQR: return m.lightSqr[s][0][0];
    case LIGHT_CONE: return m.lightCone[s][light.image ? 1 : 0][0][0];
    default: return nullptr;
  }
}

// The cone light's image and its values, or none.
void LightConeImage(const LightRecord &light) {
  if (light.type != LIGHT_CONE || !light.image) return;
  if (MainShader.lightMapScale) MainShader.lightMapScale->set(light.imageScale);
  if (MainShader.lightMapColAdd)
    MainShader.lightMapColAdd->set(Vec(light.imageColorAdd.r / 255.0f, light.imageColorAdd.g / 255.0f, light.imageColorAdd.b / 255.0f));
  if (MainShader.lightMapSpecular) MainShader.lightMapSpecular->set(light.imageSpecular);
  LightImage(MainShader.col, light.image);
}

// The shadow of a light drawn with shadow (renderer/Shadow.h flags); apply fills the
// screen-space shadow buffer. cascades receives the directional cascades drawn. The light
// becomes LightShadowBuilt when its maps were made.
UInt LightShadow(const LightRecord &light, Bool apply, Int *cascades = nullptr) {
  UInt flags;
  switch (light.type) {
    case LIGHT_DIR: flags = ShadowDir(light.dir.dir, apply, cascades); break;
    case LIGHT_POINT:
    case LIGHT_SQR: flags = ShadowPoint(light.range(), light.pos(), apply); break;
    case LIGHT_CONE: flags = ShadowCone(light.cone, apply); break;
    default: flags = 0; break;
  }
  LightShadowBuilt = flags & SHADOW_MAPS ? &light : nullptr;
  LightShadowBuiltFlags = flags;
  return flags;
}

// The shadow maps bound for passes that read them, with the light's shadow opacity and the
// softening radius of the display's softness (the shadow buffer's blur radius).
void LightShadowMapsBind(const LightRecord &light) {
  MainShader.setShadowMapImage();
  if (MainShader.shdOpacity) MainShader.shdOpacity->set(light.shadowOpacity);
  if (ShaderParam *soft = FindShaderParam("ShdSoft")) soft->set(Flt(D.shadowSoft() == 2 ? 3 : D.shadowSoft()));
}
}  // namespace

const LightRecord *LightShadowBuilt = nullptr;
UInt LightShadowBuiltFlags = 0;

void LightDraw(const LightRecord &light) {
  RendererClass &r = Renderer;
  if (MainShader.shdOpacity) MainShader.shdOpacity->set(light.shadowOpacity);
  CurrentLight = light;
  UInt shadow = light.shadow ? LightShadow(light, true) : 0;
  Bool shadow_buffer = (shadow & SHADOW_BUFFER) && r.shadow[0];
  // Stencil shadows without a buffer: the light reaches the pixels the volumes left lit.
  Bool stencil_test = (shadow & SHADOW_STENCIL) && !shadow_buffer;
  D.depthTestOnly(true);
  D.alpha(ALPHA_ADD);
  r.set(r.light.data(), nullptr, nullptr, nullptr, r.depth.data(), true);
  LightImage(MainShader.nrm, r.normal.data());
  if (shadow_buffer) LightImage(MainShader.det, r.shadow[0].data());
  LightConeImage(light);
  ShaderTech *tech = LightTech(light, shadow_buffer);
  if (stencil_test) {
    D.stencil(ShadowStencilTest);
    D.stencilRef(ShadowStencilLit);
  }
  // Each eye rebuilds its pixels' positions in its own view: its viewport, projection,
  // "Viewport" and camera, with the light in that camera's space.
  for (Int eye = D.eyeCount() - 1; eye >= 0; eye--) {
    r.eyeSetup(eye);
    Rect rect;
    LightEyeDrawn[eye] = LightClipEye(light, eye, rect);
    if (!LightEyeDrawn[eye]) continue;
    LightEyeRect[eye] = rect;
    light.setShader(ViewMatrix);
    if (shadow_buffer) ShadowSetMatrices();
    if (tech) tech->draw(nullptr, &rect);
  }
  r.eyeEnd();
  D.stencil(0);
  if (!r.mirror && !(shadow & SHADOW_STENCIL)) RendererParts.used().waterLightDraw(shadow_buffer);
  LightVolumetricDraw(light);
  LightImage(MainShader.nrm, nullptr);
  LightImage(MainShader.det, nullptr);
  LightImage(MainShader.col, nullptr);
  r.shadow[0].clear();
  r.shadow[1].clear();
  if (shadow & SHADOW_STENCIL) D.stencilRef(0);
}

void LightDrawWater(const LightRecord &light, Bool shadowed) {
  RendererClass &r = Renderer;
  if (!r.water[3] || !r.water[1] || !r.water[2]) return;
  const Image *scene_pos = MainShader.pos ? MainShader.pos->image : nullptr;
  LightImage(MainShader.pos, r.water[2].data());
  Bool shadow_buffer = shadowed && (LightShadow(light, true) & SHADOW_BUFFER) && r.shadow[0];
  LightImage(MainShader.det, shadow_buffer ? r.shadow[0].data() : nullptr);
  D.depthTestOnly(true);
  D.alpha(ALPHA_ADD);
  r.set(r.water[3].data(), nullptr, nullptr, nullptr, r.depth.data(), true);
  LightImage(MainShader.nrm, r.water[1].data());
  LightConeImage(light);
  D.stencil(6);
  D.stencilRef(32);
  if (ShaderTech *tech = LightTech(light, shadow_buffer)) {
    for (Int eye = D.eyeCount() - 1; eye >= 0; eye--) {
      if (!LightEyeDrawn[eye]) continue;
      r.eyeSetup(eye);
      light.setShader(ViewMatrix);
      if (shadow_buffer) ShadowSetMatrices();
      tech->draw(nullptr, &LightEyeRect[eye]);
    }
    r.eyeEnd();
  }
  D.stencil(0);
  D.stencilRef(0);
  LightImage(MainShader.pos, scene_pos);
}

void LightsDraw() {
  if (!Lights.elms()) return;
  Bool shadows = false;
  for (Int i = Lights.elms() - 1; i >= 0; i--) {
    LightDraw(Lights[i]);
    shadows |= Lights[i].shadow;
  }
  // The shadow views moved the camera and the frustum.
  if (shadows) SetCamera(CenterCameraMatrix, true);
  D.depthDefaults();
}

void LightDrawForward(const LightRecord &light, Byte blend, Bool rerun) {
  RendererClass &r = Renderer;
  CurrentLight = light;
  Int cascades = 0;
  // Bound first: stencil shadows count into the scene's stencil.
  r.set(r.color.data(), nullptr, nullptr, nullptr, r.depth.data(), true);
  UInt shadow = light.shadow ? LightShadow(light, false, &cascades) : 0;
  // The forward sets' technique of the light (slot s at index 4 s is techs[s - 1]); the shadowed
  // ones read the maps, the others with stencil shadows light the pixels the volumes left lit.
  Bool maps = shadow & SHADOW_MAPS;
  if (maps) LightShadowMapsBind(light);
  r.forwardLight = LightForwardIndex(light.type, maps, cascades) / 4 - 1;
  r.set(r.color.data(), nullptr, nullptr, nullptr, r.depth.data(), true);
  if (shadow & SHADOW_STENCIL) {
    D.stencil(ShadowStencilTest);
    D.stencilRef(ShadowStencilLit);
  }
  D.alpha(blend);
  D.clipPlaneEnable(r.mirror ? 1 : 0);
  D.wire(r.wire);  // the geometry only: the shadow maps above and the volumetric light below stay filled
  D.samplerDefault();
  r.forwardSwitch = rerun;
  if (rerun) {
    // The callback submits again the lit solid parts (adds of lights are refused).
    r.setMode(RM_PREPARE);
    r.drawScene();
    // Further lights add no ambient light (Forward.glsl).
    if (MainShader.ambColor) MainShader.ambColor->set(Vec4(0, 0, 0, 0));
  }
  r.setMode(RM_SOLID);
  Int eyes = D.eyeCount();
  for (Int eye = eyes - 1; eye >= 0; eye--) {
    r.eyeSetup(eye);
    Rect rect;
    LightEyeDrawn[eye] = LightClipEye(light, eye, rect);
    if (!LightEyeDrawn[eye]) {
      if (eye == 0) DrawListSolid(true);  // the lists are emptied on the last eye
      continue;
    }
    LightEyeRect[eye] = rect;
    light.setShader(ViewMatrix);
    if (maps) ShadowSetMatrices();
    if (rerun) D.clip(&rect);
    DrawListSolid(eye == 0);
    r.drawScene();
  }
  r.eyeEnd();
  r.forwardSwitch = false;
  D.clipPlaneEnable(0);
  D.wire(false);
  D.samplerLinearClamp();
  if (shadow & SHADOW_STENCIL) {
    D.stencil(0);
    D.stencilRef(0);
  }
  // The first pass's light comes before the linear depth: the renderer adds its part later.
  if (rerun) LightVolumetricDraw(light);
}

Int LightBlendShadow(const LightRecord &light) {
  if (light.type != LIGHT_DIR || !light.shadow || D.shadowMode() != 1) return 0;
  if (LightShadowBuilt != &light) {
    Int cascades = 0;
    if (!(LightShadow(light, false, &cascades) & SHADOW_MAPS)) return 0;
  }
  LightShadowMapsBind(light);
  ShadowSetMatrices();
  return ShadowMatricesBuilt.viewCount;
}
}  // namespace XN
