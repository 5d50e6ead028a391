// MeshBase operations on outlines made of edges: splitting near the ends, into pieces of about one
// length and at the midpoints with smoothing; merging edges on the same two vertices and pairs of
// edges that continue each other. Lengths and angles are measured in x and y.
#include <algorithm>
#include <cmath>
#include <vector>

#include "math/Angles.h"
#include "math/Constants.h"
#include "memory/Memt.h"
#include "mesh/MeshBase.h"
#include "mesh/MeshVertex.h"

namespace XN {
namespace {
// Beyond this many pieces an edge is left whole: a huge edge split by a tiny length would
// otherwise ask for more vertices than memory holds.
constexpr Dbl MaxEdgePieces = 1 << 20;

Bool EdgeInside(const MeshBase &m, const VecI2 &e) { return UInt(e.x) < UInt(m.vertexCount) && UInt(e.y) < UInt(m.vertexCount); }

Vec2 OffsetXY(const Vec &from, const Vec &to) { return Vec2(to.x - from.x, to.y - from.y); }

// The working lists of the two splits: every vertex as a whole record (with its vertex flag,
// which the record does not hold) and the edges to write, rebuilt into the mesh at the end with
// no faces, edge faces or edge normals. Edges naming a vertex outside the mesh are dropped, as
// the numbers past the old vertices now name new ones.
class EdgeSplitter {
 public:
  explicit EdgeSplitter(const MeshBase &m) : mesh_(m) {
    vtxs_.resize(size_t(m.vertexCount));
    flags_.resize(size_t(m.vertexCount));
    for (Int i = 0; i < m.vertexCount; i++) {
      vtxs_[size_t(i)].from(m, i);
      flags_[size_t(i)] = m.vertexFlag ? m.vertexFlag[i] : 0;
    }
  }
  const Vec &position(Int v) const { return vtxs_[size_t(v)].position; }
  // A new vertex blended from a to b at t; its vertex flag is the or of theirs.
  Int lerp(Int a, Int b, Flt t) {
    MeshVertex v;
    v.lerp(vtxs_[size_t(a)], vtxs_[size_t(b)], t);
    vtxs_.push_back(v);
    flags_.push_back(Byte(flags_[size_t(a)] | flags_[size_t(b)]));
    return Int(vtxs_.size()) - 1;
  }
  // An edge from a to b with old edge e's id and flag.
  void edge(Int a, Int b, Int e) {
    edges_.push_back({VecI2(a, b), mesh_.edgeId ? mesh_.edgeId[e] : 0, mesh_.edgeFlag ? mesh_.edgeFlag[e] : Byte(0)});
  }
  void finish(MeshBase &m) const {
    MeshBase r(Int(vtxs_.size()), Int(edges_.size()), 0, 0, m.flag() & 0xF80063FF);
    for (Int i = 0; i < r.vertexCount; i++) {
      vtxs_[size_t(i)].to(r, i);
      if (r.vertexFlag) r.vertexFlag[i] = flags_[size_t(i)];
    }
    for (Int i = 0; i < r.edgeCount; i++) {
      r.edgeVertices[i] = edges_[size_t(i)].vertices;
      if (r.edgeId) r.edgeId[i] = edges_[size_t(i)].id;
      if (r.edgeFlag) r.edgeFlag[i] = edges_[size_t(i)].flag;
    }
    Swap(m, r);
  }

 private:
  struct Edge {
    VecI2 vertices;
    Int id;
    Byte flag;
  };
  const MeshBase &mesh_;
  std::vector<MeshVertex> vtxs_;
  std::vector<Byte> flags_;
  std::vector<Edge> edges_;
};

// The per-vertex record of mergeCollinearEdges: how many edges meet there, and the first two
// neighbours with the edges leading to them.
struct EdgeLinks {
  Int count = 0;
  Int neighbour[2] = {-1, -1};
  Int edge[2] = {-1, -1};

