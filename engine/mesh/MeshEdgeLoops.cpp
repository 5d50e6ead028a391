// MeshBase edge loops: the boundary loops of a flat shape traced from the side bits of its edge
// flags, walls of quads stood on them, and their insides filled with triangles by ear clipping
// (holes bridged into the loop around them).
#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "geometry/CellGrid.h"
#include "geometry/EdgeDist.h"
#include "geometry/Poly.h"
#include "geometry/Rect.h"
#include "geometry/Tri.h"
#include "geometry/TriInside.h"
#include "math/Constants.h"
#include "math/VecGeometry.h"
#include "memory/GroupIndex.h"
#include "memory/Meml.h"
#include "mesh/MeshBase.h"

namespace XN {
namespace {
PolyVtx &Corner(MemlNode *node) { return Meml<PolyVtx>::elm(node); }
MemlNode *Prev(const Poly &poly, MemlNode *node) { return node->prev ? node->prev : poly.vtxs.last(); }
MemlNode *Next(const Poly &poly, MemlNode *node) { return node->next ? node->next : poly.vtxs.first(); }
Vec2 XY(const Vec &v) { return Vec2(v.x, v.y); }

// Follows a loop from edge start leaving vertex from, taking at every vertex the next edge in
// direction order that still holds the bit for leaving it (see edgeChains), clearing the bits
// used in flags.
void TraceLoop(const MeshBase &m, const GroupIndex &links, std::vector<Byte> &flags, Poly &poly, Int start, Int from) {
  for (Int edge = start;;) {
    const VecI2 ends = m.edgeVertices[edge];
    poly.vtxs.New() = {from, edge, 0};
    const Int at = ends.x == from ? ends.y : ends.x;
    const IndexGroup &list = links.group[at];
    Int i = list.elms - 1;
    while (i >= 0 && list.elm[i] != edge) i--;
    if (i < 0) return;
    Int taken = -1;
    Bool skipping = false;
    for (Int k = 1; k <= list.elms && taken < 0; k++) {
      const Int cand = list.elm[(i + k) % list.elms];
      const Byte leave = m.edgeVertices[cand].x == at ? 2 : 1, other = Byte(3 - leave), f = flags[size_t(cand)];
      if (!skipping) {
        if (f & leave)
          taken = cand, flags[size_t(cand)] &= Byte(~leave);
        else if (f & other)
          skipping = true;
      } else if ((f & leave) && !(f & other)) {
        skipping = false;
      }
    }
    if (taken < 0) return;
    edge = taken, from = at;
  }
}

// The ear clipper of edgesToTris over the traced loops. Vertices are listed in the cells of a
// grid (about one per cell) until no loop passes them any more, so an ear tests only the
// vertices near it; every vertex lists the loops through it (once per pass of a loop).
class LoopFiller {
 public:
  LoopFiller(const MeshBase &m, Meml<Poly> &chains) : mesh_(m) {
    for (MemlNode *n = chains.first(); n; n = n->next) loops_.push_back(&Meml<Poly>::elm(n));
    Rect rect;
    m.getRect(rect);
    grid_.create(rect, m.vertexCount);
    cells_.resize(size_t(grid_.cells.x) * size_t(grid_.cells.y));
    for (Int v = 0; v < m.vertexCount; v++) cellOf(v).push_back(v);
    vtx_loops_.resize(size_t(m.vertexCount));
    for (size_t l = 0; l < loops_.size(); l++) {
      for (MemlNode *n = loops_[l]->vtxs.first(); n; n = n->next) vtx_loops_[size_t(Corner(n).vtx)].push_back(Int(l));
      loops_[l]->setAngles();
    }
  }

  // Two passes over the loops that are not holes, the careful one first. Every step removes a
  // corner or a hole, so the steps are bounded by their count; the guard makes that certain.
  void fill(std::vector<VecI> &tris, std::vector<Int> &ids) {
    Long steps = Long(loops_.size()) + 1;
    for (const Poly *loop : loops_) steps += loop->vtxs.elms();
    for (Bool careful : {true, false})
      for (size_t l = 0; l < loops_.size(); l++)
        if (loops_[l] && !loops_[l]->ccw()) work(Int(l), careful, tris, ids, steps);
  }

 private:
  static constexpr Flt AngleEps = 0.000035f;

  std::vector<Int> &cellOf(Int v) {
    const VecI2 c = grid_.cellOf(XY(mesh_.position[v]));
    return cells_[size_t(c.x + c.y * grid_.cells.x)];
  }
  // The loop no longer passes vertex v once; a vertex no loop passes leaves its cell.
  void unlist(Int v, Int loop) {
    std::vector<Int> &at = vtx_loops_[size_t(v)];
    if (auto it = std::find(at.begin(), at.end(), loop); it != at.end()) at.erase(it);
    if (at.empty()) {
      std::vector<Int> &cell = cellOf(v);
      if (auto it = std::find(cell.begin(), cell.end(), v); it != cell.end()) cell.erase(it);
    }
  }
  // The corners in angle order, keyed by (angle, number): the edge payload, unused here, numbers
  // the corners in loop order so equal angles keep one order.
  void order(Poly &poly) {
    corners_.clear();
    nodes_.clear();
    for (MemlNode *n = poly.vtxs.first(); n; n = n->next) {
      Corner(n).edge = Int(nodes_.size());
      nodes_.push_back(n);
      corners_.insert({Corner(n).angle, Corner(n).edge});
    }
  }

