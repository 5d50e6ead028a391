// The global and local fog passes and the shape tests they share with volume drawing.
#include "renderer/Fog.h"

#include <algorithm>
#include <cmath>

#include "geometry/Ball.h"
#include "geometry/Box.h"
#include "graphics/Camera.h"
#include "graphics/Display.h"
#include "graphics/Frustum.h"
#include "graphics/ObjectMatrices.h"
#include "graphics/Renderer.h"
#include "graphics/ShaderImage.h"
#include "graphics/ShaderParam.h"
#include "renderer/VolumeMeshes.h"
#include "math/Vec4.h"
#include "math/VecGeometry.h"
#include "shader/MainShader.h"
#include "shader/ShaderTech.h"

namespace XN {
// The one global fog, copied by Environment::get and set and drawn by FogDraw(Bool). Local fogs
// take their values as arguments instead.
FogClass Fog;

// NaN fails the comparison and gives 0. The cap keeps 1 - density above zero: 1.5 becomes 0.9999.
Flt FogDensityClamp(Flt density) { return density > 0 ? std::min(density, 0.9999f) : 0; }

// The factor is the square root of 3: a from of 0.1 gives a margin of about 0.173.
Flt FogMargin() { return D.viewApplied.from * 1.7320508075688772f; }

// Gives 0 outside, 1 near the surface and 2 deep inside. With r = 10 and margin 0.5, a distance of
// 10.6 gives 0, 10 gives 1 and 9.5 gives 2. A ball smaller than the margin never gives 2.
Int FogInsideBall(Flt d, Flt r, Flt margin) { return d > r + margin ? 0 : d <= r - margin ? 2 : 1; }

// The same three cases for a box, with c relative to its centre. One axis beyond its half size
// plus margin is enough for 0, while 2 needs every axis to be deep. With half (1, 2, 3) and margin
// 0.1, the point (0, 0, 3.05) gives 1.
Int FogInsideBox(const Vec &c, const Vec &half, Flt margin) {
  const Flt cs[3] = {c.x, c.y, c.z}, hs[3] = {half.x, half.y, half.z};
  Bool near = true, deep = true;
  for (Int i = 0; i < 3; i++) {
    Flt a = std::fabs(cs[i]);
    near &= a <= hs[i] + margin;
    deep &= a <= hs[i] - margin;
  }
  return !near ? 0 : deep ? 2 : 1;
}

Vec FogBoxLocal(const OBox &box, const Vec &camera) {
  Vec d = camera - box.center();
  const Matrix &m = box.matrix;
  auto along = [&](const Vec &axis) {
    Flt l2 = Dot(axis, axis);
    // Dividing by the squared length undoes the axis' scale: an offset of 6 along an axis of
    // length 2 gives 12 / 4 = 3, in the units of box.box. An axis of zero length gives 0 instead
    // of a division by zero.
    return l2 > 0 ? Dot(d, axis) / l2 : 0;
  };
  return Vec(along(m.x), along(m.y), along(m.z));
}

// Scaling the axes by the half size makes a mesh spanning -1 to 1 fill the box: an x range of 2 to
// 6 scales that axis by 2. The offset of the range is carried by the centre.
Matrix FogBoxMatrix(const OBox &box) {
  Vec half = (box.box.max - box.box.min) * 0.5f;
  const Matrix &m = box.matrix;
  return Matrix(m.x * half.x, m.y * half.y, m.z * half.z, box.center());
}

namespace {
// Draws the fog by where the camera is. Inside, the shape's front faces may lie behind the camera
// or be cut by the near plane, so a technique is drawn from the depth image instead of the mesh.
// Outside, the mesh limits the work to the pixels it covers.
void FogShapeDraw(ShaderTech &outside, ShaderTech &boundary, ShaderTech &deep, Int inside, const MeshRender &mesh) {
  if (inside) {
    Bool depth_on = D.depthOn;
    D.depth(false);
    (inside == 2 ? deep : boundary).draw(Renderer.linearDepth.data());  // the depth as the source
    D.depth(depth_on);
    return;
  }
  // Depth stays unwritten so that the fog does not hide what is drawn later. The old values are
  // kept for restoring them below.
  Bool depth_write = D.depthWrite(false), cull = D.cullOn;
  D.cull(true);
  D.depth(true);
  outside.begin();
  mesh.set();
  mesh.drawRaw();
  RestoreSamplerStates();
  D.depthWrite(depth_write);
  D.cull(cull);
}

// The callers dereference these pointers without further tests, so this must pass first.
// MainShader.pos is not included because FogLocalBegin tests it itself.
Bool FogLocalReady(ShaderTech *a, ShaderTech *b, ShaderTech *c) {
  return Renderer.linearDepth && a && b && c && MainShader.localFogColorDensity && MainShader.localFogInside;
}

void FogLocalBegin(Flt density, const Vec &color, const Matrix &draw_matrix) {
  D.alpha(ALPHA_BLEND_DEC);
  if (MainShader.pos) MainShader.pos->image = Renderer.linearDepth.data();
  MainShader.localFogColorDensity->set(Vec4(color.x, color.y, color.z, FogDensityClamp(density)));
  SetDrawMatrix(draw_matrix);
}

void FogBoxDraw(const OBox &box, Flt density, const Vec &color, ShaderTech *outside, ShaderTech *boundary, ShaderTech *deep) {
  if (!FogLocalReady(outside, boundary, deep) || !Frustum(box)) return;
  FogLocalBegin(density, color, FogBoxMatrix(box));
  Vec c = FogBoxLocal(box, CameraMatrix.pos);
  // Both c and the half size are in the box's own units, as FogBoxLocal removed the matrix' scale.
  Int inside = FogInsideBox(c, (box.box.max - box.box.min) * 0.5f, FogMargin());
  if (inside) MainShader.localFogInside->set(c);
  FogShapeDraw(*outside, *boundary, *deep, inside, VolumeBox);
}
}  // namespace

void FogDraw(Bool after_sky) {
  // Called with both values in a frame, the function passes this test only once, on the side of
  // the sky that affectSky selects.
  if (after_sky != Fog.affectSky) return;
  if (!Fog.draw) {
    // Clears the parameter so that the density of an earlier draw does not stay in the shader.
    if (MainShader.fogColorDensity) MainShader.fogColorDensity->set(Vec4(0, 0, 0, 0));
    return;
  }
  if (!Renderer.linearDepth || !MainShader.fog || !MainShader.fogColorDensity) return;
  Renderer.set(Renderer.color.data(), nullptr, nullptr, nullptr, Renderer.depth.data(), true);
  MainShader.fogColorDensity->set(Vec4(Fog.color.x, Fog.color.y, Fog.color.z, FogDensityClamp(Fog.density)));
  D.alpha(ALPHA_BLEND_DEC);
  // No depth writes; the pass covers the whole view (the sky drawn later paints over the
  // background when the fog does not affect it).
  D.depthTestOnly(true);
  // Over a multi-sampled scene the edge pixels the depth finish marked (stencil 64) are fogged
  // per sample (the deferred form on that path), the rest per pixel.
  ShaderTech *edge = Renderer.depth->samples() <= 1 ? nullptr : Renderer.phase == RT_DEFERRED ? MainShader.fogN : MainShader.fogM;
  Byte stencil = D.stencilMode, ref = D.stencilRefValue;
  for (Int eye = D.eyeCount() - 1; eye >= 0; eye--) {
    Renderer.eyeSetup(eye);
    if (edge) {
      D.stencil(4);
      D.stencilRef(64);
      edge->draw(Renderer.linearDepth.data());
      // The edge draw needs 64 and the draw below 0, so the reference is switched within each eye
      // and set to 64 again for the next one.
      D.stencilRef(0);
    }
    MainShader.fog->draw(Renderer.linearDepth.data());  // the depth as the source
  }
  if (edge) {
    D.stencil(stencil);
    D.stencilRef(ref);
  }
  Renderer.eyeEnd();
  D.depthDefaults();
}

void FogDraw(const Ball &ball, Flt density, const Vec &color) {
  if (!FogLocalReady(MainShader.fogBall, MainShader.fogBall0, MainShader.fogBall1) || !Frustum(ball)) return;
  FogLocalBegin(density, color, Matrix().setScalePos(ball.r, ball.pos));
  Vec cam = CameraMatrix.pos;
  Int inside = FogInsideBall(Dist(cam, ball.pos), ball.r, FogMargin());
  // The offset stays in world units here, unlike the box's, because the ball is tested against its
  // world radius.
  if (inside) MainShader.localFogInside->set(cam - ball.pos);
  FogShapeDraw(*MainShader.fogBall, *MainShader.fogBall0, *MainShader.fogBall1, inside, VolumeBall);
}

void FogDraw(const OBox &box, Flt density, const Vec &color) {
  FogBoxDraw(box, density, color, MainShader.fogBox, MainShader.fogBox0, MainShader.fogBox1);
}

// Shares the whole path of the box fog, including the culling and inside tests; only the three
// techniques differ.
void HeightFogDraw(const OBox &box, Flt density, const Vec &color) {
  FogBoxDraw(box, density, color, MainShader.fogHgt, MainShader.fogHgt0, MainShader.fogHgt1);
}
}  // namespace XN
