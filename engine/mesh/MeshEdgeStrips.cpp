// MeshBase::edgesToStrips: a ribbon around every edge of a flat network, mitered where edges
// meet, as faces or as its border edges.
#include <algorithm>
#include <cmath>
#include <vector>

#include "math/Constants.h"
#include "math/VecGeometry.h"
#include "memory/GroupIndex.h"
#include "memory/Memory.h"
#include "mesh/MeshBase.h"

namespace XN {
namespace {
constexpr Flt StripMinSin = 0.70710677f;  // the sine of half the sharpest miter: offsets up to sqrt(2) widths
constexpr Flt StripWeldEps = 0.000035f, StripWeldCos = 0.999f;

Vec2 FlatXY(const Vec &v) { return Vec2(v.x, v.y); }

struct StripCorner {
  Vec pos;
  Vec2 uv;
  Color color;
};

// Distance of every vertex along the network: each connected part walked depth first from its
// lowest vertex, edges adding their length when followed forwards and subtracting it backwards;
// an edge going down in z counts 0.9 a^2 + 0.1 of its length (a = 1 - drop / length).
std::vector<Flt> NetworkDistances(const MeshBase &m) {
  GroupIndex edges;
  m.linkVtxEdge(edges, false);
  std::vector<Flt> dist(size_t(m.vertexCount), 0.0f);
  std::vector<Byte> visited(size_t(m.vertexCount), 0);
  std::vector<Int> stack;
  for (Int s = 0; s < m.vertexCount; s++) {
    if (visited[size_t(s)]) continue;
    visited[size_t(s)] = 1;
    stack.push_back(s);
    while (!stack.empty()) {
      const Int x = stack.back();
      stack.pop_back();
      const IndexGroup &list = edges.group[x];
      for (Int i = list.elms - 1; i >= 0; i--) {
        const VecI2 e = m.edgeVertices[list.elm[i]];
        const Int y = e.x == x ? e.y : e.x;
        if (visited[size_t(y)]) continue;
        const Vec &px = m.position[x], &py = m.position[y];
        Flt length = Dist(px, py);
        if (length != 0 && px.z > py.z) {
          const Flt a = 1 - std::fabs(px.z - py.z) / length;
          length *= 0.9f * a * a + 0.1f;
        }
        dist[size_t(y)] = dist[size_t(x)] + (e.x == x ? length : -length);
        visited[size_t(y)] = 1;
        stack.push_back(y);
      }
    }
  }
  return dist;
}

// The neighbours before and after other in v's direction-ordered list (-1 each when v has no
// other neighbour), and whether other is v's only neighbour.
struct StripEnd {
  Int prev = -1, next = -1;
  Bool lone = true;
  StripEnd(const IndexGroup &list, Int other) {
    for (Int i = 0; i < list.elms; i++) lone &= list.elm[i] == other;
    if (list.elms <= 1) return;
    Int k = 0;
    while (k < list.elms - 1 && list.elm[k] != other) k++;
    prev = list.elm[(k + list.elms - 1) % list.elms];
    next = list.elm[(k + 1) % list.elms];
  }
  Bool junction() const { return prev >= 0 && next >= 0 && prev != next; }
};

class StripBuilder {
 public:
  StripBuilder(const MeshBase &m, Int u_mode, UInt v_mode) : m_(m), u_mode_(u_mode), v_mode_(v_mode) {
    if (v_mode == 2 || v_mode == 3) {
      dist_ = NetworkDistances(m);
      if (v_mode == 2 && !dist_.empty()) {
        const auto [lo, hi] = std::minmax_element(dist_.begin(), dist_.end());
        const Flt min = *lo, range = *hi - *lo;
        for (Flt &d : dist_) d = range > 0 ? (d - min) / range : 0.0f;
      }
    }
  }

  Flt width(Int v) const { return m_.size ? m_.size[v] : 1.0f; }

  // A corner at v in direction e, mitered against neighbour n (-1: none) whose perpendicular is
  // taken of the offset from v to n (towards) or from n to v.
  StripCorner corner(Int v, const Vec2 &e, Int n, Bool towards, Bool left) const {
    const Vec &p = m_.position[v];
    Vec2 dir = e;
    Flt length = width(v);
    if (n >= 0) {
      const Vec2 f = PerpN(towards ? FlatXY(m_.position[n]) - FlatXY(p) : FlatXY(p) - FlatXY(m_.position[n]));
      Flt theta = PI - std::atan2(e.x * f.y - e.y * f.x, Dot(e, f));
      theta = std::fmod(theta, PI2);
      if (theta < 0) theta += PI2;
      dir = e + f;
      dir.normalize();
      length /= std::max(std::sin(theta / 2), StripMinSin);
    }
    StripCorner c;
    c.pos = Vec(p.x + dir.x * length, p.y + dir.y * length, p.z);
    c.uv = Vec2(u(v, left, length), vAt(v));
    c.color = m_.color ? m_.color[v] : Color(255, 255, 255, 255);
    return c;
  }

