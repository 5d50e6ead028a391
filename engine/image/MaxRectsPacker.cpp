/*
 * Scores every free rectangle for a size, takes the best corner and then updates the free list.
 * Both insert methods go through score, which changes nothing, and then place, which splits the
 * overlapped free rectangles, prunes the contained ones and records the used one. Later scores
 * depend on both lists, so each placement has to finish before the next is scored.
 */
#include "image/MaxRectsPacker.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace XN {
namespace {
// Scores are worked out in 64 bits (areas of large bins pass Int) and reported clamped.
Int ClampScore(Long v) { return Int(std::clamp<Long>(v, INT_MIN, INT_MAX)); }

// The two scores of rules 0 to 3 for a rectangle of (w, h) placed into free rectangle f.
void RuleScores(const PackRect &f, Int w, Int h, Int rule, Long &primary, Long &secondary) {
  // For 4 x 3 in a free 10 x 5 the leftovers are 6 and 2: rule 0 scores (2, 6), rule 1 (6, 2) and
  // rule 2 (50 - 12 = 38, 2).
  Long left_x = std::abs(Long(f.width) - w), left_y = std::abs(Long(f.height) - h);
  switch (rule) {
    case 0: primary = std::min(left_x, left_y), secondary = std::max(left_x, left_y); break;
    case 1: primary = std::max(left_x, left_y), secondary = std::min(left_x, left_y); break;
    case 2: primary = Long(f.width) * f.height - Long(w) * h, secondary = std::min(left_x, left_y); break;
    default: primary = Long(f.y) + h, secondary = f.x; break;  // 3: bottom-left
  }
}
}  // namespace

PackRect MaxRectsPacker::score(Int width, Int height, Int rule, Int &score1, Int &score2) const {
  PackRect best;
  score1 = score2 = INT_MAX;
  if (rule < 0 || rule > 4) return best;
  // Contact counts upward, so it starts at -1 and even a position touching nothing is accepted.
  Long best1 = rule == 4 ? -1 : INT_MAX, best2 = INT_MAX;
  Bool found = false;
  for (const PackRect &f : free)
    for (Int turn = 0; turn < (allowFlip ? 2 : 1); turn++) {
      Int w = turn ? height : width, h = turn ? width : height;
      if (f.width < w || f.height < h) continue;
      Bool better;
      if (rule == 4) {
        Long contact = contactScore(f.x, f.y, w, h);
        better = contact > best1;
        if (better) best1 = contact;
      } else {
        Long primary, secondary;
        RuleScores(f, w, h, rule, primary, secondary);
        better = primary < best1 || (primary == best1 && secondary < best2);
        if (better) best1 = primary, best2 = secondary;
      }
      if (better) best = PackRect{f.x, f.y, w, h}, found = true;
    }
  if (!found) return PackRect{};
  if (rule == 4) {
    // Negated so that smaller wins as in the other rules; score2 stays at INT_MAX.
    score1 = ClampScore(-best1);
  } else {
    score1 = ClampScore(best1);
    score2 = ClampScore(best2);
  }
  return best;
}

// In an empty 10 x 10 bin, 4 x 3 at the origin scores 3 + 4 = 7. A rectangle that spans the full
// bin width still counts its height once.
Int MaxRectsPacker::contactScore(Int x, Int y, Int width, Int height) const {
  Long score = 0;
  if (x == 0 || x + width == binWidth) score += height;
  if (y == 0 || y + height == binHeight) score += width;
  for (const PackRect &u : used) {
    if (u.x == x + width || u.x + u.width == x) score += IntervalOverlap(u.y, u.y + u.height, y, y + height);
    if (u.y == y + height || u.y + u.height == y) score += IntervalOverlap(u.x, u.x + u.width, x, x + width);
  }
  return ClampScore(score);
}

PackRect MaxRectsPacker::insert(Int width, Int height, Int rule) {
  Int score1, score2;
  PackRect node = score(width, height, rule, score1, score2);
  // A height of zero marks the result of a failed search.
  if (node.height) place(node);
  return node;
}

void MaxRectsPacker::insert(const Memp<PackSize> &rects, const Memp<PackPlacement> &dst, Int rule) {
  dst.clear();
  while (rects.elms()) {
    Int best1 = INT_MAX, best2 = INT_MAX, best_index = -1;
    PackRect best_node;
    for (Int i = 0; i < rects.elms(); i++) {
      Int score1, score2;
      PackRect node = score(rects[i]->width, rects[i]->height, rule, score1, score2);
      // An entry that fits nowhere scores INT_MAX twice and cannot pass these strict comparisons,
      // so best_index stays -1 when none fits. On a tie the earlier entry stays.
      if (score1 < best1 || (score1 == best1 && score2 < best2)) best1 = score1, best2 = score2, best_node = node, best_index = i;
    }
    if (best_index < 0) return;
    place(best_node);
    dst.New() = PackPlacement{best_node, rects[best_index]->id};
    rects.remove(best_index);
  }
}

// f is taken by value because callers pass an element of free, which the additions below may
// reallocate.
Bool MaxRectsPacker::splitFree(PackRect f, const PackRect &u) {
  if (!(u.x < f.x + f.width && f.x < u.x + u.width && u.y < f.y + f.height && f.y < u.y + u.height)) return false;
  // Pieces span the full width or height of f and so may overlap. Cutting 4 x 3 at the origin out
  // of 10 x 10 leaves 10 x 7 at (0, 3) and 6 x 10 at (4, 0).
  if (f.y < u.y) free.add(PackRect{f.x, f.y, f.width, u.y - f.y});
  if (u.y + u.height < f.y + f.height) free.add(PackRect{f.x, u.y + u.height, f.width, f.y + f.height - u.y - u.height});
  if (f.x < u.x) free.add(PackRect{f.x, f.y, u.x - f.x, f.height});
  if (u.x + u.width < f.x + f.width) free.add(PackRect{u.x + u.width, f.y, f.x + f.width - u.x - u.width, f.height});
  return true;
}

void MaxRectsPacker::place(const PackRect &node) {
  // Downward, so that a removal moves in an appended piece, which this pass does not visit.
  for (Int i = free.elms() - 1; i >= 0; i--)
    if (splitFree(free[i], node)) free.remove(i);
  prune();
  used.add(node);
}

void MaxRectsPacker::prune() {
  for (Int i = 0; i < free.elms(); i++)
    for (Int j = i + 1; j < free.elms();) {
      if (PackRectInside(free[i], free[j])) {
        free.remove(i);
        // The last rectangle has moved into slot i, so it is compared afresh with all that follow.
        // After removing j, j stays put for the same reason.
        j = i + 1;
      } else if (PackRectInside(free[j], free[i])) {
        free.remove(j);
      } else {
        j++;
      }
    }
}
}  // namespace XN
