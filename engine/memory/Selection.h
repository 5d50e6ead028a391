#pragma once
// Selections: one Bool flag per element (1 selected), built from lists of selected element
// indexes, counted and tested. In the two-set forms an index with the top bit set
// (0x80000000 + k) means element k of the second set (quads beside triangles), any other
// index element k of the first. Indexes outside their set are ignored.
#include "memory/Memp.h"

namespace XN {
template <typename T> Bool InRange(Int i, const Memp<T> &list) { return UInt(i) < UInt(list.elms()); }

Bool IsSelected(const Memp<Bool> &is, Int i);  // in range and flagged
Int CountSelected(const Memp<Bool> &is);

// Sets the flag count to elms, every flag 0 (CreateIs) or 1 (CreateIsNot), then flips the
// flags of the selected elements.
void CreateIs(Memp<Bool> is, const Memp<Int> &selection, Int elms);
void CreateIsNot(Memp<Bool> is, const Memp<Int> &selection, Int elms);
void CreateIs(Memp<Bool> is0, Memp<Bool> is1, const Memp<Int> &selection, Int elms0, Int elms1);
void CreateIsNot(Memp<Bool> is0, Memp<Bool> is1, const Memp<Int> &selection, Int elms0, Int elms1);
}  // namespace XN
