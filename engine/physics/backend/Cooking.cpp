// Cooking: hulls and triangle meshes into the cooked streams.
#include "physics/backend/Cooking.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "geometry/Tri.h"
#include "memory/Memc.h"
#include "mesh/HullBuilder.h"
#include "mesh/HullPolygons.h"
#include "mesh/MeshBase.h"
#include "physics/CookedStream.h"

namespace XN::Backend {
namespace {
// The stride counts bytes, not elements, so the address is worked out on a byte pointer. The
// product is taken in Long so that a large point array does not overflow Int.
const Vec &CookPoint(const CookDesc &d, Int i) { return *reinterpret_cast<const Vec *>(reinterpret_cast<const Byte *>(d.points) + Long(i) * d.point_stride); }

// Triangle t's corners; false when one is outside the points.
Bool CookTriangle(const CookDesc &d, Int t, VecI &tri) {
  const Byte *at = static_cast<const Byte *>(d.triangles) + Long(t) * d.triangle_stride;
  if (d.flags & COOK_16BIT_INDICES) {
    UShort v[3];
    // Copied rather than read through a typed pointer, since a caller's stride may leave the
    // indices unaligned.
    std::memcpy(v, at, 6);
    tri = VecI(v[0], v[1], v[2]);
  } else {
    std::memcpy(&tri, at, 12);
  }
  // The casts turn a negative index into a huge one, so one comparison per corner rejects both
  // ends of the range: -1 fails just as point_count does.
  return UInt(tri.x) < UInt(d.point_count) && UInt(tri.y) < UInt(d.point_count) && UInt(tri.z) < UInt(d.point_count);
}

// The points packed, or false when one is not finite.
Bool CookPoints(const CookDesc &d, Memc<Vec> &points) {
  points.setNum(d.point_count);
  for (Int i = 0; i < d.point_count; i++) {
    const Vec &p = CookPoint(d, i);
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
    points[i] = p;
  }
  return true;
}

// The given triangles as the hull when they close a convex solid around every point.
Bool GivenHull(const CookDesc &d, const Memc<Vec> &points, MeshBase &hull) {
  // Four triangles are the fewest that can close a solid. The limit tested here is the caller's
  // own; CookConvex applies the format's cap afterwards.
  if (!d.triangles || d.triangle_count < 4 || d.point_count > d.vertex_limit) return false;
  hull.create(d.point_count, 0, d.triangle_count, 0, 0);
  Copy(hull.position, points.data(), d.point_count * Int(sizeof(Vec)));
  Memc<VecI2> sides;
  Flt extent = 0;
  for (const Vec &p : points) extent = std::max({extent, std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
  // The tolerance grows with the largest coordinate, because rounding does: an extent of 9 allows
  // 0.001, one near 0 allows 0.0001.
  Flt tolerance = 1e-4f * (1 + extent);
  for (Int t = 0; t < d.triangle_count; t++) {
    VecI &tri = hull.triVertices[t];
    if (!CookTriangle(d, t, tri)) return false;
    const Vec &a = points[tri.x];
    Vec n = GetNormal(a, points[tri.y], points[tri.z]);
    // Written as a negated test so that a NaN normal is refused along with a near-zero one. The
    // distances below are true distances only for a unit normal.
    if (!(Dot(n, n) > 0.5f)) return false;
    for (const Vec &p : points)
      if (Dot(p - a, n) > tolerance) return false;
    // Sides are kept with their direction. Two neighbours wound alike walk their common side in
    // opposite ways: (0,1,2) gives 0 to 1, and (1,0,3) gives 1 to 0.
    sides.New() = VecI2(tri.x, tri.y), sides.New() = VecI2(tri.y, tri.z), sides.New() = VecI2(tri.z, tri.x);
  }
  auto less = [](const VecI2 &a, const VecI2 &b) { return a.x != b.x ? a.x < b.x : a.y < b.y; };
  // Sorting puts equal sides next to each other and lets each reverse be found by binary search
  // instead of a scan of the whole list.
  std::sort(sides.data(), sides.data() + sides.elms(), less);
  for (Int i = 0; i < sides.elms(); i++) {
    if (i && sides[i].x == sides[i - 1].x && sides[i].y == sides[i - 1].y) return false;  // a side used twice
    VecI2 back(sides[i].y, sides[i].x);
    const VecI2 *at = std::lower_bound(sides.data(), sides.data() + sides.elms(), back, less);
    if (at == sides.data() + sides.elms() || at->x != back.x || at->y != back.y) return false;  // open
  }
  return true;
}

// A hull that encloses volume: four faces at least and a vertex off the first face's plane.
Bool SolidHull(const MeshBase &hull) {
  if (hull.triCount < 4 || !hull.triVertices) return false;
  const VecI &f = hull.triVertices[0];
  const Vec &a = hull.position[f.x];
  Vec n = GetNormal(a, hull.position[f.y], hull.position[f.z]);
  // Either side of the plane counts, so the first face's winding does not matter. Points that all
  // lie within HullEps of it make a flat hull, which is refused.
  for (Int i = 0; i < hull.vertexCount; i++)
    if (std::fabs(Dot(hull.position[i] - a, n)) > HullEps) return true;
  return false;
}
}  // namespace

Bool CookConvex(const CookDesc &d, OutputStream &out) {
  Int limit = std::min(d.vertex_limit, CookedHullVertexMax);
  if (!d.points || d.point_count <= 0 || limit < 4) return false;
  Memc<Vec> points;
  if (!CookPoints(d, points)) return false;
  MeshBase hull;
  if (d.flags & COOK_COMPUTE_HULL)
    hull.createConvex(points.data(), points.elms(), limit);
  else if (!GivenHull(d, points, hull))
    return false;
  // Checked for both sources of the hull: GivenHull compared the count with the uncapped
  // vertex_limit, while corner numbers must fit the single bytes stored below.
  if (!SolidHull(hull) || hull.vertexCount > limit) return false;

  Memc<HullPolygon> polygons;
  Memc<Int> corners;
  HullPolygons(hull, polygons, corners);
  Memc<CookedPolygon> records;
  Memc<Byte> bytes;
  // The offset is cut to 16 bits without a check here; the size test after the loop refuses any
  // hull whose offsets could have wrapped. Callers pass at most 255 corners, so count fits its
  // byte.
  auto add = [&](const Vec &normal, Flt d_value, const Int *c, Int count) {
    CookedPolygon &p = records.New();
    p.normal = normal;
    p.d = d_value;
    p.first = UShort(bytes.elms());
    p.count = Byte(count);
    p.unused = 0;
    for (Int k = 0; k < count; k++) bytes.New() = Byte(c[k]);
  };
  for (const HullPolygon &p : polygons) {
    const Int *c = &corners[p.first];
    if (p.count <= 255) {
      add(p.normal, p.d, c, p.count);
    } else {  // more corners than a record counts: its fan as triangles
      // The fan starts at corner 0 and each triangle keeps the whole polygon's plane: 256 corners
      // become 254 records of 3 corners, 762 bytes.
      for (Int j = 0; j + 2 < p.count; j++) {
        Int tri[3] = {c[0], c[j + 1], c[j + 2]};
        add(p.normal, p.d, tri, 3);
      }
    }
  }
  if (bytes.elms() > 0xFFFF) return false;
  return WriteCookedHull(hull.position, hull.vertexCount, records.data(), records.elms(), bytes.data(), bytes.elms(), out);
}

Bool CookTriangleMesh(const CookDesc &d, OutputStream &out) {
  if (!d.points || d.point_count <= 0 || !d.triangles || d.triangle_count <= 0) return false;
  Bool bits16 = d.flags & COOK_16BIT_INDICES;
  // 16-bit indices reach 0 to 65535, hence at most 0x10000 points.
  if (bits16 && d.point_count > 0x10000) return false;
  Memc<Vec> packed;
  const Vec *points = d.points;
  // Tightly packed points are used in place without a copy; any other stride goes through
  // CookPoints. Both ways refuse non-finite values.
  if (d.point_stride != 12) {
    if (!CookPoints(d, packed)) return false;
    points = packed.data();
  } else {
    for (Int i = 0; i < d.point_count; i++)
      if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y) || !std::isfinite(points[i].z)) return false;
  }
  Int tight = bits16 ? 6 : 12;
  Memc<Byte> repacked;
  CPtr indices = d.triangles;
  // Only a check, with tri thrown away: every triangle is tested before the single write at the
  // end, so a bad index leaves the stream untouched.
  for (Int t = 0; t < d.triangle_count; t++) {
    VecI tri;
    if (!CookTriangle(d, t, tri)) return false;
  }
  // Closes the gaps between triangles without changing index width or order: with 16-bit indices 8
  // bytes apart, triangle 3 moves from byte 24 to byte 18.
  if (d.triangle_stride != tight) {
    repacked.setNum(d.triangle_count * tight);
    for (Int t = 0; t < d.triangle_count; t++)
      std::memcpy(repacked.data() + Long(t) * tight, static_cast<const Byte *>(d.triangles) + Long(t) * d.triangle_stride, size_t(tight));
    indices = repacked.data();
  }
  return WriteCookedMesh(points, d.point_count, indices, d.triangle_count, bits16, out);
}
}  // namespace XN::Backend
