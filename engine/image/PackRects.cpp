#include "image/PackRects.h"

#include <algorithm>

#include "math/IntMath.h"
#include "memory/Memc.h"
#include "memory/Memory.h"

namespace XN {
namespace {
// A rectangle with its pad, and the input it stands for.
struct PackSlot {
  Int w, h, id;
};
// A slot placed at (x, y) of a page.
struct PackNode {
  Int x, y;
  PackSlot slot;
};

// Next-fit shelves over a W x H page: slots that fit go into placed, the others into rest, both
// in the order of pending.
void ShelfPack(const Memc<PackSlot> &pending, Int W, Int H, Memc<PackNode> &placed, Memc<PackSlot> &rest) {
  placed.clear();
  rest.clear();
  Int x = 0, y = 0, shelf = 0;
  for (const PackSlot &slot : pending) {
    if (slot.w > W) {
      rest.add(slot);
      continue;
    }
    if (x + slot.w > W) y += shelf, x = 0, shelf = 0;
    if (slot.h > H - y) {
      rest.add(slot);
      continue;
    }
    placed.add(PackNode{x, y, slot});
    x += slot.w;
    shelf = std::max(shelf, slot.h);
  }
}

// The placement of a node: the input's own size at the slot's corner, moved right and down by
// at most 3 so that its anchor lies on a multiple of 4 when aligning.
RectI PlacedRect(const PackNode &node, const PackInput &input, Bool align) {
  Int x = node.x, y = node.y;
  if (align) {
    x += Align4(input.anchor.x + x) - (input.anchor.x + x);
    y += Align4(input.anchor.y + y) - (input.anchor.y + y);
  }
  return RectI(VecI2(x, y), VecI2(x + input.size.x, y + input.size.y));
}
}  // namespace

Bool PackRects(const Memp<PackInput> &sizes, Memp<AtlasPlacement> rects, Memp<VecI2> page_sizes, Bool, Int border, Bool align, Bool, Bool,
               Int max_size) {
  Long pad = std::max(border, 0) + (align ? 3 : 0);
  Int n = sizes.elms();
  rects.setNum(n);
  page_sizes.clear();
  Memc<PackSlot> pending, rest;
  for (Int i = 0; i < n; i++) {
    const VecI2 &size = sizes[i]->size;
    if (!size.x && !size.y) {
      *rects[i] = AtlasPlacement{RectI(VecI2(0, 0), VecI2(0, 0)), 0};
      continue;
    }
    if (size.x < 1 || size.y < 1 || size.x + pad > max_size || size.y + pad > max_size) return false;
    pending.add(PackSlot{Int(size.x + pad), Int(size.y + pad), i});
  }
  // Tallest first (then widest, then in input order), so that shelves waste little height.
  std::stable_sort(pending.begin(), pending.end(), [](const PackSlot &a, const PackSlot &b) { return a.h != b.h ? a.h > b.h : a.w > b.w; });

  Memc<PackNode> placed;
  while (pending.elms()) {
    ULong total = 0;
    for (const PackSlot &slot : pending) total += ULong(slot.w) * ULong(slot.h);
    Int side = Int(std::min<UInt>(UInt(max_size), std::max<UInt>(FloorPow2(SqrtI(total)), 1)));
    // Square pages from about the area's root up, doubling, the last one of the maximum side;
    // that one takes what its shelves hold when no page takes everything.
    for (;; side = side > max_size / 2 ? max_size : side * 2) {
      ShelfPack(pending, side, side, placed, rest);
      if (!rest.elms() || side == max_size) break;
    }
    if (!placed.elms()) return false;
    for (const PackNode &node : placed)
      *rects[node.slot.id] = AtlasPlacement{PlacedRect(node, *sizes[node.slot.id], align), page_sizes.elms()};
    page_sizes.New() = VecI2(side, side);
    pending = rest;
  }
  return true;
}
}  // namespace XN
