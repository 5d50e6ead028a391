// MeshBase normals, tangents and binormals of vertices, and the normals of faces and edges.
#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <type_traits>

#include "geometry/PlanePoint.h"
#include "geometry/Tri.h"
#include "math/Vec4.h"
#include "math/VecArrays.h"
#include "math/VecGeometry.h"
#include "memory/Memory.h"
#include "mesh/MeshBase.h"

namespace XN {
namespace {
constexpr Flt TangentUvEps = 3.5e-5f;

Bool CornersValid(const MeshBase &m, std::initializer_list<Int> corners) {
  for (Int c : corners)
    if (UInt(c) >= UInt(m.vertexCount)) return false;
  return true;
}

// With a duplicate map every vertex takes its representative's normal.
void CopyDuplicateNormals(MeshBase &m) {
  if (m.duplicate)
    for (Int i = 0; i < m.vertexCount; i++)
      if (Int d = m.duplicate[i]; UInt(d) < UInt(m.vertexCount)) m.normal[i] = m.normal[d];
}

// Vertex normal sums kept as four floats a vertex (the fourth unused), so a face adds its normal
// to a corner in one step. Positions are read four floats at a time too: the position and the
// next one's x (the last position from a padded copy, as nothing follows it); those fourth lanes
// only ever meet one another and are never stored.
class NormalSums {
 public:
  explicit NormalSums(const MeshBase &m)
      : position_(m.position), last_(m.vertexCount - 1), before_last_(UInt(std::max(last_, 0))),
        sums_(std::make_unique_for_overwrite<Vec4[]>(size_t(std::max(m.vertexCount, 0)))) {
    std::memset(sums_.get(), 0, sizeof(Vec4) * size_t(std::max(m.vertexCount, 0)));
    if (last_ >= 0) std::memcpy(tail_, &position_[last_], sizeof(Vec));
  }
  // Whether every corner is a vertex before the last, whose position is read straight from the
  // mesh (the common case, which needs no other test).
  [[gnu::always_inline]] Bool beforeLast(Int c0, Int c1, Int c2) const {
    return std::max(UInt(c0), std::max(UInt(c1), UInt(c2))) < before_last_;
  }
  // GetNormalU(p0, p1, p2) of the corners, each lane computed as Cross computes its component
  // (inlined into each form of the face loops: a call a face costs more than the face). With
  // before_last the corners are known to lie before the last vertex.
  template <Bool before_last = false> [[gnu::always_inline]] __m128 faceNormal(Int c0, Int c1, Int c2) const {
    __m128 p0 = position<before_last>(c0), a = _mm_sub_ps(p0, position<before_last>(c2)), b = _mm_sub_ps(position<before_last>(c1), p0);
    // (a.x*b.y - a.y*b.x, a.y*b.z - a.z*b.y, a.z*b.x - a.x*b.z), turned into (x, y, z)
    __m128 zxy = _mm_sub_ps(_mm_mul_ps(a, YZX(b)), _mm_mul_ps(YZX(a), b));
    return YZX(zxy);
  }
  [[gnu::always_inline]] void add(Int c, __m128 n) {
    Flt *sum = &sums_[size_t(c)].x;
    _mm_storeu_ps(sum, _mm_add_ps(_mm_loadu_ps(sum), n));
  }
  const Vec4 *data() const { return sums_.get(); }

 private:
  static __m128 YZX(__m128 v) { return _mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 0, 2, 1)); }
  template <Bool before_last> [[gnu::always_inline]] __m128 position(Int c) const {
    return _mm_loadu_ps(before_last || c < last_ ? &position_[c].x : tail_);
  }

  const Vec *position_;
  Int last_;
  UInt before_last_;  // the corners read without tests lie below it
  alignas(16) Flt tail_[4] = {};
  std::unique_ptr<Vec4[]> sums_;  // zeroed as one block
};

