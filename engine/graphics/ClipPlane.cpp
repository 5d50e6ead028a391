#include "math/Plane.h"
#include "graphics/Camera.h"
#include "graphics/Display.h"
#include "graphics/ObjectMatrices.h"
#include "graphics/ShaderParam.h"
#include "math/Matrix4.h"
#include "math/VecOps.h"

namespace XN {
namespace {
void ClipPlaneParamSet(const Vec4 &value) {
  if (ShaderParam *param = FindShaderParam("ClipPlane")) param->set(value);
}
}  // namespace

// Points reach clip space as the row vector (p, 1) * view * projection; a plane, as a column, goes
// by the inverse of that product, so dot(clip point, clip plane) = dot((p, 1), world plane).
void Display::clipPlane(const Plane &plane) {
  Matrix4 m;
  Matrix4(ViewMatrix).mul(ProjMatrix, m);
  m.inverse();
  const Vec4 world(plane.normal, -Dot(plane.normal, plane.pos));
  clipPlaneValue = Vec4(Dot(m.x, world), Dot(m.y, world), Dot(m.z, world), Dot(m.pos, world));
  if (clipPlaneOn) ClipPlaneParamSet(clipPlaneValue);
}

void Display::clipPlaneEnable(Byte mask) {
  clipPlaneOn = mask & 1;
  ClipPlaneParamSet(clipPlaneOn ? clipPlaneValue : Vec4(0, 0, 0, 0));
  if (device) device->clipPlaneEnable(mask);
}
}  // namespace XN
