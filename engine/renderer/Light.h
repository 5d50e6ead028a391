#pragma once
// Dynamic lights: the application's descriptions of the four kinds (directional, point,
// square-falloff point, cone) and the renderer's record of one added light.
//
// The application adds lights for the frame from its render callback while the renderer runs
// it in the light-gathering mode (RM_PREPARE); an add at any other time, or while the renderer
// re-runs the callback for a forward light pass, does nothing. An add refuses a light that
// gives no light (its largest colour component times its reach not above 2e-4) or, for point,
// square and cone lights, whose shape covers nothing of the screen; it copies the description,
// so the caller keeps nothing alive but a cone light's image (until the frame's lights are
// drawn). The shadow decision of an add: the display's shadow mode is not 0, the request asks
// for it (directional: shadow; others: shadowOpacity > 0.01), the renderer's pipeline is not
// simple, the view is not orthographic, and not (shader model 2.0 on a pipeline other than
// deferred unless stencil shadows). shadowOpacity is then clamped to 0..1, or 0 without shadow.
//
// id: the caller's identity of a light across frames (any address; null none). A light with an
// id fades in over 1/3 s of real frame time from the first frame it is added.
//
// The light list and its operations: renderer/Lights.h. Main thread only (inside the
// renderer's frame).
#include <type_traits>

#include "base/Types.h"
#include "geometry/Pyramid.h"
#include "geometry/Rect.h"
#include "graphics/ShadowLight.h"
#include "math/Color.h"
#include "math/Vec.h"

namespace XN {
class Image;
struct Matrix;

// A point light reaches sqrt(power x PointLightRangeFactor): the float just below 31.875.
constexpr Flt PointLightRangeFactor = 31.874998f;

// A light from direction dir (the direction its light travels, unit length) everywhere.
struct LightDir {
  Vec dir, color;
  Flt vol, volExponent, volMix;  // volumetric strength and the two values its shader reads

  LightDir() = default;
  constexpr LightDir(const Vec &dir, const Vec &color = Vec(1, 1, 1), Flt vol = 0, Flt vol_exponent = 1, Flt vol_mix = 0.5f)
      : dir(dir), color(color), vol(vol), volExponent(vol_exponent), volMix(vol_mix) {}
  // Refused when the largest colour component is not above 2e-4.
  void add(Bool shadow = true, CPtr id = nullptr) const;
};

// A light at pos whose strength falls with the squared distance; it reaches range().
struct LightPoint {
  Flt power, vol, volMax;
  Vec pos, color;

  LightPoint() = default;
  constexpr LightPoint(Flt power, const Vec &pos, const Vec &color = Vec(1, 1, 1), Flt vol = 0, Flt vol_max = 0.5f)
      : power(power), vol(vol), volMax(vol_max), pos(pos), color(color) {}
  Flt range() const;  // sqrt(power x PointLightRangeFactor); 0 for power <= 0
  // Refused unless power x the largest colour component > 2e-4 and the ball of range() around
  // pos covers some of the screen.
  void add(Flt shadow_opacity = 1, CPtr id = nullptr) const;
};

// A light at pos that fades to nothing at range.
struct LightSqr {
  Flt range, vol, volMax;
  Vec pos, color;

  LightSqr() = default;
  constexpr LightSqr(Flt range, const Vec &pos, const Vec &color = Vec(1, 1, 1), Flt vol = 0, Flt vol_max = 0.5f)
      : range(range), vol(vol), volMax(vol_max), pos(pos), color(color) {}
  // As LightPoint::add with the reach range.
  void add(Flt shadow_opacity = 1, CPtr id = nullptr) const;
};

// A spot light: from the pyramid's apex along its direction up to pyramid.h; pyramid.scale is
// the tangent of the half opening angle; falloff softens the edge (clamped to 5e-7..1).
struct LightCone {
  Flt falloff, vol, volMax;
  Vec color;
  Pyramid pyramid;

  LightCone() = default;
  // falloff 0.5, scale 1, h = length, apex pos looking along dir (unit) with a perpendicular
  // chosen from it.
  LightCone(Flt length, const Vec &pos, const Vec &dir, const Vec &color = Vec(1, 1, 1), Flt vol = 0, Flt vol_max = 0.5f);
  // Refused unless pyramid.h x the largest colour component > 2e-4 and the pyramid covers some
  // of the screen. image (null: none) tints the cone: its texture times image_scale plus
  // image_color_add, with image_specular.
  void add(Flt shadow_opacity = 1, CPtr id = nullptr, const Image *image = nullptr, Flt image_scale = 1,
           const Color &image_color_add = Color(0, 0, 0, 0), Flt image_specular = 0) const;
};

static_assert(sizeof(LightDir) == 36 && sizeof(LightPoint) == 36 && sizeof(LightSqr) == 36 && sizeof(LightCone) == 68);
static_assert(std::is_trivially_copyable_v<LightCone> && std::is_trivially_default_constructible_v<LightCone>);

// One added light of the frame. Plain value, copied whole.
struct LightRecord {
  Int type = LIGHT_NONE;  // LIGHT_TYPE: which of the descriptions below holds the light
  Bool shadow = false;    // casts shadows this frame
  Flt shadowOpacity = 0;  // 0..1; 0 without shadow; a directional light 1 or 0
  Color imageColorAdd{0, 0, 0, 0};
  Flt imageSpecular = 0, imageScale = 0;
  Rect rect{{0, 0}, {0, 0}};  // the screen rectangle the light covers (the view's for directional lights)
  CPtr id = nullptr;
  const Image *image = nullptr;  // cone light image (null: none)
  union {
    LightDir dir;
    LightPoint point;
    LightSqr sqr;
    LightCone cone;
  };

  LightRecord() : cone() {}
  // Point and square: pos; cone: the apex; directional: zero.
  Vec pos() const;
  // Point: sqrt(power x PointLightRangeFactor); square: range; cone: pyramid.h; directional: 0.
  Flt range() const;
  // The volumetric strength.
  Flt volume() const;
  // The largest colour component.
  Flt colorMax() const;
  // The light as the frustum's shadow-caster tests see it.
  ShadowLight shadowLight() const;
  // Writes the shader structure of the type ("Light_dir", "Light_point", "Light_sqr",
  // "Light_cone") with directions and positions in the space of camera (world to camera); for
  // point, square and cone lights vol x shadowOpacity (no shadow, no volumetric light).
  void setShader(const Matrix &camera) const;
};
}  // namespace XN