// Tangents (along growing u) or binormals (along growing v) of every vertex into out; faces with
// collinear texture coordinates add nothing, and vertices left without any get the fallback.
void SetUvDirections(MeshBase &m, Bool binormals) {
  if (!m.position || !m.uv0) return;
  if (!m.normal) m.setNormals();
  m.include(binormals ? VERTEX_BINORMAL : VERTEX_TANGENT);
  Vec *out = binormals ? m.binormal : m.tangent;
  if (!out) return;
  for (Int i = 0; i < m.vertexCount; i++) out[i] = Vec(0, 0, 0);
  auto face = [&](Int c0, Int c1, Int c2, Int c3) {
    Vec2 d1 = m.uv0[c1] - m.uv0[c0], d2 = m.uv0[c2] - m.uv0[c0];
    Flt l1 = d1.normalize(), l2 = d2.normalize(), k1, k2;
    if (!binormals) {
      Vec2 q = Perp(d2);
      Flt den = -Dot(q, d1);
      if (!(std::fabs(den) > TangentUvEps)) return;
      Flt a = q.x / den;
      k1 = -a;
      k2 = a * Dot(d1, d2) + d2.x;
    } else {
      Vec2 q = Perp(d1);
      Flt den = Dot(q, d2);
      if (!(std::fabs(den) > TangentUvEps)) return;
      Flt a = q.y / -den;
      k1 = a * Dot(d1, d2) + d1.y;
      k2 = -a;
    }
    if (l1 != 0) k1 /= l1;
    if (l2 != 0) k2 /= l2;
    Vec t = (m.position[c1] - m.position[c0]) * k1 + (m.position[c2] - m.position[c0]) * k2;
    for (Int c : {c0, c1, c2, c3})
      if (c >= 0) out[c] += t;
  };
  for (Int f = m.triCount - 1; f >= 0 && m.triVertices; f--)
    if (const VecI &v = m.triVertices[f]; CornersValid(m, {v.x, v.y, v.z})) face(v.x, v.y, v.z, -1);
  for (Int f = m.quadCount - 1; f >= 0 && m.quadVertices; f--)
    if (const VecI4 &v = m.quadVertices[f]; CornersValid(m, {v.x, v.y, v.z, v.w})) face(v.x, v.y, v.z, v.w);
  for (Int i = 0; i < m.vertexCount; i++) {
    const Vec &n = m.normal[i];
    Vec t = PointOnPlane(out[i], n);
    if (t.normalize() == 0) t = (binormals && m.tangent) ? Cross(n, m.tangent[i]) : PerpN(n);
    out[i] = t;
  }
}
}  // namespace

MeshBase &MeshBase::setNormals() { return setNormals(false); }

MeshBase &MeshBase::setNormals(Bool triangles_reversed, Bool change_handedness) {
  include(VERTEX_NORMAL);
  if (!normal) return *this;
  if (!position) {
    ZeroN(normal, vertexCount);
    if (change_handedness) ChangeHandedness(normal, vertexCount);
    return *this;
  }
  NormalSums sums(*this);
  // The triangles' loop made for each corner order, with the duplicate map's lookups and without
  // them (the common case, where a triangle whose corners all lie before the last vertex is
  // read without further tests).
  auto triangles = [&](auto corner, auto reversed, auto mapped) {
    for (Int f = triCount - 1; f >= 0 && triVertices; f--) {
      const VecI &v = triVertices[f];
      Int c0 = reversed ? v.z : v.x, c1 = v.y, c2 = reversed ? v.x : v.z;
      __m128 n;
      if (!mapped && sums.beforeLast(c0, c1, c2)) {
        n = sums.faceNormal<true>(c0, c1, c2);
      } else {
        c0 = corner(c0), c1 = corner(c1), c2 = corner(c2);
        if (c0 < 0 || c1 < 0 || c2 < 0) continue;
        n = sums.faceNormal(c0, c1, c2);
      }
      sums.add(c0, n);
      sums.add(c1, n);
      sums.add(c2, n);
    }
  };
  auto triangles_in_order = [&](auto corner, auto mapped) {
    if (triangles_reversed)
      triangles(corner, std::true_type(), mapped);
    else
      triangles(corner, std::false_type(), mapped);
  };
  if (duplicate)
    triangles_in_order([this](Int c) { return mappedCorner(c); }, std::true_type());
  else
    triangles_in_order([n = UInt(vertexCount)](Int c) { return UInt(c) < n ? c : -1; }, std::false_type());
  for (Int f = quadCount - 1; f >= 0 && quadVertices; f--) {
    const VecI4 &v = quadVertices[f];
    Int c0 = mappedCorner(v.x), c1 = mappedCorner(v.y), c2 = mappedCorner(v.z), c3 = mappedCorner(v.w);
    if (c0 < 0 || c1 < 0 || c2 < 0 || c3 < 0) continue;
    __m128 a = sums.faceNormal(c0, c1, c3), b = sums.faceNormal(c1, c2, c3), ab = _mm_add_ps(a, b);
    sums.add(c0, a);
    sums.add(c1, ab);
    sums.add(c2, b);
    sums.add(c3, ab);
  }
  NormalizeXYZ(normal, sums.data(), vertexCount, change_handedness);
  CopyDuplicateNormals(*this);
  return *this;
}

