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
#include "cache/Map.h"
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
  // One patch: its edits with context around them. Patch lists have a rolling context: each
  // patch is made against the text that the patches before it produce.
  struct Patch {
    Memx<Piece> pieces;
    Int src_pos = 0;     // where it starts in the text it was made against
    Int dst_pos = 0;     // where it starts once the earlier patches of its list are applied
    Int src_length = 0;  // length of its source text (equal and deleted pieces)
    Int dst_length = 0;  // length of its target text (equal and inserted pieces)
  };
  // What patchApply gives: the new text and one flag per patch it applied, true when that
  // patch was placed.
  struct Applied {
    Str text;
    Memc<Bool> flags;
  };
  // The masks of matchAlphabet: each pattern character's positions as bits.
  class Alphabet : public Map<Char, UInt> {
   public:
    Alphabet();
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

  // Fuzzy matching. matchFind: the best position of pattern in text near loc, or -1 (an exact
  // match at loc first, then matchFuzzy). matchFuzzy: the bit-parallel approximate search; -1
  // for an empty pattern and for one longer than 32 characters, the width of its masks.
  // matchAlphabet: clears alphabet and gives each pattern character the mask of its positions
  // (bit length - 1 - i for position i). matchScore: errors per pattern character plus the
  // distance of x from loc per `match_distance` (lower is better).
  Int matchFind(const Str &text, const Str &pattern, Int loc) const;
  Int matchFuzzy(const Str &text, const Str &pattern, Int loc) const;
  void matchAlphabet(const Str &pattern, Alphabet &alphabet) const;
  Dbl matchScore(Int errors, Int x, Int loc, const Str &pattern) const;

  // Patches. patchMake: the patches that turn source into target (none for equal texts). The
  // FromDiffs forms make them from a piece list and its source text (taken from the pieces
  // when not given; the target is not used).
  Memx<Patch> patchMake(const Str &source, const Str &target) const;
  Memx<Patch> patchMakeFromDiffs(const Str &source, const Memx<Piece> &pieces) const;
  Memx<Patch> patchMakeFromDiffs(const Memx<Piece> &pieces) const;
  Memx<Patch> patchMakeFromDiffs(const Str &source, const Str &target, const Memx<Piece> &pieces) const;
  // Applies patches to text, each where its context fits best near its expected place. Long
  // patches are split first (splitPatches), so there is one flag per split patch; when applied
  // is given it receives those split patches, in the coordinates and with the context of the
  // given patches, so that element i describes exactly what flag i says was placed or lost.
  Applied patchApply(const Memx<Patch> &patches, const Str &text, Memx<Patch> *applied = nullptr) const;

  // Steps of making and applying patches. addContext: widens a patch's context in text until
  // its text is unique there (or as long as the matcher takes), then by `patch_margin` more.
  // addPadding: the pad text (characters 1 to `patch_margin`) that patchApply puts around its
  // text; the patches are shifted and the first and last given enough context from it.
  // copyPatches: a deep copy. splitPatches: cuts patches whose source is longer than
  // `match_bits` into patches the matcher can take.
  void addContext(Patch &patch, const Str &text) const;
  Str addPadding(Memx<Patch> &patches) const;
  Memx<Patch> copyPatches(const Memx<Patch> &patches) const;
  void splitPatches(Memx<Patch> &patches) const;

 private:
  // The five texts of a half match: source start and end, target start and end, common middle.
  struct HalfMatch {
    Str source_start, source_end, target_start, target_end, middle;
  };

  Int margin() const { return patch_margin > 0 ? patch_margin : 0; }
  Int bits() const { return match_bits < 1 ? 1 : match_bits > 32 ? 32 : match_bits; }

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
