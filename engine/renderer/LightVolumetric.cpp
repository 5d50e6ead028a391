/*
 * Adds one light's scattered light into a small shared target, which the frame's first such light
 * creates and clears. The light passes the tests, gets a technique matching its type and its built
 * shadow maps, and is drawn additively once per eye. It relies on state left by the light's own
 * drawing: the shadow maps, their flags and the eye rectangles.
 */
#include "renderer/LightVolumetric.h"

#include <algorithm>

#include "graphics/Camera.h"
#include "graphics/Display.h"
#include "renderer/Lights.h"
#include "graphics/Renderer.h"
#include "graphics/ShaderImage.h"
#include "graphics/ShaderParam.h"
#include "renderer/Shadow.h"
#include "image/ImageRT.h"
#include "shader/EffectShaders.h"
#include "shader/MainShader.h"
#include "shader/ShaderTech.h"

namespace XN {
namespace {
// The gathering technique of light (its shadow maps the last built), with its own values set.
ShaderTech *LightVolumetricTech(const LightRecord &light) {
  ShaderVolumetricLightsClass &v = ShaderVolumetricLights;
  switch (light.type) {
    case LIGHT_DIR: {
      // The clamp keeps the index inside the table even for a view count of 0: 0 or 1 picks entry
      // 0, 4 picks entry 3.
      Int cascades = std::clamp(ShadowMatricesBuilt.viewCount, 1, 6);
      return v.volDir[cascades - 1][LightShadowBuiltFlags & SHADOW_CLOUDS ? 1 : 0];
    }
    case LIGHT_POINT:
      if (v.lightPointRange) v.lightPointRange->set(light.range());
      return v.volPnt;
    case LIGHT_SQR: return v.volSqr;
    case LIGHT_CONE: return v.volCone;
    default: return nullptr;
  }
}
}  // namespace

void LightVolumetricDraw(const LightRecord &light) {
  RendererClass &r = Renderer;
  const Image *pos = MainShader.pos ? MainShader.pos->image : nullptr;
  // The shadow test compares addresses, so light must be the element of Lights itself; a copy such
  // as CurrentLight would be refused.
  if (!D.volLight || D.shaderModel == SM_2 || !(light.volume() > 2e-4f) || LightShadowBuilt != &light || !pos || !pos->hw()) return;
  ShaderVolumetricLights.load();
  ShaderTech *tech = LightVolumetricTech(light);
  if (!tech) return;
  if (!r.volumetric) {
    VecI2 res = D.resolution(), render = D.renderRes;
    // A 1920x1080 display rendering at 1280x720 gets 320x180. Failure returns before any render
    // state has changed.
    if (!r.volumetric.find(std::max(std::min(res.x, render.x) >> 2, 1), std::max(std::min(res.y, render.y) >> 2, 1), RT_RGBA)) return;
    r.volumetric->clearHw(Vec4(0, 0, 0, 0), true);
    r.volumetricRequested = true;
  }
  Image *color[4] = {r.curColor[0], r.curColor[1], r.curColor[2], r.curColor[3]};
  ImageRT *depth = r.curDepth;
  RectI viewport = D.viewport;
  Bool depth_on = D.depthOn;
  r.set(r.volumetric.data(), nullptr, nullptr, nullptr, nullptr, false);
  D.alpha(ALPHA_ADD);
  D.depth(false);
  MainShader.setShadowMapImage();
  if (MainShader.shdOpacity) MainShader.shdOpacity->set(light.shadowOpacity);
  Int eye_saved = r.eye;
  for (Int eye = D.eyeCount() - 1; eye >= 0; eye--) {
    if (!LightEyeDrawn[eye]) continue;
    // Must precede the two calls below: ViewMatrix and the shadow matrices both depend on the
    // current eye.
    r.eyeSetup(eye);  // the eye's view rebuilds its positions
    light.setShader(ViewMatrix);
    ShadowSetMatrices();
    tech->draw(nullptr, &LightEyeRect[eye]);
  }
  r.eyeEnd();
  r.eye = eye_saved;
  r.set(color[0], color[1], color[2], color[3], depth, true);
  // Comes after the targets are bound again, since binding makes its own viewport choice.
  D.viewportSet(viewport);
  D.depth(depth_on);
}
}  // namespace XN
