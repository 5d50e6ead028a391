#include "image/PackRects.h"

#include <algorithm>
#include <utility>

#include "image/MaxRectsPacker.h"
#include "image/ShelfPacker.h"
#include "math/IntMath.h"
#include "memory/Memc.h"
#include "memory/Memory.h"

namespace XN {
namespace {
constexpr Int NextFit = 0, BestShortSideFit = 0;

// A placement of one input on the page being made.
struct Placed {
  RectI rect;
  Int id;
};

// Everything a packing call shares: its inputs, pad and alignment, and packers whose lists keep
// their memory from one trial to the next.
struct Packing {
  const Memp<PackInput> &sizes;
  Int pad;
  Bool align, allow_rotate;
  ShelfPacker shelf;
  MaxRectsPacker max_rects;

  Packing(const Memp<PackInput> &sizes, Int border, Bool align, Bool allow_rotate)
      : sizes(sizes), pad(std::max(border, 0) + (align ? 3 : 0)), align(align), allow_rotate(allow_rotate) {}

  // The input's own size at the packed node's corner, turned when the node is, and moved right
  // and down by at most 3 so that its anchor lies on a multiple of 4 when aligning. Squares are
  // never turned.
  RectI place(const PackRect &node, Int id) const {
    const PackInput &input = *sizes[id];
    Int w = input.size.x, h = input.size.y;
    Bool turned = (node.height < node.width) != (h < w);
    Int x = node.x, y = node.y;
    if (align) {
      x += Align4(input.anchor.x + x) - (input.anchor.x + x);
      y += Align4(input.anchor.y + y) - (input.anchor.y + y);
    }
    return RectI(VecI2(x, y), VecI2(x + (turned ? h : w), y + (turned ? w : h)));
  }

  // The packers' working list: the inputs with their pad, those of size 0 x 0 left out with an
  // all-zero rectangle written by zero(i). False for an input no packer may take.
  template <typename Zero> Bool workingList(Memc<PackSize> &list, Zero zero) const {
    list.setNum(sizes.elms());
    for (Int i = sizes.elms() - 1; i >= 0; i--) {
      const VecI2 &size = sizes[i]->size;
      if (size.x < 1 || size.y < 1) {
        if (size.x || size.y) return false;
        zero(i);
        list.remove(i);
        continue;
      }
      if (Long(size.x) + pad > PackSideLimit || Long(size.y) + pad > PackSideLimit) return false;
      list[i] = PackSize{size.x + pad, size.y + pad, i};
    }
    return true;
  }

  // One shelf trial over a W x H page: what it placed goes to placed, the rest stays in remaining.
  void shelfTrial(Memc<PackSize> &remaining, Memc<Placed> &placed, Int W, Int H) {
    placed.clear();
    shelf.init(W, H, false, allow_rotate);
    for (Int i = remaining.elms() - 1; i >= 0; i--) {
      PackRect node = shelf.insert(remaining[i].width, remaining[i].height, NextFit);
      if (!node.width) continue;
      placed.add(Placed{place(node, remaining[i].id), remaining[i].id});
      remaining.remove(i);
    }
  }

