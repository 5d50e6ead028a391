// The light list: the adds with their tests and shadow decision, the limit and fade-in, the
// order, the per-eye rectangles and the forward technique index.
#include "renderer/Lights.h"

#include <algorithm>
#include <cmath>

#include "services/Time.h"
#include "geometry/Ball.h"
#include "graphics/Camera.h"
#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "graphics/VR.h"
#include "graphics/ScreenRect.h"
#include "math/VecGeometry.h"

namespace XN {
Memc<LightRecord> Lights;
LightRecord CurrentLight;
Bool LightEyeDrawn[2] = {};
Rect LightEyeRect[2] = {};

namespace {
// The smallest light an add takes: largest colour component times its reach.
constexpr Flt LightLeast = 2e-4f;

// The fade-in state of the lights with an id, of the current frame ([0]) and the one before.
struct LightFade {
  Flt fade;
  CPtr id;
};
struct LightFadeTable {
  static constexpr Int Max = 255;
  LightFade fades[Max];
  Int count = 0;
};
LightFadeTable LightFades[2];

// The sort of the limit: a key per light and its index.
struct LightKey {
  Flt key;
  Int index;
};
Memc<LightKey> LightKeys;

Bool LightsAccepting() { return Renderer.modeGet() == RM_PREPARE && !Renderer.forwardSwitch; }

// The shadow decision of an add.
Bool LightShadowAllowed(Bool requested) {
  return D.shadowMode() != 0 && requested && !(D.shaderModel == SM_2 && Renderer.phase != RT_DEFERRED && D.shadowMode() != 2) &&
         Renderer.phase != RT_SIMPLE && !D.viewApplied.orthographic();
}

// A record of type with the adds' common fields; shadow_opacity of directional lights is 1 or 0.
LightRecord &LightNew(Int type, Bool shadow_requested, Flt shadow_opacity, CPtr id, const Rect &rect) {
  LightRecord &l = Lights.New();
  l = LightRecord();
  l.type = type;
  l.shadow = LightShadowAllowed(shadow_requested);
  l.shadowOpacity = l.shadow ? std::clamp(shadow_opacity, 0.0f, 1.0f) : 0.0f;
  l.rect = rect;
  l.id = id;
  return l;
}

Flt LargestOf(const Vec &v) { return std::max(v.x, std::max(v.y, v.z)); }

// Fades a light with an id in: the previous frame's fade plus the real frame time x 3.
void LightFadeIn(LightRecord &light) {
  if (!light.id) return;
  const LightFadeTable &prev = LightFades[1];
  Flt fade = 0;
  for (Int i = 0; i < prev.count; i++)
    if (prev.fades[i].id == light.id) {
      fade = prev.fades[i].fade;
      break;
    }
  fade = std::clamp(fade + Flt(Time.delta) * 3, 0.0f, 1.0f);
  LightFadeTable &cur = LightFades[0];
  if (cur.count < LightFadeTable::Max) cur.fades[cur.count++] = {fade, light.id};
  switch (light.type) {
    case LIGHT_DIR: light.dir.color *= fade; break;
    case LIGHT_POINT: light.point.power *= fade; break;
    case LIGHT_SQR: light.sqr.range *= fade; break;
    case LIGHT_CONE: light.cone.pyramid.h *= fade; break;
    default: break;
  }
}

Flt LightLimitKey(const LightRecord &light) {
  if (light.type == LIGHT_DIR) return 1 - light.colorMax();
  return 1 + Dist2(ActiveCamera.at, light.pos());
}
}  // namespace

void LightDir::add(Bool shadow, CPtr id) const {
  if (!LightsAccepting() || !(LargestOf(color) > LightLeast)) return;
  LightNew(LIGHT_DIR, shadow, shadow ? 1.0f : 0.0f, id, D.viewRectScreen).dir = *this;
}

void LightPoint::add(Flt shadow_opacity, CPtr id) const {
  Rect rect;
  if (!LightsAccepting() || !(power * LargestOf(color) > LightLeast) || !ToScreenRect(Ball(range(), pos), rect)) return;
  LightNew(LIGHT_POINT, shadow_opacity > 0.01f, shadow_opacity, id, rect).point = *this;
}

void LightSqr::add(Flt shadow_opacity, CPtr id) const {
  Rect rect;
  if (!LightsAccepting() || !(range * LargestOf(color) > LightLeast) || !ToScreenRect(Ball(range, pos), rect)) return;
  LightNew(LIGHT_SQR, shadow_opacity > 0.01f, shadow_opacity, id, rect).sqr = *this;
}

void LightCone::add(Flt shadow_opacity, CPtr id, const Image *image, Flt image_scale, const Color &image_color_add, Flt image_specular) const {
  Rect rect;
  if (!LightsAccepting() || !(pyramid.h * LargestOf(color) > LightLeast) || !ToScreenRect(pyramid, rect)) return;
  LightRecord &l = LightNew(LIGHT_CONE, shadow_opacity > 0.01f, shadow_opacity, id, rect);
  l.cone = *this;
  l.image = image;
  l.imageScale = image_scale;
  l.imageColorAdd = image_color_add;
  l.imageSpecular = image_specular;
}

void LightsLimit() {
  Int m = D.maxLights;
  if (!Lights.elms() || !m) return;
  if (Lights.elms() > m) {
    LightKeys.setNum(Lights.elms());
    for (Int i = 0; i < Lights.elms(); i++) LightKeys[i] = {LightLimitKey(Lights[i]), i};
    std::sort(LightKeys.begin(), LightKeys.end(), [](const LightKey &a, const LightKey &b) { return a.key < b.key; });
    Memc<LightRecord> kept;
    for (Int i = 0; i < m; i++) kept.add(Lights[LightKeys[i].index]);
    Lights = kept;
    LightKeys.clear();
  }
  Swap(LightFades[0], LightFades[1]);
  LightFades[0].count = 0;
  for (Int i = Lights.elms() - 1; i >= 0; i--) LightFadeIn(Lights[i]);
}

void LightsStrongestDirFirst() {
  if (Lights.elms() < 2) return;
  Int best = -1;
  Flt best_value = 0;
  for (Int i = Lights.elms() - 1; i >= 0; i--)
    if (Lights[i].type == LIGHT_DIR) {
      Flt v = Lights[i].colorMax();
      if (best < 0 || v > best_value) best = i, best_value = v;
    }
  if (best > 0) Swap(Lights[0], Lights[best]);
}

void LightsClear() {
  Lights.clear();
  LightKeys.clear();
  LightShadowBuilt = nullptr;
  LightShadowBuiltFlags = 0;
}

Int LightForwardIndex(Int type, Bool shadow, Int cascades) {
  switch (type) {
    case LIGHT_DIR: return shadow ? 4 * std::max(cascades, 1) + 8 : 8;
    case LIGHT_POINT: return shadow ? 40 : 36;
    case LIGHT_SQR: return shadow ? 48 : 44;
    case LIGHT_CONE: return shadow ? 56 : 52;
    default: return 0;
  }
}

Bool LightScreenRect(const LightRecord &light, Rect &rect) {
  switch (light.type) {
    case LIGHT_DIR: rect = D.viewRectScreen; return true;
    case LIGHT_POINT:
    case LIGHT_SQR: return ToScreenRect(Ball(light.range(), light.pos()), rect);
    case LIGHT_CONE: return ToScreenRect(light.cone.pyramid, rect);
    default: return false;
  }
}

Bool LightClipEye(const LightRecord &light, Int eye, Rect &rect) {
  if (!LightScreenRect(light, rect)) return false;
  if (!D.stereo()) return true;
  // Into the eye's half: extents off the screen's border scaled by 1 / the stereo scale, the
  // inner x extents moved by the eye's lens offset and by half the half width towards the eye's
  // side.
  constexpr Flt border = 3.5e-5f;
  Flt w = D.w, scale = D.stereoFovScale() > 0 ? 1 / D.stereoFovScale() : 1;
  auto inner = [&](Flt v, Flt edge) { return std::abs(v - edge) > border; };
  if (inner(rect.min.y, -D.h)) rect.min.y *= scale;
  if (inner(rect.max.y, D.h)) rect.max.y *= scale;
  Flt shift = (eye ? w / 2 : -w / 2) + ProjMatrixEyeOffset[eye & 1] * w / 2;
  if (inner(rect.min.x, -w)) rect.min.x = rect.min.x * scale + shift;
  if (inner(rect.max.x, w)) rect.max.x = rect.max.x * scale + shift;
  if (eye == 0) {
    if (rect.min.x >= 0) return false;
    rect.max.x = std::min(rect.max.x, 0.0f);
  } else {
    if (rect.max.x <= 0) return false;
    rect.min.x = std::max(rect.min.x, 0.0f);
  }
  return true;
}
}  // namespace XN
