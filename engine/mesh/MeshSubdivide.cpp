// MeshBase::subdivide: one step of smooth subdivision, each triangle into four triangles and each
// quad into four quads, positions smoothed by the face point, edge point and vertex rules.
#include "memory/Memc.h"
#include "memory/Memt.h"
#include "mesh/BoneWeights.h"
#include "mesh/MeshArrays.h"
#include "mesh/MeshBase.h"

namespace XN {
namespace {
constexpr UInt SubdivQuadBit = 0x80000000u;

// What the vertex rule gathers around one old vertex: face points, midpoints of the edges with
// faces on both sides, midpoints of the open edges, and their counts.
struct SubdivCorner {
  Vec faces{0, 0, 0}, inner{0, 0, 0}, border{0, 0, 0};
  Int face_count = 0, inner_count = 0, border_count = 0;
};

// Every vertex array of r but positions at vertex d, from the n (2 or 4) vertices src of m:
// means, normalised sums of directions, rounded byte means, or-ed flags, packed bone influences.
void SubdivBlend(const MeshBase &m, MeshBase &r, Int d, const Int *src, Int n) {
  Flt mean = n == 4 ? 0.25f : 0.5f;
  Int shift = n == 4 ? 2 : 1;
  auto average = [&](auto *in, auto *out) {
    if (!in) return;
    auto sum = in[src[0]];
    for (Int k = 1; k < n; k++) sum = sum + in[src[k]];
    out[d] = sum * mean;
  };
  auto direction = [&](const Vec *in, Vec *out) {
    if (!in) return;
    Vec sum = in[src[0]];
    for (Int k = 1; k < n; k++) sum = sum + in[src[k]];
    sum.normalize();
    out[d] = sum;
  };
  auto bytes = [&](const Byte *in, Byte *out) {  // four bytes per vertex
    for (Int c = 0; c < 4; c++) {
      Int sum = n >> 1;
      for (Int k = 0; k < n; k++) sum += in[src[k] * 4 + c];
      out[d * 4 + c] = Byte(sum >> shift);
    }
  };
  average(m.position2, r.position2);
  average(m.uv0, r.uv0);
  average(m.uv1, r.uv1);
  average(m.uv2, r.uv2);
  average(m.size, r.size);
  direction(m.normal, r.normal);
  direction(m.tangent, r.tangent);
  direction(m.binormal, r.binormal);
  if (m.material) bytes(&m.material[0].x, &r.material[0].x);
  if (m.color) bytes(&m.color[0].r, &r.color[0].r);
  if (m.vertexFlag) {
    Byte flag = 0;
    for (Int k = 0; k < n; k++) flag |= m.vertexFlag[src[k]];
    r.vertexFlag[d] = flag;
  }
  if (m.bones && m.weights) {
    BoneWeight list[16];
    for (Int k = 0; k < n; k++)
      for (Int c = 0; c < 4; c++) list[k * 4 + c] = {(&m.bones[src[k]].x)[c], Flt((&m.weights[src[k]].x)[c])};
    PackBoneWeights(Memp<BoneWeight>(list, n * 4), r.bones[d], r.weights[d]);
  } else if (m.bones) {
    r.bones[d] = m.bones[src[0]];
  } else if (m.weights) {
    r.weights[d] = m.weights[src[0]];
  }
}

// Faces with a corner outside the vertices go; a duplicate entry outside the vertices names its
// own vertex.
void SubdivClean(MeshBase &m) {
  auto inside = [&](const Int *c, Int n) {
    for (Int k = 0; k < n; k++)
      if (UInt(c[k]) >= UInt(m.vertexCount)) return false;
    return true;
  };
  Memt<Bool> keep;
  keep.setNum(m.triCount);
  for (Int t = 0; t < m.triCount; t++) keep[t] = inside(&m.triVertices[t].x, 3);
  m.keepTris(keep);
  keep.setNum(m.quadCount);
  for (Int q = 0; q < m.quadCount; q++) keep[q] = inside(&m.quadVertices[q].x, 4);
  m.keepQuads(keep);
  for (Int v = 0; v < m.vertexCount && m.duplicate; v++)
    if (UInt(m.duplicate[v]) >= UInt(m.vertexCount)) m.duplicate[v] = v;
}

// The side of a face whose edge is e, -1 when none is.
Int SubdivSideOf(const MeshBase &m, Int face, Int e) {
  const Int *edges = face >= 0 ? &m.triAdjEdges[face].x : &m.quadAdjEdges[Int(UInt(face) & ~SubdivQuadBit)].x;
  for (Int k = 0; k < (face >= 0 ? 3 : 4); k++)
    if (edges[k] == e) return k;
  return -1;
}

// With a duplicate map: the welded edge list (built over the representatives, so copies along a
// seam share their edges) kept aside, the edges rebuilt over the actual vertices, and each new
// edge's welded edge found through the same side of the same face.
struct SubdivWelded {
  Memc<Int> duplicate, welded_of;
  Memc<VecI2> faces;
  Memc<Bool> visited;

