// HullPolygons: coplanar neighbouring triangles of a hull merged into polygons.
#include "mesh/HullPolygons.h"

#include <algorithm>
#include <cmath>

#include "geometry/Tri.h"
#include "math/VecGeometry.h"
#include "mesh/HullBuilder.h"
#include "mesh/MeshBase.h"

namespace XN {
namespace {
// One directed side of triangle tri. The order looks at from and to only, so a search key can
// carry any tri.
struct HullSide {
  Int from, to, tri;
  bool operator<(const HullSide &o) const { return from != o.from ? from < o.from : to < o.to; }
};

// The triangle on the other side of from -> to (the one holding to -> from), or -1.
Int HullAcross(const Memc<HullSide> &sides, Int from, Int to) {
  // With no sides both pointers are null, the range is empty and the answer is -1.
  const HullSide *begin = sides.elms() ? &sides[0] : nullptr, *end = begin + sides.elms();
  // Neighbours with the same winding run along their shared side in opposite directions, so the
  // partner of 0 -> 1 is the entry 1 -> 0.
  const HullSide *at = std::lower_bound(begin, end, HullSide{to, from, 0});
  return at != end && at->from == to && at->to == from ? at->tri : -1;
}
}  // namespace

void HullPolygons(const MeshBase &hull, Memc<HullPolygon> &polygons, Memc<Int> &indices) {
  polygons.clear();
  indices.clear();
  Int tris = hull.triVertices ? hull.triCount : 0;
  auto valid = [&](Int t) {
    const VecI &v = hull.triVertices[t];
    // As UInt a negative index becomes huge, so one comparison rejects both ends of the range.
    return UInt(v.x) < UInt(hull.vertexCount) && UInt(v.y) < UInt(hull.vertexCount) && UInt(v.z) < UInt(hull.vertexCount);
  };
  Memc<HullSide> sides;
  for (Int t = 0; t < tris; t++)
    if (valid(t)) {
      const VecI &v = hull.triVertices[t];
      sides.New() = {v.x, v.y, t}, sides.New() = {v.y, v.z, t}, sides.New() = {v.z, v.x, t};
    }
  if (sides.elms()) std::sort(&sides[0], &sides[0] + sides.elms());

  Memc<Int> group_of, members, rim_next, rim_group;  // rim_next[c] holds for the group rim_group[c]
  group_of.setNum(tris);
  for (Int t = 0; t < tris; t++) group_of[t] = -1;
  rim_next.setNum(hull.vertexCount);
  rim_group.setNum(hull.vertexCount);
  for (Int c = 0; c < hull.vertexCount; c++) rim_group[c] = -1;
  for (Int seed = 0; seed < tris; seed++) {
    if (group_of[seed] >= 0 || !valid(seed)) continue;
    const VecI &sv = hull.triVertices[seed];
    const Vec &p0 = hull.position[sv.x];
    Vec normal = GetNormal(p0, hull.position[sv.y], hull.position[sv.z]);
    // Distances are taken to the seed's plane, not to the neighbour's, so small bends cannot add
    // up across a group. The negated test also turns down a NaN distance.
    auto on_plane = [&](Int t) {
      const VecI &v = hull.triVertices[t];
      for (Int c : {v.x, v.y, v.z})
        if (!(std::fabs(DistPointPlane(hull.position[c], p0, normal)) <= HullEps)) return false;
      return true;
    };
    // The group: triangles reached across shared sides that lie on the seed's plane.
    members.clear();
    members.New() = seed;
    group_of[seed] = seed;
    // members is also the queue: triangles appended here are visited by this same loop, until no
    // neighbour joins.
    for (Int k = 0; k < members.elms(); k++) {
      const VecI &v = hull.triVertices[members[k]];
      for (auto [a, b] : {std::pair{v.x, v.y}, std::pair{v.y, v.z}, std::pair{v.z, v.x}})
        if (Int u = HullAcross(sides, a, b); u >= 0 && group_of[u] < 0 && on_plane(u)) {
          group_of[u] = seed;
          members.New() = u;
        }
    }
    // The rim: sides whose other triangle is outside the group, chained into one loop.
    Int rim = 0, start = -1;
    for (Int k = 0; k < members.elms(); k++) {
      const VecI &v = hull.triVertices[members[k]];
      for (auto [a, b] : {std::pair{v.x, v.y}, std::pair{v.y, v.z}, std::pair{v.z, v.x}})
        if (Int u = HullAcross(sides, a, b); u < 0 || group_of[u] != seed) {
          // A corner keeps one outgoing rim side. If the rim passes it twice, the later side
          // replaces the earlier while rim counts both, so the walk below comes out shorter than
          // rim.
          rim_next[a] = b;
          rim_group[a] = seed;
          rim++;
          start = a;
        }
    }
    Int loop = 0, first = indices.elms();
    // Triangles (0, 1, 2) and (0, 2, 3) share side 0-2, which leaves 4 rim sides and start 3; the
    // walk lists 3, 0, 1, 2 and loop equals rim. The bound loop <= rim ends a chain that circles
    // without meeting start again.
    for (Int c = start; loop <= rim && rim_group[c] == seed && (loop == 0 || c != start); c = rim_next[c], loop++) indices.New() = c;
    if (loop != rim) {  // not one loop: the group's triangles stay apart
      // Drops the corners the failed walk has already appended.
      indices.setNum(first);
      for (Int k = 0; k < members.elms(); k++) {
        const VecI &v = hull.triVertices[members[k]];
        const Vec &a = hull.position[v.x];
        Vec n = GetNormal(a, hull.position[v.y], hull.position[v.z]);
        polygons.New() = {n, -Dot(n, a), indices.elms(), 3};
        indices.New() = v.x, indices.New() = v.y, indices.New() = v.z;
      }
      continue;
    }
    polygons.New() = {normal, -Dot(normal, p0), first, loop};
  }
}
}  // namespace XN
