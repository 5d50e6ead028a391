// MeshBase texture islands: each connected island moved by whole repeats next to the unit square,
// and faces crossing the wrap of u (cylindrical and spherical mappings) given copies of their
// vertices one repeat over.
#include <algorithm>
#include <cmath>
#include <vector>

#include "memory/GroupIndex.h"
#include "mesh/MeshArrays.h"
#include "mesh/MeshBase.h"

namespace XN {
namespace {
// The face corners of the mesh whose vertices all lie below vertices, three or four at a time.
template <typename F> void EachFace(MeshBase &m, Int vertices, F f) {
  for (Int t = 0; t < m.triCount; t++)
    if (CornersInside(&m.triVertices[t].x, 3, vertices)) f(&m.triVertices[t].x, 3);
  for (Int q = 0; q < m.quadCount; q++)
    if (CornersInside(&m.quadVertices[q].x, 4, vertices)) f(&m.quadVertices[q].x, 4);
}

// Per vertex: the index of its copy (0 for none) and the range of u over the faces around it.
struct WrapRange {
  Int duplicate;
  Flt lo, hi;

  void widen(Flt u) {
    if (u < lo)
      lo = u;
    else if (u > hi)
      hi = u;
  }
};
}  // namespace

MeshBase &MeshBase::texRecenter(Byte uv_index) {
  if (!UvChannel(*this, uv_index)) return *this;
  exclude(VERTEX_DUPLICATE);
  Vec2 *uv = UvChannel(*this, uv_index);
  GroupIndex links;
  linkVtxVtxOnFace(links);
  std::vector<Byte> visited(size_t(vertexCount), 0);
  std::vector<Int> stack, island;
  for (Int start = vertexCount - 1; start >= 0; start--) {
    if (visited[size_t(start)]) continue;
    visited[size_t(start)] = 1;
    stack.push_back(start);
    island.clear();
    while (!stack.empty()) {
      const Int v = stack.back();
      stack.pop_back();
      island.push_back(v);
      const IndexGroup &around = links.group[v];
      for (Int i = around.elms - 1; i >= 0; i--)
        if (const Int w = around.elm[i]; !visited[size_t(w)]) visited[size_t(w)] = 1, stack.push_back(w);
    }
    Vec2 lo = uv[island[0]], hi = lo;
    for (Int v : island) {
      lo = Vec2(std::min(lo.x, uv[v].x), std::min(lo.y, uv[v].y));
      hi = Vec2(std::max(hi.x, uv[v].x), std::max(hi.y, uv[v].y));
    }
    Vec2 shift(std::floor((lo.x + hi.x) * 0.5f), std::floor((lo.y + hi.y) * 0.5f));
    if (!std::isfinite(shift.x)) shift.x = 0;  // a coordinate that is not a number moves nothing
    if (!std::isfinite(shift.y)) shift.y = 0;
    if (shift.x != 0 || shift.y != 0)
      for (Int v : island) uv[v] -= shift;
  }
  return *this;
}

MeshBase &MeshBase::texFixWrap(Byte uv_index) {
  const Vec2 *uv = UvChannel(*this, uv_index);
  if (!uv) return *this;
  const Int n = vertexCount;
  std::vector<WrapRange> range(static_cast<size_t>(n));
  for (Int v = 0; v < n; v++) range[size_t(v)] = {0, uv[v].x, uv[v].x};
  EachFace(*this, n, [&](const Int *corner, Int count) {
    for (Int c = 0; c < count; c++)
      for (Int o = 0; o < count; o++)
        if (o != c) range[size_t(corner[c])].widen(uv[corner[o]].x);
  });
  Int copies = 0;
  for (WrapRange &r : range)
    if (r.hi - r.lo >= 0.6666667f) r.duplicate = n + copies++;
  if (!copies) return *this;

  MeshBase vtxs;
  vtxs.vertexCount = n + copies;
  vtxs.include(flag() & VERTEX_ALL);
  vtxs.copyVtxs(*this);
  Vec2 *out = UvChannel(vtxs, uv_index);
  for (Int v = 0; v < n; v++) {
    const WrapRange &r = range[size_t(v)];
    if (!r.duplicate) continue;
    copyVtx(v, vtxs, r.duplicate);
    const Flt u = uv[v].x, repeats = Flt(std::max(Int(r.hi - r.lo + 0.6666667f), 1));
    if (std::fabs(u - r.lo) > std::fabs(u - r.hi))
      out[v].x = u - repeats;  // the vertex goes to the low side, its copy stays high
    else
      out[r.duplicate].x = u + repeats;
  }
  SwapMeshGroup(*this, vtxs, MeshElementGroup::VERTEX);

  // Each corner with a copy takes the one nearer the first other corner without a copy.
  uv = UvChannel(*this, uv_index);
  EachFace(*this, n, [&](Int *corner, Int count) {
    Int old[4];
    for (Int c = 0; c < count; c++) old[c] = corner[c];
    for (Int c = 0; c < count; c++) {
      const Int dup = range[size_t(old[c])].duplicate;
      if (!dup) continue;
      Int ref = -1;
      for (Int o = 0; o < count && ref < 0; o++)
        if (o != c && !range[size_t(old[o])].duplicate) ref = old[o];
      if (ref >= 0 && std::fabs(uv[ref].x - uv[dup].x) < std::fabs(uv[ref].x - uv[old[c]].x)) corner[c] = dup;
    }
  });
  return *this;
}
}  // namespace XN
