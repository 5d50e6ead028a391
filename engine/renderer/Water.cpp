#include "renderer/Water.h"

#include <algorithm>

#include "geometry/Box.h"
#include "geometry/PlanePoint.h"
#include "graphics/Camera.h"
#include "graphics/Display.h"
#include "graphics/Frustum.h"
#include "graphics/Renderer.h"
#include "graphics/ScreenProjection.h"
#include "math/Matrix.h"
#include "geometry/Rect.h"
#include "mesh/MeshBase.h"
#include "services/Time.h"

namespace XN {
WaterClass Water;

namespace {
constexpr Flt MinStrength = 2e-4f, Tilt = 3.5e-5f;
}  // namespace

void WaterClass::RunPass(Byte p) {
  if (!Renderer.callback) return;
  RENDER_MODE mode = Renderer.mode;
  Water.pass = p;
  Renderer.setMode(RM_WATER);
  Renderer.callback();
  Renderer.setMode(mode);
  Water.pass = WATER_PASS_DRAW;
}

WaterClass &WaterClass::mode(Int m) {
  if (m <= 0) {
    if (D.created() && D.maxRenderTargets < 4) return *this;
    m = 0;
  }
  m = std::min(m, 2);
  if (m == mode_) return *this;
  mode_ = m;
  if (m == 0 && D.created() && D.shaderModel >= SM_GL_ES_2 && D.shaderModel <= SM_4) D.samples = 1;
  D.refreshShaders();
  return *this;
}

void WaterClass::update(const Vec2 &speed) { offset += speed * Flt(Time.delta); }

Vec WaterClass::NearPoint() { return CameraMatrix.pos - Vec(0, D.viewFromActual() + 0.1f, 0); }

void WaterClass::setUnder(const Plane &p, const WaterMtrl *material) {
  Flt near = D.viewFromActual();
  Flt strength = 1 - (Dot(CameraMatrix.pos - p.pos, p.normal) - near) * 10;
  if (!(strength > MinStrength) || strength <= underStrength) return;
  underStrength = std::min(strength, 1.0f);
  underMaterial = material;
  underPlane = {p.pos + p.normal * (near + 0.1f), p.normal};
}

namespace {
// A grid of cols x rows vertices over the unit square at (x, 1 - y, 0); with push_border its
// border ring is pushed out six times as far from the centre.
void WaterPlaneMesh(MeshRender &mesh, Int cols, Int rows, Bool push_border) {
  MeshBase m;
  m.createGrid(cols, rows, VERTEX_UV0);
  for (Int i = 0; i < m.vertexCount; i++) {
    Vec2 t(m.position[i].x, m.position[i].y);
    Bool border = t.x <= Tilt || t.x >= 1 - Tilt || t.y <= Tilt || t.y >= 1 - Tilt;
    if (border && push_border) t = (t - Vec2(0.5f, 0.5f)) * 6 + Vec2(0.5f, 0.5f);
    m.position[i] = Vec(t.x, 1 - t.y, 0);
    m.uv0[i] = Vec2(t.x, 1 - t.y);
  }
  mesh.create(m);
}
}  // namespace

void WaterClass::create() {
  WaterPlaneMesh(grid, 80, 130, true);
  WaterPlaneMesh(flat, 2, 2, false);
}

void WaterClass::del() {
  grid.del();
  flat.del();
}

// Step 4 of prepare: where the plane crosses the screen's left and right edges (points at the
// view range on the rays through the ends of the middle row, moved onto the plane and projected
// back) bounds the rows the plane covers.
void WaterClass::planeRows() {
  const Rect &view = D.viewRectScreen;
  Flt range = D.viewApplied.range, mid = (view.min.y + view.max.y) * 0.5f;
  Vec2 left, right;
  WorldToScreen(PointOnPlane(ScreenToPos(Vec2(view.min.x, mid), range), plane.pos, plane.normal), left);
  WorldToScreen(PointOnPlane(ScreenToPos(Vec2(view.max.x, mid), range), plane.pos, plane.normal), right);
  Flt ymin = view.min.y, ymax = view.max.y, u = ymin, t = ymax;
  Flt k = Dot(CameraMatrix.y, plane.normal);
  if (k > Tilt) {
    t = std::min(std::max(left.y, right.y), ymax);
    if (ymin > t) planeVisible = false;
  } else if (k < -Tilt) {
    u = std::max(std::min(left.y, right.y), ymin);
    if (ymax < u) planeVisible = false;
  }
  Flt a = (t - ymin) / (ymax - ymin), b = (u - ymin) / (ymax - ymin);
  yMulAdd = Vec2(a - b, 1 - a);
}

void WaterClass::prepare() {
  forget();
  underMaterial = nullptr;
  underStrength = 0;
  planeVisible = false;
  if (draw) {
    Matrix3 axes;
    axes.setUp(plane.normal);
    Vec centre = PointOnPlane(CameraMatrix.pos, plane.pos, plane.normal);
    Flt r = D.viewApplied.range, h = waves() ? wave : 0;
    if (Frustum(OBox{Box(Vec(-r, -h, -r), Vec(r, h, r)), Matrix(axes.x, axes.y, axes.z, centre)})) {
      planeVisible = true;
      Vec x = axes.x * r, z = axes.z * r;
      quad.set(centre - x + z, centre + x + z, centre + x - z, centre - x - z, &plane.normal);
    }
    // The plane is water too: a camera below it (or within the near distance + 0.1 above it)
    // sees the scene through it, seen or not.
    setUnder(plane, this);
  }
  RunPass(WATER_PASS_UNDER);
  Bool reflect_wanted = reflection && reflect > MinStrength;
  if (planeVisible && !fullyUnder()) {
    planeRows();
    if (planeVisible && reflect_wanted) Renderer.requestReflection(plane, 1, reflectionKeepShadows, reflectionShift);
  } else {
    planeVisible = false;
  }
  if (reflect_wanted && !Renderer.mirror && !fullyUnder()) RunPass(WATER_PASS_REFLECTION);
}
}  // namespace XN
