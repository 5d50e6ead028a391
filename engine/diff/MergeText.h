#pragma once
// MergeText: the three-way text merge. The changes that lead from a base text to a first text
// are carried over onto a second text: patches are made from base to first and applied to
// second, each located by fuzzy matching of its context (TextDiff.h).
//
// Changes whose patch cannot be placed in second are left out, silently unless the caller
// asks for the report: there is no other conflict handling or marking, so callers that must
// detect conflicts pass a report array and look for elements that were not applied. Each
// report element is one patch as it was applied: patches longer than the matcher takes are
// applied in parts, and each part is its own element, so an element reported applied was
// placed whole and a lost part is never hidden inside an applied element. Positions and
// lengths are those of the patches made from base to first (a rolling context: each element's
// dst_pos is where its source text starts once the elements before it are applied to base).
//
// Never fails; empty texts are texts like any other. No shared state: calls may run on
// separate threads. The report array is the caller's; its elements own their texts.
#include "memory/Memc.h"
#include "memory/Mems.h"
#include "string/Str.h"

namespace XN {
enum MERGE_OP : Int {
  MERGE_INSERT = 0,  // text only in first
  MERGE_DELETE = 1,  // text only in base
  MERGE_EQUAL = 2,   // text in both
};
struct MergeTextPiece {
  Int op = MERGE_EQUAL;
  Str text;
};
struct MergeTextPatch {
  Bool applied = false;  // whether it was placed in second
  Int src_pos = 0, dst_pos = 0, src_length = 0, dst_length = 0;
  Mems<MergeTextPiece> pieces;
};

// The merged text. Without a report, base equal to first gives second, and base or first equal
// to second gives first, at once. timeout_ms limits each diff (in milliseconds; 0 or less: no
// limit); a diff out of time is coarser, never wrong.
Str MergeText(const Str &base, const Str &first, const Str &second, Memc<MergeTextPatch> *patches, Int timeout_ms);
}  // namespace XN
