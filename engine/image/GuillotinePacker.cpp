/*
 * Packs rectangles into a bin by choosing a free rectangle, placing the new one in its top-left
 * corner and cutting what remains into at most two free pieces. The single insert searches the
 * free list for one size, while the batch insert searches all pairs of free rectangle and waiting
 * size on every round. Both then split, remove the consumed free rectangle, optionally merge, and
 * record the result in the used list. The free list is the shared state, and its order decides
 * ties.
 */
#include "image/GuillotinePacker.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace XN {
namespace {
Bool ExactFit(Int w, Int h, const PackRect &f) { return w == f.width && h == f.height; }
}  // namespace

// Assumes the size already fits. For 30 x 20 in 50 x 100, rule 0 gives 5000 - 600 = 4400, rule 1
// gives 20, rule 2 gives 80 and rule 4 gives -20. An unknown rule's INT_MAX never passes the
// callers' strict comparison, so nothing is placed.
Int GuillotinePacker::score(Int width, Int height, const PackRect &f, Int rule) {
  Long area = Long(f.width) * f.height - Long(width) * height;
  Long left_x = std::abs(Long(f.width) - width), left_y = std::abs(Long(f.height) - height);
  Long s;
  switch (rule) {
    case 0: s = area; break;
    case 1: s = std::min(left_x, left_y); break;
    case 2: s = std::max(left_x, left_y); break;
    case 3: s = -area; break;
    case 4: s = -std::min(left_x, left_y); break;
    case 5: s = -std::max(left_x, left_y); break;
    default: return INT_MAX;
  }
  return Int(std::clamp<Long>(s, INT_MIN, INT_MAX));
}

PackRect GuillotinePacker::find(Int width, Int height, Int rule, Int &index) const {
  PackRect best;
  Int best_score = INT_MAX;
  index = -1;
  for (Int i = 0; i < free.elms(); i++) {
    const PackRect &f = free[i];
    if (ExactFit(width, height, f)) return index = i, PackRect{f.x, f.y, width, height};
    if (allowFlip && ExactFit(height, width, f)) return index = i, PackRect{f.x, f.y, height, width};
    Int w = width, h = height;
    if (w > f.width || h > f.height) {
      // Turning is tried only when the upright size does not fit, even if the turned one would
      // score better.
      if (!allowFlip || h > f.width || w > f.height) continue;
      std::swap(w, h);
    }
    Int s = score(w, h, f, rule);
    if (s < best_score) best_score = s, best = PackRect{f.x, f.y, w, h}, index = i;
  }
  return best;
}

PackRect GuillotinePacker::insert(Int width, Int height, Bool merge_free, Int rule, Int split_rule) {
  Int index;
  PackRect node = find(width, height, rule, index);
  // Zero height is the sign that nothing fitted; index is then -1 and must not be used.
  if (!node.height) return node;
  // A copy, because split appends to the list this rectangle lives in. Appending leaves index
  // valid, so the removal can follow.
  PackRect f = free[index];
  split(f, node, split_rule);
  free.remove(index);
  if (merge_free) merge();
  used.add(node);
  return node;
}

void GuillotinePacker::insert(const Memp<PackSize> &rects, const Memp<PackPlacement> &dst, Bool merge_free, Int rule, Int split_rule) {
  while (rects.elms() && free.elms()) {
    Int best_score = INT_MAX, best_free = -1, best_rect = -1;
    Bool turned = false, exact = false;
    for (Int i = 0; i < free.elms() && !exact; i++) {
      const PackRect &f = free[i];
      for (Int j = 0; j < rects.elms(); j++) {
        Int w = rects[j]->width, h = rects[j]->height;
        if (ExactFit(w, h, f) || (allowFlip && ExactFit(h, w, f))) {
          // A size that matches upright is never marked as turned, so a square keeps its
          // orientation.
          best_free = i, best_rect = j, turned = !ExactFit(w, h, f), exact = true;
          break;
        }
        Bool turn = false;
        if (w > f.width || h > f.height) {
          if (!allowFlip || h > f.width || w > f.height) continue;
          turn = true;
        }
        Int s = turn ? score(h, w, f, rule) : score(w, h, f, rule);
        if (s < best_score) best_score = s, best_free = i, best_rect = j, turned = turn;
      }
    }
    // Sizes that fit nowhere stay in rects, which tells the caller what is left over.
    if (best_free < 0) return;
    PackRect f = free[best_free];
    // This refers to the entry in rects, so node and dst must be filled before that entry is
    // removed.
    const PackSize &size = *rects[best_rect];
    PackRect node{f.x, f.y, turned ? size.height : size.width, turned ? size.width : size.height};
    dst.New() = PackPlacement{node, size.id};
    split(f, node, split_rule);
    free.remove(best_free);
    rects.remove(best_rect);
    if (merge_free) merge();
    used.add(node);
  }
}

void GuillotinePacker::split(const PackRect &f, const PackRect &p, Int split_rule) {
  Long w = Long(f.width) - p.width, h = Long(f.height) - p.height;
  Bool along_x;
  switch (split_rule) {
    case 0: along_x = w <= h; break;
    case 1: along_x = w > h; break;
    // Compares the areas of the two leftover pieces beside the corner they share, in 64 bits.
    // Placing 60 x 20 in 100 x 50 leaves w = 40 and h = 30, and 60 * 30 > 40 * 20 cuts along x.
    case 2: along_x = Long(p.width) * h > w * p.height; break;
    case 3: along_x = Long(p.width) * h <= w * p.height; break;
    case 4: along_x = f.width <= f.height; break;
    case 5: along_x = f.width > f.height; break;
    default: along_x = true; break;
  }
  splitAlong(f, p, along_x);
}

// The corner diagonal to the placed rectangle goes to exactly one piece, which keeps them
// disjoint. For 60 x 20 in 100 x 50, along x gives 100 x 30 below and 40 x 20 right; otherwise 60
// x 30 and 40 x 50.
void GuillotinePacker::splitAlong(const PackRect &f, const PackRect &p, Bool along_x) {
  PackRect below{f.x, f.y + p.height, along_x ? f.width : p.width, f.height - p.height};
  PackRect right{f.x + p.width, f.y, f.width - p.width, along_x ? p.height : f.height};
  if (below.width > 0 && below.height > 0) free.add(below);
  if (right.width > 0 && right.height > 0) free.add(right);
}

// A single pass: a grown rectangle is compared with the later entries, but not again with those
// before it.
void GuillotinePacker::merge() {
  for (Int i = 0; i < free.elms(); i++)
    for (Int j = i + 1; j < free.elms();) {
      PackRect &a = free[i];
      const PackRect &b = free[j];
      Bool merged = true;
      if (a.width == b.width && a.x == b.x) {
        if (b.y + b.height == a.y)
          a.y -= b.height, a.height += b.height;
        else if (a.y + a.height == b.y)
          a.height += b.height;
        else
          merged = false;
      } else if (a.height == b.height && a.y == b.y) {
        if (b.x + b.width == a.x)
          a.x -= b.width, a.width += b.width;
        else if (a.x + a.width == b.x)
          a.width += b.width;
        else
          merged = false;
      } else {
        merged = false;
      }
      // The removal moves the last rectangle into slot j, so j stays put to examine it. Slot i
      // comes earlier and is not disturbed.
      if (merged)
        free.remove(j);
      else
        j++;
    }
}
}  // namespace XN