  // One maximal-rectangles trial, likewise.
  void maxRectsTrial(Memc<PackSize> &remaining, Memc<Placed> &placed, Memc<PackPlacement> &batch, Int W, Int H) {
    placed.clear();
    max_rects.init(W, H, allow_rotate);
    max_rects.insert(remaining, batch, BestShortSideFit);
    for (Int i = batch.elms() - 1; i >= 0; i--) placed.add(Placed{place(batch[i].rect, batch[i].id), batch[i].id});
  }
};

ULong PlacedArea(const Memc<Placed> &placed) {
  ULong area = 0;
  for (const Placed &p : placed) area += ULong(p.rect.max.x - p.rect.min.x) * ULong(p.rect.max.y - p.rect.min.y);
  return area;
}

const RectI ZeroRect(VecI2(0, 0), VecI2(0, 0));
}  // namespace

Bool PackRects(const Memp<PackInput> &sizes, Memp<AtlasPlacement> rects, Memp<VecI2> page_sizes, Bool allow_rotate, Int border, Bool align,
               Bool compact, Bool only_square, Int max_size) {
  Packing packing(sizes, std::min(border, PackSideLimit), align, allow_rotate);
  rects.setNum(sizes.elms());
  page_sizes.clear();
  Memc<PackSize> pending;
  if (!packing.workingList(pending, [&](Int i) { *rects[i] = AtlasPlacement{ZeroRect, 0}; })) return false;
  if (!pending.elms()) return true;
  if (max_size < 1 || max_size > PackPageLimit) return false;

  Memc<PackSize> remaining, best_remaining;
  Memc<Placed> placed, best_placed;
  Memc<PackPlacement> batch;
  while (pending.elms()) {
    ULong best_area = 0, total = 0;
    VecI2 page(0, 0);
    best_placed.clear();
    for (const PackSize &p : pending) total += ULong(p.width) * ULong(p.height);
    Bool full = false;
    for (Int side = Int(std::min(UInt(max_size), FloorPow2(SqrtI(total)))); side <= max_size && !full; side *= 2)
      for (Int variant = only_square ? 2 : 0; variant < 3 && !full; variant++) {
        Int W = variant == 0 ? side / 2 : side, H = variant == 1 ? side / 2 : side;
        for (Int trial = compact ? 1 : 0; trial < 2 && !full; trial++) {
          remaining = pending;
          if (trial == 0)
            packing.shelfTrial(remaining, placed, W, H);
          else
            packing.maxRectsTrial(remaining, placed, batch, W, H);
          full = !remaining.elms();
          ULong area = PlacedArea(placed);
          if (full || area > best_area) {
            best_area = area;
            page = VecI2(W, H);
            Swap(best_placed, placed);
            Swap(best_remaining, remaining);
          }
        }
      }
    if (!best_placed.elms()) return false;
    Swap(pending, best_remaining);
    for (Int i = best_placed.elms() - 1; i >= 0; i--) *rects[best_placed[i].id] = AtlasPlacement{best_placed[i].rect, page_sizes.elms()};
    page_sizes.New() = page;
  }
  return true;
}

Bool PackRectsInto(const Memp<PackInput> &sizes, Memp<RectI> rects, const VecI2 &page, Bool allow_rotate, Int border, Bool align, Bool compact) {
  Packing packing(sizes, std::min(border, PackSideLimit), align, allow_rotate);
  rects.setNum(sizes.elms());
  if (page.x > PackPageLimit || page.y > PackPageLimit) return false;
  auto zero = [&](Int i) { *rects[i] = ZeroRect; };

  if (!compact) {
    packing.shelf.init(page.x, page.y, false, allow_rotate);
    Bool all = true;
    for (Int i = 0; i < sizes.elms() && all; i++) {
      const VecI2 &size = sizes[i]->size;
      if (size.x < 1 || size.y < 1) {
        if (size.x || size.y) return false;
        zero(i);
        continue;
      }
      if (Long(size.x) + packing.pad > PackSideLimit || Long(size.y) + packing.pad > PackSideLimit) return false;
      PackRect node = packing.shelf.insert(size.x + packing.pad, size.y + packing.pad, NextFit);
      if (node.width)
        *rects[i] = packing.place(node, i);
      else
        all = false;
    }
    if (all) return true;
  }

  Memc<PackSize> list;
  Memc<PackPlacement> batch;
  if (!packing.workingList(list, zero)) return false;
  packing.max_rects.init(page.x, page.y, allow_rotate);
  packing.max_rects.insert(list, batch, BestShortSideFit);
  if (list.elms()) return false;
  for (Int i = batch.elms() - 1; i >= 0; i--) *rects[batch[i].id] = packing.place(batch[i].rect, batch[i].id);
  return true;
}

Bool PackRectsSmallest(const Memp<PackInput> &sizes, Memp<RectI> rects, VecI2 &page, Bool allow_rotate, Int border, Bool align, Bool compact,
                       Bool only_square, Int max_size) {
  ULong total = 0;
  for (Int i = 0; i < sizes.elms(); i++) {
    const VecI2 &size = sizes[i]->size;
    if (size.x < 0 || size.y < 0 || (!size.x != !size.y) || size.x > PackSideLimit || size.y > PackSideLimit) return false;
    total += ULong(size.x) * ULong(size.y);
  }
  if (max_size < 1 || max_size > PackPageLimit) return false;
  // A zero area (nothing but 0 x 0 inputs) starts at side 1, so that the search ends.
  for (Int side = std::max<Int>(Int(std::min<UInt>(FloorPow2(SqrtI(total)), PackPageLimit * 2u)), 1); side <= max_size; side *= 2)
    for (Int variant = only_square ? 4 : 0; variant < 5; variant++) {
      page = VecI2(side, side);
      if (variant == 0) page.x = side / 4;
      if (variant == 1) page.y = side / 4;
      if (variant == 2) page.x = side / 2;
      if (variant == 3) page.y = side / 2;
      if (PackRectsInto(sizes, rects, page, allow_rotate, border, align, compact)) return true;
    }
  return false;
}
}  // namespace XN
