// MeshBase normals, tangents and binormals of vertices, and the normals of faces and edges.
#include <cmath>
#include <initializer_list>

#include "geometry/PlanePoint.h"
#include "geometry/Tri.h"
#include "math/VecArrays.h"
#include "math/VecGeometry.h"
#include "mesh/MeshBase.h"

namespace XN {
namespace {
constexpr Flt TangentUvEps = 3.5e-5f;

Bool CornersValid(const MeshBase &m, std::initializer_list<Int> corners) {
  for (Int c : corners)
    if (UInt(c) >= UInt(m.vertexCount)) return false;
  return true;
}

// Normalises every vertex normal; with a duplicate map every vertex then takes its
// representative's.
void FinishVertexNormals(MeshBase &m) {
  Normalize(m.normal, m.vertexCount);
  if (m.duplicate)
    for (Int i = 0; i < m.vertexCount; i++)
      if (Int d = m.duplicate[i]; UInt(d) < UInt(m.vertexCount)) m.normal[i] = m.normal[d];
}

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

MeshBase &MeshBase::setNormals() {
  include(VERTEX_NORMAL);
  if (!normal) return *this;
  for (Int i = 0; i < vertexCount; i++) normal[i] = Vec(0, 0, 0);
  if (!position) return *this;
  // The triangles' loop made once with the duplicate map's lookups and once without them (the
  // common case), each with GetNormalU written out so the loop keeps it inline.
  auto triangles = [&](auto corner) {
    for (Int f = triCount - 1; f >= 0 && triVertices; f--) {
      const VecI &v = triVertices[f];
      Int c0 = corner(v.x), c1 = corner(v.y), c2 = corner(v.z);
      if (c0 < 0 || c1 < 0 || c2 < 0) continue;
      const Vec &p0 = position[c0], &p1 = position[c1], &p2 = position[c2];
      Vec n = Cross(p0 - p2, p1 - p0);
      normal[c0] += n;
      normal[c1] += n;
      normal[c2] += n;
    }
  };
  if (duplicate)
    triangles([this](Int c) { return mappedCorner(c); });
  else
    triangles([n = UInt(vertexCount)](Int c) { return UInt(c) < n ? c : -1; });
  for (Int f = quadCount - 1; f >= 0 && quadVertices; f--) {
    const VecI4 &v = quadVertices[f];
    Int c0 = mappedCorner(v.x), c1 = mappedCorner(v.y), c2 = mappedCorner(v.z), c3 = mappedCorner(v.w);
    if (c0 < 0 || c1 < 0 || c2 < 0 || c3 < 0) continue;
    Vec a = GetNormalU(position[c0], position[c1], position[c3]), b = GetNormalU(position[c1], position[c2], position[c3]);
    normal[c0] += a;
    normal[c1] += a + b;
    normal[c2] += b;
    normal[c3] += a + b;
  }
  FinishVertexNormals(*this);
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
  FinishVertexNormals(*this);
  return *this;
}
}  // namespace XN