  void add(Int other, Int e) {
    if (count < 2) neighbour[count] = other, edge[count] = e;
    count++;
  }
  void replace(Int old_neighbour, Int new_neighbour, Int new_edge) {
    for (Int k = 0; k < 2 && k < count; k++)
      if (neighbour[k] == old_neighbour) {
        neighbour[k] = new_neighbour;
        if (new_edge >= 0) edge[k] = new_edge;
        return;
      }
  }
};
}  // namespace

MeshBase &MeshBase::splitEdgesNearEnds(Flt min_length, Flt end_dist, const Bool *edge_is) {
  EdgeSplitter s(*this);
  for (Int j = 0; j < edgeCount; j++) {
    const VecI2 e = edgeVertices[j];
    if (!EdgeInside(*this, e)) continue;
    const Flt length = OffsetXY(s.position(e.x), s.position(e.y)).length();
    if ((edge_is && !edge_is[j]) || !(length > 0 && min_length <= length)) {
      s.edge(e.x, e.y, j);
      continue;
    }
    const Flt h = std::min(end_dist, min_length * 0.33333334f) / length;
    const Int near_b = s.lerp(e.x, e.y, 1 - h), near_a = s.lerp(e.x, e.y, h);
    s.edge(near_b, e.y, j);
    s.edge(near_a, near_b, j);
    s.edge(e.x, near_a, j);
  }
  s.finish(*this);
  return *this;
}

MeshBase &MeshBase::splitEdgesByLength(Flt length, const Bool *edge_is) {
  EdgeSplitter s(*this);
  for (Int j = 0; j < edgeCount; j++) {
    const VecI2 e = edgeVertices[j];
    if (!EdgeInside(*this, e)) continue;
    const Dbl pieces = Dbl(OffsetXY(s.position(e.x), s.position(e.y)).length()) / length;
    if ((edge_is && !edge_is[j]) || !(length > 0 && pieces >= 1.5 && pieces <= MaxEdgePieces)) {
      s.edge(e.x, e.y, j);
      continue;
    }
    const Int n = Int(std::round(pieces));
    const Int first = s.lerp(e.x, e.y, 1.0f / Flt(n));
    for (Int k = 2; k < n; k++) s.lerp(e.x, e.y, Flt(k) / Flt(n));
    s.edge(first + n - 2, e.y, j);  // v(k) is vertex first + k - 1
    for (Int k = n - 2; k >= 1; k--) s.edge(first + k - 1, first + k, j);
    s.edge(e.x, first, j);
  }
  s.finish(*this);
  return *this;
}

MeshBase &MeshBase::subdivideEdges(Bool keep_inner_z, const Memp<Bool> &edge_is) {
  const Bool all = !edge_is.elms();
  Memt<Int> kept;  // the old edges that stay, in order
  Memt<Bool> selected;
  for (Int i = 0; i < edgeCount; i++)
    if (EdgeInside(*this, edgeVertices[i])) {
      kept.New() = i;
      selected.New() = all || (i < edge_is.elms() && *edge_is[i]);
    }
  Int split = 0;
  for (Int k = 0; k < selected.elms(); k++) split += selected[k] ? 1 : 0;

  const Int old_vtxs = vertexCount, old_edges = kept.elms();
  MeshBase r(old_vtxs + split, old_edges + split, 0, 0, flag() & 0xF80061FE);
  r.copyVtxs(*this);
  for (Int k = 0; k < old_edges; k++) {
    const Int i = kept[k];
    r.edgeVertices[k] = edgeVertices[i];
    if (r.edgeFlag) r.edgeFlag[k] = edgeFlag[i];
    if (r.edgeId) r.edgeId[k] = edgeId[i];
  }

  std::vector<Vec> sum(size_t(old_vtxs), Vec(0, 0, 0));
  std::vector<Int> count(size_t(old_vtxs), 0);
  std::vector<Byte> inner(size_t(old_vtxs), 0);
  const Bool blend_bones = bones && weights;
  for (Int k = 0, mid = old_vtxs, added = old_edges; k < old_edges; k++) {
    if (!selected[k]) continue;
    const VecI2 e = r.edgeVertices[k];
    MeshVertex a, b, m;
    a.from(*this, e.x);
    b.from(*this, e.y);
    m.avg(a, b);
    if (!blend_bones) m.bones = a.bones, m.weights = a.weights;
    m.to(r, mid);
    if (r.vertexFlag) r.vertexFlag[mid] = Byte(vertexFlag[e.x] | vertexFlag[e.y]);
    r.edgeVertices[k] = VecI2(e.x, mid);
    r.edgeVertices[added] = VecI2(mid, e.y);
    if (r.edgeFlag) r.edgeFlag[added] = r.edgeFlag[k];
    if (r.edgeId) r.edgeId[added] = r.edgeId[k];
    if (r.edgeFlag && (r.edgeFlag[k] & 3) == 3) {
      if (keep_inner_z) inner[size_t(e.x)] = inner[size_t(e.y)] = 1;
    } else {
      for (Int end : {e.x, e.y}) sum[size_t(end)] += m.position, count[size_t(end)]++;
    }
    mid++, added++;
  }
  for (Int v = 0; v < old_vtxs; v++) {
    const Int c = count[size_t(v)];
    if (c < 2) continue;
    const Vec old = r.position[v];
    r.position[v] = (old + sum[size_t(v)] / Flt(c)) * 0.5f;
    if (inner[size_t(v)]) r.position[v].z = old.z;
  }
  Swap(*this, r);
  return *this;
}

MeshBase &MeshBase::removeDuplicateEdges() {
  struct Record {
    Int id, flag, a, b, order;
    Vec normal;
  };
  std::vector<Record> records(static_cast<size_t>(edgeCount));
  for (Int i = 0; i < edgeCount; i++) {
    Record &r = records[size_t(i)];
    r = {edgeId ? edgeId[i] : 0, edgeFlag ? edgeFlag[i] : 0, edgeVertices[i].x, edgeVertices[i].y, i,
         edgeNormal ? edgeNormal[i] : Vec(0, 0, 0)};
    if (r.b < r.a) {
      std::swap(r.a, r.b);
      if (!edgeFlag) r.normal = -r.normal;
      r.flag = ReverseEdgeFlag(r.flag);
    }
  }
  std::sort(records.begin(), records.end(), [](const Record &x, const Record &y) {
    return x.a != y.a ? x.a < y.a : x.b != y.b ? x.b < y.b : x.order < y.order;
  });
  std::vector<Byte> keep(records.size(), 1);
  Int kept = 0;
  for (size_t i = 0; i < records.size(); i++) {
    if (!keep[i]) continue;
    kept++;
    Record &r = records[i];
    if (!EdgeInside(*this, VecI2(r.a, r.b))) continue;  // never merged
    for (size_t j = i + 1; j < records.size() && records[j].a == r.a && records[j].b == r.b; j++) {
      r.normal += records[j].normal;
      r.flag |= records[j].flag;
      keep[j] = 0;
    }
  }
  if (kept == edgeCount) return *this;

  const UInt arrays = flag() & (EDGE_NORMAL | EDGE_FLAG | EDGE_ID);
  exclude(EDGE_ALL | TRI_ADJ_EDGES | QUAD_ADJ_EDGES);
  edgeCount = kept;
  include(EDGE_VERTICES | arrays);
  for (size_t i = 0, k = 0; i < records.size(); i++) {
    if (!keep[i]) continue;
    const Record &r = records[i];
    edgeVertices[k] = VecI2(r.a, r.b);
    if (edgeNormal) edgeNormal[k] = r.normal, edgeNormal[k].normalize();
    if (edgeFlag) edgeFlag[k] = Byte(r.flag);
    if (edgeId) edgeId[k] = r.id;
    k++;
  }
  return *this;
}

MeshBase &MeshBase::mergeCollinearEdges(Flt cos, Flt nrm_cos, Bool check_z) {
  if (!position) return *this;
  std::vector<EdgeLinks> links(static_cast<size_t>(vertexCount));
  Memt<Bool> keep;
  keep.setNum(edgeCount);
  for (Int e = 0; e < edgeCount; e++) {
    keep[e] = true;
    const VecI2 ends = edgeVertices[e];
    if (!EdgeInside(*this, ends)) continue;
    links[size_t(ends.x)].add(ends.y, e);
    links[size_t(ends.y)].add(ends.x, e);
  }
  Bool merged = false;
  for (Int v = 0; v < vertexCount; v++) {
    const EdgeLinks &l = links[size_t(v)];
    if (l.count != 2) continue;
    const Int p = l.neighbour[0], q = l.neighbour[1], ep = l.edge[0], eq = l.edge[1];
    if (p == v || q == v || p == q) continue;  // a loop edge or two edges on one pair: no line
    const Vec &pv = position[v], &pp = position[p], &pq = position[q];
    if (!(CosBetween(OffsetXY(pv, pp), OffsetXY(pv, pq)) <= -cos)) continue;
    if (nrm_cos > -1 && normal && !(normal[p].x * normal[q].x + normal[p].y * normal[q].y >= nrm_cos)) continue;
    if (check_z) {
      const Bool along_y = std::fabs(pq.y - pp.y) > std::fabs(pq.x - pp.x);
      const Flt t = along_y ? (pv.y - pp.y) / (pq.y - pp.y) : (pv.x - pp.x) / (pq.x - pp.x);
      if (!(std::fabs(pp.z + (pq.z - pp.z) * t - pv.z) <= EPS)) continue;
    }
    keep[eq] = false;
    VecI2 &edge = edgeVertices[ep];
    (edge.x == v ? edge.x : edge.y) = q;
    links[size_t(p)].replace(v, q, -1);
    links[size_t(q)].replace(v, p, ep);
    merged = true;
  }
  if (!merged) return *this;
  exclude(TRI_ALL | QUAD_ALL | EDGE_FACES | VERTEX_DUPLICATE);
  keepEdges(keep);
  return removeUnusedVtxs(true);
}
}  // namespace XN
