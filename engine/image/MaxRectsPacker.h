#pragma once
// MaxRectsPacker: rectangles into one bin of fixed size by the maximal-rectangles method. It
// keeps every maximal free rectangle of the bin (they may overlap each other), puts each new
// rectangle at the best free corner by a scoring rule, then cuts each free rectangle the new one
// overlaps into what is left of it and drops free rectangles lying inside others.
//
// Rules (smaller scores win, the earlier free rectangle and upright before turned on ties):
//   0 best short side fit, 1 best long side fit, 2 best area fit, 3 bottom-left,
//   4 contact point (the most edge shared with the bin's sides and placed rectangles).
// Other rules find nothing. The order of the free list decides ties: appends go to its end and
// removals move the last rectangle into the freed slot.
//
// After every placement no free rectangle overlaps a used one, every free rectangle lies in the
// bin and none lies inside another. One object per thread; no globals.
#include "image/PackRect.h"
#include "memory/Memp.h"

namespace XN {
// free holds the maximal free rectangles.
class MaxRectsPacker : public PackBin {
 public:
  MaxRectsPacker() = default;
  MaxRectsPacker(Int width, Int height, Bool allow_flip) { init(width, height, allow_flip); }

  // Places one rectangle by the rule and returns it (width and height exchanged when turned);
  // the zero rectangle, with nothing changed, when it fits nowhere.
  PackRect insert(Int width, Int height, Int rule);
  // Places, one at a time, the entry of rects that scores best among all of them; each placed
  // entry is removed from rects (unordered) and appended to dst (emptied first). Stops when no
  // entry fits: those stay in rects.
  void insert(const Memp<PackSize> &rects, const Memp<PackPlacement> &dst, Int rule);
  // Takes node out of the free space and appends it to the used list.
  void place(const PackRect &node);
  // The position the rule chooses and its two scores; both scores are the largest Int when
  // nothing fits.
  PackRect score(Int width, Int height, Int rule, Int &score1, Int &score2) const;
  // How much of the rectangle's edge touches the bin's sides and the used rectangles.
  Int contactScore(Int x, Int y, Int width, Int height) const;
  // Appends the parts of free_rect outside used_rect to the free list; whether the two overlap.
  // The free rectangle itself stays.
  Bool splitFree(PackRect free_rect, const PackRect &used_rect);

 private:
  void prune();
};
}  // namespace XN
