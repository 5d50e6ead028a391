#pragma once
// The tree walks shared by Pak and PakSet. Both keep a table whose roots are its first
// root_count elements and whose elements name their children as the range [first_child,
// first_child + children_num), each range sorted by name without regard to case (Compare).
#include "memory/Memt.h"
#include "string/PathFolders.h"
#include "string/TextCompare.h"

namespace XN {
constexpr Int PakComponentSize = 1024;  // characters of a path component, its 0 included

// Copies the component at path into part (up to '/', '\' or the end), moves path past it and
// its separator and tells whether it was the last; false for a component of
// PakComponentSize characters or more.
Bool PakNextComponent(CChar *&path, Char (&part)[PakComponentSize], Bool &last);

// Binary search of [low, high) for name; name_at(i) gives the name of element i. The index
// found, or -1.
template <typename NameAt> Int PakSearch(Int low, Int high, CChar *name, NameAt name_at) {
  while (low < high) {
    Int mid = Int((UInt(low) + UInt(high)) / 2);
    Int c = Compare(name, name_at(mid));
    if (!c) return mid;
    if (c < 0) high = mid;
    else low = mid + 1;
  }
  return -1;
}

// The element of a path, one component per level; null for a null or empty path, a missing
// component, an empty one (leading, trailing or doubled separators) or one too long.
template <typename Node, typename NameOf>
const Node *PakFindPath(CChar *path, const Node *table, Int root_count, NameOf name_of) {
  if (!path || !*path || !root_count) return nullptr;
  Char part[PakComponentSize];
  Int low = 0, high = root_count;
  for (;;) {
    Bool last;
    if (!PakNextComponent(path, part, last)) return nullptr;
    Int i = PakSearch(low, high, part, [&](Int k) { return name_of(table[k]); });
    if (i < 0) return nullptr;
    if (last) return &table[i];
    low = table[i].first_child;
    high = low + table[i].children_num;
  }
}

// The sum of value(node) over top and every node below it. Children lie after their parent
// in a checked table, so a work list meets each once, with no recursion however deep the tree.
template <typename Node, typename Value> Long PakSumBelow(const Node &top, const Node *table, Value value) {
  Long total = 0;
  Memt<const Node *, 4096> pending;
  pending.New() = &top;
  while (pending.elms()) {
    const Node *node = pending.last();
    pending.removeLast();
    total += value(*node);
    for (Int k = 0; k < node->children_num; k++) pending.New() = &table[node->first_child + k];
  }
  return total;
}
}  // namespace XN
