// MeshBase from the bodies around an axis: capsule, tube, cone and torus. Built standing on the
// local y axis (the torus in place), faces clockwise seen from outside.
#include <cmath>

#include "geometry/Capsule.h"
#include "geometry/Cone.h"
#include "geometry/Torus.h"
#include "geometry/Tube.h"
#include "math/Matrix.h"
#include "mesh/MeshBase.h"
#include "mesh/MeshShapes.h"

namespace XN {
namespace {
// Masking the caller's flag with this set keeps create from allocating an array that
// SetAxialVertex would leave unfilled.
constexpr UInt AxialArrays = VERTEX_NORMAL | VERTEX_TANGENT | VERTEX_BINORMAL | VERTEX_UV0;

// The cosine and sine of ring step i of n.
struct RingStep {
  Flt c, s;
  // Step n gives exactly the values of step 0, because ShapeRingAngle wraps the index, so the two
  // ends of a seam coincide bit for bit.
  RingStep(Int i, Int n) {
    Flt a = ShapeRingAngle(i, n);
    c = std::cos(a);
    s = std::sin(a);
  }
};

// One vertex of every array a builder may fill (absent arrays skipped).
void SetAxialVertex(MeshBase &m, Int v, const Vec &pos, const Vec &nrm, const Vec &tan, const Vec &bin, const Vec2 &uv) {
  // Positions are written unchecked: every builder here has to create the mesh with at least one
  // vertex first.
  m.position[v] = pos;
  if (m.normal) m.normal[v] = nrm;
  if (m.tangent) m.tangent[v] = tan;
  if (m.binormal) m.binormal[v] = bin;
  if (m.uv0) m.uv0[v] = uv;
}

// The sides of the tube and of the cut cone: caps of n vertices at 0 (top) and n (bottom), side
// rings of n + 1 at 2n (top) and 3n + 1 (bottom); the two cap fans and the side quads.
void CapsAndSideFaces(MeshBase &m, Int n) {
  // Each cap is a fan of n - 2 triangles around its first vertex. The bottom fan runs the opposite
  // way round so that it faces down: for n = 3 the two are (0, 2, 1) and (3, 4, 5).
  for (Int k = 0; k + 2 < n; k++) {
    m.triVertices[k] = VecI(0, k + 2, k + 1);
    m.triVertices[n - 2 + k] = VecI(n, n + k + 1, n + k + 2);
  }
  for (Int q = 0; q < n; q++) {
    Int i = n - 1 - q;
    // Corners go top i, top i + 1, bottom i + 1, bottom i. With n = 12 the first quad has i = 11
    // and is (35, 36, 49, 48), ending on the seam column.
    m.quadVertices[q] = VecI4(2 * n + i, 2 * n + i + 1, 3 * n + 2 + i, 3 * n + 1 + i);
  }
}
}  // namespace

Flt ShapeRingAngle(Int i, Int n) { return Flt((i % n) * (2 * 3.14159265358979323846) * (1.0 / n)); }

MeshBase &MeshBase::create(const Capsule &capsule, UInt flag, Int slices, Int stacks) {
  // Vertices are d - 1 upper rings from the equator up, d - 1 lower rings from the equator down,
  // then the two poles. With c = 12 and d = 5 that is 8 rings of 13 plus 2, or 106 vertices, 24
  // triangles and 84 quads.
  Int c = ShapeResolution(slices, 12, 3), d = ShapeResolution(stacks, 5, 2), g = c + 1;
  // The radius is capped at half the height, so h = 2 with a radius of 3 becomes a sphere of
  // radius 1.
  Flt h = capsule.h, half = h / 2, r = half <= capsule.r ? half : capsule.r;
  Int count = (2 * d - 2) * g + 2, top = count - 2, bottom = count - 1;
  create(count, 0, 2 * c, c * (2 * d - 3), flag & VERTEX_UV0);
  auto ring = [&](Int k, Int j) { return k * g + j; };
  for (Int k = 0; k + 1 < d; k++) {
    // t stops short of 1, as the pole is a single vertex of its own: for d = 5 it takes 0, 1/4,
    // 1/2 and 3/4. d must be at least 2 here.
    Flt t = Flt(k) / (d - 1), phi = t * ShapePi2;
    for (Int j = 0; j <= c; j++) {
      Flt theta = Flt(j % c) / c * (ShapePi * 2);  // the seam column repeats column 0
      Int up = ring(k, j), down = ring(d - 1 + k, j);
      position[up] = Vec(std::cos(theta) * std::cos(phi) * r, half - r + std::sin(phi) * r, std::sin(theta) * std::cos(phi) * r);
      position[down] = Vec(position[up].x, -position[up].y, position[up].z);
      if (uv0) {
        // v follows t, not the sine, so cap rings are evenly spaced in the texture. With half = 2
        // and r = 1 the upper equator gets 0.75 and its mirror 0.25.
        uv0[up] = Vec2(Flt(j) / c, ((t * r + half - r) / half + 1) / 2);
        uv0[down] = Vec2(uv0[up].x, 1 - uv0[up].y);
      }
    }
  }
  position[top] = Vec(0, half, 0);
  position[bottom] = Vec(0, -half, 0);
  if (uv0) uv0[top] = Vec2(0.5f, 1), uv0[bottom] = Vec2(0.5f, 0);
  for (Int j = 0; j < c; j++) {
    triVertices[j] = VecI(ring(d - 2, j + 1), ring(d - 2, j), top);
    triVertices[c + j] = VecI(ring(2 * d - 3, j), ring(2 * d - 3, j + 1), bottom);
    quadVertices[j] = VecI4(ring(d - 1, j + 1), ring(d - 1, j), ring(0, j), ring(0, j + 1));
    // Quads lie in blocks of c: block 0 is the straight side, the next d - 2 the upper cap, the
    // last d - 2 the lower one.
    for (Int b = 0; b + 2 < d; b++) {
      quadVertices[c * (b + 1) + j] = VecI4(ring(b, j + 1), ring(b, j), ring(b + 1, j), ring(b + 1, j + 1));
      quadVertices[c * (d - 1 + b) + j] = VecI4(ring(d + b, j + 1), ring(d + b, j), ring(d - 1 + b, j), ring(d - 1 + b, j + 1));
    }
  }
  transform(Matrix().setPosUp(capsule.pos, capsule.up));
  if (flag & VERTEX_NORMAL) {  // smooth across the seam column
    setDuplicates(0, ShapeEps, 0.999f);
    setNormals();
    exclude(VERTEX_DUPLICATE);
  }
  ShapeTangents(*this, flag);
  return *this;
}

MeshBase &MeshBase::create(const Tube &tube, UInt flag, Int resolution) {
  Int n = ShapeResolution(resolution, 12, 3);
  Flt r = tube.r, h = tube.h / 2;
  create(4 * n + 2, 0, 2 * n - 4, n, flag & AxialArrays);
  for (Int i = 0; i <= n; i++) {
    RingStep a(i, n);
    Vec side_nrm(a.c, 0, a.s), side_tan(-a.s, 0, a.c), side_bin(0, -1, 0);
    // Caps need no seam column, while the side rings repeat column 0 at i = n so that u can reach
    // 1 there.
    if (i < n) {
      SetAxialVertex(*this, i, Vec(r * a.c, h, r * a.s), Vec(0, 1, 0), Vec(1, 0, 0), Vec(0, 0, -1), Vec2((a.c + 1) / 2, (1 - a.s) / 2));
      SetAxialVertex(*this, n + i, Vec(r * a.c, -h, r * a.s), Vec(0, -1, 0), Vec(1, 0, 0), Vec(0, 0, 1), Vec2((a.c + 1) / 2, (a.s + 1) / 2));
    }
    SetAxialVertex(*this, 2 * n + i, Vec(r * a.c, h, r * a.s), side_nrm, side_tan, side_bin, Vec2(Flt(i) / n, 0));
    SetAxialVertex(*this, 3 * n + 1 + i, Vec(r * a.c, -h, r * a.s), side_nrm, side_tan, side_bin, Vec2(Flt(i) / n, 1));
  }
  CapsAndSideFaces(*this, n);
  return transform(Matrix().setPosUp(tube.pos, tube.up));
}

MeshBase &MeshBase::create(const Cone &cone, UInt flag, Int resolution) {
  Int n = ShapeResolution(resolution, 12, 3);
  Flt r0 = cone.r_low, r1 = cone.r_high, h = cone.h;
  Bool low = r0 > ShapeEps, high = r1 > ShapeEps;
  if (!low && !high) return del();
  Vec2 ef = PerpN(Vec2(r1 - r0, h));  // the side normal's radial and axial parts
  Flt e = ef.x, f = ef.y;
  UInt arrays = flag & AxialArrays;
  // A pointed cone has one cap of n vertices, a side ring and an apex ring of n + 1 each, and
  // triangles only: 38 vertices and 22 triangles for n = 12.
  if (low && high) create(4 * n + 2, 0, 2 * n - 4, n, arrays);
  else create(3 * n + 2, 0, 2 * n - 2, 0, arrays);
  // First vertex of each ring: top cap, bottom cap, top side, bottom side (-1 where absent), and
  // the apex ring where one radius is zero.
  Int top_cap = high ? 0 : -1, bottom_cap = !low ? -1 : high ? n : 0;
  Int top_side = low && high ? 2 * n : !low ? n : -1, bottom_side = low && high ? 3 * n + 1 : low ? 2 * n + 1 : -1;
  Int apex = low && high ? -1 : low ? n : 2 * n + 1;
  for (Int i = 0; i <= n; i++) {
    RingStep a(i, n);
    // The binormal runs along the slope, perpendicular to the normal since e * f - f * e is 0.
    Vec side_nrm(e * a.c, f, e * a.s), side_tan(-a.s, 0, a.c), side_bin(f * a.c, -e, f * a.s);
    Vec at_top(r1 * a.c, h, r1 * a.s), at_bottom(r0 * a.c, 0, r0 * a.s);
    if (i < n && top_cap >= 0) SetAxialVertex(*this, top_cap + i, at_top, Vec(0, 1, 0), Vec(1, 0, 0), Vec(0, 0, -1), Vec2(a.c, 1 - a.s));
    if (i < n && bottom_cap >= 0) SetAxialVertex(*this, bottom_cap + i, at_bottom, Vec(0, -1, 0), Vec(1, 0, 0), Vec(0, 0, 1), Vec2(a.c, a.s));
    if (top_side >= 0) SetAxialVertex(*this, top_side + i, at_top, side_nrm, side_tan, side_bin, Vec2(Flt(i) / n, 0));
    if (bottom_side >= 0) SetAxialVertex(*this, bottom_side + i, at_bottom, side_nrm, side_tan, side_bin, Vec2(Flt(i) / n, 1));
    // The tip is repeated per column so that each copy keeps its own tangent and binormal.
    if (apex >= 0) {
      if (low) SetAxialVertex(*this, apex + i, at_top, Vec(0, 1, 0), side_tan, side_bin, Vec2(0.5f, 0));
      else SetAxialVertex(*this, apex + i, at_bottom, Vec(0, -1, 0), side_tan, side_bin, Vec2(0.5f, 1));
    }
  }
  if (low && high) {
    CapsAndSideFaces(*this, n);
  } else {
    for (Int j = 0; j + 2 < n; j++) triVertices[j] = low ? VecI(0, n - 2 - j, n - 1 - j) : VecI(0, n - 1 - j, n - 2 - j);
    for (Int m = 0; m < n; m++) {
      Int i = n - 1 - m;
      // Each side triangle takes the apex vertex of its own column i.
      triVertices[n - 2 + m] = low ? VecI(n + i, 2 * n + 2 + i, 2 * n + 1 + i) : VecI(n + i, n + i + 1, 2 * n + 1 + i);
    }
  }
  // The cone was built from y = 0 to h, so cone.pos is the centre of its low end, unlike the tube
  // and capsule, which are centred on pos.
  return transform(Matrix().setPosUp(cone.pos, cone.up));
}

MeshBase &MeshBase::create(const Torus &torus, UInt flag, Int ring_resolution, Int tube_resolution) {
  Int n = ShapeResolution(ring_resolution, 12, 3), c = ShapeResolution(tube_resolution, 12, 3), g = c + 1;
  create((n + 1) * g, 0, 0, n * c, flag & AxialArrays);
  Matrix3 axes;
  // The ring is laid out directly on these axes around torus.pos, so no transform follows.
  axes.setUp(torus.up);
  for (Int i = 0; i <= n; i++) {
    RingStep a(i, n);
    Vec rad = axes.x * a.c + axes.z * a.s, tan = axes.x * a.s - axes.z * a.c;
    for (Int j = 0; j <= c; j++) {
      RingStep b(j, c);
      Vec nrm = rad * b.c + axes.y * b.s;
      // u falls from 4 to 0 around the ring, repeating the texture four times, in step with tan,
      // which points against the growing angle.
      SetAxialVertex(*this, i * g + j, torus.pos + rad * torus.R + nrm * torus.r, nrm, tan, axes.y * b.c - rad * b.s,
                     Vec2(4 * (1 - Flt(i) / n), Flt(j) / c));
    }
  }
  VecI4 *q = quadVertices;
  // Both loops run backwards while q moves forwards, filling exactly n * c quads. For n = c = 12
  // the first is (154, 155, 168, 167).
  for (Int i = n - 1; i >= 0; i--)
    for (Int j = c - 1; j >= 0; j--) *q++ = VecI4(i * g + j, i * g + j + 1, (i + 1) * g + j + 1, (i + 1) * g + j);
  return *this;
}
}  // namespace XN
