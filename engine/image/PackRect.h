#pragma once
// The rectangles the packers share. Pixels count from a bin's top-left corner, x to the right
// and y downward.
#include "base/Types.h"
#include "memory/Memc.h"

namespace XN {
struct PackRect {
  Int x = 0, y = 0, width = 0, height = 0;
};
// A size to pack and the input it stands for.
struct PackSize {
  Int width = 0, height = 0, id = 0;
};
// Where a batch insertion put the size of input id.
struct PackPlacement {
  PackRect rect;
  Int id = 0;
};

// a lies inside b (equal rectangles lie inside each other).
inline Bool PackRectInside(const PackRect &a, const PackRect &b) {
  return a.x >= b.x && a.y >= b.y && a.x + a.width <= b.x + b.width && a.y + a.height <= b.y + b.height;
}
// The length the intervals [a0, a1] and [b0, b1] share; 0 when they are apart.
inline Int IntervalOverlap(Int a0, Int a1, Int b0, Int b1) { return a1 < b0 || b1 < a0 ? 0 : (a1 < b1 ? a1 : b1) - (a0 > b0 ? a0 : b0); }
// What the maximal-rectangles and guillotine packers keep: the bin, whether rectangles may be
// turned, the placed rectangles and the free ones.
struct PackBin {
  Int binWidth = 0, binHeight = 0;
  Bool allowFlip = false;  // a rectangle may be placed turned by a quarter turn
  Memc<PackRect> used;     // placed rectangles, in placing order
  Memc<PackRect> free;     // free rectangles

  // Starts an empty bin: the free list is the whole bin.
  void init(Int width, Int height, Bool allow_flip) {
    binWidth = width;
    binHeight = height;
    allowFlip = allow_flip;
    used.clear();
    free.clear();
    free.add(PackRect{0, 0, width, height});
  }
  // The used area (summed in 32 bits, unsigned) over the bin's.
  Flt usedFraction() const {
    UInt area = 0;
    for (const PackRect &u : used) area += UInt(u.width) * UInt(u.height);
    return Flt(area) / (Flt(binWidth) * Flt(binHeight));
  }
};
}  // namespace XN
