#pragma once
// CookedTree: the quantised Bullet tree of a cooked triangle mesh, built over flat per-leaf
// arrays. Bullet's own builder splits the same way (the axis of the largest variance of the
// leaf boxes' centres, at their mean, halved when a side would hold under a third) but
// unquantises every leaf box again on each of its passes at every level, which for a terrain
// area of 5,000 triangles costs several milliseconds. Here each leaf's centre is worked out
// once and travels with the leaf, and a node's box is the union of its two children's boxes.
// The tree's layout is Bullet's (quantised nodes, subtree headers), so its queries and
// serialisation read it as their own.
#include "base/Types.h"
#include "physics/CookedStream.h"

class btOptimizedBvh;
class btVector3;

namespace XN::Backend {
// The tree of data's triangles (part 0, triangle numbers in stream order), with lo and hi set
// to the bounds of the vertices they use (the shape's local box). Null, lo and hi untouched,
// when the mesh has no triangles or more than a tree numbers. The caller owns the tree (delete
// frees it: Bullet's aligned allocator made it); a shape given it with setOptimizedBvh only
// reads it.
btOptimizedBvh *BuildCookedTree(const CookedData &data, btVector3 &lo, btVector3 &hi);
}  // namespace XN::Backend