MeshBase &MeshBase::setTangents() {
  SetUvDirections(*this, false);
  return *this;
}
MeshBase &MeshBase::setBinormals() {
  SetUvDirections(*this, true);
  return *this;
}

MeshBase &MeshBase::setTanBin() {
  setTangents();
  if (!tangent) return *this;
  setBinormals();
  if (!binormal) return *this;
  for (Int i = vertexCount - 1; i >= 0; i--)
    if (Dot(binormal[i], Cross(normal[i], tangent[i])) < 0.99f) return *this;
  return exclude(VERTEX_BINORMAL);
}

MeshBase &MeshBase::setFaceNormals() {
  if (!position) return *this;
  exclude(EDGE_NORMAL);
  include(TRI_NORMAL | QUAD_NORMAL);
  for (Int f = 0; f < triCount && triNormal; f++) {
    const VecI &v = triVertices[f];
    triNormal[f] = CornersValid(*this, {v.x, v.y, v.z}) ? GetNormal(position[v.x], position[v.y], position[v.z]) : Vec(0, 0, 0);
  }
  for (Int f = 0; f < quadCount && quadNormal; f++) {
    const VecI4 &v = quadVertices[f];
    quadNormal[f] =
        CornersValid(*this, {v.x, v.y, v.z, v.w}) ? GetNormal(position[v.x], position[v.y], position[v.w]) : Vec(0, 0, 0);
  }
  return *this;
}

MeshBase &MeshBase::setEdgeNormals(Bool flag) {
  exclude(TRI_NORMAL | QUAD_NORMAL);
  include(EDGE_NORMAL);
  Bool sides = flag && edgeFlag;
  for (Int e = 0; e < edgeCount && edgeNormal; e++) {
    const VecI2 &v = edgeVertices[e];
    Int s = sides ? edgeFlag[e] & 3 : 2;
    Vec n(0, 0, 0);
    if ((s == 1 || s == 2) && position && CornersValid(*this, {v.x, v.y})) {
      Vec d = s == 2 ? position[v.y] - position[v.x] : position[v.x] - position[v.y];
      Vec2 p = PerpN(Vec2(d.x, d.y));
      n = Vec(p.x, p.y, 0);
    }
    edgeNormal[e] = n;
  }
  return *this;
}

MeshBase &MeshBase::setNormals2D(Bool flag) {
  setEdgeNormals(flag);
  include(VERTEX_NORMAL);
  if (!normal) return *this;
  for (Int i = 0; i < vertexCount; i++) normal[i] = Vec(0, 0, 0);
  for (Int e = 0; e < edgeCount && edgeNormal; e++) {
    Int a = mappedCorner(edgeVertices[e].x), b = mappedCorner(edgeVertices[e].y);
    if (a < 0 || b < 0) continue;
    normal[a] += edgeNormal[e];
    normal[b] += edgeNormal[e];
  }
  Normalize(normal, vertexCount);
  CopyDuplicateNormals(*this);
  return *this;
}
}  // namespace XN
