/*
 * Packs the lists of all groups into one shared array in two passes. The caller first counts into
 * the table that create zeroed; set then turns the counts into slices, and GroupIndex also fills
 * them. Reset clears the table for another round of counting.
 */
#include "memory/GroupIndex.h"

#include "memory/Memory.h"

namespace XN {
void IndexGroup::replace(Int from, Int to) {
  for (Int i = elms - 1; i >= 0; i--)
    if (elm[i] == from) elm[i] = to;
}

void IndexGroup::remove(Int i) {
  // The unsigned compare also rejects a negative i; removing the last entry only copies it onto
  // itself.
  if (UInt(i) < UInt(elms)) elm[i] = elm[--elms];
}

void IndexGroup::removeAll(Int value) {
  for (Int i = 0; i < elms;)
    if (elm[i] == value)
      remove(i);  // the moved entry is tested at the same position
    else
      i++;
}

void IndexGroup::removeFirst(Int value) {
  for (Int i = 0; i < elms; i++)
    if (elm[i] == value) return remove(i);
}

// Gives every group its slice of elm_list, which is allocated for the sum of the counts when
// missing; the counts restart at 0.
static void Slice(IndexGroup *group, Int groups, Int *&elm_list, Int &total, Int &max) {
  if (!elm_list) {
    // Summed in 64 bits so that a total beyond Int is caught before the narrowing cast.
    Long sum = 0;
    for (Int g = 0; g < groups; g++) sum += group[g].elms;
    if (sum > 0x7FFFFFFF) OutOfMemory(sum * Long(sizeof(Int)));
    elm_list = Alloc<Int>(Int(sum));
  }
  total = max = 0;
  for (Int g = 0; g < groups; g++) {
    IndexGroup &gr = group[g];
    if (gr.elms > max) max = gr.elms;
    // Counts 2, 0, 3 give slices starting at 0, 2 and 2, total 5 and max 3.
    gr.elm = elm_list + total;
    total += gr.elms;
    gr.elms = 0;
  }
}

void IndexGroups::create(Int group_count) {
  del();
  groups = group_count > 0 ? group_count : 0;
  group = AllocZero<IndexGroup>(groups);
}

void IndexGroups::set() { Slice(group, groups, elm_list, total, max); }

void IndexGroups::reset() {
  ZeroN(group, groups);
  Free(elm_list);
  total = max = 0;
}

void IndexGroups::del() {
  Free(elm_list);
  Free(group);
  groups = total = max = 0;
}

void GroupIndex::create(Int group_count, Int elm_count) {
  del();
  groups = group_count > 0 ? group_count : 0;
  elms = elm_count > 0 ? elm_count : 0;
  group = AllocZero<IndexGroup>(groups);
  group_of_elm = Alloc<Int>(elms);
  elm_list = Alloc<Int>(elms);
}

void GroupIndex::set(const Int *group_of) {
  Slice(group, groups, elm_list, total, max);
  const Int *of = group_of ? group_of : group_of_elm;
  if (!of) return;
  for (Int i = 0; i < total; i++) {
    IndexGroup &gr = group[of[i]];
    // The restarted count is the append position: counts 1 and 2 with groups 1, 0, 1 list element
    // 1, then 0 and 2.
    gr.elm[gr.elms++] = i;
  }
}

void GroupIndex::reset() {
  ZeroN(group, groups);
  total = max = 0;
  // Without a capacity, set sized the array for the old counts, so it cannot serve new ones.
  if (!elms) {
    Free(group_of_elm);
    Free(elm_list);
  }
}

void GroupIndex::del() {
  Free(group_of_elm);
  Free(elm_list);
  Free(group);
  groups = total = max = elms = 0;
}
}  // namespace XN
