// The sun, the astros and the sun's rays.
#include "renderer/Sun.h"

#include <algorithm>
#include <cmath>

#include "geometry/Ball.h"
#include "graphics/Camera.h"
#include "graphics/Display.h"
#include "renderer/Fog.h"
#include "graphics/Frustum.h"
#include "renderer/Light.h"
#include "graphics/ObjectMatrices.h"
#include "graphics/Renderer.h"
#include "graphics/ScreenProjection.h"
#include "graphics/ShaderImage.h"
#include "graphics/ShaderParam.h"
#include "graphics/VR.h"
#include "math/Vec4.h"
#include "shader/MainShader.h"
#include "shader/ShaderTech.h"

namespace XN {
SunClass Sun;
Bool AstrosEnabled = true;
Memc<Astro> Astros;

namespace {
// The "Sun" parameter.
struct SunParams {
  Vec2 screen;  // the sun in target coordinates (0..1, y down)
  Vec pos;      // its direction in the camera's axes
  Vec color;    // the mask's colour
  Flt power;    // the exponent of the mask's coverage
};
static_assert(sizeof(SunParams) == 36);

// What a global fog that affects the sky lets through over the view range.
Flt SunFogThrough() {
  if (!Fog.draw || !Fog.affectSky) return 1;
  return std::pow(1 - FogDensityClamp(Fog.density), D.viewApplied.range);
}

Vec SunViewDir(const Vec &dir) { return ViewMatrix.x * dir.x + ViewMatrix.y * dir.y + ViewMatrix.z * dir.z; }
}  // namespace

Astro &Astro::reset() { return *this = Astro(); }

void Astro::light() const {
  if (on && image) LightDir(-pos, lightColor, lightVol, lightVolExponent, lightVolMix).add(true, this);
}

void AstrosLights() {
  if (!AstrosEnabled) return;
  Sun.light();
  for (const Astro &a : Astros) a.light();
}

void Astro::draw() const {
  if (!on || !image) return;
  Flt range = D.viewApplied.range, s = size * range;
  Vec p = CameraMatrix.pos + pos * (range - 0.01f);
  if (!Frustum(Ball(s * 1.4142135f, p))) return;
  if (glow) Renderer.glow = true;
  D.alphaFactor(Color(0, 0, 0, glow));
  image->drawBillboard(imageColor, s, 0, p, blend ? ALPHA_BLEND_FACTOR : ALPHA_ADD_FACTOR);
}

SunClass::SunClass() {
  glow = 128;
  lightColor = Vec(0.7f, 0.7f, 0.7f);
}

Vec SunClass::raysColorAt(Flt view_z) const { return raysColor * (std::clamp(view_z * 5.5555553f, 0.0f, 1.0f) * SunFogThrough()); }

void AstrosDraw() {
  if (!AstrosEnabled || !Renderer.color) return;
  Renderer.set(Renderer.color.data(), nullptr, nullptr, nullptr, Renderer.depth.data(), true);
  SetOneMatrix(Matrix().identity());
  if (MainShader.skyFracMulAdd) MainShader.skyFracMulAdd->set(Vec2(0, 1));
  Bool depth_write = D.depthWrite(false);
  for (Int eye = D.eyeCount() - 1; eye >= 0; eye--) {
    Renderer.eyeSetup(eye);
    Sun.draw();
    for (const Astro &a : Astros) a.draw();
  }
  Renderer.eyeEnd();
  D.depthWrite(depth_write);
}

void SunRaysUpdate() {
  Sun.raysState = 0;
  if (!AstrosEnabled || !Sun.shows() || !Sun.raysMode || !Renderer.linearDepth) return;
  if (!WorldToScreen(CameraMatrix.pos + Sun.pos * D.viewApplied.range, Sun.screenPos) || D.viewApplied.orthographic()) return;
  Sun.raysState = Sun.raysMode == 2 && D.maxRenderTargets >= 2 ? 2 : 1;
}

void SunRaysDraw() {
  MainShaderClass &m = MainShader;
  if (!Sun.shows() || !Sun.raysState || !Renderer.color || SunFogThrough() <= 0.01f || !m.sun) return;
  // High quality reads the clouds stage's sky mask; without it (no clouds stage: mirrors) the
  // linear depth.
  Bool high = Sun.raysState == 2 && Renderer.sunRaysMask;
  ShaderTech *mask_tech = high ? m.sunRaysH : m.sunRays;
  const Image *depth_source = high ? Renderer.sunRaysMask.data() : Renderer.linearDepth.data();
  if (!mask_tech) return;
  Int r = Sun.raysResolutionUsed();
  ImageRTPtr mask;
  VecI2 size(std::max(D.renderRes.x >> r, 1), std::max(D.renderRes.y >> r, 1));
  if (r) {
    if (!mask.find(size.x, size.y, RT_RGBA)) return;
    mask->clearHw(Vec4(0, 0, 0, 0), true);
    Renderer.set(mask.data(), nullptr, nullptr, nullptr, nullptr, false);
  } else {
    Renderer.set(Renderer.color.data(), nullptr, nullptr, nullptr, Renderer.depth.data(), true);
  }
  SetOneMatrix(Matrix().identity());
  D.alpha(ALPHA_ADD);
  Bool depth_on = D.depthOn;
  D.depth(false);
  // The mask: white at reduced resolution (coloured when added), else the rays' colour.
  Vec color = Sun.raysColorAt(SunViewDir(Sun.pos).z);
  SunParams p{Vec2((Sun.screenPos.x - D.viewCenter.x) / (2 * D.w) + 0.5f, 0.5f - (Sun.screenPos.y - D.viewCenter.y) / (2 * D.h)),
              SunViewDir(Sun.pos), r ? Vec(1, 1, 1) : color, 1};
  // In stereo the sun lies in each eye's half, moved by the eye's lens offset as its projection
  // moves it (an offset of 1 is half the eye's width, a quarter of the target).
  for (Int eye = D.eyeCount() - 1; eye >= 0; eye--) {
    SunParams e = p;
    if (D.stereo()) e.screen.x = e.screen.x * 0.5f + (eye ? 0.5f : 0) + ProjMatrixEyeOffset[eye] * 0.25f;
    m.sun->setStruct(&e);
    if (!r) Renderer.eyeSetup(eye);
    mask_tech->draw(depth_source);
  }
  if (!r) Renderer.eyeEnd();
  // Soft at quarter resolution: the mask blurred along x into a second target, then along y back.
  if (Sun.raysSoft && r >= 2 && m.blurX[0] && m.blurY[0]) {
    ImageRTPtr across;
    if (across.find(size.x, size.y, RT_RGBA)) {
      D.alpha(ALPHA_NONE);
      Renderer.set(across.data(), nullptr, nullptr, nullptr, nullptr, false);
      m.blurX[0]->draw(mask.data());
      Renderer.set(mask.data(), nullptr, nullptr, nullptr, nullptr, false);
      m.blurY[0]->draw(across.data());
    }
  }
  if (r) {
    // Added onto the scene through the texture-times-colour technique, or softened while added
    // at half resolution.
    Renderer.set(Renderer.color.data(), nullptr, nullptr, nullptr, Renderer.depth.data(), true);
    D.alpha(ALPHA_ADD);
    if (m.color[0]) m.color[0]->set(Vec4(color.x, color.y, color.z, 0));
    if (m.color[1]) m.color[1]->set(Vec4(0, 0, 0, 0));
    ShaderTech *add = Sun.raysSoft && r == 1 && m.sunRaysSoft ? m.sunRaysSoft : m.drawC;
    if (add) add->draw(mask.data());
  }
  D.depth(depth_on);
  Renderer.sunRaysMask.clear();
}
}  // namespace XN