  void build(MeshBase &m) {
    duplicate.setNum(m.vertexCount);
    for (Int v = 0; v < m.vertexCount; v++) duplicate[v] = m.duplicate[v];
    faces.setNum(m.edgeCount);
    for (Int e = 0; e < m.edgeCount; e++) faces[e] = m.edgeFaces[e];
    Memc<VecI> tri_edges;
    Memc<VecI4> quad_edges;
    tri_edges.setNum(m.triCount);
    for (Int t = 0; t < m.triCount; t++) tri_edges[t] = m.triAdjEdges[t];
    quad_edges.setNum(m.quadCount);
    for (Int q = 0; q < m.quadCount; q++) quad_edges[q] = m.quadAdjEdges[q];
    visited.setNum(m.edgeCount);
    for (Int e = 0; e < m.edgeCount; e++) visited[e] = false;
    m.exclude(MESH_ADJACENCY | EDGE_ALL);
    m.setAdjacencies(true, true);
    welded_of.setNum(m.edgeCount);
    for (Int e = 0; e < m.edgeCount; e++) {
      const VecI2 &f = m.edgeFaces[e];
      Int face = f.y != -1 ? f.y : f.x, side = face == -1 ? -1 : SubdivSideOf(m, face, e);
      welded_of[e] = side < 0 ? -1 : face >= 0 ? (&tri_edges[face].x)[side] : (&quad_edges[Int(UInt(face) & ~SubdivQuadBit)].x)[side];
    }
  }
};
}  // namespace

MeshBase &MeshBase::subdivide() {
  if (!position) return *this;
  SubdivClean(*this);
  Bool welded = duplicate != nullptr;
  setAdjacencies(true, true);
  SubdivWelded weld;
  if (welded) weld.build(*this);
  auto rep = [&](Int v) { return welded ? weld.duplicate[v] : v; };
  const Int V = vertexCount, T = triCount, Q = quadCount, E = edgeCount;

  MeshBase r;
  r.create(V + Q + E, 0, T * 4, Q * 4, flag() & VERTEX_ALL & ~VERTEX_DUPLICATE);
  CopyMeshGroup(r, *this, MeshElementGroup::VERTEX);

  // Face points: triangle centres aside, quad face points as new vertices.
  Memc<Vec> centre;
  centre.setNum(T);
  for (Int t = 0; t < T; t++) {
    const VecI &c = triVertices[t];
    centre[t] = (position[c.x] + position[c.y] + position[c.z]) * 0.33333334f;
  }
  for (Int q = 0; q < Q; q++) {
    const VecI4 &c = quadVertices[q];
    r.position[V + q] = (position[c.x] + position[c.y] + position[c.z] + position[c.w]) * 0.25f;
    SubdivBlend(*this, r, V + q, &c.x, 4);
  }
  auto face_point = [&](Int face) { return face >= 0 ? centre[face] : r.position[V + Int(UInt(face) & ~SubdivQuadBit)]; };
  auto is_face = [&](Int face) { return face >= 0 ? face < T : Int(UInt(face) & ~SubdivQuadBit) < Q && face != -1; };

  // Edge points, and the edge midpoints gathered for the vertex rule (each welded edge once).
  Memc<SubdivCorner> corner;
  corner.setNum(V);
  for (Int v = 0; v < V; v++) corner[v] = SubdivCorner();
  for (Int e = 0; e < E; e++) {
    const VecI2 &ends = edgeVertices[e];
    Vec mid = (position[ends.x] + position[ends.y]) * 0.5f;
    VecI2 faces = edgeFaces[e];
    Bool count = true;
    if (welded) {
      Int w = weld.welded_of[e];
      if (w >= 0) {
        faces = weld.faces[w];
        count = !weld.visited[w];
        weld.visited[w] = true;
      }
    }
    Bool border = !is_face(faces.x) || !is_face(faces.y);
    if (count) {
      for (Int v : {rep(ends.x), rep(ends.y)}) {
        SubdivCorner &c = corner[v];
        if (border)
          c.border = c.border + mid, c.border_count++;
        else
          c.inner = c.inner + mid, c.inner_count++;
      }
    }
    r.position[V + Q + e] = border ? mid : (mid + (face_point(faces.x) + face_point(faces.y)) * 0.5f) * 0.5f;
    SubdivBlend(*this, r, V + Q + e, &ends.x, 2);
  }

  // Face points around each corner, then the vertex rule: a corner inside one closed fan of faces
  // by the smoothing rule, a corner on one open fan halfway to its two border midpoints' mean;
  // any other (non-manifold, or without edges) stays.
  for (Int t = 0; t < T; t++)
    for (Int v : {triVertices[t].x, triVertices[t].y, triVertices[t].z}) {
      SubdivCorner &c = corner[rep(v)];
      c.faces = c.faces + centre[t], c.face_count++;
    }
  for (Int q = 0; q < Q; q++)
    for (Int v : {quadVertices[q].x, quadVertices[q].y, quadVertices[q].z, quadVertices[q].w}) {
      SubdivCorner &c = corner[rep(v)];
      c.faces = c.faces + r.position[V + q], c.face_count++;
    }
  for (Int v = 0; v < V; v++) {
    const SubdivCorner &c = corner[v];
    Vec &p = r.position[v];
    Int n = c.inner_count;
    if (n > 0 && n == c.face_count && !c.border_count)
      p = ((c.faces + c.inner * 2) / Flt(n) + p * Flt(n - 3)) / Flt(n);
    else if (c.border_count == 2 && n == c.face_count - 1)
      p = (p + c.border * 0.5f) * 0.5f;
  }
  if (welded)
    for (Int v = 0; v < V; v++) r.position[v] = r.position[weld.duplicate[v]];

  // Four faces for each face, corners first, then the middle.
  const Int first_edge = V + Q;
  for (Int t = 0; t < T; t++) {
    const VecI &c = triVertices[t], &e = triAdjEdges[t];
    Int e0 = first_edge + e.x, e1 = first_edge + e.y, e2 = first_edge + e.z;
    VecI *out = &r.triVertices[t * 4];
    out[0] = VecI(c.x, e0, e2), out[1] = VecI(c.y, e1, e0), out[2] = VecI(c.z, e2, e1), out[3] = VecI(e0, e1, e2);
  }
  for (Int q = 0; q < Q; q++) {
    const VecI4 &c = quadVertices[q], &e = quadAdjEdges[q];
    Int f = V + q, e0 = first_edge + e.x, e1 = first_edge + e.y, e2 = first_edge + e.z, e3 = first_edge + e.w;
    VecI4 *out = &r.quadVertices[q * 4];
    out[0] = VecI4(c.x, e0, f, e3), out[1] = VecI4(c.y, e1, f, e0), out[2] = VecI4(c.z, e2, f, e1), out[3] = VecI4(c.w, e3, f, e2);
  }
  if (welded) r.setDuplicates(0, 3.5e-5f, 0.999f);
  Swap(*this, r);
  return *this;
}
}  // namespace XN
