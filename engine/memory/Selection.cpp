/*
 * Turns lists of selected indexes into flag arrays, and tests and counts those flags. The public
 * builders differ only in the selected value they pass to Create, which first resets every flag to
 * the opposite value and then marks the listed elements.
 */
#include "memory/Selection.h"

namespace XN {
Bool IsSelected(const Memp<Bool> &is, Int i) { return InRange(i, is) && *is[i]; }

Int CountSelected(const Memp<Bool> &is) {
  Int count = 0;
  // Adds the flag's byte, so the total is a count only while flags hold 0 or 1.
  for (Int i = 0, n = is.elms(); i < n; i++) count += Byte(*is[i]);
  return count;
}

// Sizes the flags to elms and sets them all to the unselected value.
static void ResetFlags(const Memp<Bool> &is, Int elms, Bool unselected) {
  is.setNum(elms);
  for (Int i = 0, n = is.elms(); i < n; i++) *is[i] = unselected;
}

static void Mark(const Memp<Bool> &is, Int i, Bool selected) {
  // Assigns rather than toggles, so an index listed twice has the same effect as once.
  if (InRange(i, is)) *is[i] = selected;
}

static void Create(const Memp<Bool> &is, const Memp<Int> &selection, Int elms, Bool selected) {
  ResetFlags(is, elms, !selected);
  for (Int s = 0, n = selection.elms(); s < n; s++) Mark(is, *selection[s], selected);
}

static void Create(const Memp<Bool> &is0, const Memp<Bool> &is1, const Memp<Int> &selection, Int elms0, Int elms1,
                   Bool selected) {
  ResetFlags(is0, elms0, !selected);
  ResetFlags(is1, elms1, !selected);
  for (Int s = 0, n = selection.elms(); s < n; s++) {
    UInt entry = UInt(*selection[s]);
    // 0x80000002 marks element 2 of is1, while plain 2 marks element 2 of is0.
    if (entry & 0x80000000u)
      Mark(is1, Int(entry & 0x7FFFFFFFu), selected);
    else
      Mark(is0, Int(entry), selected);
  }
}

void CreateIs(Memp<Bool> is, const Memp<Int> &selection, Int elms) { Create(is, selection, elms, true); }
void CreateIsNot(Memp<Bool> is, const Memp<Int> &selection, Int elms) { Create(is, selection, elms, false); }
void CreateIs(Memp<Bool> is0, Memp<Bool> is1, const Memp<Int> &selection, Int elms0, Int elms1) {
  Create(is0, is1, selection, elms0, elms1, true);
}
void CreateIsNot(Memp<Bool> is0, Memp<Bool> is1, const Memp<Int> &selection, Int elms0, Int elms1) {
  Create(is0, is1, selection, elms0, elms1, false);
}
}  // namespace XN
