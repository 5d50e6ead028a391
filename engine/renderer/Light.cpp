// The light descriptions and the light record: reach, position, volume and the shader
// structures of each kind.
#include "renderer/Light.h"

#include <algorithm>

#include "math/Matrix.h"
#include "math/ScalarMath.h"
#include "math/VecGeometry.h"
#include "shader/MainShader.h"
#include "graphics/ShaderParam.h"

namespace XN {
namespace {
// Serves colorMax() alone, so a light's brightness is judged by its strongest channel: (0.2, 0.9,
// 0.1) gives 0.9.
Flt LargestComponent(const Vec &v) { return std::max(v.x, std::max(v.y, v.z)); }

// The shader structures: "Light_dir", "Light_point" and "Light_sqr" are the descriptions
// themselves with camera-space directions and positions; "Light_cone" is this one.
struct LightConeShader {
  Vec2 falloff;  // -1/f, 1/f
  Flt vol, volMax;
  Vec color;
  Flt length, scale;
  Matrix mtrx;  // camera space into the cone's frame (z along the cone, origin at its apex)
};
// 8 + 8 + 12 + 8 + 48 bytes: padding or a new field would shift what follows it away from where
// the shader reads it.
static_assert(sizeof(LightConeShader) == 84);
}  // namespace

// Grows with the square root of power: power 2 reaches about 7.98, power 8 twice as far. A fade-in
// that scales power to a quarter therefore halves the reach.
Flt LightPoint::range() const { return SqrtS(power * PointLightRangeFactor); }

LightCone::LightCone(Flt length, const Vec &pos, const Vec &dir, const Vec &color, Flt vol, Flt vol_max)
    : falloff(0.5f), vol(vol), volMax(vol_max), color(color), pyramid(OrientP(dir, PerpN(dir), pos), 1, length) {}

Vec LightRecord::pos() const {
  switch (type) {
    case LIGHT_POINT: return point.pos;
    case LIGHT_SQR: return sqr.pos;
    case LIGHT_CONE: return cone.pyramid.pos;
    default: return Vec(0, 0, 0);
  }
}

// Read from the record's own copy, which LightFadeIn may have shrunk, so shadows and rectangles
// computed from it follow the faded reach.
Flt LightRecord::range() const {
  switch (type) {
    case LIGHT_POINT: return point.range();
    case LIGHT_SQR: return sqr.range;
    case LIGHT_CONE: return cone.pyramid.h;
    default: return 0;
  }
}

Flt LightRecord::volume() const {
  switch (type) {
    case LIGHT_DIR: return dir.vol;
    case LIGHT_POINT: return point.vol;
    case LIGHT_SQR: return sqr.vol;
    case LIGHT_CONE: return cone.vol;
    default: return 0;
  }
}

Flt LightRecord::colorMax() const {
  switch (type) {
    case LIGHT_DIR: return LargestComponent(dir.color);
    case LIGHT_POINT: return LargestComponent(point.color);
    case LIGHT_SQR: return LargestComponent(sqr.color);
    case LIGHT_CONE: return LargestComponent(cone.color);
    default: return 0;
  }
}

// Only directional and cone lights set dir; a directional light passes zero for pos and range.
ShadowLight LightRecord::shadowLight() const {
  ShadowLight l;
  l.type = type;
  l.pos = pos();
  l.range = range();
  if (type == LIGHT_DIR) l.dir = dir.dir;
  if (type == LIGHT_CONE) l.dir = cone.pyramid.dir;
  return l;
}

// Works on local copies, so the record keeps its world-space values and can be set again for each
// eye with another camera.
void LightRecord::setShader(const Matrix &camera) const {
  const Matrix3 &rotation = camera;
  switch (type) {
    case LIGHT_DIR: {
      LightDir l = dir;
      // Only the rotation applies, as a direction must not move with the camera's position.
      l.dir = -(dir.dir * rotation);  // towards the light
      if (MainShader.lightDirParam) MainShader.lightDirParam->setStruct(&l);
    } break;
    case LIGHT_POINT: {
      LightPoint l = point;
      l.vol *= shadowOpacity;
      l.pos = point.pos * camera;
      if (MainShader.lightPointParam) MainShader.lightPointParam->setStruct(&l);
    } break;
    case LIGHT_SQR: {
      LightSqr l = sqr;
      l.vol *= shadowOpacity;
      l.pos = sqr.pos * camera;
      if (MainShader.lightSqrParam) MainShader.lightSqrParam->setStruct(&l);
    } break;
    case LIGHT_CONE: {
      // The lower bound keeps 1 / f finite: falloff 0 gives 2e6, while the default 0.5 gives the
      // pair (-2, 2).
      Flt f = std::clamp(cone.falloff, 5e-7f, 1.0f);
      LightConeShader l;
      l.falloff = Vec2(-1 / f, 1 / f);
      l.vol = cone.vol * shadowOpacity;
      l.volMax = cone.volMax;
      l.color = cone.color;
      l.length = cone.pyramid.h;
      l.scale = cone.pyramid.scale;
      // The frame holds only the apex and axes; length and scale travel as separate fields.
      // Multiplying by camera gives cone to camera space, and the inverse turns that into the
      // camera-to-cone matrix the structure needs.
      Matrix in_camera, frame(static_cast<const OrientP &>(cone.pyramid));
      frame.mul(camera, in_camera);
      in_camera.inverse(l.mtrx, false);
      if (MainShader.lightConeParam) MainShader.lightConeParam->setStruct(&l);
    } break;
    default: break;
  }
}
}  // namespace XN
