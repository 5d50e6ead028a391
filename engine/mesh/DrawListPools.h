#pragma once
// The draw lists' pool helpers, shared by the plain and the skinned lists: groups whose index
// their owner keeps, entries found by key, elements chained through a pool by index, and the keys
// of the solid, ambient, multi-material and plain instances. The adding of solid, ambient and
// multi-material instances is here inline for the mesh queueing loop, which adds one per part.
#include <cstdint>

#include "mesh/DrawLists.h"
#include "mesh/Material.h"

namespace XN {
// The group whose index owner keeps in index (created on first use).
template <typename G, typename O> Int DrawGroupIndex(Memc<G> &list, Int &index, O *owner, O *G::*field) {
  if (UInt(index) >= UInt(list.elms())) {
    index = list.elms();
    list.New().*field = owner;
  }
  return index;
}
template <typename G, typename O> G &GroupOf(Memc<G> &list, Int &index, O *owner, O *G::*field) {
  return list[DrawGroupIndex(list, index, owner, field)];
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

constexpr Int DRAW_LIST_KEYED = 5;  // the lists whose instances carry keys

// A new instance of the pool with its key. The pool keeps its memory from frame to frame, but
// not in the cache: the lines of the record a few ahead are fetched now, so writing it later does
// not wait for them.
template <typename I> I &KeyedNew(Memc<DrawKeyed<I>> &pool, Int list, Int group, const void *tech) {
  constexpr Int Ahead = 8;
  uintptr_t ahead = reinterpret_cast<uintptr_t>(pool.data()) + sizeof(DrawKeyed<I>) * UInt(pool.elms() + Ahead);
  __builtin_prefetch(reinterpret_cast<const void *>(ahead), 1);
  __builtin_prefetch(reinterpret_cast<const void *>(ahead + sizeof(DrawKeyed<I>) - 1), 1);
  DrawKeyed<I> &r = pool.New();
  r.key = DrawKey{tech, group, list};
  return r;
}

// DrawListAdd's two forms.
inline DrawInstance &DrawListAddInline(const Material &material, Int slot, const void *tech) {
  Int list = slot == DRAW_LIST_AMBIENT ? DRAW_LIST_AMBIENT : DRAW_LIST_SOLID;
  Int &index = const_cast<Material &>(material).draw_list[list];  // the renderer's field
  Int group = DrawGroupIndex(list == DRAW_LIST_AMBIENT ? AmbientList : SolidList, index, &material, &MaterialGroup::material);
  return KeyedNew(DrawInstances, list, group, tech);
}
inline DrawInstance &DrawListAddInline(MaterialComboData &combo, const void *tech) {
  Int group = DrawGroupIndex(MultiList, combo.draw_list, &combo, &ComboGroup::combo);
  return KeyedNew(DrawInstances, DRAW_LIST_MULTI, group, tech);
}

// Emptying with the grouping's bookkeeping. DrawListLeft(list): the list was drawn and emptied
// while its pool keeps other lists' instances, so its instances so far stay out of later
// groupings. DrawInstancesClear and DrawPlainClear empty a pool and its order.
void DrawListLeft(Int list);
void DrawInstancesClear();
void DrawPlainClear();
}  // namespace XN
