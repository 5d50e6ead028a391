#pragma once
// The adding side's pool helpers, shared by the plain and the skinned draw lists: groups whose
// index their owner keeps, entries found by key, and elements chained through a pool by index.
#include "memory/Memc.h"

namespace XN {
// The group whose index owner keeps in index (created on first use).
template <typename G, typename O> G &GroupOf(Memc<G> &list, Int &index, O *owner, O *G::*field) {
  if (UInt(index) >= UInt(list.elms())) {
    index = list.elms();
    G &g = list.New();
    g.*field = owner;
  }
  return list[index];
}

// The entry of list whose field is key (searched from the last one), appended when absent.
template <typename G, typename K> G &EntryOf(Memc<G> &list, K *key, K *G::*field) {
  for (Int i = list.elms() - 1; i >= 0; i--)
    if (list[i].*field == key) return list[i];
  G &g = list.New();
  g.*field = key;
  return g;
}

// A new element of pool with next -1, chained after last (first set when the chain was empty).
template <typename P> P &ChainNew(Memc<P> &pool, Int &first, Int &last) {
  Int i = pool.elms();
  P &p = pool.New();
  p.next = -1;
  if (last >= 0)
    pool[last].next = i;
  else
    first = i;
  last = i;
  return p;
}
}  // namespace XN
