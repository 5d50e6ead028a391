// MeshBase adjacency lists: vertices to faces, edges and neighbouring vertices, edges to their
// faces, grid cells to edges; every list counted, then stored.
#include "geometry/CellGrid.h"
#include "geometry/GridWalk.h"
#include "math/PseudoAngle.h"
#include "memory/GroupIndex.h"
#include "memory/Memc.h"
#include "memory/Memory.h"
#include "mesh/MeshBase.h"

namespace XN {
// Defined ahead of the lists below so that their per-corner loops inline it.
Int MeshBase::mappedCorner(Int c) const {
  if (UInt(c) >= UInt(vertexCount)) return -1;
  if (duplicate) c = duplicate[c];
  return UInt(c) < UInt(vertexCount) ? c : -1;
}

namespace {
constexpr UInt LinkQuadBit = 0x80000000u;

// Items listed by group as compressed rows: group g's items are item[start[g]] up to
// item[start[g + 1]].
template <typename Item> struct LinkRows {
  Int *start = nullptr;
  Item *item = nullptr;
  Int total = 0;

  LinkRows() = default;
  ~LinkRows() { Free(start), Free(item); }
  LinkRows(const LinkRows &) = delete;
  LinkRows &operator=(const LinkRows &) = delete;

  // Two passes of each(visit): visit(group, item) counts, then stores the item in the group. The
  // count of group g sits at g + 2, so that the prefix sums leave g's fill position at g + 1 and
  // the fill leaves g's start at g.
  template <typename Each> void build(Int groups, Each each) {
    groups = groups > 0 ? groups : 0;
    start = AllocZero<Int>(Long(groups) + 2);
    each([&](Int g, const Item &) { start[g + 2]++; });
    Long sum = 0;
    for (Int g = 2; g <= groups + 1; g++) sum += start[g], start[g] += start[g - 1];
    if (sum > 0x7FFFFFFF) OutOfMemory(sum * Long(sizeof(Item)));
    total = Int(sum);
    item = Alloc<Item>(sum);
    each([&](Int g, const Item &it) { item[start[g + 1]++] = it; });
  }
};

// The rows of each(visit) as out's groups, the item array taken over; the group table is written
// once at the end.
template <typename Each> void LinkGroups(GroupIndex &out, Int groups, Each each) {
  out.del();
  LinkRows<Int> rows;
  rows.build(groups, each);
  out.groups = groups > 0 ? groups : 0;
  out.total = rows.total;
  out.elm_list = rows.item;
  rows.item = nullptr;
  out.group = Alloc<IndexGroup>(out.groups);
  for (Int g = 0; g < out.groups; g++) {
    out.group[g] = {rows.start[g + 1] - rows.start[g], out.elm_list + rows.start[g]};
    if (out.group[g].elms > out.max) out.max = out.group[g].elms;
  }
}

// The (mapped) corners of face code face, 3 or 4 of them, or 0 when one lies outside the vertices.
Int LinkCorners(const MeshBase &m, Int face, Int c[4]) {
  const Int *v = face >= 0 ? &m.triVertices[face].x : &m.quadVertices[Int(UInt(face) & ~LinkQuadBit)].x;
  const Int n = face >= 0 ? 3 : 4;
  Bool inside = true;  // every corner mapped before the one test, the loop free of early exits
  for (Int i = 0; i < n; i++) inside &= (c[i] = m.mappedCorner(v[i])) >= 0;
  return inside ? n : 0;
}

// Every face as visit(code, corners, count), triangles first; faces with a corner outside skipped.
template <typename Visit> void LinkEachFace(const MeshBase &m, Visit visit) {
  Int c[4];
  for (Int t = 0; t < m.triCount && m.triVertices; t++)
    if (Int n = LinkCorners(m, t, c)) visit(t, c, n);
  for (Int q = 0; q < m.quadCount && m.quadVertices; q++)
    if (Int n = LinkCorners(m, Int(UInt(q) | LinkQuadBit), c)) visit(Int(UInt(q) | LinkQuadBit), c, n);
}

// Every edge with both ends (as stored) among the vertices, as visit(edge, a, b).
template <typename Visit> void LinkEachEdge(const MeshBase &m, Visit visit) {
  for (Int e = 0; e < m.edgeCount && m.edgeVertices; e++) {
    const Int a = m.edgeVertices[e].x, b = m.edgeVertices[e].y;
    if (UInt(a) < UInt(m.vertexCount) && UInt(b) < UInt(m.vertexCount)) visit(e, a, b);
  }
}

// A face listed under one of its (mapped) corners with the corner following it in the winding:
// the face runs from the corner to next.
struct LinkFaceSide {
  Int face, next;
};

// Each of the N-corner faces (codes from the first) with every corner mapping inside, under each
// corner: visit(corner, side).
template <Int N, typename Visit> void LinkEachFaceSide(const MeshBase &m, const Int *v, Int faces, UInt code, Visit visit) {
  for (Int f = 0; f < faces; f++, v += N, code++) {
    Int c[N], inside = 0;
    for (Int i = 0; i < N; i++) inside |= (c[i] = m.mappedCorner(v[i]));  // negative when one is -1
    if (inside >= 0)
      for (Int i = 0; i < N; i++) visit(c[i], LinkFaceSide{Int(code), c[(i + 1) % N]});
  }
}

struct LinkDirection {
  Flt key;
  Int item;
};
Int CompareLinkDirection(const LinkDirection &a, const LinkDirection &b) { return a.key < b.key ? -1 : a.key > b.key ? 1 : 0; }

// Each vertex's list ordered by the pseudo-angle of the x-y offset to neighbour(v, item).
template <typename Neighbour> void SortLinksByDirection(const MeshBase &m, GroupIndex &out, Neighbour neighbour) {
  if (!m.position) return;
  Memc<LinkDirection> keys;
  keys.setNum(out.max);
  for (Int v = 0; v < out.groups; v++) {
    IndexGroup &list = out.group[v];
    for (Int i = 0; i < list.elms; i++) {
      const Vec &w = m.position[neighbour(v, list.elm[i])], &p = m.position[v];
      keys[i] = {PseudoAngle(w.x - p.x, w.y - p.y), list.elm[i]};
    }
    Sort(keys.data(), list.elms, Int(sizeof(LinkDirection)), CompareLinkDirection);
    for (Int i = 0; i < list.elms; i++) list.elm[i] = keys[i].item;
  }
}
}  // namespace

void MeshBase::linkVtxFace(GroupIndex &out) const {
  LinkGroups(out, vertexCount, [&](auto visit) {
    for (Int t = 0; t < triCount && triVertices; t++)
      for (Int c : {triVertices[t].x, triVertices[t].y, triVertices[t].z})
        if (Int v = mappedCorner(c); v >= 0) visit(v, t);
    for (Int q = 0; q < quadCount && quadVertices; q++)
      for (Int c : {quadVertices[q].x, quadVertices[q].y, quadVertices[q].z, quadVertices[q].w})
        if (Int v = mappedCorner(c); v >= 0) visit(v, Int(UInt(q) | LinkQuadBit));
  });
}

void MeshBase::linkVtxEdge(GroupIndex &out, Bool sort) const {
  LinkGroups(out, vertexCount, [&](auto visit) {
    LinkEachEdge(*this, [&](Int e, Int a, Int b) { visit(a, e), visit(b, e); });
  });
  if (sort) SortLinksByDirection(*this, out, [&](Int v, Int e) { return edgeVertices[e].x == v ? edgeVertices[e].y : edgeVertices[e].x; });
}

void MeshBase::linkVtxVtxOnEdge(GroupIndex &out, Bool sort) const {
  LinkGroups(out, vertexCount, [&](auto visit) {
    LinkEachEdge(*this, [&](Int, Int a, Int b) { visit(a, b), visit(b, a); });
  });
  if (sort) SortLinksByDirection(*this, out, [](Int, Int w) { return w; });
}

void MeshBase::linkVtxVtxOnFace(GroupIndex &out) const {
  LinkGroups(out, vertexCount, [&](auto visit) {
    LinkEachFace(*this, [&](Int, const Int *c, Int n) {
      for (Int i = 0; i < n; i++)
        for (Int k = 1; k < n; k++) visit(c[i], c[(i + k) % n]);
    });
  });
  for (Int v = 0; v < out.groups; v++) {
    IndexGroup &list = out.group[v];
    for (Int i = 0; i < list.elms; i++)
      for (Int j = i + 1; j < list.elms;)
        if (list.elm[j] == list.elm[i]) list.remove(j);
        else j++;
  }
}

// The sides of the faces around each vertex in linkVtxFace order, faces with a corner outside
// left out (they run along no edge). Faces listed under both ends of an edge keep the same order
// in both lists, so the first face running from b to a in b's list is also the first such face
// in a's list.
MeshBase &MeshBase::linkEdgeFace() {
  include(EDGE_FACES);
  if (!edgeFaces) return *this;
  LinkRows<LinkFaceSide> around;
  around.build(vertexCount, [&](auto visit) {
    if (triVertices) LinkEachFaceSide<3>(*this, &triVertices[0].x, triCount, 0, visit);
    if (quadVertices) LinkEachFaceSide<4>(*this, &quadVertices[0].x, quadCount, LinkQuadBit, visit);
  });
  auto firstRunning = [&](Int from, Int to) {  // the first face listed under from running on to to
    for (Int i = around.start[from], end = around.start[from + 1]; i < end; i++)
      if (around.item[i].next == to) return around.item[i].face;
    return -1;
  };
  for (Int e = 0; e < edgeCount; e++) {
    const Int a = edgeVertices ? mappedCorner(edgeVertices[e].x) : -1, b = edgeVertices ? mappedCorner(edgeVertices[e].y) : -1;
    edgeFaces[e] = a >= 0 && b >= 0 ? VecI2(firstRunning(a, b), firstRunning(b, a)) : VecI2(-1, -1);
  }
  return *this;
}

void MeshBase::linkCellEdge(GroupIndex &out, const CellGrid &grid) const {
  auto clamped = [&](const VecI2 &c) {
    return VecI2(c.x < 0 ? 0 : c.x >= grid.cells.x ? grid.cells.x - 1 : c.x, c.y < 0 ? 0 : c.y >= grid.cells.y ? grid.cells.y - 1 : c.y);
  };
  LinkGroups(out, grid.cells.x * grid.cells.y, [&](auto visit) {
    if (!position) return;
    LinkEachEdge(*this, [&](Int e, Int a, Int b) {
      GridWalk2D walk;
      for (walk.start(grid.cellOf(Vec2(position[a].x, position[a].y)), grid.cellOf(Vec2(position[b].x, position[b].y))); walk.active; walk.step()) {
        const VecI2 c = clamped(walk.cell);
        visit(c.x + c.y * grid.cells.x, e);
      }
    });
  });
}
}  // namespace XN
