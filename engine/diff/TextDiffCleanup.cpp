// The clean-up passes over piece lists and the boundary score they use.
#include "diff/DiffSearch.h"
#include "diff/DiffText.h"
#include "diff/TextDiff.h"
#include "string/CharType.h"

namespace XN {
namespace {
using Piece = TextDiff::Piece;

// The nearest position at or before from whose piece equals (op and text) the piece at target,
// which lies at or before from.
Int WalkBackTo(const Memx<Piece> &pieces, Int from, Int target) {
  Int k = from;
  while (k > target && !(pieces[k] == pieces[target])) k--;
  return k;
}

// Turns the equality on top of the stack (the nearest piece at or before from that equals it)
// into a deletion of text followed by an insertion of it, and pops it. Its position.
Int SplitEquality(Memx<Piece> &pieces, Int from, Memc<Int> &equalities, const Str &text) {
  Int at = WalkBackTo(pieces, from, equalities.last());
  pieces[at].op = TextDiff::OP_DELETE;
  pieces[at].text = text;
  Piece &inserted = pieces.NewAt(at + 1);
  inserted.op = TextDiff::OP_INSERT;
  inserted.text = text;
  equalities.removeLast();
  return at;
}

Bool IsEdit(Int op) { return op == TextDiff::OP_INSERT || op == TextDiff::OP_DELETE; }

// diffCleanupMerge's first sweep: runs of edits between equalities become at most one deletion
// and one insertion, with their common start and end moved into the equalities around them;
// equalities in a row are joined; an empty last piece is dropped. Pieces of any other op count
// as equalities. The list is rebuilt rather than edited in place, so a sweep is linear.
// Whether MergeRuns would change anything: two edits or two equalities in a row, an empty
// equality at the end, or a piece of an op it writes as an equality.
Bool HasRuns(const Memx<Piece> &pieces) {
  for (Int i = 0; i < pieces.elms(); i++) {
    Int op = pieces[i].op;
    if (!IsEdit(op) && op != TextDiff::OP_EQUAL) return true;
    if (i && IsEdit(op) == IsEdit(pieces[i - 1].op)) return true;
  }
  return pieces.elms() && pieces.last().op == TextDiff::OP_EQUAL && !pieces.last().text.length();
}

void MergeRuns(Memx<Piece> &pieces) {
  if (!HasRuns(pieces)) return;
  Memx<Piece> out;
  Int deletes = 0, inserts = 0, single_op = TextDiff::OP_EQUAL;
  Str deleted, inserted;
  Int n = pieces.elms();
  for (Int i = 0; i <= n; i++) {  // i == n stands for an empty equality appended at the end
    if (i < n && IsEdit(pieces[i].op)) {
      single_op = pieces[i].op;
      (single_op == TextDiff::OP_DELETE ? deletes : inserts)++;
      AppendGrowing(single_op == TextDiff::OP_DELETE ? deleted : inserted, pieces[i].text);
      continue;
    }
    Str equal;
    if (i < n) Swap(equal, pieces[i].text);
    Int edits = deletes + inserts;
    if (edits > 1 && deletes && inserts) {
      if (Int c = PrefixLength(inserted, inserted.length(), deleted, deleted.length())) {
        if (out.elms()) out.last().text += StrLeft(inserted, c);  // the equality before the run
        else AddPiece(out, TextDiff::OP_EQUAL, StrLeft(inserted, c));
        inserted = StrMid(inserted, c);
        deleted = StrMid(deleted, c);
      }
      if (Int c = SuffixLength(inserted, inserted.length(), deleted, deleted.length())) {
        equal = StrMid(inserted, inserted.length() - c) + equal;
        inserted = StrLeft(inserted, inserted.length() - c);
        deleted = StrLeft(deleted, deleted.length() - c);
      }
    }
    if (edits == 1) {
      AddPiece(out, single_op, single_op == TextDiff::OP_DELETE ? deleted : inserted);
    } else if (edits > 1) {
      if (deleted.length()) AddPiece(out, TextDiff::OP_DELETE, deleted);
      if (inserted.length()) AddPiece(out, TextDiff::OP_INSERT, inserted);
    }
    if (edits || !out.elms() || out.last().op != TextDiff::OP_EQUAL) AddPiece(out, TextDiff::OP_EQUAL, equal);
    else out.last().text += equal;  // two equalities in a row
    deletes = inserts = 0;
    deleted.clear();
    inserted.clear();
  }
  if (out.elms() && !out.last().text.length()) out.removeLast();
  pieces.setNum(out.elms());
  for (Int i = 0; i < out.elms(); i++) {
    pieces[i].op = out[i].op;
    Swap(pieces[i].text, out[i].text);
  }
}

// diffCleanupMerge's second sweep: a single edit between two equalities slides over the one
// on its left when it ends with it, else over the one on its right when it starts with it,
// removing that equality. Whether anything changed.
Bool SlideEdits(Memx<Piece> &pieces) {
  Bool changed = false;
  for (Int i = 1; i < pieces.elms() - 1; i++) {
    Piece &left = pieces[i - 1], &middle = pieces[i], &right = pieces[i + 1];
    if (left.op != TextDiff::OP_EQUAL || right.op != TextDiff::OP_EQUAL) continue;
    Int m = middle.text.length(), l = left.text.length(), r = right.text.length();
    if (l <= m && SuffixLength(middle.text, m, left.text, l) == l) {
      middle.text = left.text + StrLeft(middle.text, m - l);
      right.text = left.text + right.text;
      pieces.removeValid(i - 1, true);
      changed = true;
    } else if (r <= m && PrefixLength(middle.text, m, right.text, r) == r) {
      left.text += right.text;
      middle.text = StrMid(middle.text, r) + right.text;
      pieces.removeValid(i + 1, true);
      changed = true;
    }
  }
  return changed;
}

// Blank-line tests on a range; positions outside it read as character 0.
Bool EndsWithBlankLine(CChar *t, Int n) {
  auto at = [&](Int i) { return i >= 0 && i < n ? t[i] : Char(0); };
  return at(n - 1) == '\n' && (at(n - 2) == '\n' || (at(n - 2) == '\r' && at(n - 3) == '\n'));
}
Bool StartsWithBlankLine(CChar *t, Int n) {
  auto at = [&](Int i) { return i >= 0 && i < n ? t[i] : Char(0); };
  Int k = at(0) == '\r' ? 1 : 0;
  if (at(k) != '\n') return false;
  k++;
  if (at(k) == '\r') k++;
  return at(k) == '\n';
}

Int RangeScore(CChar *one, Int n1, CChar *two, Int n2) {
  if (n1 <= 0 || n2 <= 0) return 6;
  Char c1 = one[n1 - 1], c2 = two[0];
  auto white = [](Char c) { return c == 9 || c == 10 || c == 11 || c == 12 || c == 13 || c == 32; };
  Bool word1 = CharType(c1) == CT_WORD, word2 = CharType(c2) == CT_WORD;
  Bool white1 = !word1 && white(c1), white2 = !word2 && white(c2);
  Bool break1 = white1 && (c1 == '\r' || c1 == '\n'), break2 = white2 && (c2 == '\r' || c2 == '\n');
  if ((break1 && EndsWithBlankLine(one, n1)) || (break2 && StartsWithBlankLine(two, n2))) return 5;
  if (break1 || break2) return 4;
  if (!word1 && !white1 && white2) return 3;
  if (white1 || white2) return 2;
  if (!word1 || !word2) return 1;
  return 0;
}
}  // namespace

Int TextDiff::boundaryScore(const Str &one, const Str &two) { return RangeScore(one, one.length(), two, two.length()); }

void TextDiff::diffCleanupMerge(Memx<Piece> &pieces) const {
  do MergeRuns(pieces);
  while (SlideEdits(pieces));
}

void TextDiff::diffCleanupSemantic(Memx<Piece> &pieces) const {
  Bool changes = false;
  Memc<Int> equalities;  // positions of the equalities seen, the last one on top
  Str last_equality;
  Long ins1 = 0, del1 = 0, ins2 = 0, del2 = 0;  // edit lengths before and after the last equality
  for (Int i = 0; i < pieces.elms();) {
    const Piece &piece = pieces[i];
    if (piece.op == OP_EQUAL) {
      equalities.add(i);
      ins1 = ins2;
      del1 = del2;
      ins2 = del2 = 0;
      last_equality = piece.text;
      i++;
      continue;
    }
    (piece.op == OP_INSERT ? ins2 : del2) += piece.text.length();
    Int n = last_equality.length();
    if (!n || n > (ins1 > del1 ? ins1 : del1) || n > (ins2 > del2 ? ins2 : del2)) {
      i++;
      continue;
    }
    // The equality is no longer than the edits on both sides: it becomes a deletion and an
    // insertion, and the walk goes back to the equality before it.
    Int at = SplitEquality(pieces, i, equalities, last_equality);
    if (equalities.elms()) equalities.removeLast();
    i = equalities.elms() ? WalkBackTo(pieces, at, equalities.last()) : 0;
    ins1 = del1 = ins2 = del2 = 0;
    last_equality.clear();
    changes = true;
  }
  if (changes) diffCleanupMerge(pieces);
  diffCleanupSemanticLossless(pieces);

  // A deletion and an insertion that overlap by at least half of either become deletion,
  // equality, insertion (or insertion, equality, deletion when the insertion's end starts the
  // deletion).
  for (Int i = 1; i < pieces.elms(); i++) {
    if (pieces[i - 1].op != OP_DELETE || pieces[i].op != OP_INSERT) continue;
    Str deletion = pieces[i - 1].text, insertion = pieces[i].text;
    Int o1 = commonOverlap(deletion, insertion), o2 = commonOverlap(insertion, deletion);
    Dbl half_del = deletion.length() / 2.0, half_ins = insertion.length() / 2.0;
    if (o1 >= o2) {
      if (o1 >= half_del || o1 >= half_ins) {
        Piece &equal = pieces.NewAt(i);
        equal.op = OP_EQUAL;
        equal.text = StrLeft(insertion, o1);
        pieces[i - 1].text = StrLeft(deletion, deletion.length() - o1);
        pieces[i + 1].text = StrMid(insertion, o1);
        i++;
      }
    } else if (o2 >= half_del || o2 >= half_ins) {
      Piece &equal = pieces.NewAt(i);
      equal.op = OP_EQUAL;
      equal.text = StrLeft(deletion, o2);
      pieces[i - 1].op = OP_INSERT;
      pieces[i - 1].text = StrLeft(insertion, insertion.length() - o2);
      pieces[i + 1].op = OP_DELETE;
      pieces[i + 1].text = StrMid(deletion, o2);
      i++;
    }
    i++;  // the insertion does not start the next pair
  }
}

void TextDiff::diffCleanupSemanticLossless(Memx<Piece> &pieces) const {
  for (Int i = 1; i < pieces.elms() - 1; i++) {
    if (pieces[i - 1].op != OP_EQUAL || pieces[i + 1].op != OP_EQUAL) continue;
    Str equality1 = pieces[i - 1].text, edit = pieces[i].text, equality2 = pieces[i + 1].text;
    // First shift the edit left as far as it goes.
    if (Int c = commonSuffix(equality1, edit)) {
      Str common = StrMid(edit, edit.length() - c);
      equality1 = StrLeft(equality1, equality1.length() - c);
      edit = common + StrLeft(edit, edit.length() - c);
      equality2 = common + equality2;
    }
    // Then step it right one character at a time while it can, keeping the best-scoring place
    // (the later one on ties). The three texts always join to the same text, so the steps
    // only move the two cuts a and b through it.
    Str all = equality1 + edit + equality2;
    CChar *t = all;
    Int n = all.length(), a = equality1.length(), b = a + edit.length();
    Int best_a = a, best_score = RangeScore(t, a, t + a, b - a) + RangeScore(t + a, b - a, t + b, n - b);
    while (a < b && b < n && t[a] == t[b]) {
      a++;
      b++;
      Int score = RangeScore(t, a, t + a, b - a) + RangeScore(t + a, b - a, t + b, n - b);
      if (score >= best_score) {
        best_score = score;
        best_a = a;
      }
    }
    Str best1 = StrLeft(all, best_a);
    if (StrEqual(pieces[i - 1].text, best1)) continue;
    Str best2 = StrMid(all, best_a + edit.length());
    pieces[i].text = StrMid(all, best_a, edit.length());
    if (best1.length()) {
      pieces[i - 1].text = best1;
    } else {
      pieces.removeValid(i - 1, true);
      i--;
    }
    if (best2.length()) {
      pieces[i + 1].text = best2;
    } else {
      pieces.removeValid(i + 1, true);
      i--;
    }
  }
}

void TextDiff::diffCleanupEfficiency(Memx<Piece> &pieces) const {
  if (!pieces.elms()) return;
  Bool changes = false;
  Memc<Int> equalities;  // positions of the candidate equalities, the last one on top
  Str last_equality;
  Bool pre_ins = false, pre_del = false, post_ins = false, post_del = false;
  Int safe = 0;  // the last piece known not to need folding
  for (Int i = 0; i < pieces.elms();) {
    const Piece &piece = pieces[i];
    if (piece.op == OP_EQUAL) {
      if (piece.text.length() < edit_cost && (post_ins || post_del)) {
        equalities.add(i);
        pre_ins = post_ins;
        pre_del = post_del;
        last_equality = piece.text;
      } else {
        equalities.clear();
        last_equality.clear();
        safe = i;
      }
      post_ins = post_del = false;
      i++;
      continue;
    }
    (piece.op == OP_DELETE ? post_del : post_ins) = true;
    Int flags = pre_ins + pre_del + post_ins + post_del;
    Int n = last_equality.length();
    if (!n || !(flags == 4 || (n < edit_cost / 2 && flags == 3))) {
      i++;
      continue;
    }
    // The candidate is folded into the edits: it becomes a deletion and an insertion.
    Int at = SplitEquality(pieces, i, equalities, last_equality);
    last_equality.clear();
    changes = true;
    if (pre_ins && pre_del) {
      // Edits of both kinds on both sides: nothing before this needs another look.
      post_ins = post_del = true;
      equalities.clear();
      safe = at + 1;
      i = at + 2;
    } else {
      if (equalities.elms()) equalities.removeLast();
      i = equalities.elms() ? WalkBackTo(pieces, at, equalities.last()) : safe;
      post_ins = post_del = false;
    }
  }
  if (changes) diffCleanupMerge(pieces);
}
}  // namespace XN
