#pragma once
// BlocksOcclusion: the ambient occlusion set of voxel block terrain (game/Blocks.h). It holds a
// fixed tree of grid cells around a vertex, made by tracing 4,056 rays (26 x 26 per cube face)
// out to the larger of two radii; rays share their common prefix, so each node is one cell
// relative to the vertex and its children are the cells the rays through it reach next. Each
// node carries integer weights with 16 fractional bits: a vertex query walks the tree, stops
// descending at the first solid cell of every branch and adds that node's weight, so a vertex
// with every ray blocked at once reads 0 and an open one 255 (Blocks::occlusion).
//
// Weights: every ray adds u = 2 * 255 / (6 * 26^2) times the strength of the far radius to each
// cell it crosses (far total), and the strength of the near radius to the cells whose centre
// lies within that radius (near total). A node's total is the larger of the two (mode 1) or
// their sum (any other mode); nodes with a total of 0.01 or less are dropped with everything
// under them. Index 3 holds half the total (direction-free queries count every ray); indexes 0,
// 1 and 2 hold the total for faces along x, y and z, or with directional the total times twice
// the cell direction's cosine to that axis.
//
// The vertex lies at the corner shared by the cells (-1..0) on every axis; node flags tell the
// side of the cell on each axis as direction bits (bit 0 x >= 0, 1 x < 0, 2 y >= 0, 3 y < 0,
// 4 z >= 0, 5 z < 0: the face directions Right, Left, Up, Down, Forward, Back by number).
//
// Settings are clamped on every change (ranges 0..1024, strengths 0..1) and the tree rebuilt;
// with both ranges below 1, or nothing to weigh (both strengths 0), the tree is empty and every
// query reads 255. A set owns its tree; building allocates (out of memory stops the program).
// Once built it is only read, so any number of threads may query one set; changes need the set
// to themselves.
#include "base/Types.h"
#include "math/Vec.h"
#include "memory/Memc.h"

namespace XN {
struct BlocksOcclusionNode {
  Byte flags = 0;           // direction bits of the cell's side on each axis
  VecI cell{0, 0, 0};       // the cell offset from the vertex
  Int weight[4] = {};       // x, y, z face axes and direction-free, 16 fractional bits
  Flt far_total = 0;        // the sums gathered while the tree was built
  Flt near_total = 0;
  Memc<BlocksOcclusionNode> children;  // the cells reached next
};

struct BlocksOcclusion {
 public:
  BlocksOcclusion() = default;
  BlocksOcclusion(const BlocksOcclusion &) = delete;
  BlocksOcclusion &operator=(const BlocksOcclusion &) = delete;

  // Stores the clamped settings and rebuilds the tree.
  BlocksOcclusion &create(Int range, Flt strength, Int range2, Flt strength2, Int mode, Bool directional);
  // Each replaces one setting and rebuilds with the others as they are.
  BlocksOcclusion &range(Int range);
  BlocksOcclusion &strength(Flt strength);
  BlocksOcclusion &range2(Int range2);
  BlocksOcclusion &strength2(Flt strength2);
  BlocksOcclusion &mode(Int mode);
  BlocksOcclusion &directional(Bool directional);

  Int range() const { return range_; }
  Flt strength() const { return strength_; }
  Int range2() const { return range2_; }
  Flt strength2() const { return strength2_; }
  Int mode() const { return mode_; }
  Bool directional() const { return directional_; }
  const Memc<BlocksOcclusionNode> &nodes() const { return nodes_; }

  // The larger range in blocks of an area of sub-division s (divided by s, rounded up, when s is
  // above 1).
  Int reach(Int subdivision) const;

 private:
  Bool directional_ = false;
  Int range_ = 0, range2_ = 0;
  Flt strength_ = 0, strength2_ = 0;
  Int mode_ = 0;
  Memc<BlocksOcclusionNode> nodes_;
};

// The reach of an occlusion set, 0 without one (the margin by which rebuilt regions grow).
inline Int BlocksOcclusionReach(const BlocksOcclusion *occlusion, Int subdivision) {
  return occlusion ? occlusion->reach(subdivision) : 0;
}
}  // namespace XN
