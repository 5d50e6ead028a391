// The occlusion query: Blocks::occlusion at a sub-grid vertex, walking the tree of
// game/BlocksOcclusion.h through this area's cells and its neighbours'.
#include "game/Blocks.h"
#include "game/BlocksOcclusion.h"

namespace XN {
namespace {
// Rounds down, also below 0.
Int BlocksFloorDiv(Int a, Int s) { return a >= 0 ? a / s : -((s - 1 - a) / s); }

struct BlocksTrace {
  const Blocks &blocks;
  const BlocksNeighbours &neighbours;
  Int R, s, index, hint;
  VecI vertex;
  // The layers met so far by key (y & 7): a trace touches a few keys many times.
  mutable Int memo_y[8] = {};
  mutable const BlocksLayer *memo_layer[8] = {};
  mutable Int memo_set = 0;

  const BlocksLayer *layerAt(Int y) const {
    Int k = y & 7;
    if (!(memo_set >> k & 1) || memo_y[k] != y) memo_y[k] = y, memo_layer[k] = blocks.layer(y, hint), memo_set |= 1 << k;
    return memo_layer[k];
  }

  // Whether the cell at offset c from the vertex holds a block, here or in the neighbour area
  // that covers it.
  Bool solid(const VecI &offset) const {
    VecI c(vertex.x + offset.x, vertex.y + offset.y, vertex.z + offset.z);
    if (s > 1) c = VecI(BlocksFloorDiv(c.x, s), BlocksFloorDiv(c.y, s), BlocksFloorDiv(c.z, s));
    Int sx = c.x < 0 ? -1 : c.x >= R ? 1 : 0, sz = c.z < 0 ? -1 : c.z >= R ? 1 : 0;
    if (!sx && !sz) {
      const BlocksLayer *layer = layerAt(c.y);
      return layer && layer->cell(c.x, c.z, R);
    }
    const BlocksNeighbours &n = neighbours;
    const Blocks *area = sx < 0 ? (sz < 0 ? n.lb : sz > 0 ? n.lf : n.l) : sx > 0 ? (sz < 0 ? n.rb : sz > 0 ? n.rf : n.r) : sz < 0 ? n.b : n.f;
    return area && area->isBlock(VecI(c.x - sx * R, c.y, c.z - sz * R));
  }
  // The weight of the first solid cell on every branch under list.
  Long sum(const Memc<BlocksOcclusionNode> &list) const {
    Long total = 0;
    for (const BlocksOcclusionNode &node : list) total += solid(node.cell) ? node.weight[index] : sum(node.children);
    return total;
  }
};
}  // namespace

Byte Blocks::occlusion(const BlocksOcclusion *occ, Int x, Int y, Int z, Int index, Byte mask, Int layer_hint,
                       const BlocksNeighbours &neighbours) const {
  if (!occ || UInt(index) > 3) return 255;
  BlocksTrace trace{*this, neighbours, resolution_, subdivision_ > 1 ? subdivision_ : 1, index, layer_hint, VecI(x, y, z)};
  Long c = 0;
  for (const BlocksOcclusionNode &node : occ->nodes())
    if (node.flags & mask) c += trace.solid(node.cell) ? node.weight[index] : trace.sum(node.children);
  return c < 0xFF0000 ? Byte(255 - (c >> 16)) : Byte(0);
}
}  // namespace XN