  // Every edge from the last to the first: its quad and junction triangles, or its border.
  void build(Bool outline) {
    GroupIndex links;
    m_.linkVtxVtxOnEdge(links, true);
    for (Int e = m_.edgeCount - 1; e >= 0; e--) {
      const Int a = m_.edgeVertices[e].x, b = m_.edgeVertices[e].y;
      if (UInt(a) >= UInt(m_.vertexCount) || UInt(b) >= UInt(m_.vertexCount)) continue;
      if (!std::isfinite(width(a)) || !std::isfinite(width(b))) continue;
      const Vec2 r = PerpN(FlatXY(m_.position[b]) - FlatXY(m_.position[a]));
      const StripEnd at_a(links.group[a], b), at_b(links.group[b], a);
      const StripCorner left_a = corner(a, -r, at_a.next, true, true), right_a = corner(a, r, at_a.prev, false, false);
      const StripCorner left_b = corner(b, -r, at_b.prev, false, true), right_b = corner(b, r, at_b.next, true, false);
      if (outline) {
        segments_.insert(segments_.end(), {left_a, left_b, right_b, right_a});
        if (at_a.lone) segments_.insert(segments_.end(), {right_a, left_a});
        if (at_b.lone) segments_.insert(segments_.end(), {left_b, right_b});
        continue;
      }
      quads_.insert(quads_.end(), {left_a, left_b, right_b, right_a});
      if (at_a.junction()) addFill(a, left_a, right_a, -1);
      if (at_b.junction()) addFill(b, right_b, left_b, 1);
    }
  }

  // The record rebuilt from what was made, then welded.
  void store(MeshBase &out, Bool outline) const {
    const Bool uv = u_mode_ == 2 || u_mode_ == 3 || v_mode_ == 2 || v_mode_ == 3 || ((u_mode_ == 1 || v_mode_ == 1) && m_.uv0);
    const UInt flag = (uv ? UInt(VERTEX_UV0) : 0u) | (m_.color ? UInt(VERTEX_COLOR) : 0u);
    MeshBase built;
    if (outline) {
      const Int s = Int(segments_.size() / 2);
      built.create(2 * s, s, 0, 0, flag | EDGE_FLAG);
      for (Int i = 0; i < s; i++) built.edgeVertices[i] = VecI2(2 * i, 2 * i + 1), built.edgeFlag[i] = 2;
      put(built, segments_, 0);
    } else {
      const Int t = Int(tris_.size() / 3), q = Int(quads_.size() / 4);
      built.create(3 * t + 4 * q, 0, t, q, flag);
      for (Int i = 0; i < t; i++) built.triVertices[i] = VecI(3 * i, 3 * i + 1, 3 * i + 2);
      for (Int i = 0; i < q; i++) built.quadVertices[i] = VecI4(3 * t + 4 * i, 3 * t + 4 * i + 1, 3 * t + 4 * i + 2, 3 * t + 4 * i + 3);
      put(built, tris_, 0);
      put(built, quads_, 3 * t);
    }
    built.weldVtx(VERTEX_UV0 | VERTEX_UV1 | VERTEX_UV2, StripWeldEps, StripWeldCos, true);
    Swap(out, built);
  }

 private:
  Flt u(Int v, Bool left, Flt length) const {
    switch (u_mode_) {
      case 1: return m_.uv0 ? m_.uv0[v].x : 0.0f;
      case 2: return left ? 0.0f : 1.0f;
      case 3: return left ? -length : length;
      default: return 0;
    }
  }
  Flt vAt(Int v) const {
    switch (v_mode_) {
      case 1: return m_.uv0 ? m_.uv0[v].y : 0.0f;
      case 2:
      case 3: return dist_[size_t(v)];
      default: return 0;
    }
  }

  // The filling triangle (c0, c1, the vertex) at a junction; its centre's texture coordinate is
  // the corners' mean, but in v mode 3 the distance less (side -1) or plus (side 1) the way from
  // the vertex to the corners' midpoint.
  void addFill(Int v, const StripCorner &c0, const StripCorner &c1, Int side) {
    StripCorner centre{m_.position[v], (c0.uv + c1.uv) * 0.5f, m_.color ? m_.color[v] : Color(255, 255, 255, 255)};
    if (v_mode_ == 3) centre.uv.y = dist_[size_t(v)] + side * Dist(m_.position[v], (c0.pos + c1.pos) * 0.5f);
    StripCorner a = c0, b = c1;
    a.color = b.color = centre.color;
    tris_.insert(tris_.end(), {a, b, centre});
  }

  static void put(MeshBase &out, const std::vector<StripCorner> &corners, Int first) {
    for (size_t i = 0; i < corners.size(); i++) {
      const Int v = first + Int(i);
      out.position[v] = corners[i].pos;
      if (out.uv0) out.uv0[v] = corners[i].uv;
      if (out.color) out.color[v] = corners[i].color;
    }
  }

  const MeshBase &m_;
  Int u_mode_;
  UInt v_mode_;
  std::vector<Flt> dist_;
  std::vector<StripCorner> tris_, quads_, segments_;
};
}  // namespace

MeshBase &MeshBase::edgesToStrips(Int u_mode, UInt v_mode, Bool outline) {
  if (!position || !edgeVertices) return del();
  StripBuilder strips(*this, u_mode, v_mode);
  strips.build(outline);
  strips.store(*this, outline);
  return *this;
}
}  // namespace XN
