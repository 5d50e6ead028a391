// Computing the pieces of two texts: trimming, the quick cases, and the middle-snake bisection.
#include "diff/DiffSearch.h"
#include "diff/DiffText.h"
#include "diff/TextDiff.h"

namespace XN {
Memx<TextDiff::Piece> TextDiff::diffMain(const Str &source, const Str &target, Bool checklines) const {
  Int deadline = NoDeadline;
  if (timeout > 0) {  // a NaN timeout is no limit too
    Flt ms = timeout * 1000.0f;
    Long end = Long(clock->ms()) + (ms < 2147483647.0f ? Long(ms) : Long(NoDeadline));
    deadline = end < NoDeadline ? Int(end) : NoDeadline - 1;
  }
  return diffMainDeadline(source, target, checklines, deadline);
}

Memx<TextDiff::Piece> TextDiff::diffMainDeadline(const Str &source, const Str &target, Bool checklines, Int deadline) const {
  Memx<Piece> pieces;
  if (StrEqual(source, target)) {
    if (source.length()) AddPiece(pieces, OP_EQUAL, source);
    return pieces;
  }
  Int p = commonPrefix(source, target);
  Int s = SuffixLength(static_cast<CChar *>(source) + p, source.length() - p, static_cast<CChar *>(target) + p,
                       target.length() - p);
  Memx<Piece> middle = diffCompute(StrMid(source, p, source.length() - p - s),
                                   StrMid(target, p, target.length() - p - s), checklines, deadline);
  if (p) AddPiece(pieces, OP_EQUAL, StrLeft(source, p));
  MovePieces(pieces, middle);
  if (s) AddPiece(pieces, OP_EQUAL, StrRight(source, s));
  diffCleanupMerge(pieces);
  return pieces;
}

Memx<TextDiff::Piece> TextDiff::diffCompute(const Str &source, const Str &target, Bool checklines, Int deadline) const {
  Memx<Piece> pieces;
  if (!source.length()) {
    AddPiece(pieces, OP_INSERT, target);
    return pieces;
  }
  if (!target.length()) {
    AddPiece(pieces, OP_DELETE, source);
    return pieces;
  }
  Bool source_longer = source.length() > target.length();
  const Str &longer = source_longer ? source : target, &shorter = source_longer ? target : source;
  Int i = FindForward(longer, longer.length(), shorter, shorter.length(), 0);
  if (i >= 0) {  // the shorter text lies inside the longer one
    Int op = source_longer ? OP_DELETE : OP_INSERT;
    AddPiece(pieces, op, StrLeft(longer, i));
    AddPiece(pieces, OP_EQUAL, shorter);
    AddPiece(pieces, op, StrMid(longer, i + shorter.length()));
    return pieces;
  }
  if (shorter.length() == 1) {
    AddPiece(pieces, OP_DELETE, source);
    AddPiece(pieces, OP_INSERT, target);
    return pieces;
  }
  HalfMatch half;
  if (diffHalfMatch(source, target, half)) {
    Memx<Piece> start = diffMainDeadline(half.source_start, half.target_start, checklines, deadline);
    AddPiece(start, OP_EQUAL, half.middle);
    Memx<Piece> end = diffMainDeadline(half.source_end, half.target_end, checklines, deadline);
    MovePieces(start, end);
    return start;
  }
  if (checklines && source.length() > 100 && target.length() > 100) return diffLineMode(source, target, deadline);
  return diffBisect(source, target, deadline);
}

Memx<TextDiff::Piece> TextDiff::diffBisect(const Str &source, const Str &target, Int deadline) const {
  CChar *a = source, *b = target;
  Int S = source.length(), T = target.length();
  Memx<Piece> pieces;
  Long half_sum = (Long(S) + T + 1) / 2;
  if (2 * half_sum + 2 > 0x7FFFFFFF) {  // no Int arrays that long: settle for the coarse result
    AddPiece(pieces, OP_DELETE, source);
    AddPiece(pieces, OP_INSERT, target);
    return pieces;
  }
  Int max_d = Int(half_sum), offset = max_d, width = 2 * max_d;
  // Furthest x reached on each diagonal k (at offset + k), from the front and from the back;
  // two spare entries keep the first writes inside even for the shortest texts.
  Memc<Int> forward_x, reverse_x;
  forward_x.setNum(width + 2);
  reverse_x.setNum(width + 2);
  for (Int k = 0; k < width + 2; k++) forward_x[k] = reverse_x[k] = -1;
  forward_x[offset + 1] = reverse_x[offset + 1] = 0;
  Int *v1 = forward_x.data(), *v2 = reverse_x.data();
  Int delta = S - T;
  Bool front = delta & 1;  // an odd delta makes the forward path the one that meets the other
  Int k1start = 0, k1end = 0, k2start = 0, k2end = 0;
  for (Int d = 0; d < max_d; d++) {
    if (clock->ms() > deadline) break;
    for (Int k1 = -d + k1start; k1 <= d - k1end; k1 += 2) {
      Int k1_offset = offset + k1;
      Int x1 = k1 == -d || (k1 != d && v1[k1_offset - 1] < v1[k1_offset + 1]) ? v1[k1_offset + 1] : v1[k1_offset - 1] + 1;
      Int y1 = x1 - k1;
      while (x1 < S && y1 < T && a[x1] == b[y1]) x1++, y1++;
      v1[k1_offset] = x1;
      if (x1 > S) {
        k1end += 2;  // ran off the right of the grid
      } else if (y1 > T) {
        k1start += 2;  // ran off the bottom
      } else if (front) {
        Int k2_offset = offset + delta - k1;
        if (k2_offset >= 0 && k2_offset < width && v2[k2_offset] != -1 && x1 >= S - v2[k2_offset])
          return diffBisectSplit(source, target, x1, y1, deadline);
      }
    }
    for (Int k2 = -d + k2start; k2 <= d - k2end; k2 += 2) {
      Int k2_offset = offset + k2;
      Int x2 = k2 == -d || (k2 != d && v2[k2_offset - 1] < v2[k2_offset + 1]) ? v2[k2_offset + 1] : v2[k2_offset - 1] + 1;
      Int y2 = x2 - k2;
      while (x2 < S && y2 < T && a[S - x2 - 1] == b[T - y2 - 1]) x2++, y2++;
      v2[k2_offset] = x2;
      if (x2 > S) {
        k2end += 2;
      } else if (y2 > T) {
        k2start += 2;
      } else if (!front) {
        Int k1_offset = offset + delta - k2;
        if (k1_offset >= 0 && k1_offset < width && v1[k1_offset] != -1) {
          Int x1 = v1[k1_offset], y1 = offset + x1 - k1_offset;
          if (x1 >= S - x2) return diffBisectSplit(source, target, x1, y1, deadline);
        }
      }
    }
  }
  // Out of time, or no path within max_d: the whole region is one deletion and one insertion.
  AddPiece(pieces, OP_DELETE, source);
  AddPiece(pieces, OP_INSERT, target);
  return pieces;
}

Memx<TextDiff::Piece> TextDiff::diffBisectSplit(const Str &source, const Str &target, Int x, Int y, Int deadline) const {
  Memx<Piece> pieces = diffMainDeadline(StrLeft(source, x), StrLeft(target, y), false, deadline);
  Memx<Piece> rest = diffMainDeadline(StrMid(source, x), StrMid(target, y), false, deadline);
  MovePieces(pieces, rest);
  return pieces;
}
}  // namespace XN
