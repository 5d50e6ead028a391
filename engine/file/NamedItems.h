#pragma once
// Look-ups by name over a container of any kind (through Memp) of items with a `name` field:
// the XML elements and attributes and the text-data nodes. Names compare without regard to
// case. Plain functions; the caller keeps the container alive and unshared while it looks.
#include "memory/Memp.h"
#include "string/Str.h"
#include "string/TextCompare.h"

namespace XN {
// The i-th item named name, or null: null at once when i is not below the number of items
// (a negative i included).
template <typename T> T *FindNamed(Memp<T> items, const Str &name, Int i) {
  Int n = items.elms();
  if (UInt(i) >= UInt(n)) return nullptr;
  for (Int k = 0; k < n; k++) {
    T *item = items[k];
    if (Compare(item->name, name)) continue;
    if (!i) return item;
    i--;
  }
  return nullptr;
}

// The first item named name, added at the end with that name (and nothing else) when there is
// none. A plain array cannot grow: Memp stops the program then.
template <typename T> T &GetNamed(Memp<T> items, const Str &name) {
  if (T *item = FindNamed(items, name, 0)) return *item;
  T &item = items.New();
  item.name = name;
  return item;
}
}  // namespace XN
