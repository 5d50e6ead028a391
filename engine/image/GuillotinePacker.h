#pragma once
// GuillotinePacker: rectangles into one bin by guillotine cuts. It keeps a list of disjoint free
// rectangles, puts each new rectangle into the top-left corner of the free rectangle a rule
// chooses and cuts the rest of that free rectangle into at most two along one axis; optionally
// it merges free rectangles that line up again. The shelf packer keeps its waste map in one.
//
// Placement rules (smaller scores win; a free rectangle the size matches exactly is taken at
// once): 0 best area fit, 1 best short side fit, 2 best long side fit, 3 worst area fit,
// 4 worst short side fit, 5 worst long side fit; others find nothing.
// Split rules (whether the cut runs along x, so that the piece below takes the free rectangle's
// whole width): 0 shorter leftover axis, 1 longer leftover axis, 2 minimise area, 3 maximise
// area, 4 shorter axis, 5 longer axis; others cut along x.
// The order of the free list decides ties: appends go to its end and removals move the last
// rectangle into the freed slot. One object per thread; no globals.
#include "image/PackRect.h"
#include "memory/Memp.h"

namespace XN {
// free holds disjoint free rectangles.
class GuillotinePacker : public PackBin {
 public:
  GuillotinePacker() = default;
  GuillotinePacker(Int width, Int height, Bool allow_flip) { init(width, height, allow_flip); }

  // The place the rule chooses (width and height exchanged when turned) and, in index, the free
  // rectangle it lies in; the zero rectangle when nothing fits.
  PackRect find(Int width, Int height, Int rule, Int &index) const;
  // Places one rectangle; the zero rectangle, with nothing changed, when it fits nowhere.
  PackRect insert(Int width, Int height, Bool merge, Int rule, Int split_rule);
  // Places, one at a time, the best pair of a free rectangle and an entry of rects; placed
  // entries are removed from rects (unordered) and appended to dst. Stops when nothing fits.
  void insert(const Memp<PackSize> &rects, const Memp<PackPlacement> &dst, Bool merge, Int rule, Int split_rule);
  // The rule's score of (width, height) in free_rect; the largest Int for an unknown rule.
  static Int score(Int width, Int height, const PackRect &free_rect, Int rule);
  // Appends the pieces of free_rect left around placed (at its top-left corner): the one below
  // it, then the one to its right, each only when not empty.
  void split(const PackRect &free_rect, const PackRect &placed, Int split_rule);
  void splitAlong(const PackRect &free_rect, const PackRect &placed, Bool along_x);
  // Joins free rectangles of the same width and x that touch in y, and of the same height and y
  // that touch in x.
  void merge();
};
}  // namespace XN
