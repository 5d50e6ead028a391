/*
 * Carries the changes from base to first over to second by making patches and applying them, and
 * copies the outcome of each patch into the caller's report when one is wanted.
 */
#include "diff/MergeText.h"

#include "diff/DiffText.h"
#include "diff/TextDiff.h"

namespace XN {
Str MergeText(const Str &base, const Str &first, const Str &second, Memc<MergeTextPatch> *patches, Int timeout_ms) {
  // The shortcuts would leave a report unfilled, so they run only without one. If first changed
  // nothing, second is already the merge.
  if (!patches) {
    if (StrEqual(base, first)) return second;
    if (StrEqual(base, second) || StrEqual(first, second)) return first;
  }
  TextDiff diff;
  diff.timeout = timeout_ms > 0 ? Flt(timeout_ms) * 0.001f : 0.0f;
  Memx<TextDiff::Patch> list = diff.patchMake(base, first);
  Memx<TextDiff::Patch> applied;
  TextDiff::Applied result = diff.patchApply(list, second, patches ? &applied : nullptr);
  if (patches) {
    // Sized by applied, not list, because result.flags[e] is paired with applied[e].
    patches->setNum(applied.elms());
    for (Int e = 0; e < applied.elms(); e++) {
      const TextDiff::Patch &patch = applied[e];
      MergeTextPatch &report = (*patches)[e];
      report.applied = result.flags[e];
      report.src_pos = patch.src_pos;
      report.dst_pos = patch.dst_pos;
      report.src_length = patch.src_length;
      report.dst_length = patch.dst_length;
      report.pieces.setNum(patch.pieces.elms());
      for (Int i = 0; i < patch.pieces.elms(); i++) {
        Int op = patch.pieces[i].op;
        report.pieces[i].op = op == TextDiff::OP_DELETE ? MERGE_DELETE : op == TextDiff::OP_INSERT ? MERGE_INSERT : MERGE_EQUAL;
        report.pieces[i].text = patch.pieces[i].text;
      }
    }
  }
  return result.text;
}
}  // namespace XN
