// Display::clipPlane and clipPlaneEnable: the world plane reaches "ClipPlane" in clip space
// through the view matrix and the projection while the plane is on.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "math/Plane.h"
#include "graphics/Camera.h"
#include "graphics/Display.h"
#include "graphics/ObjectMatrices.h"
#include "graphics/RenderViewport.h"
#include "graphics/ShaderParam.h"
#include "math/Matrix4.h"
#include "math/VecOps.h"
#include "support/ShaderFiles.h"

using namespace XN;

TEST(ClipPlane, ClipDistanceOfEveryPointIsItsDistanceToTheWorldPlane) {
  ShaderParam *param = ShaderParams.get(Str8("ClipPlane"));
  param->define(16, 16, 0);
  const Matrix4 proj_before = ProjMatrix;
  const Matrix view_before = ViewMatrix;
  RenderViewport viewport;
  viewport.set(RectI({0, 0}, {200, 100}), VecI2(200, 100), 0.1f, 50, Vec2(0, 1.2f), FOV_Y);
  ProjMatrix = viewport.projection();
  // A camera turned about y and moved away from the origin.
  ViewMatrix = Matrix(Vec(0.8f, 0, -0.6f), Vec(0, 1, 0), Vec(0.6f, 0, 0.8f), Vec(1, -2, 3));
  const Plane plane{Vec(0.5f, 1, -2), Vec(0, 0.6f, 0.8f)};
  auto value = [param] {
    Vec4 c;
    std::memcpy(&c, param->data, sizeof(c));
    return std::vector<Flt>({c.x, c.y, c.z, c.w});
  };
  const std::vector<Flt> none(4, 0.0f);
  // Off: the parameter clips nothing until the plane is turned on, and again after.
  D.clipPlane(plane);
  EXPECT_EQ(value(), none);
  D.clipPlaneEnable(1);
  const Vec4 c = D.clipPlaneValue;
  EXPECT_EQ(value(), std::vector<Flt>({c.x, c.y, c.z, c.w}));
  D.clipPlaneEnable(0);
  EXPECT_EQ(value(), none);

  Matrix4 to_clip;
  Matrix4(ViewMatrix).mul(ProjMatrix, to_clip);
  for (const Vec &p : {Vec(0, 0, 0), Vec(0.5f, 1, -2), Vec(3, -1, 7), Vec(-4, 2, 1), Vec(0, -5, -5)}) {
    // The row vector (p, 1) times the matrix, as the vertex stage computes it.
    const Matrix4 &m = to_clip;
    const Vec4 clip(p.x * m.x.x + p.y * m.y.x + p.z * m.z.x + m.pos.x, p.x * m.x.y + p.y * m.y.y + p.z * m.z.y + m.pos.y,
                    p.x * m.x.z + p.y * m.y.z + p.z * m.z.z + m.pos.z, p.x * m.x.w + p.y * m.y.w + p.z * m.z.w + m.pos.w);
    Flt expected = Dot(plane.normal, p - plane.pos);
    EXPECT_NEAR(Dot(clip, c), expected, 1e-4f * (1 + std::fabs(expected))) << p.x << " " << p.y << " " << p.z;
  }

  // Without the parameter nothing is written and nothing fails.
  XNTest::ForgetShaderParams({"ClipPlane"});
  D.clipPlane(plane);
  D.clipPlaneEnable(1);
  D.clipPlaneEnable(0);
  D.clipPlaneValue = Vec4(0, 0, 0, 0);
  ProjMatrix = proj_before;
  ViewMatrix = view_before;
}
