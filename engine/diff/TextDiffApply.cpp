// Applying patches to a text that may have changed since they were made.
#include <algorithm>

#include "diff/DiffSearch.h"
#include "diff/DiffText.h"
#include "diff/TextDiff.h"

namespace XN {
namespace {
using Piece = TextDiff::Piece;
using Patch = TextDiff::Patch;

// How much the patch lengthens the text.
Long Growth(const Patch &patch) { return Long(patch.dst_length) - patch.src_length; }

// Takes the pad back out of a patch applied to a padded text: equal characters that lay before
// margin or at or after text_end (where the text ended in the patch's coordinates) are removed,
// and the positions become those of the text without its pad.
void RemovePad(Patch &patch, Int margin, Long text_end) {
  Long at = patch.dst_pos;  // the source position of the piece being read
  Int lead = 0, cut = 0;
  for (Int i = 0; i < patch.pieces.elms(); i++) {
    Piece &piece = patch.pieces[i];
    if (piece.op == TextDiff::OP_INSERT) continue;
    Int length = piece.text.length();
    if (piece.op == TextDiff::OP_EQUAL) {
      Int front = Int(std::clamp(Long(margin) - at, Long(0), Long(length)));
      Int back = Int(std::clamp(at + length - text_end, Long(0), Long(length - front)));
      if (front || back) {
        piece.text = StrMid(piece.text, front, length - front - back);
        lead += front;
        cut += front + back;
        if (!piece.text.length()) patch.pieces.removeValid(i--, true);
      }
    }
    at += length;
  }
  patch.src_pos = ClampToInt(Long(patch.src_pos) + lead - margin);
  patch.dst_pos = ClampToInt(Long(patch.dst_pos) + lead - margin);
  patch.src_length = ClampToInt(Long(patch.src_length) - cut);
  patch.dst_length = ClampToInt(Long(patch.dst_length) - cut);
}
}  // namespace

TextDiff::Applied TextDiff::patchApply(const Memx<Patch> &patches, const Str &text, Memx<Patch> *applied) const {
  Applied result;
  if (applied) applied->clear();
  if (!patches.elms()) {
    result.text = text;
    return result;
  }
  Memx<Patch> copy = copyPatches(patches);
  const Patch &last = copy.last();
  Long last_length = last.src_length, first_pos = copy[0].dst_pos;
  Str pad = addPadding(copy);
  Int m = pad.length();
  // Where the text ends before the trailing pad, in the coordinates of the first patch: the pad
  // added to the last patch (its growth, less what the leading pad added when it is also the
  // first) ends it, in the coordinates of the text the earlier patches produce.
  Long trailing = (last.src_length - last_length) - (copy.elms() == 1 ? first_pos + m - copy[0].dst_pos : 0);
  // Without trailing pad no piece holds any, and nothing ends the text.
  Bool ends = trailing > 0;
  Long text_end = 0;
  if (ends) {
    text_end = last.dst_pos + Long(last.src_length) - trailing;
    for (Int i = 0; i < copy.elms() - 1; i++) text_end -= Growth(copy[i]);
  }
  Str work = pad + text + pad;
  splitPatches(copy);
  result.flags.setNum(copy.elms());

  Int size = bits();
  Long delta = 0;  // how far the text has moved from the patches' expectations
  for (Int x = 0; x < copy.elms(); x++) {
    const Patch &patch = copy[x];
    Long expected = patch.dst_pos + delta;
    Str text1 = sourceText(patch.pieces);
    Int n1 = text1.length(), start, end = -1;
    if (n1 > size) {
      // Too long for the matcher: its start and its end are looked for separately.
      start = matchFind(work, StrLeft(text1, size), ClampToInt(expected));
      if (start != -1) {
        end = matchFind(work, StrRight(text1, size), ClampToInt(expected + n1 - size));
        if (end == -1 || start >= end) start = -1;
      }
    } else {
      start = matchFind(work, text1, ClampToInt(expected));
    }
    if (start == -1) {
      result.flags[x] = false;
      delta -= Growth(patch);
      continue;
    }
    result.flags[x] = true;
    delta = start - expected;
    Str text2 = end == -1 ? StrMid(work, start, n1) : StrMid(work, start, ClampToInt(Long(end) + size - start));
    if (StrEqual(text1, text2)) {
      work = StrLeft(work, start) + targetText(patch.pieces) + StrMid(work, ClampToInt(Long(start) + n1));
      continue;
    }
    // The text there differs: the patch's edits are mapped through a diff of the two.
    Memx<Piece> d = diffMain(text1, text2, false);
    if (n1 > size && Flt(levenshtein(d)) / Flt(n1) > delete_threshold) {
      result.flags[x] = false;
      continue;
    }
    diffCleanupSemanticLossless(d);
    Int index1 = 0;
    for (Int y = 0; y < patch.pieces.elms(); y++) {
      const Piece &piece = patch.pieces[y];
      if (piece.op != OP_EQUAL) {
        Int at = ClampToInt(Long(start) + mapIndex(d, index1));
        if (piece.op == OP_INSERT) {
          work = StrLeft(work, at) + piece.text + StrMid(work, at);
        } else {
          Int to = ClampToInt(Long(start) + mapIndex(d, ClampToInt(Long(index1) + piece.text.length())));
          work = StrLeft(work, at) + StrMid(work, to);
        }
      }
      if (piece.op != OP_DELETE) index1 = ClampToInt(Long(index1) + piece.text.length());
    }
  }
  result.text = StrMid(work, m, work.length() - 2 * m);

  if (applied) {
    for (Int x = 0; x < copy.elms(); x++) {
      Patch &patch = applied->New();
      patch = copy[x];
      RemovePad(patch, m, ends ? text_end : Long(0x7FFFFFFFFFFF));
      text_end += Growth(copy[x]);
    }
  }
  return result;
}
}  // namespace XN
