#pragma once
// Packing rectangles into as few pages (atlas images) as possible, each at most a given side.
// This is the least packer the image atlas needs: shelves filled left to right, tallest
// rectangles first, on the smallest square page (a power of two, or the maximum side) that takes
// every remaining rectangle, or else on a page of the maximum side that takes as many as its
// shelves hold, the rest going on to the next page. It never turns a rectangle and fills no gaps
// below shorter rectangles of a shelf.
//
// Pixels count from a page's top-left corner, x to the right and y downward. Plain function of
// its arguments; any thread. The output containers must be growable (a Memp over a plain array
// stops the program when resized, as Memp does).
#include "base/Types.h"
#include "geometry/Rect.h"
#include "math/Vec2.h"
#include "memory/Memp.h"

namespace XN {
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

// rects gets one placement per input, in input order, and page_sizes one size per page. Every
// rectangle is packed with pad = max(border, 0) pixels (plus 3 with align) free to its right and
// below it; with align its anchor lands on a multiple of 4. An input of size 0 x 0 takes no
// space and gets an all-zero placement on page 0. False when an input has a negative side or
// exactly one side 0, when one does not fit a page of max_size with its pad, or max_size is
// below 1 while something is to be packed; the pages made before stay in the outputs. allow_rotate
// and compact ask for what this packer does not do (it keeps every rectangle upright on
// shelves); only_square is always met (its pages are square).
Bool PackRects(const Memp<PackInput> &sizes, Memp<AtlasPlacement> rects, Memp<VecI2> page_sizes, Bool allow_rotate, Int border, Bool align,
               Bool compact, Bool only_square, Int max_size);
}  // namespace XN
