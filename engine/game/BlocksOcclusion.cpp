// BlocksOcclusion: the settings and the ray tree with its integer weights (game/BlocksOcclusion.h).
#include "game/BlocksOcclusion.h"

#include <cmath>

#include "geometry/GridWalk.h"
#include "math/Rounding.h"

namespace XN {
namespace {
constexpr Int OcclusionRaysPerSide = 26;      // the integer square root of 682
constexpr Int OcclusionRangeLimit = 1024;
// Eight cells meet at the vertex, so a ray starting exactly on it could not tell cell -1 from cell
// 0. At range 1024 the floats just below the end are about 0.000061 apart; 0.000035 is over half
// of that, so the subtraction still pulls the end in.
constexpr Flt OcclusionRayMargin = 0.000035f;  // rays start and stop this far inside their ends

// Sets one bit per axis: cell (-1, 0, 2) gives 2 | 4 | 16 = 22. A query masked with a single
// direction bit keeps the root cells on that side of the vertex.
Byte OcclusionFlags(const VecI &c) {
  return Byte((c.x >= 0 ? 1 : 2) | (c.y >= 0 ? 4 : 8) | (c.z >= 0 ? 16 : 32));
}

// Merges rays that reach the same cell by the same path. The reference points into list, so don't
// hold it across a later addition to that list.
BlocksOcclusionNode &OcclusionNodeAt(Memc<BlocksOcclusionNode> &list, const VecI &cell) {
  for (Int i = list.elms() - 1; i >= 0; i--)
    if (list[i].cell.x == cell.x && list[i].cell.y == cell.y && list[i].cell.z == cell.z) return list[i];
  BlocksOcclusionNode &node = list.New();
  node.cell = cell;
  node.flags = OcclusionFlags(cell);
  return node;
}

// One ray of the tree: the cells it crosses become a path from the root list down.
void TraceOcclusionRay(Memc<BlocksOcclusionNode> &nodes, const Vec &dir, Flt far, Flt near2, Flt w_far, Flt w_near) {
  GridWalk3D walk;
  walk.start(dir * OcclusionRayMargin, dir * (far - OcclusionRayMargin));
  Memc<BlocksOcclusionNode> *list = &nodes;
  for (; walk.active; walk.step()) {
    BlocksOcclusionNode &node = OcclusionNodeAt(*list, walk.cell);
    node.far_total += w_far;
    Vec centre(Flt(walk.cell.x) + 0.5f, Flt(walk.cell.y) + 0.5f, Flt(walk.cell.z) + 0.5f);
    // Squared distance from the vertex, limit included: cell (0, 0, 0) has 0.75 and counts from
    // radius 1, cell (0, 0, 1) has 2.75 and needs radius 2.
    if (Dot(centre, centre) <= near2) node.near_total += w_near;
    list = &node.children;
  }
}

// Totals into weights, dropping the nodes that weigh nothing (with their subtrees).
void FinishOcclusionNodes(Memc<BlocksOcclusionNode> &list, Int mode, Bool directional) {
  // Runs backwards so that removing entry i does not shift the entries still to visit.
  for (Int i = list.elms() - 1; i >= 0; i--) {
    BlocksOcclusionNode &node = list[i];
    Flt t = mode == 1 ? (node.far_total > node.near_total ? node.far_total : node.near_total) : node.far_total + node.near_total;
    if (t <= 0.01f) {
      list.remove(i, true);
      continue;
    }
    Int q = RoundInt(t * 65536);
    // A direction-free query takes both sides of the vertex, twice the rays of one face, hence the
    // half: t = 0.5 gives q = 32768 and 16384 here.
    node.weight[3] = Int(UInt(q) / 2);
    if (directional) {
      Vec a(Flt(node.cell.x) + 0.5f, Flt(node.cell.y) + 0.5f, Flt(node.cell.z) + 0.5f);
      a.normalize();
      // The cosine averages about 1/2 over a half-space, so the factor 2 * 65536 keeps a fully
      // blocked face near its undirected sum. Cell (0, 0, 1) has cosine 0.905 to z and weighs 1.81
      // t there, but 0.60 t on x and y.
      node.weight[0] = RoundInt(t * 131072 * std::fabs(a.x));
      node.weight[1] = RoundInt(t * 131072 * std::fabs(a.y));
      node.weight[2] = RoundInt(t * 131072 * std::fabs(a.z));
    } else {
      node.weight[0] = node.weight[1] = node.weight[2] = q;
    }
    FinishOcclusionNodes(node.children, mode, directional);
  }
}
}  // namespace

BlocksOcclusion &BlocksOcclusion::create(Int range, Flt strength, Int range2, Flt strength2, Int mode, Bool directional) {
  auto clamp_range = [](Int r) { return r < 0 ? 0 : r > OcclusionRangeLimit ? OcclusionRangeLimit : r; };
  auto clamp_strength = [](Flt s) { return s >= 1 ? 1.0f : s > 0 ? s : 0.0f; };  // a NaN gives 0
  range_ = clamp_range(range), range2_ = clamp_range(range2);
  strength_ = clamp_strength(strength), strength2_ = clamp_strength(strength2);
  mode_ = mode, directional_ = directional;
  nodes_.del();
  if (range_ < 1 && range2_ < 1) return *this;

  const Int n = OcclusionRaysPerSide;
  const Flt u = 2.0f * 255 / Flt(6 * n * n);
  // Radii and strengths are swapped together: range 3 at 0.5 with range2 8 at 1 gives far 8, w_far
  // = u and near 3, w_near = u / 2.
  Int far = range_ > range2_ ? range_ : range2_, near = range_ > range2_ ? range2_ : range_;
  Flt w_far = u * (range_ >= range2_ ? strength_ : strength2_), w_near = u * (range_ >= range2_ ? strength2_ : strength_);
  // No cell centre lies within a radius below 1, so without weight on the far radius nothing
  // would stay in the tree: skip tracing (ranges up to 1024 are millions of nodes).
  if (w_far <= 0 && (w_near <= 0 || near < 1)) return *this;

  Flt near2 = Flt(near) * Flt(near);
  for (Int h = n - 1; h >= 0; h--)
    for (Int w = n - 1; w >= 0; w--) {
      Vec d(std::tan(Flt(h) * 1.5707964f / Flt(n) - 0.7853982f), std::tan(Flt(w) * 1.5707964f / Flt(n) - 0.7853982f), 1);
      d.normalize();
      for (Int c = 5; c >= 0; c--) {
        // Swapped and negated components turn the +z direction onto the faces +z, -x, -z, +x, +y,
        // -y (c = 0 to 5) without changing its length.
        Vec dir = c == 0   ? Vec(d.x, d.y, d.z)
                  : c == 1 ? Vec(-d.z, d.y, d.x)
                  : c == 2 ? Vec(-d.x, -d.y, -d.z)
                  : c == 3 ? Vec(d.z, -d.y, -d.x)
                  : c == 4 ? Vec(d.x, d.z, -d.y)
                           : Vec(-d.x, -d.z, d.y);
        TraceOcclusionRay(nodes_, dir, Flt(far), near2, w_far, w_near);
      }
    }
  FinishOcclusionNodes(nodes_, mode_, directional_);
  return *this;
}

// These setters go through create, so changing several settings is cheaper with one create call
// than with a chain of them.
BlocksOcclusion &BlocksOcclusion::range(Int range) { return create(range, strength_, range2_, strength2_, mode_, directional_); }
BlocksOcclusion &BlocksOcclusion::strength(Flt strength) { return create(range_, strength, range2_, strength2_, mode_, directional_); }
BlocksOcclusion &BlocksOcclusion::range2(Int range2) { return create(range_, strength_, range2, strength2_, mode_, directional_); }
BlocksOcclusion &BlocksOcclusion::strength2(Flt strength2) { return create(range_, strength_, range2_, strength2, mode_, directional_); }
BlocksOcclusion &BlocksOcclusion::mode(Int mode) { return create(range_, strength_, range2_, strength2_, mode, directional_); }
BlocksOcclusion &BlocksOcclusion::directional(Bool directional) {
  return create(range_, strength_, range2_, strength2_, mode_, directional);
}

Int BlocksOcclusion::reach(Int subdivision) const {
  // Rounds up so that a partly reached block counts: 5 cells at sub-division 2 give (5 + 1) / 2 =
  // 3 blocks.
  Int r = range_ > range2_ ? range_ : range2_;
  return subdivision > 1 ? (r + subdivision - 1) / subdivision : r;
}
}  // namespace XN
