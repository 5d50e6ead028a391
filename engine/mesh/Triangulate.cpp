/*
 * Turns polygons, given as corners in order, into a triangle mesh, one polygon or a list at a
 * time. Vertices are copied in first; triangles are then made as indices on them, by a fan when
 * the caller says convex, otherwise by cutting off ears. The mesh is created with room for n - 2
 * triangles per polygon, and triCount is then set to the number written. A list is welded last.
 */
#include "mesh/Triangulate.h"

#include "geometry/Tri.h"
#include "geometry/TriInside.h"
#include "memory/Memt.h"
#include "mesh/MeshBase.h"
#include "mesh/MeshVertex.h"

namespace XN {
namespace {
constexpr UInt TriangulateFaceFlags = TRI_FLAG | QUAD_FLAG;
constexpr Int TriangulateInlineCorners = 16384;

void PlaceVertex(MeshBase &mesh, Int i, const Vec &v) { mesh.position[i] = v; }
void PlaceVertex(MeshBase &mesh, Int i, const MeshVertex &v) { v.to(mesh, i); }

// Writes the triangles of one polygon whose n vertices start at mesh vertex v, from triangle
// index tris on; gives the new triangle count. The list forms sum the normal and append the fan
// in their own order.
Int TrianglesOf(MeshBase &mesh, Int v, Int n, Bool convex, Bool list, Byte byte, Int tris) {
  auto add = [&](Int a, Int b, Int c) {
    mesh.triVertices[tris] = VecI(a, b, c);
    if (mesh.triFlag) mesh.triFlag[tris] = byte;
    tris++;
  };
  if (n == 3) {
    add(v, v + 1, v + 2);
    return tris;
  }
  // The shape is not tested. With n = 5 and v = 0 the fan is (0,1,4), (1,2,4), (2,3,4), reversed
  // for a list.
  if (convex) {
    for (Int i = 0; i <= n - 3; i++) {
      Int k = list ? n - 3 - i : i;
      add(v + k, v + k + 1, v + n - 1);
    }
    return tris;
  }
  // The polygon's vector area (twice it), as the fan from its first corner: the side from which
  // the polygon runs counter-clockwise, for concave polygons too.
  const Vec *pos = mesh.position;
  Vec normal(0, 0, 0);
  for (Int j = 1; j <= n - 2; j++) {
    Int i = list ? j : n - 1 - j;
    normal += GetNormalU(pos[v], pos[v + i], pos[v + i + 1]);
  }
  Memt<Int, TriangulateInlineCorners * Int(sizeof(Int))> corner;
  corner.setNum(n);
  for (Int i = 0; i < n; i++) corner[i] = v + i;
  while (corner.elms() >= 3) {
    Bool found = false;
    // One pass can cut several ears: i falls by one as a corner goes, so i + 2 stays in range.
    // Ears do not wrap round, so the polygon's first and last corners are never removed.
    for (Int i = corner.elms() - 3; i >= 0; i--) {
      const Vec &a = pos[corner[i]], &b = pos[corner[i + 1]], &c = pos[corner[i + 2]];
      Tri tri;
      tri.set(a, b, c);
      // Passes over reflex corners and those without area; the negated test also rejects NaN.
      if (!(Dot(tri.n, normal) > 0)) continue;
      const Vec plane_pos[3] = {a, b, c};
      const Vec plane_normal[3] = {Cross(tri.n, a - b), Cross(tri.n, b - c), Cross(tri.n, c - a)};
      Bool inside = false;
      for (Int k = corner.elms() - 1; k >= 0 && !inside; k--)
        if ((k < i || k > i + 2) && InsidePlanes(pos[corner[k]], plane_pos, plane_normal)) inside = true;
      if (inside) continue;
      add(corner[i], corner[i + 1], corner[i + 2]);
      corner.remove(i + 1, true);
      found = true;
    }
    // Without an ear another pass would change nothing, so the rest stays uncut and fewer than n -
    // 2 triangles result.
    if (!found) break;
  }
  return tris;
}

template <typename V> void TriangulateOne(const Memp<V> &poly, MeshBase &mesh, UInt flag, Bool convex) {
  Int n = poly.elms();
  if (n < 3) {
    mesh.del();
    return;
  }
  mesh.create(n, 0, n - 2, 0, flag);
  for (Int i = 0; i < n; i++) PlaceVertex(mesh, i, *poly[i]);
  mesh.triCount = TrianglesOf(mesh, 0, n, convex, false, 0, 0);
}

template <typename V>
void TriangulateList(const Memp<Memc<V>> &polys, MeshBase &mesh, UInt flag, Flt weld_pos_eps, Bool convex, const Byte *poly_flag) {
  Long vtxs = 0, tris = 0;
  for (Int j = 0; j < polys.elms(); j++)
    if (Int n = polys[j]->elms(); n >= 3) {
      vtxs += n;
      tris += n - 2;
    }
  mesh.create(Int(CheckedBytes(vtxs, 1)), 0, Int(CheckedBytes(tris, 1)), 0, flag);
  Int v = 0, made = 0;
  for (Int j = 0; j < polys.elms(); j++) {
    const Memc<V> &poly = *polys[j];
    Int n = poly.elms();
    if (n < 3) continue;
    for (Int i = 0; i < n; i++) PlaceVertex(mesh, v + i, poly[i]);
    // poly_flag is indexed by the polygon's place in polys, skipped ones included, while v
    // advances only past those placed.
    made = TrianglesOf(mesh, v, n, convex, true, poly_flag ? poly_flag[j] : 0, made);
    v += n;
  }
  // Set before the weld, which then meets only triangles written.
  mesh.triCount = made;
  mesh.weldVtx(VERTEX_ALL, weld_pos_eps, 0.999f, true);
}
}  // namespace

void Triangulate(const Memp<Vec> &poly, MeshBase &mesh, Bool convex) { TriangulateOne(poly, mesh, 0, convex); }
void Triangulate(const Memp<MeshVertex> &poly, MeshBase &mesh, UInt flag, Bool convex) {
  TriangulateOne(poly, mesh, flag & 0xBFFFFDFF, convex);
}
void Triangulate(const Memp<Memc<Vec>> &polys, MeshBase &mesh, Flt weld_pos_eps, Bool convex, const Byte *poly_flag) {
  TriangulateList(polys, mesh, poly_flag ? TriangulateFaceFlags : 0, weld_pos_eps, convex, poly_flag);
}
void Triangulate(const Memp<Memc<MeshVertex>> &polys, MeshBase &mesh, UInt flag, Flt weld_pos_eps, Bool convex, const Byte *poly_flag) {
  // Unlike the position form, this only lets the face flags through: the caller must also set them
  // in flag.
  TriangulateList(polys, mesh, flag & (0xB80001FF | (poly_flag ? TriangulateFaceFlags : 0)), weld_pos_eps, convex, poly_flag);
}
}  // namespace XN
