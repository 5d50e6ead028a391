#pragma once
// Packing rectangles into texture pages (atlas images). PackRects chooses as few pages as it
// can, each at most max_size a side; PackRectsInto packs into one page of a given size;
// PackRectsSmallest searches for the smallest single page. Every candidate page is tried with
// the shelf packer (next fit) and the maximal-rectangles packer (best short side fit); compact
// leaves the shelf packer out.
//
// Every rectangle is packed with pad = max(border, 0) pixels (plus 3 with align) free to its
// right and below it; with align its anchor (an offset from its top-left corner) lands on a
// multiple of 4. allow_rotate lets a rectangle be placed turned by a quarter turn: its
// placement is then as wide as it is high. An input of size 0 x 0 takes no space and gets an
// all-zero placement (page 0). Pixels count from a page's top-left corner, x to the right and y
// downward.
//
// Refused (false): an input with a negative side or exactly one side 0; a side, or a side with
// its pad, above PackSideLimit; max_size or a page side above PackPageLimit; max_size below 1
// with something to pack. Outputs written before a false result stay written. Plain functions
// of their arguments; any thread. The output containers must be growable (a Memp over a plain
// array stops the program when resized, as Memp does).
#include "base/Types.h"
#include "geometry/Rect.h"
#include "math/Vec2.h"
#include "memory/Memp.h"

namespace XN {
constexpr Int PackSideLimit = 1 << 20, PackPageLimit = 1 << 16;

// A rectangle to pack: its size, and the point (from its top-left corner) that alignment puts
// on a multiple of 4.
struct PackInput {
  VecI2 size, anchor;
};
// Where a rectangle went: min and max (exclusive) in its page's pixels, and the page's index.
struct AtlasPlacement {
  RectI rect;
  Int page;
};

// rects gets one placement per input, in input order, and page_sizes one size per page. Each
// page is the first candidate, from about the square root of the area left up to max_size (a
// tall half page, a wide half page, then the square page; only squares with only_square), that
// takes every remaining rectangle; else the candidate that places the most area, the rest going
// on to the next page. False also when no candidate places any remaining rectangle.
Bool PackRects(const Memp<PackInput> &sizes, Memp<AtlasPlacement> rects, Memp<VecI2> page_sizes, Bool allow_rotate, Int border, Bool align,
               Bool compact, Bool only_square, Int max_size);
// All rectangles into one page of the given size; false when they do not all fit.
Bool PackRectsInto(const Memp<PackInput> &sizes, Memp<RectI> rects, const VecI2 &page, Bool allow_rotate, Int border, Bool align, Bool compact);
// The first page that PackRectsInto fills, from about the square root of the inputs' area up
// to max_size: quarter, half and square pages (squares only with only_square). page holds the
// last size tried.
Bool PackRectsSmallest(const Memp<PackInput> &sizes, Memp<RectI> rects, VecI2 &page, Bool allow_rotate, Int border, Bool align, Bool compact,
                       Bool only_square, Int max_size);
}  // namespace XN
