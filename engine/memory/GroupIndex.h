#pragma once
// GroupIndex lists elements by group in one shared array, the way a counting sort does: the
// user counts how many elements each group will hold (group[g].elms), set gives every group its
// slice of one element array and lists the elements into their groups, in increasing element
// order. IndexGroups is the same without the per-element group array, for users that fill the
// slices themselves. Nothing is checked: group numbers must be below groups, and the counts
// must add up to the listed elements (at most the element capacity given to create).
#include "base/Types.h"

namespace XN {
// One group's list: elms entries in its slice of the shared array.
struct IndexGroup {
  Int elms;
  Int *elm;

  void replace(Int from, Int to);  // every entry equal to from becomes to
  void remove(Int i);              // the last entry moves into i (order not kept)
  void removeAll(Int value);
  void removeFirst(Int value);
};

class IndexGroups {
 public:
  IndexGroups() = default;
  ~IndexGroups() { del(); }
  IndexGroups(const IndexGroups &) = delete;
  IndexGroups &operator=(const IndexGroups &) = delete;

  void create(Int groups);  // frees everything, then a zero-filled table of groups entries
  void set();               // gives every group its slice (its count restarts at 0)
  void reset();             // zero-fills the table and frees the element array
  void del();

  Int groups = 0;
  Int total = 0;  // elements over all slices
  Int max = 0;    // largest group count seen by set
  Int *elm_list = nullptr;
  IndexGroup *group = nullptr;
};

class GroupIndex {
 public:
  GroupIndex() = default;
  ~GroupIndex() { del(); }
  GroupIndex(const GroupIndex &) = delete;
  GroupIndex &operator=(const GroupIndex &) = delete;

  // Frees everything; a zero-filled table of groups entries, and group_of_elm and elm_list for
  // elms entries (none when elms is 0).
  void create(Int groups, Int elms);
  // Slices as IndexGroups::set (allocating elm_list for the counts' sum when there is none),
  // then appends each element to the slice of its group from group_of, else group_of_elm; with
  // neither the user fills the slices.
  void set(const Int *group_of = nullptr);
  // Zero-fills the table; with no element capacity also frees the element arrays.
  void reset();
  void del();

  Int groups = 0;
  Int total = 0;
  Int max = 0;
  Int elms = 0;  // element capacity given to create
  Int *group_of_elm = nullptr;
  Int *elm_list = nullptr;
  IndexGroup *group = nullptr;
};
}  // namespace XN
