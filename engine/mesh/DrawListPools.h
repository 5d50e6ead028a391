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

// The entry of list whose field is key, appended when absent. The few entries of a group are
// all compared without branching on each, as parts queued in turn rarely share a key.
template <typename G, typename K> G &EntryOf(Memc<G> &list, K *key, K *G::*field) {
  Int found = -1;
  const G *entries = list.data();
  for (Int i = 0, n = list.elms(); i < n; i++) found = entries[i].*field == key ? i : found;
  if (found >= 0) return list[found];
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
