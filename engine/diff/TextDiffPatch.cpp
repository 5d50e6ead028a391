// Making patches from pieces, with context that makes each one findable, and the padding and
// splitting that prepare them for patchApply.
#include <algorithm>

#include "diff/DiffSearch.h"
#include "diff/DiffText.h"
#include "diff/TextDiff.h"

namespace XN {
namespace {
using Piece = TextDiff::Piece;
using Patch = TextDiff::Patch;

// Moves both positions of a patch by shift and grows both lengths by length (within the Int
// range, whatever the caller's patch held).
void Grow(Patch &patch, Long shift, Long length) {
  patch.src_pos = ClampToInt(patch.src_pos + shift);
  patch.dst_pos = ClampToInt(patch.dst_pos + shift);
  patch.src_length = ClampToInt(patch.src_length + length);
  patch.dst_length = ClampToInt(patch.dst_length + length);
}

// Where pattern first and last occurs in text, as addContext counts: first is -1 for a pattern
// longer than text and 0 for an empty one; last is the highest start at or before
// min(length - pattern length, length - 1).
Bool OccursOnce(const Str &text, const Str &pattern) {
  Int n = text.length(), m = pattern.length();
  Int first = m > n ? -1 : FindForward(text, n, pattern, m, 0);
  Int last = FindBackward(text, n, pattern, m, std::min(n - m, n - 1));
  return first == last;
}

// The first count source characters (equalities and deletions) of the pieces from position
// from on, that first piece read from its character skip.
Str SourceStart(const Memx<Piece> &pieces, Int from, Int skip, Int count) {
  Str text;
  for (Int i = from; i < pieces.elms() && text.length() < count; i++, skip = 0) {
    if (pieces[i].op == TextDiff::OP_INSERT) continue;
    text += StrMid(pieces[i].text, skip, count - text.length());
  }
  return text;
}
}  // namespace

Memx<Patch> TextDiff::patchMake(const Str &source, const Str &target) const {
  Memx<Piece> pieces = diffMain(source, target, true);
  if (pieces.elms() > 2) {
    diffCleanupSemantic(pieces);
    diffCleanupEfficiency(pieces);
  }
  return patchMakeFromDiffs(source, pieces);
}

Memx<Patch> TextDiff::patchMakeFromDiffs(const Memx<Piece> &pieces) const { return patchMakeFromDiffs(sourceText(pieces), pieces); }

Memx<Patch> TextDiff::patchMakeFromDiffs(const Str &source, const Str &, const Memx<Piece> &pieces) const {
  return patchMakeFromDiffs(source, pieces);
}

Memx<Patch> TextDiff::patchMakeFromDiffs(const Str &source, const Memx<Piece> &pieces) const {
  Memx<Patch> patches;
  if (!pieces.elms()) return patches;
  Patch patch;
  Long count1 = 0, count2 = 0;  // positions in the text before and after the patch
  // The text the current patch is made against, and the text with its changes so far.
  Str prepatch = source, postpatch = source;
  Int margin2 = 2 * margin();
  for (Int i = 0; i < pieces.elms(); i++) {
    const Piece &piece = pieces[i];
    Int length = piece.text.length();
    if (!patch.pieces.elms() && piece.op != OP_EQUAL) {
      patch.src_pos = ClampToInt(count1);
      patch.dst_pos = ClampToInt(count2);
    }
    if (piece.op == OP_INSERT) {
      AddPiece(patch.pieces, OP_INSERT, piece.text);
      patch.dst_length += length;
      postpatch.insert(ClampToInt(count2), piece.text);
    } else if (piece.op == OP_DELETE) {
      patch.src_length += length;
      AddPiece(patch.pieces, OP_DELETE, piece.text);
      postpatch.remove(ClampToInt(count2), length);
    } else {
      // A short equality inside a patch (the list's last piece is trailing context instead).
      // It is the last piece by its place: one that only reads the same as the last piece is
      // still inside, or the patch would lose its text.
      if (length <= margin2 && patch.pieces.elms() && i != pieces.elms() - 1) {
        AddPiece(patch.pieces, OP_EQUAL, piece.text);
        patch.src_length += length;
        patch.dst_length += length;
      }
      if (length >= margin2 && patch.pieces.elms()) {
        addContext(patch, prepatch);
        patches.New() = patch;
        patch = Patch();
        prepatch = postpatch;
        count1 = count2;
      }
    }
    if (piece.op != OP_INSERT) count1 += length;
    if (piece.op != OP_DELETE) count2 += length;
  }
  if (patch.pieces.elms()) {
    addContext(patch, prepatch);
    patches.New() = patch;
  }
  return patches;
}

void TextDiff::addContext(Patch &patch, const Str &text) const {
  Int length = text.length();
  if (!length) return;
  Long pos = patch.dst_pos, end = pos + patch.src_length;
  Str pattern = StrMid(text, ClampToInt(pos), patch.src_length);
  Long pad = 0;
  // Widen the pattern until it occurs only once (or is as long as the matcher takes).
  while (margin() > 0 && !OccursOnce(text, pattern) && pattern.length() < bits() - 2 * margin()) {
    pad += margin();
    Long from = std::max(Long(0), pos - pad);
    pattern = StrMid(text, ClampToInt(from), ClampToInt(std::min(Long(length), end + pad) - from));
  }
  pad += margin();  // one margin more for good measure
  Long from = std::max(Long(0), pos - pad);
  Str prefix = StrMid(text, ClampToInt(from), ClampToInt(pos - from));
  if (prefix.length()) {
    Piece &first = patch.pieces.NewAt(0);
    first.op = OP_EQUAL;
    first.text = prefix;
  }
  Str suffix = StrMid(text, ClampToInt(end), ClampToInt(std::min(Long(length), end + pad) - end));
  if (suffix.length()) AddPiece(patch.pieces, OP_EQUAL, suffix);
  Grow(patch, -prefix.length(), Long(prefix.length()) + suffix.length());
}

Str TextDiff::addPadding(Memx<Patch> &patches) const {
  Int m = margin();
  Str pad;
  for (Int c = 1; c <= m; c++) pad += Char(c);
  for (Int i = 0; i < patches.elms(); i++) Grow(patches[i], m, 0);
  if (!patches.elms()) return pad;

  Patch &first = patches[0];
  if (!first.pieces.elms() || first.pieces[0].op != OP_EQUAL) {
    Piece &piece = first.pieces.NewAt(0);
    piece.op = OP_EQUAL;
    piece.text = pad;
    Grow(first, -m, m);
  } else if (Int have = first.pieces[0].text.length(); have < m) {
    Int extra = m - have;
    first.pieces[0].text = StrMid(pad, have, extra) + first.pieces[0].text;
    Grow(first, -extra, extra);
  }

  Patch &last = patches.last();
  if (!last.pieces.elms() || last.pieces.last().op != OP_EQUAL) {
    AddPiece(last.pieces, OP_EQUAL, pad);
    Grow(last, 0, m);
  } else if (Int have = last.pieces.last().text.length(); have < m) {
    Int extra = m - have;
    last.pieces.last().text += StrLeft(pad, extra);
    Grow(last, 0, extra);
  }
  return pad;
}

Memx<Patch> TextDiff::copyPatches(const Memx<Patch> &patches) const { return patches; }

void TextDiff::splitPatches(Memx<Patch> &patches) const {
  Int size = bits(), m = margin();
  if (size <= 2 * m) return;  // a new patch would have no room left after its context
  for (Int x = 0; x < patches.elms(); x++) {
    if (patches[x].src_length <= size) continue;
    Patch big = patches[x];
    patches.removeValid(x, true);
    x--;
    Long start1 = big.src_pos, start2 = big.dst_pos;
    Str precontext;
    Int next = 0, skip = 0;  // the big patch's first piece left, and how much of it is taken
    while (next < big.pieces.elms()) {
      Patch patch;
      Bool empty = true;
      patch.src_pos = ClampToInt(start1 - precontext.length());
      patch.dst_pos = ClampToInt(start2 - precontext.length());
      if (precontext.length()) {
        patch.src_length = patch.dst_length = precontext.length();
        AddPiece(patch.pieces, OP_EQUAL, precontext);
      }
      while (next < big.pieces.elms() && patch.src_length < size - m) {
        const Piece &piece = big.pieces[next];
        Int left = piece.text.length() - skip;
        if (piece.op == OP_INSERT) {
          AddPiece(patch.pieces, OP_INSERT, StrMid(piece.text, skip));
          patch.dst_length += left;
          start2 += left;
          empty = false;
          next++, skip = 0;
        } else if (piece.op == OP_DELETE && patch.pieces.elms() == 1 && patch.pieces[0].op == OP_EQUAL && left > 2 * size) {
          AddPiece(patch.pieces, OP_DELETE, StrMid(piece.text, skip));  // a large deletion goes whole
          patch.src_length += left;
          start1 += left;
          empty = false;
          next++, skip = 0;
        } else {
          Int take = std::min(left, size - patch.src_length - m);
          Int op = piece.op == OP_DELETE ? OP_DELETE : OP_EQUAL;
          patch.src_length += take;
          start1 += take;
          if (op == OP_EQUAL) {
            patch.dst_length += take;
            start2 += take;
          } else {
            empty = false;
          }
          AddPiece(patch.pieces, op, StrMid(piece.text, skip, take));
          if (take == left) next++, skip = 0;
          else skip += take;
        }
      }
      // Context: the end of what this patch leaves behind, and the start of what follows.
      precontext = StrRight(targetText(patch.pieces), m);
      Str postcontext = SourceStart(big.pieces, next, skip, m);
      if (postcontext.length()) {
        patch.src_length += postcontext.length();
        patch.dst_length += postcontext.length();
        if (patch.pieces.elms() && patch.pieces.last().op == OP_EQUAL) patch.pieces.last().text += postcontext;
        else AddPiece(patch.pieces, OP_EQUAL, postcontext);
      }
      if (!empty) {
        x++;
        patches.NewAt(x) = patch;
      }
    }
  }
}
}  // namespace XN