  // The vertex inside the triangle (a, p, c) in x and y and near its plane that lies nearest its
  // sides a-p and p-c, -1 for none.
  Int blocker(Int a, Int p, Int c, Bool careful) const {
    const Vec *pos = mesh_.position;
    const Tri2 tri(XY(pos[a]), XY(pos[p]), XY(pos[c]));
    const Vec normal = GetNormal(pos[a], pos[p], pos[c]);
    const Rect bounds(Vec2(std::min({tri.p[0].x, tri.p[1].x, tri.p[2].x}) - AngleEps, std::min({tri.p[0].y, tri.p[1].y, tri.p[2].y}) - AngleEps),
                      Vec2(std::max({tri.p[0].x, tri.p[1].x, tri.p[2].x}) + AngleEps, std::max({tri.p[0].y, tri.p[1].y, tri.p[2].y}) + AngleEps));
    const RectI cells = grid_.cellsOf(bounds);
    Int best = -1;
    Flt best_dist = 0;
    for (Int y = cells.min.y; y <= cells.max.y; y++)
      for (Int x = cells.min.x; x <= cells.max.x; x++) {
        const std::vector<Int> &cell = cells_[size_t(x + y * grid_.cells.x)];
        for (size_t k = cell.size(); k-- > 0;) {
          const Int v = cell[k];
          if (v == a || v == p || v == c) continue;
          const Vec2 point = XY(pos[v]);
          if (!(careful ? CutsEps(point, tri) : Cuts(point, tri))) continue;
          if (!(std::fabs(DistPointPlane(pos[v], pos[a], normal)) <= 0.09f)) continue;
          const Flt dist = std::min(DistPointEdge(point, tri.p[0], tri.p[1]), DistPointEdge(point, tri.p[1], tri.p[2]));
          if (best < 0 || dist < best_dist) best = v, best_dist = dist;
        }
      }
    return best;
  }

  // Bridges the first hole passing blocker into loop l at corner p, when no loop through the
  // blocker is l itself and one of them is a hole.
  Bool bridge(Int l, MemlNode *p, Int blocker) {
    Int hole = -1;
    for (Int at : vtx_loops_[size_t(blocker)]) {
      if (at == l) return false;
      if (hole < 0 && loops_[size_t(at)]->ccw()) hole = at;
    }
    if (hole < 0) return false;
    Poly &h = *loops_[size_t(hole)];
    MemlNode *q = nullptr;
    for (MemlNode *n = h.vtxs.first(); n; n = n->next) {
      if (Corner(n).vtx == blocker) q = n;
      std::replace(vtx_loops_[size_t(Corner(n).vtx)].begin(), vtx_loops_[size_t(Corner(n).vtx)].end(), hole, l);
    }
    // The two corners of the bridge pass their vertices once more.
    vtx_loops_[size_t(Corner(p).vtx)].push_back(l);
    vtx_loops_[size_t(blocker)].push_back(l);
    loops_[size_t(l)]->merge(h, p, q);
    h.del();
    loops_[size_t(hole)] = nullptr;
    return true;
  }

  // Tries the corners sharpest first; the first that can be cut is cut, or bridges a hole in.
  // False when none could.
  Bool clipOne(Int l, Poly &poly, Bool careful, std::vector<VecI> &tris, std::vector<Int> &ids) {
    const Vec *pos = mesh_.position;
    for (auto it = corners_.begin(); it != corners_.end() && it->first < PI - AngleEps; ++it) {
      if (it->first <= AngleEps) continue;
      MemlNode *node = nodes_[size_t(it->second)], *prev = Prev(poly, node), *next = Next(poly, node);
      const Int a = Corner(prev).vtx, p = Corner(node).vtx, c = Corner(next).vtx;
      if (careful && !Tri2(XY(pos[a]), XY(pos[p]), XY(pos[c])).valid()) continue;
      if (const Int b = blocker(a, p, c, careful); b >= 0) {
        if (!bridge(l, node, b)) continue;
        order(poly);
        return true;
      }
      tris.push_back(VecI(a, p, c));
      ids.push_back(poly.id);
      corners_.erase(it);
      corners_.erase({Corner(prev).angle, Corner(prev).edge});
      corners_.erase({Corner(next).angle, Corner(next).edge});
      poly.remove(node);
      corners_.insert({Corner(prev).angle, Corner(prev).edge});
      corners_.insert({Corner(next).angle, Corner(next).edge});
      unlist(p, l);
      return true;
    }
    return false;
  }

