#pragma once
// TextDiff: the differences between two texts of 16-bit characters as a list of pieces, each
// saying that a run of characters is only in the first text (the source), only in the second
// (the target), or in both; patches made from such lists, applied to texts that may have
// changed meanwhile by fuzzy matching of their context; and the passes that make a list shorter
// or easier to read. The three-way merge on top of it is MergeText (MergeText.h).
//
// The diff is Myers' O(ND) algorithm in its middle-snake bisection form (time O((S+T)D) and
// memory O(S+T) for texts of lengths S and T that differ in D characters), with speed-ups that
// avoid it in common cases: common prefix and suffix, containment, a one-character side, a
// common middle at least half as long as the longer text (only with a time limit), and a
// line-by-line diff first for texts longer than 100 characters. Every exact search is linear.
// A diff that reaches its deadline still returns a correct list, only a coarser one: the
// region it was working on becomes one deletion and one insertion. The clean-up passes and the
// patch functions take time proportional to the list or text length times the number of
// pieces or patches.
//
// A TextDiff holds only its settings (and the clock its deadlines read); it keeps no state
// between calls, so one object may serve several threads at once. A piece list or patch list
// must not be shared between threads while a call rewrites it. Piece lists and patch lists are
// Memx containers with blocks of 32: the passes insert and remove pieces in place. Every
// result is returned by value and owned by the caller; the lists given to the passes are
// rewritten in place; patchApply leaves its patches as they are.
//
// Nothing is reported as an error. A patch that cannot be placed is skipped and flagged false.
// Settings outside their sense never hang or crash a call: `patch_margin` below 1 adds no
// context, `match_bits` counts as 1 to 32 (the width of the matcher's masks), and patches are
// split only when `match_bits` is above twice `patch_margin`.
#include "diff/DiffClock.h"
#include "memory/Memc.h"
#include "memory/Memx.h"
#include "string/Str.h"

namespace XN {
class TextDiff {
 public:
  enum OP : Int {
    OP_DELETE = 0,  // text only in the source
    OP_INSERT = 1,  // text only in the target
    OP_EQUAL = 2,   // text in both
  };
  struct Piece {
    Int op = OP_EQUAL;
    Str text;
    Bool operator==(const Piece &other) const;  // both fields, the text compared exactly
  };

  // Settings, read by every operation.
  Flt timeout = 1.0f;          // seconds a diff may take before settling for a coarser result; <= 0: no limit
  Short edit_cost = 4;         // cost of an edit in characters, for diffCleanupEfficiency
  Flt match_threshold = 0.5f;  // highest acceptable fuzzy-match score
  Int match_distance = 1000;   // distance from the expected place that adds 1.0 to a score
  Flt delete_threshold = 0.5f;  // largest edit distance per character for an inexact long patch
  Short patch_margin = 4;      // context characters around a patch
  Short match_bits = 32;       // longest pattern the fuzzy match takes, largest patch source length
  // The clock of the deadlines; the caller keeps a clock of its own alive while it is set.
  const DiffClock *clock = &DiffClockSystem();

  // Deadlines are milliseconds of `clock`; this one means none.
  static constexpr Int NoDeadline = 2147483647;

  // Computing pieces. diffMain: the pieces that turn source into target, with the deadline
  // `timeout` seconds from now. Two equal texts give one equal piece (none when empty).
  Memx<Piece> diffMain(const Str &source, const Str &target, Bool checklines = true) const;
  Memx<Piece> diffMainDeadline(const Str &source, const Str &target, Bool checklines, Int deadline) const;

  // Clean-up passes, rewriting a piece list in place. Merge joins neighbours of one kind,
  // factors common text out of edit runs and slides single edits sideways over equalities;
  // Semantic turns equalities no longer than the edits around them into edits and extracts
  // overlaps; SemanticLossless slides single edits to the best word or line boundary;
  // Efficiency folds equalities shorter than `edit_cost` into the edits around them.
  void diffCleanupMerge(Memx<Piece> &pieces) const;
  void diffCleanupSemantic(Memx<Piece> &pieces) const;
  void diffCleanupSemanticLossless(Memx<Piece> &pieces) const;
  void diffCleanupEfficiency(Memx<Piece> &pieces) const;
  // The score of cutting between the end of one and the start of two, 0 (inside a word) to 6
  // (at an end of the text): 5 at a blank line, 4 at a line break, 3 after a sign before white
  // space, 2 at white space, 1 at a non-word character.
  static Int boundaryScore(const Str &one, const Str &two);

  // Reading a piece list. levenshtein: the edit distance in characters. sourceText: all pieces
  // but insertions; targetText: all but deletions. mapIndex: the position in the target that
  // corresponds to position loc of the source. diffPrettyHtml: the pieces as HTML, insertions in
  // <ins>, deletions in <del>, equalities in <span>, with '&', '<', '>' escaped and line feeds
  // written as "&para;<br>".
  Int levenshtein(const Memx<Piece> &pieces) const;
  Str sourceText(const Memx<Piece> &pieces) const;
  Str targetText(const Memx<Piece> &pieces) const;
  Int mapIndex(const Memx<Piece> &pieces, Int loc) const;
  Str diffPrettyHtml(const Memx<Piece> &pieces) const;

  // The length of the common start and end of a and b, and of the longest end of a that is
  // also a start of b.
  Int commonPrefix(const Str &a, const Str &b) const;
  Int commonSuffix(const Str &a, const Str &b) const;
  Int commonOverlap(const Str &a, const Str &b) const;

 private:
  // The five texts of a half match: source start and end, target start and end, common middle.
  struct HalfMatch {
    Str source_start, source_end, target_start, target_end, middle;
  };

  Memx<Piece> diffCompute(const Str &source, const Str &target, Bool checklines, Int deadline) const;
  Bool diffHalfMatch(const Str &text1, const Str &text2, HalfMatch &match) const;
  Memx<Piece> diffLineMode(const Str &source, const Str &target, Int deadline) const;
  Memx<Piece> diffBisect(const Str &source, const Str &target, Int deadline) const;
  Memx<Piece> diffBisectSplit(const Str &source, const Str &target, Int x, Int y, Int deadline) const;
};

// Appends a piece to a list.
void AddPiece(Memx<TextDiff::Piece> &pieces, Int op, const Str &text);
// Moves every piece of from to the end of to, leaving from empty.
void MovePieces(Memx<TextDiff::Piece> &to, Memx<TextDiff::Piece> &from);
}  // namespace XN