  void work(Int l, Bool careful, std::vector<VecI> &tris, std::vector<Int> &ids, Long &steps) {
    Poly &poly = *loops_[size_t(l)];
    order(poly);
    while (poly.vtxs.elms() > 2 && steps-- > 0)
      if (!clipOne(l, poly, careful, tris, ids)) return;  // every corner failed: the rest stays open
    if (poly.vtxs.elms() > 2) return;
    for (MemlNode *n = poly.vtxs.first(); n; n = n->next) unlist(Corner(n).vtx, l);
    poly.del();
    loops_[size_t(l)] = nullptr;
  }

  const MeshBase &mesh_;
  std::vector<Poly *> loops_;  // null once filled or bridged
  CellGrid grid_;
  std::vector<std::vector<Int>> cells_, vtx_loops_;
  std::set<std::pair<Flt, Int>> corners_;  // of the loop being worked on
  std::vector<MemlNode *> nodes_;          // its corners by number
};
}  // namespace

void MeshBase::edgeChains(Meml<Poly> &chains) const {
  chains.del();
  if (!vertexCount || !edgeCount || !edgeFlag || !position) return;
  std::vector<Byte> flags(edgeFlag, edgeFlag + edgeCount);
  GroupIndex links;
  linkVtxEdge(links, true);
  for (Int i = edgeCount - 1; i >= 0; i--) {
    const VecI2 ends = edgeVertices[i];
    if (UInt(ends.x) >= UInt(vertexCount) || UInt(ends.y) >= UInt(vertexCount)) continue;
    for (Byte side : {Byte(2), Byte(1)}) {
      if (!(flags[size_t(i)] & side)) continue;
      flags[size_t(i)] &= Byte(~side);
      Poly &poly = chains.New();
      poly.create(position, edgeId ? edgeId[i] : -1);
      TraceLoop(*this, links, flags, poly, i, side == 2 ? ends.x : ends.y);
      if (poly.vtxs.elms() <= 2)
        chains.removeLast();
      else
        poly.setAngles();
    }
  }
}

MeshBase &MeshBase::edgesToWalls(Bool whole_u) {
  Meml<Poly> loops;
  edgeChains(loops);
  Int visits = 0;
  for (MemlNode *n = loops.first(); n; n = n->next) visits += Meml<Poly>::elm(n).vtxs.elms() + 1;
  MeshBase r(2 * visits, 0, 0, 0, VERTEX_POSITION | VERTEX_UV0);
  std::vector<VecI4> quads;
  std::vector<Int> ids;
  Int t = 0;
  for (MemlNode *ln = loops.first(); ln; ln = ln->next) {
    const Poly &loop = Meml<Poly>::elm(ln);
    Flt scale = 1;
    if (whole_u) {
      Flt length = 0;
      for (MemlNode *prev = loop.vtxs.last(), *n = loop.vtxs.first(); n; prev = n, n = n->next)
        length += Dist(position[Corner(prev).vtx], position[Corner(n).vtx]);
      if (length > 0) scale = std::max(std::round(length), 1.0f) / length;
    }
    // The last corner first, then all of them in order: the wall closes on itself.
    Flt walked = 0;
    MemlNode *n = loop.vtxs.last();
    for (Int k = 0; k <= loop.vtxs.elms(); k++, n = Next(loop, n)) {
      const Int p = Corner(n).vtx;
      if (k) walked += Dist(position[Corner(Prev(loop, n)).vtx], position[p]);
      const Flt h = size ? size[p] : 1, u = walked * scale;
      r.position[t] = position[p] + Vec(0, 0, h);
      r.uv0[t] = Vec2(u, 0);
      r.position[t + 1] = position[p];
      r.uv0[t + 1] = Vec2(u, h);
      const Int edge = Corner(n).edge;
      if (k < loop.vtxs.elms() && !(edgeFlag && (edgeFlag[edge] & 4))) {
        quads.push_back(VecI4(t, t + 2, t + 3, t + 1));
        ids.push_back(edgeId ? edgeId[edge] : 0);
      }
      t += 2;
    }
  }
  r.quadCount = Int(quads.size());
  r.include(edgeId ? QUAD_VERTICES | QUAD_ID : QUAD_VERTICES);
  for (Int q = 0; q < r.quadCount; q++) {
    r.quadVertices[q] = quads[size_t(q)];
    if (r.quadId) r.quadId[q] = ids[size_t(q)];
  }
  Swap(*this, r);
  return *this;
}

MeshBase &MeshBase::edgesToTris(Bool set_ids) {
  if (!vertexCount || !edgeCount || !edgeFlag || !position) return *this;
  Meml<Poly> loops;
  edgeChains(loops);
  std::vector<VecI> tris;
  std::vector<Int> ids;
  LoopFiller(*this, loops).fill(tris, ids);
  exclude(TRI_ALL | QUAD_ALL | EDGE_FACES);
  triCount = Int(tris.size());
  include(set_ids ? TRI_VERTICES | TRI_ID : TRI_VERTICES);
  for (Int i = 0; i < triCount; i++) {
    triVertices[i] = tris[size_t(i)];
    if (triId) triId[i] = ids[size_t(i)];
  }
  return *this;
}
}  // namespace XN
